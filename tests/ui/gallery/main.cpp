// The gallery: shows one component of the UI (or a test page) in windows of
// its own, each with its own engine and globals set from JSON, renders it to
// a PNG or shows it, and prints every callback it raises as one JSON line.
//
//   orv_ui_gallery --component primitives/Button.qml --props '{"text":"OK"}'
//                  --globals '{"Theme":{"dark":true}}' --png out.png
//
// Options:
//   --component P   a file under src/ui/qml (primitives/Button.qml) or a .qml path
//   --props JSON    properties of the component's root object
//   --globals JSON  {"Global": {"property": value}, "look": {...}} (a file or inline)
//   --answer N=J    answer J for the result callback N ("KeyInput.key_pressed=true")
//   --size WxH      window size (default: the component's own size)
//   --windows N     open N windows, each with its own engine
//   --png FILE      render window 0 to FILE and quit
//   --show          keep running; commands arrive on stdin as JSON lines
//   --trace         also print every change of a global's property
//   --dump          print every global's and window's properties and quit
//   --lang TAG      UI language (default ORVANEL_LANG)
// Commands: {"set": {"Global.prop": v}, "window": i}, {"get": "Global.prop"},
//   {"object": "name", "get": "prop" or "prop.prop"}, {"object": "name", "set": {"prop": v}},
//   {"call": "name", "function": "f"}, {"png": "file"}, {"geometry": true}, {"resize": [w, h]},
//   {"quit": true}, {"display": i, "set": {...}, "select": [rows]},
//   {"wheel": {"x": x, "y": y, "delta": -120, "steps": n, "ctrl": false}},
//   {"click": {"x": x, "y": y, "steps": n}} (one event each frame),
//   {"count": "objectName"} (visible items of that name), {"mark": "text"}
//   (the text on stderr, between the frame timings). Every command answers
//   with one JSON line.
#include <QCommandLineParser>
#include <QCursor>
#include <QElapsedTimer>
#include <QtMath>
#include <QFile>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QSet>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <unistd.h>
#include <memory>
#include <vector>

#include "signal_tap.h"
#include "ui/objects_gen.h"
#include "ui/record_model.h"
#include "ui/test_hooks.h"
#include "ui/theme.h"
#include "ui/translations.h"
#include "ui/window_engine.h"

namespace {

using namespace orv;

QElapsedTimer g_clock;

void emit_line(QJsonObject object) {
  object.insert(QStringLiteral("ms"), static_cast<qint64>(g_clock.elapsed()));
  const QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact);
  std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

QJsonObject read_json(const QString& text_or_file) {
  QByteArray data = text_or_file.toUtf8();
  if (!text_or_file.trimmed().startsWith(u'{')) {
    QFile file(text_or_file);
    if (!file.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "gallery: cannot read %s\n", qPrintable(text_or_file));
      std::exit(2);
    }
    data = file.readAll();
  }
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
  if (!doc.isObject()) {
    std::fprintf(stderr, "gallery: not a JSON object: %s\n", qPrintable(error.errorString()));
    std::exit(2);
  }
  return doc.object();
}

const ui::SurfaceInfo* surface_info(const QString& name) {
  for (const ui::SurfaceInfo& s : ui::surface_table()) {
    if (name == QLatin1StringView(s.name)) return &s;
  }
  return nullptr;
}

const ui::MemberInfo* member_info(const ui::SurfaceInfo& surface, const QString& name) {
  for (const ui::MemberInfo& m : surface.members) {
    if (name == QLatin1StringView(m.name)) return &m;
  }
  return nullptr;
}

QObject* surface_object(ui::SharedGlobals* globals, const ui::SurfaceInfo& info) {
  if (info.slot >= 0) return globals->slot(info.slot);
  if (QLatin1StringView(info.name) == u"MainWindow") return globals->main_window();
  return globals->picture_window();
}

// Rows made up for a display: {"generate": N, "folders": F, "groups": G,
// "per_line": P}: F folders then files, in G groups (headings first, each
// group padded with filler rows to whole lines of P) when G > 0.
std::vector<ui::ListRow> generated_rows(const QJsonObject& spec) {
  const int count = spec.value("generate").toInt();
  const int folders = spec.value("folders").toInt();
  const int groups = spec.value("groups").toInt();
  const int per_line = qMax(1, spec.value("per_line").toInt(1));
  static const QString kinds[] = {QStringLiteral("Text document"), QStringLiteral("PNG picture"),
                                  QStringLiteral("Archive"), QStringLiteral("Spreadsheet")};
  static const QString extensions[] = {QStringLiteral("txt"), QStringLiteral("png"), QStringLiteral("zip"),
                                       QStringLiteral("xlsx")};
  const QString folder_type = QStringLiteral("File folder");
  std::vector<ui::ListRow> rows;
  rows.reserve(static_cast<size_t>(count + groups * per_line * 2));
  auto item = [&](int i) {
    ui::ListRow row;
    const bool folder = i < folders;
    const int k = i % 4;
    row.is_folder = folder;
    row.name = folder ? QStringLiteral("Folder %1").arg(i + 1, 5, 10, QLatin1Char('0'))
                      : QStringLiteral("File %1.%2").arg(i + 1, 6, 10, QLatin1Char('0')).arg(extensions[k]);
    row.type = folder ? folder_type : kinds[k];
    row.extension = folder ? QString() : extensions[k];
    row.size = folder ? QString() : QStringLiteral("%1 KB").arg((i * 37) % 9000 + 1);
    row.modified = QStringLiteral("2026-%1-%2 %3:%4")
                       .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                       .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                       .arg(i % 24, 2, 10, QLatin1Char('0'))
                       .arg(i % 60, 2, 10, QLatin1Char('0'));
    row.created = row.modified;
    row.attributes = QStringLiteral("A");
    return row;
  };
  if (groups <= 0) {
    for (int i = 0; i < count; ++i) rows.push_back(item(i));
    return rows;
  }
  const int per_group = (count + groups - 1) / groups;
  for (int g = 0, i = 0; g < groups; ++g) {
    const int in_group = qMin(per_group, count - i);
    ui::ListRow heading;
    heading.is_heading = true;
    heading.heading = QStringLiteral("Group %1").arg(g + 1);
    heading.group_count = in_group;
    rows.push_back(heading);
    ui::ListRow filler;
    filler.filler = true;
    for (int f = 1; f < per_line; ++f) rows.push_back(filler);
    for (int n = 0; n < in_group; ++n) rows.push_back(item(i++));
    while (rows.size() % static_cast<size_t>(per_line) != 0) rows.push_back(filler);
  }
  return rows;
}

// The value written for a member from its JSON form: models and records are
// built from arrays and objects; a display's rows may be generated.
QVariant member_value(QObject* owner, const ui::MemberInfo& member, const QJsonValue& json) {
  const QString type = QLatin1StringView(member.type);
  if (type == u"model" && QLatin1StringView(member.row) == u"DisplayRow") {
    QJsonArray displays = json.toArray();
    std::vector<QJsonObject> specs;
    for (qsizetype i = 0; i < displays.size(); ++i) {
      QJsonObject display = displays[i].toObject();
      specs.push_back(display.value("rows").isObject() ? display.value("rows").toObject() : QJsonObject());
      if (display.value("rows").isObject()) display.remove("rows");
      displays[i] = display;
    }
    auto* model = static_cast<ui::ObjectListModel<ui::DisplayRow>*>(
        ui::new_record_model(QStringLiteral("DisplayRow"), displays.toVariantList(), owner));
    for (size_t i = 0; i < specs.size(); ++i) {
      if (specs[i].isEmpty()) continue;
      ui::DisplayRow* display = model->at(static_cast<int>(i));
      display->rows_model()->set_rows(generated_rows(specs[i]));
    }
    return QVariant::fromValue(static_cast<QAbstractItemModel*>(model));
  }
  if (type == u"model") {
    return QVariant::fromValue(ui::new_record_model(QLatin1StringView(member.row), json.toArray().toVariantList(), owner));
  }
  if (type == u"record") return ui::record_from_map(QLatin1StringView(member.row), json.toObject().toVariantMap());
  if (type == u"colour") return QVariant::fromValue(ui::colour_from_rgba_text(json.toString()));
  return json.toVariant();
}

class Gallery : public QObject {
 public:
  struct Options {
    QString component;
    QJsonObject props;
    QJsonObject globals;
    QJsonObject answers;
    QSize size;
    int windows = 1;
    QString png;
    bool show = false;
    bool trace = false;
    QString language;
  };

  explicit Gallery(Options options) : m_options(std::move(options)) {}

  bool open() {
    for (int i = 0; i < m_options.windows; ++i) {
      if (!open_window(i)) return false;
    }
    return true;
  }

  // Runs `then` once every window is on screen and has drawn a frame, however
  // long that takes on a busy machine (input sent earlier would be lost).
  void when_drawn(std::function<void()> then) {
    auto* poll = new QTimer(this);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, this, [this, poll, then = std::move(then)] {
      for (size_t i = 0; i < m_views.size(); ++i) {
        if (!m_views[i]->isExposed() || !m_drawn[i]) return;
      }
      poll->stop();
      poll->deleteLater();
      then();
    });
    poll->start();
  }

  void run_commands() {
    m_stdin = std::make_unique<QSocketNotifier>(0, QSocketNotifier::Read);
    // Reads what arrived without a stdio buffer, so that several commands
    // arriving at once are all run now rather than left waiting for more input.
    QObject::connect(m_stdin.get(), &QSocketNotifier::activated, this, [this] {
      char buffer[65536];
      const ssize_t got = ::read(0, buffer, sizeof buffer);
      if (got <= 0) {
        QGuiApplication::quit();
        return;
      }
      m_pending.append(buffer, got);
      for (qsizetype end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
        const QJsonDocument doc = QJsonDocument::fromJson(m_pending.left(end).trimmed());
        m_pending.remove(0, end + 1);
        if (doc.isObject()) command(doc.object());
      }
    });
  }

  bool write_png(int window, const QString& path) {
    QQuickView* view = m_views[window].get();
    const QImage image = view->grabWindow();
    return !image.isNull() && image.save(path);
  }

  void dump() {
    QJsonObject out;
    ui::SharedGlobals* globals = ui::SharedGlobals::of(m_engines[0].get());
    for (const ui::SurfaceInfo& info : ui::surface_table()) {
      QObject* object = surface_object(globals, info);
      QJsonObject members;
      for (const ui::MemberInfo& m : info.members) {
        const QString kind = QLatin1StringView(m.kind);
        if (kind == u"signal" || kind == u"invoke") {
          members.insert(QLatin1StringView(m.name), QJsonObject{{"callback", QLatin1StringView(m.args)}});
        } else {
          members.insert(QLatin1StringView(m.name), QJsonObject{{"value", gallery::to_json(object->property(m.name))},
                                                                {"kind", kind}, {"type", QLatin1StringView(m.type)}});
        }
      }
      out.insert(QLatin1StringView(info.name), members);
    }
    const QByteArray text = QJsonDocument(out).toJson(QJsonDocument::Indented);
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
  }

 private:
  bool open_window(int index) {
    auto engine = ui::new_window_engine();
    ui::SharedGlobals* globals = ui::SharedGlobals::of(engine.get());
    apply_globals(globals, m_options.globals);
    auto* tap = new gallery::SignalTap(
        [index](const QString& source, const QString& name, const QJsonArray& args) {
          emit_line({{"window", index}, {"source", source}, {"callback", name}, {"args", args}});
        },
        [index](const QString& source, const QString& name, const QJsonValue& value) {
          emit_line({{"window", index}, {"changed", source + u'.' + name}, {"value", value}});
        },
        engine.get());
    for (const ui::SurfaceInfo& info : ui::surface_table()) {
      QObject* object = surface_object(globals, info);
      const QString name = QLatin1StringView(info.name);
      tap->tap_calls(object, name);
      if (m_options.trace) tap->tap_changes(object, name);
      ui::install_generic_handlers(object, [this, index, name, info](const QString& callback, const QVariantList& args) {
        QJsonArray list;
        for (const QVariant& a : args) list.append(gallery::to_json(a));
        emit_line({{"window", index}, {"source", name}, {"callback", callback}, {"args", list}});
        const QString key = name + u'.' + callback;
        if (m_options.answers.contains(key)) return m_options.answers.value(key).toVariant();
        const ui::MemberInfo* m = member_info(info, callback);
        return QVariant(QLatin1StringView(m->initial) == u"true");
      });
    }

    auto view = std::make_unique<QQuickView>(engine.get(), nullptr);
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->setColor(Qt::transparent);
    view->setInitialProperties(m_options.props.toVariantMap());
    QString component = m_options.component;
    const QUrl url = component.contains(u'/') && QFile::exists(component) ? QUrl::fromLocalFile(component)
                                                                          : ui::component_url(component);
    view->setSource(url);
    if (view->status() != QQuickView::Ready) {
      for (const QQmlError& e : view->errors()) std::fprintf(stderr, "gallery: %s\n", qPrintable(e.toString()));
      return false;
    }
    QQuickItem* root = view->rootObject();
    QSize size = m_options.size;
    if (!size.isValid()) {
      const qreal w = root->implicitWidth() > 0 ? root->implicitWidth() : root->width();
      const qreal h = root->implicitHeight() > 0 ? root->implicitHeight() : root->height();
      size = QSize(qMax(1, qCeil(w)), qMax(1, qCeil(h)));
    }
    view->resize(size);
    view->setPosition(index * (size.width() + 20), 0);
    view->setTitle(QStringLiteral("gallery %1").arg(index));
    tap_named(tap, root);
    m_drawn.push_back(false);
    QObject::connect(view.get(), &QQuickWindow::frameSwapped, this, [this, index] { m_drawn[index] = true; });
    view->show();
    m_engines.push_back(std::move(engine));
    m_views.push_back(std::move(view));
    return true;
  }

  // Every object of the tree with an objectName reports its signals.
  void tap_named(gallery::SignalTap* tap, QObject* root) {
    for (QObject* object : named_objects(root)) tap->tap_calls(object, object->objectName());
  }

  // The named objects under `root`: its QObject children and, since views and
  // repeaters give their rows a parent item only, its visual children.
  static QList<QObject*> named_objects(QObject* root) {
    QList<QObject*> out;
    QSet<QObject*> seen;
    std::function<void(QObject*)> walk = [&](QObject* object) {
      if (!object || seen.contains(object)) return;
      seen.insert(object);
      if (!object->objectName().isEmpty()) out.append(object);
      for (QObject* child : object->children()) walk(child);
      if (auto* item = qobject_cast<QQuickItem*>(object)) {
        for (QQuickItem* child : item->childItems()) walk(child);
      }
    };
    walk(root);
    return out;
  }

  void apply_globals(ui::SharedGlobals* globals, const QJsonObject& json) {
    for (auto it = json.begin(); it != json.end(); ++it) {
      if (it.key() == u"look") {
        const QJsonObject look = it.value().toObject();
        ui::Look l;
        l.accent = look.value("accent").toString();
        l.background = look.value("background").toString();
        l.surface = look.value("surface").toString();
        l.font = look.value("font").toString();
        l.scale_percent = look.value("scale").toInt(100);
        l.density = look.value("density").toInt(1);
        ui::apply_look(*globals->theme(), l, m_options.language);
        continue;
      }
      const ui::SurfaceInfo* info = surface_info(it.key());
      if (!info) {
        std::fprintf(stderr, "gallery: no global %s\n", qPrintable(it.key()));
        std::exit(2);
      }
      const QJsonObject props = it.value().toObject();
      for (auto p = props.begin(); p != props.end(); ++p) set_member(globals, *info, p.key(), p.value());
    }
  }

  bool set_member(ui::SharedGlobals* globals, const ui::SurfaceInfo& info, const QString& name, const QJsonValue& v) {
    QObject* object = surface_object(globals, info);
    const ui::MemberInfo* m = member_info(info, name);
    if (!m) return false;
    return object->setProperty(m->name, member_value(object, *m, v));
  }

  QQuickItem* find_object(int window, const QString& name) {
    for (QObject* object : named_objects(m_views[window]->rootObject())) {
      auto* item = qobject_cast<QQuickItem*>(object);
      if (item && object->objectName() == name) return item;
    }
    return nullptr;
  }

  void command(const QJsonObject& c) {
    const int window = c.value("window").toInt(0);
    if (window < 0 || window >= static_cast<int>(m_views.size())) {
      emit_line({{"error", "no such window"}});
      return;
    }
    ui::SharedGlobals* globals = ui::SharedGlobals::of(m_engines[window].get());
    if (c.contains("quit")) {
      emit_line({{"quit", true}});
      QGuiApplication::quit();
    } else if (c.contains("wheel") || c.contains("click")) {
      step_input(window, c);
    } else if (c.contains("count")) {
      int count = 0;
      for (QObject* object : named_objects(m_views[window]->rootObject())) {
        auto* item = qobject_cast<QQuickItem*>(object);
        count += item && item->isVisible() && object->objectName() == c.value("count").toString();
      }
      emit_line({{"window", window}, {"count", c.value("count")}, {"value", count}});
    } else if (c.contains("mark")) {
      std::fprintf(stderr, "MARK %s\n", qPrintable(c.value("mark").toString()));
      std::fflush(stderr);
      emit_line({{"window", window}, {"mark", c.value("mark")}, {"done", true}});
    } else if (c.contains("display")) {
      // A display of MainWindow.displays_model changed in place: fields,
      // its selection, or rows of its rows model.
      auto* model = dynamic_cast<ui::ObjectListModel<ui::DisplayRow>*>(globals->main_window()->displays_model());
      ui::DisplayRow* display = model ? model->at(c.value("display").toInt()) : nullptr;
      if (!display) {
        emit_line({{"error", "no such display"}});
        return;
      }
      if (c.contains("set")) {
        QJsonObject fields = c.value("set").toObject();
        if (fields.value("rows").isObject()) {
          display->rows_model()->set_rows(generated_rows(fields.value("rows").toObject()));
          fields.remove("rows");
        }
        display->fill(fields.toVariantMap());
      }
      if (c.contains("select")) {
        QSet<int> chosen;
        for (const QJsonValue& v : c.value("select").toArray()) chosen.insert(v.toInt());
        display->rows_model()->update_selected([&](int row) { return chosen.contains(row); });
      }
      emit_line({{"window", window}, {"display", c.value("display")}, {"done", true}});
    } else if (c.contains("object")) {
      QQuickItem* item = find_object(window, c.value("object").toString());
      if (!item) {
        emit_line({{"error", "no such object"}});
      } else if (c.contains("set")) {
        const QJsonObject props = c.value("set").toObject();
        for (auto p = props.begin(); p != props.end(); ++p) item->setProperty(p.key().toUtf8(), p.value().toVariant());
        emit_line({{"window", window}, {"object", item->objectName()}, {"done", true}});
      } else if (c.contains("function")) {
        QMetaObject::invokeMethod(item, c.value("function").toString().toUtf8().constData());
        emit_line({{"window", window}, {"object", item->objectName()}, {"done", true}});
      } else {
        // A path reads through object properties: "input.activeFocus".
        const QString prop = c.value("get").toString();
        QVariant value = QVariant::fromValue<QObject*>(item);
        for (const QString& step : prop.split(u'.')) {
          auto* object = value.value<QObject*>();
          value = object ? object->property(step.toUtf8()) : QVariant();
        }
        emit_line({{"window", window}, {"object", item->objectName()}, {"property", prop},
                   {"value", gallery::to_json(value)}});
      }
    } else if (c.contains("set")) {
      const QJsonObject props = c.value("set").toObject();
      bool ok = true;
      for (auto p = props.begin(); p != props.end(); ++p) {
        const QStringList parts = p.key().split(u'.');
        const ui::SurfaceInfo* info = parts.size() == 2 ? surface_info(parts[0]) : nullptr;
        ok = info && set_member(globals, *info, parts[1], p.value()) && ok;
      }
      emit_line({{"window", window}, {"done", ok}});
    } else if (c.contains("get")) {
      const QStringList parts = c.value("get").toString().split(u'.');
      const ui::SurfaceInfo* info = parts.size() == 2 ? surface_info(parts[0]) : nullptr;
      const QJsonValue value = info ? gallery::to_json(surface_object(globals, *info)->property(parts[1].toUtf8()))
                                    : QJsonValue(QJsonValue::Null);
      emit_line({{"window", window}, {"get", c.value("get")}, {"value", value}});
    } else if (c.contains("png")) {
      emit_line({{"window", window}, {"png", c.value("png")}, {"done", write_png(window, c.value("png").toString())}});
    } else if (c.contains("geometry")) {
      geometry(window);
    } else if (c.contains("resize")) {
      // Answers once the window and its root have the new size.
      const QJsonArray size = c.value("resize").toArray();
      const QSize wanted(size.at(0).toInt(), size.at(1).toInt());
      QQuickView* view = m_views[window].get();
      view->resize(wanted);
      auto* poll = new QTimer(this);
      poll->setInterval(10);
      QObject::connect(poll, &QTimer::timeout, this, [view, window, wanted, poll] {
        if (view->size() != wanted || view->rootObject()->size() != QSizeF(wanted)) return;
        poll->stop();
        poll->deleteLater();
        emit_line({{"window", window}, {"resized", true}, {"width", view->width()}, {"height", view->height()}});
      });
      poll->start();
    } else {
      emit_line({{"error", "unknown command"}});
    }
  }

  // Sends a wheel turn or a left click at a window point, once per drawn
  // frame, `steps` times; answers when the last one has been drawn.
  void step_input(int window, const QJsonObject& c) {
    const bool wheel = c.contains("wheel");
    const QJsonObject args = c.value(wheel ? "wheel" : "click").toObject();
    QQuickView* view = m_views[window].get();
    const QPointF at(args.value("x").toDouble(), args.value("y").toDouble());
    const int delta = args.value("delta").toInt(-120);
    const Qt::KeyboardModifiers modifiers = args.value("ctrl").toBool() ? Qt::ControlModifier : Qt::NoModifier;
    auto remaining = std::make_shared<int>(qMax(1, args.value("steps").toInt(1)));
    auto frames = std::make_shared<int>(0);
    auto send = [view, at, delta, modifiers, wheel] {
      if (wheel) {
        QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view, &event);
      } else {
        QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(view, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(view, &release);
      }
      view->update();
    };
    // The next step follows the frame the last one caused, or a short wait
    // when it changed nothing to draw (the end of the list).
    auto step = std::make_shared<int>(0);
    auto next = std::make_shared<std::function<void(int)>>();
    *next = [=, this](int done_step) {
      if (done_step != *step) return;  // that step went on already
      if (--*remaining <= 0) {
        *step = -1;  // a late wait of this step finds it over
        QObject::disconnect(view, &QQuickWindow::frameSwapped, this, nullptr);
        emit_line({{"window", window}, {wheel ? "wheel" : "click", true}, {"frames", *frames}, {"done", true}});
        return;
      }
      const int now = ++*step;
      QTimer::singleShot(0, this, send);
      QTimer::singleShot(100, this, [next, now] { (*next)(now); });
    };
    QObject::connect(view, &QQuickWindow::frameSwapped, this, [=] {
      ++*frames;
      const int now = *step;
      QTimer::singleShot(0, view, [next, now] { (*next)(now); });
    });
    send();
    QTimer::singleShot(100, this, [next] { (*next)(0); });
  }

  // Where the window and its named items are, in screen pixels.
  void geometry(int window) {
    QQuickView* view = m_views[window].get();
    QJsonObject items;
    for (QObject* object : named_objects(view->rootObject())) {
      auto* item = qobject_cast<QQuickItem*>(object);
      if (!item || !item->isVisible()) continue;
      const QPointF at = item->mapToGlobal(QPointF(0, 0));
      items.insert(item->objectName(), QJsonObject{{"x", at.x()}, {"y", at.y()}, {"width", item->width()},
                                                   {"height", item->height()}});
    }
    const QPoint origin = view->mapToGlobal(QPoint(0, 0));
    emit_line({{"window", window}, {"x", origin.x()}, {"y", origin.y()}, {"items", items}});
  }

  Options m_options;
  std::vector<std::unique_ptr<QQmlEngine>> m_engines;
  std::vector<std::unique_ptr<QQuickView>> m_views;
  std::unique_ptr<QSocketNotifier> m_stdin;
  std::vector<bool> m_drawn;
  QByteArray m_pending;
};

}  // namespace

int main(int argc, char** argv) {
  g_clock.start();
  QGuiApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addOptions({{"component", "component", "path"},
                     {"props", "root properties", "json"},
                     {"globals", "globals", "json"},
                     {"answer", "callback answer", "name=json"},
                     {"size", "window size", "WxH"},
                     {"windows", "window count", "n"},
                     {"png", "write a PNG", "file"},
                     {"show", "keep showing; commands on stdin"},
                     {"trace", "print property changes"},
                     {"dump", "print every property"},
                     {"lang", "UI language", "tag"}});
  parser.process(app);

  Gallery::Options options;
  options.component = parser.value("component");
  if (parser.isSet("props")) options.props = read_json(parser.value("props"));
  if (parser.isSet("globals")) options.globals = read_json(parser.value("globals"));
  for (const QString& answer : parser.values("answer")) {
    const qsizetype eq = answer.indexOf(u'=');
    const QJsonDocument doc = QJsonDocument::fromJson("[" + answer.mid(eq + 1).toUtf8() + "]");
    options.answers.insert(answer.left(eq), doc.array().at(0));
  }
  if (parser.isSet("size")) {
    const QStringList wh = parser.value("size").split(u'x');
    options.size = QSize(wh.value(0).toInt(), wh.value(1).toInt());
  }
  options.windows = qMax(1, parser.value("windows").toInt());
  options.png = parser.value("png");
  options.show = parser.isSet("show");
  options.trace = parser.isSet("trace");
  options.language = parser.isSet("lang") ? parser.value("lang") : ui::ui_language();
  ui::install_ui_translations(options.language);

  if (parser.isSet("dump")) {
    options.component = QStringLiteral("primitives/HintText.qml");
    Gallery gallery(options);
    if (!gallery.open()) return 1;
    gallery.dump();
    return 0;
  }
  if (options.component.isEmpty()) {
    std::fprintf(stderr, "gallery: --component is needed\n");
    return 2;
  }
  // The offscreen platform's pointer starts inside the first window (at 10, 10
  // of the screen), which would show whatever lies there as hovered.
  if (QGuiApplication::platformName() == u"offscreen") QCursor::setPos(-10000, -10000);
  Gallery gallery(options);
  if (!gallery.open()) return 1;
  if (!options.png.isEmpty()) {
    gallery.when_drawn([&] { QGuiApplication::exit(gallery.write_png(0, options.png) ? 0 : 1); });
    return app.exec();
  }
  gallery.when_drawn([&] {
    emit_line({{"ready", true}});
    if (options.show) gallery.run_commands();
  });
  return app.exec();
}
