/*
 * Shows a file dialog inside an open window and waits for its answer in a nested event loop.
 * choose_path_in_window builds the QML item and a Chooser; the item reports through the signals of
 * a PathChooserState, and Chooser answers by changing that state. Names and rows appear in their
 * display form while the real names stay in Chooser, so the path returned is built from real
 * names. The loop ends by an accepted path, a cancel, or the window hiding or going away, and the
 * last three return none. The last folder used is remembered for the run.
 */
#include "app/file_dialogs/path_chooser.h"
#include "app/base/qt_text.h"

#include <QEventLoop>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <algorithm>
#include <cctype>
#include <memory>

#include "app/window/window_list.h"
#include "core/format.h"
#include "core/group.h"
#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "sys/files.h"
#include "sys/fs_list.h"
#include "sys/host_names.h"
#include "sys/paths.h"
#include "sys/xdg_dirs.h"
#include "ui/path_chooser.h"
#include "ui/window_engine.h"

namespace orv::app {
namespace {

using i18n::fill_placeholders;
using i18n::translate;


// The folder the next chooser opens in: the last one chosen in this run.
std::string& last_folder() {
  // Returned by reference, so accept() stores the folder through it once a path has been accepted.
  static std::string folder;
  return folder;
}

std::string start_folder() {
  if (!last_folder().empty() && sys::file_info(last_folder()).has_value()) return last_folder();
  if (auto home = sys::home_folder())
    if (auto win = sys::to_windows(*home)) return *win;
  return "C:\\";
}

bool is_full_path(std::string_view p) {
  // C:\x and \\server\share pass; C:x doesn't, as the third character must be a backslash, and is
  // treated as a name in the folder.
  return (p.size() >= 3 && sys::drive_letter_of(p) != 0 && p[2] == '\\') || p.starts_with("\\\\");
}

bool ends_with_ci(std::string_view text, std::string_view tail) {
  if (tail.size() > text.size()) return false;
  return std::equal(tail.begin(), tail.end(), text.end() - std::ptrdiff_t(tail.size()), [](char a, char b) {
    // The casts matter: tolower is undefined for a negative char, and bytes of UTF-8 text beyond
    // ASCII can be negative.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

// A dot counts only with something on both sides: "a.txt" has an extension, ".profile" and "a."
// have none.
bool has_extension(std::string_view leaf) {
  const size_t dot = leaf.rfind('.');
  return dot != std::string_view::npos && dot > 0 && dot + 1 < leaf.size();
}

struct Entry {
  std::string name;
  bool folder = false;
  uint64_t size = 0;
};

// The folders and the files of the file type in a folder, folders first,
// each in natural order; hidden items are left out.
std::vector<Entry> list_folder(const std::string& folder, std::string_view extension) {
  std::vector<Entry> out;
  auto handle = sys::find_first_file_ex(core::join_path(folder, "*"));
  // A folder that can't be opened or read shows as an empty list, not as an error.
  if (!handle) return out;
  auto found = sys::find_next_files(*handle);
  if (!found) return out;
  for (const sys::FindData& d : *found) {
    if (d.name == "." || d.name == ".." || (d.attributes & sys::FILE_ATTRIBUTE_HIDDEN)) continue;
    bool folder_bit = d.attributes & sys::FILE_ATTRIBUTE_DIRECTORY;
    if (!folder_bit && (d.attributes & sys::FILE_ATTRIBUTE_REPARSE_POINT)) {
      // A link to a folder opens as one.
      auto info = sys::file_info(core::join_path(folder, d.name));
      folder_bit = info && info->is_dir;
    }
    // The filter is tested with its dot, so for "txt" the name "a.TXT" stays and "mytxt" goes; "*"
    // lets every file through.
    if (!folder_bit && extension != "*" && !ends_with_ci(d.name, "." + std::string(extension))) continue;
    out.push_back(Entry{d.name, folder_bit, d.size});
  }
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
    if (a.folder != b.folder) return a.folder;
    return core::natural_cmp(a.name, b.name) < 0;
  });
  return out;
}

// Holds the question while the dialog is open. It keeps a reference to the request and a plain
// pointer to the state, so both must outlive it, and its connections capture `this`, so the state
// must not signal once it is gone.
class Chooser {
 public:
  Chooser(const shell::PathRequest& r, ui::PathChooserState* state) : r_(r), state_(state) {
    // The folder and the name are filled in before the signals are connected, so the setup isn't
    // taken for the user's input.
    show_folder(start_folder());
    state_->set_name(q(r.save ? r.file_name : std::string()));
    reset_answer();
    // A typed change withdraws a pending Replace; set_name does its own reset, so its change is
    // skipped here.
    QObject::connect(state_, &ui::PathChooserState::nameChanged, state_, [this] {
      if (!setting_name_) reset_answer();
    });
    QObject::connect(state_, &ui::PathChooserState::currentChanged, state_, [this] { pick(state_->current()); });
    QObject::connect(state_, &ui::PathChooserState::row_opened, state_, [this](int row) { open(row); });
    QObject::connect(state_, &ui::PathChooserState::up_requested, state_, [this] {
      // At a root there is no parent, and the Up button does nothing.
      if (auto parent = core::parent_path(folder_)) show_folder(*parent);
    });
    QObject::connect(state_, &ui::PathChooserState::accept_requested, state_, [this] { accept(); });
    QObject::connect(state_, &ui::PathChooserState::cancel_requested, state_, [this] { end(std::nullopt); });
  }

  QEventLoop loop;
  std::optional<std::string> result;

 private:
  // Brings back the plain Save or Open button. It must run whenever the name or the folder
  // changes, or a Replace given for one file could be spent on another.
  void reset_answer() {
    confirmed_.clear();
    state_->set_message({});
    state_->set_accept_text(q(r_.save ? translate("", "Save") : translate("", "Open")));
  }

  void set_name(const std::string& name) {
    setting_name_ = true;
    state_->set_name(q(sys::display_name(name)));
    setting_name_ = false;
    // The field shows the display form, which can differ from the real name, so the real one is
    // kept for typed_name().
    typed_ = name;
    reset_answer();
  }

  void show_folder(const std::string& folder) {
    // `entries_` and the model's rows must stay in the same order, since the row numbers from the
    // dialog index `entries_`.
    folder_ = folder;
    entries_ = list_folder(folder, r_.extension);
    std::vector<ui::ChooserRow> rows;
    for (const Entry& e : entries_) {
      ui::ChooserRow row;
      row.name = q(sys::display_name(e.name));
      row.folder = e.folder;
      if (!e.folder) row.detail = q(core::format_size(e.size));
      rows.push_back(std::move(row));
    }
    // The current row is cleared before the rows are swapped; the signal this may send reaches
    // pick() with -1, which leaves the name as it is.
    state_->set_current(-1);
    state_->row_model()->set_rows(std::move(rows));
    state_->set_folder(q(sys::display_name(folder)));
    reset_answer();
  }

  void pick(int row) {
    // Moving onto a folder keeps the name in the field, so a typed name survives browsing the
    // list.
    if (row < 0 || size_t(row) >= entries_.size() || entries_[size_t(row)].folder) return;
    set_name(entries_[size_t(row)].name);
  }

  void open(int row) {
    if (row < 0 || size_t(row) >= entries_.size()) return;
    const Entry& e = entries_[size_t(row)];
    if (e.folder) {
      // `e` refers into `entries_`, which show_folder replaces: the path is built first, and `e`
      // isn't read after the call.
      show_folder(core::join_path(folder_, e.name));
      return;
    }
    set_name(e.name);
    // Opening a file's row is the same as picking it and pressing the button, so a save onto it
    // still asks for Replace first.
    accept();
  }

  // The typed name: the row's real name when it still reads as the row, else the text.
  std::string typed_name() const {
    const std::string shown = state_->name().toStdString();
    return sys::display_name(typed_) == shown ? typed_ : shown;
  }

  // Checks in order: an empty name, a folder, a missing parent folder, a missing file when
  // opening, an existing file when saving. Each of them keeps the dialog open; only a path that
  // gets past all of them ends it.
  void accept() {
    const std::string name{core::trim_white(typed_name())};
    if (name.empty()) {
      state_->set_message(q(translate("", "Type a file name.")));
      return;
    }
    // A folder's name opens the folder.
    const std::string plain = typed_chooser_path(folder_, name, false, r_.extension);
    if (auto there = sys::file_info(plain); there && there->is_dir) {
      show_folder(plain);
      // The folder's name has done its work; a save gets its suggested name back, an open an empty
      // field.
      set_name(r_.save ? r_.file_name : std::string());
      return;
    }
    // Saving "notes" in C:\Docs with the filter "txt" gives C:\Docs\notes.txt; when opening, the
    // name stays as typed.
    const std::string path = typed_chooser_path(folder_, name, r_.save, r_.extension);
    auto info = sys::file_info(path);
    const auto parent = core::parent_path(path);
    const bool parent_there = parent && [&] {
      auto i = sys::file_info(*parent);
      return i && i->is_dir;
    }();
    if (!parent_there) {
      state_->set_message(q(fill_placeholders(translate("", "There's no folder {0}."),
                                              {sys::display_name(parent ? *parent : path)})));
      return;
    }
    if (!r_.save && !info) {
      state_->set_message(
          q(fill_placeholders(translate("", "There's no file {0}."), {sys::display_name(core::path_leaf_name(path))})));
      return;
    }
    // The first accept records the path and turns the button into Replace; a second one for the
    // same path passes. An edit or a change of folder clears `confirmed_`, so the question comes
    // again.
    if (r_.save && info && confirmed_ != path) {
      // A file there is written over only when asked twice.
      confirmed_ = path;
      state_->set_message(q(fill_placeholders(translate("", "{0} already exists. Choose Replace to write over it."),
                                              {sys::display_name(core::path_leaf_name(path))})));
      state_->set_accept_text(q(translate("", "Replace")));
      return;
    }
    // Only an accepted path changes where the next chooser starts; a cancelled one leaves it
    // alone.
    last_folder() = *parent;
    end(path);
  }

  void end(std::optional<std::string> path) {
    // The result is set before the loop quits, as the waiting function reads it as soon as exec()
    // returns.
    result = std::move(path);
    loop.quit();
  }

  const shell::PathRequest& r_;
  ui::PathChooserState* state_;
  std::string folder_;
  std::vector<Entry> entries_;
  std::string typed_;        // the last name put in from a row, with its real bytes
  std::string confirmed_;    // the existing file the user was told about
  bool setting_name_ = false;
};

// The first pass looks for the owner among windows with a view; the second takes the first window
// that has one, so a request without a known owner can still be asked.
WindowRef owner_window(shell::WindowHandle owner) {
  const auto windows = all_windows();
  for (const WindowRef& w : windows)
    if (w->view && w->native_window == owner) return w;
  for (const WindowRef& w : windows)
    if (w->view) return w;
  return nullptr;
}

}  // namespace

std::string typed_chooser_path(std::string_view folder, std::string_view typed, bool save, std::string_view extension) {
  std::string name(typed);
  std::string path;
  if (is_full_path(name)) {
    path = name;
  } else if (name.starts_with('/')) {
    // A path that starts with a slash is taken as one of the host and converted; when that fails
    // it stays as typed.
    path = sys::to_windows(name).value_or(name);
  } else {
    // Slashes are accepted as separators in relative names: "sub/a" in C:\Docs becomes
    // C:\Docs\sub\a.
    std::replace(name.begin(), name.end(), '/', '\\');
    path = core::join_path(folder, name);
  }
  // Only a name without an extension gets the filter's: with "txt", "report" becomes "report.txt"
  // and "report.v2" stays.
  if (save && extension != "*" && !has_extension(core::path_leaf_name(path))) path += "." + std::string(extension);
  return path;
}

std::optional<std::string> choose_path_in_window(const shell::PathRequest& request) {
  WindowRef w = owner_window(request.owner);
  // No usable window returns the same empty answer as a cancel.
  if (!w) return std::nullopt;
  QQuickView* view = w->view.get();
  QQuickItem* root = view->rootObject() ? qobject_cast<QQuickItem*>(view->rootObject()) : nullptr;
  if (!root) return std::nullopt;
  QQuickItem* layer = root->findChild<QQuickItem*>(QStringLiteral("hostedDialogs"));
  // Without the layer for hosted dialogs the chooser is put straight onto the window's root item.
  if (!layer) layer = root;

  ui::ChooserTexts texts;
  texts.title = q(request.title);
  texts.filter = q(shell::dialog_filter(request.filter_name, request.extension));
  texts.name_label = q(translate("", "File name"));
  texts.list_label = q(translate("", "Folders and files"));
  texts.up_text = q(translate("", "Up one folder"));
  texts.cancel_text = q(translate("", "Cancel"));
  // Declared before `chooser`, so it is destroyed after it, as the chooser's pointer needs.
  auto state = std::make_unique<ui::PathChooserState>(std::move(texts), request.save);
  Chooser chooser(request, state.get());

  QQmlComponent component(view->engine(), ui::component_url(QStringLiteral("window/PathChooser.qml")));
  // Placed in the window before it completes, so that its field can take the keyboard.
  QPointer<QQuickItem> before = view->activeFocusItem();
  QObject* made = component.beginCreate(ui::window_context(view));
  QPointer<QQuickItem> item = qobject_cast<QQuickItem*>(made);
  if (!item) {
    // The component may have made an object that isn't a visual item, or nothing at all; deleting
    // null does nothing.
    delete made;
    qWarning("the file chooser could not be made: %s", qPrintable(component.errorString()));
    return std::nullopt;
  }
  // Set between beginCreate and completeCreate, so the bindings already find the chooser when they
  // are first evaluated.
  component.setInitialProperties(made, {{QStringLiteral("chooser"), QVariant::fromValue<QObject*>(state.get())}});
  // The first parent owns the item, so it goes with the window; the second places it in the scene,
  // which ownership alone doesn't do.
  item->setParent(layer);
  item->setParentItem(layer);
  item->setZ(1000);
  component.completeCreate();

  // Closing or hiding the window cancels the question.
  QPointer<QQuickView> watched = view;
  // Quitting without setting a result leaves it empty, which the caller reads as a cancel.
  auto hidden = QObject::connect(view, &QWindow::visibleChanged, &chooser.loop, [&chooser](bool shown) {
    if (!shown) chooser.loop.quit();
  });
  auto gone = QObject::connect(view, &QObject::destroyed, &chooser.loop, &QEventLoop::quit);
  // Events go on being handled in here, so the window can be hidden or destroyed before this
  // returns; that is why the pointers used below are guarded ones.
  chooser.loop.exec();
  QObject::disconnect(hidden);
  QObject::disconnect(gone);

  // Deleted while the state it is bound to still exists; if the window has already taken the item
  // with it, the guarded pointer is null.
  delete item.data();
  // The focus goes back to the item that had it, if both that item and the window are still there.
  if (before && watched) before->forceActiveFocus();
  return chooser.result;
}

void install_window_path_chooser() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  shell::set_fallback_path_chooser(choose_path_in_window);
}

}  // namespace orv::app
