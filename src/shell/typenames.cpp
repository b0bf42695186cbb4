#include "shell/typenames.h"

#include <QtCore/QLocale>
#include <QtCore/QMimeDatabase>
#include <QtCore/QMimeType>
#include <QtCore/QXmlStreamReader>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/unicode.h"
#include "i18n/translate.h"
#include "shell/file_device.h"
#include "shell/test_hooks.h"
#include "sys/registry.h"
#include "sys/xdg_dirs.h"

namespace orv::shell {
namespace {

// The names found so far, shared by every thread: each listing reads on a
// thread of its own, and every question to the MIME database keeps a little of
// its memory for good. Past kMostNames (files with made-up extensions) the
// cache starts again. It holds the names of the language of `turn`.
constexpr size_t kMostNames = 4096;
struct Names {
  std::mutex lock;
  std::unordered_map<std::string, std::string> by_key;
  int turn = 0;
  TypeNameSource source;
};
Names& names() {
  static Names* all = new Names;
  return *all;
}
std::atomic<int> g_language_turn{0};

// The languages a type's comment is chosen by, most wanted first: the default
// locale's and its UI languages, each also without its country, then the
// comment without a language.
QStringList comment_languages() {
  const QLocale locale;
  QStringList out;
  for (QString lang : QStringList{locale.name()} + locale.uiLanguages()) {
    if (lang == QLatin1String("C")) lang = QStringLiteral("en_US");
    out << lang;
    if (const qsizetype cut = lang.indexOf(u'_'); cut > 0) out << lang.left(cut);
  }
  out << QString();
  return out;
}

// A MIME type's comment in the UI's language, read from the type's own file in
// the shared database (what the toolkit's QMimeType::comment() answers, which
// would keep the comments in every language of each type asked for the run);
// the toolkit's own answer when the type has no file with a comment (a
// database built into the toolkit, or one kept in a single file).
QString type_comment(const QMimeType& type) {
  const std::string name = type.name().toStdString();
  const std::string lower = type.name().toLower().toStdString();
  std::optional<sys::File> found;
  for (const std::string& dir : sys::xdg_data_search_dirs()) {
    found = FileDevice::at_host(dir + "/mime/" + lower + ".xml");
    if (!found && lower != name) found = FileDevice::at_host(dir + "/mime/" + name + ".xml");
    if (found) break;
  }
  FileDevice file(std::move(found));
  if (!file.open(QIODevice::ReadOnly)) return type.comment();
  const QStringList languages = comment_languages();
  qsizetype best_rank = languages.size();
  QString best;
  QXmlStreamReader reader(&file);
  int depth = 0;
  while (!reader.atEnd()) {
    const auto token = reader.readNext();
    if (token == QXmlStreamReader::EndElement) --depth;
    if (token != QXmlStreamReader::StartElement) continue;
    ++depth;
    // The type's own comments are children of its root element.
    if (depth != 2 || reader.name() != QLatin1String("comment")) continue;
    const qsizetype rank = languages.indexOf(reader.attributes().value(QLatin1String("xml:lang")).toString());
    QString text = reader.readElementText();
    --depth;  // the comment's end was read with its text
    if (rank >= 0 && rank < best_rank && !text.isEmpty()) {
      best_rank = rank;
      best = std::move(text);
    }
  }
  return best.isEmpty() ? type.comment() : best;
}

// What the MIME database calls a made-up item of that name, without reading
// any file; none for types it doesn't know.
std::optional<std::string> desktop_type_name(std::string_view made_up_name, bool is_folder) {
  static const QMimeDatabase db;
  const QString name = QString::fromUtf8(made_up_name.data(), qsizetype(made_up_name.size()));
  QMimeType type = is_folder ? db.mimeTypeForName(QStringLiteral("inode/directory"))
                             : db.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
  if (!type.isValid() || type.isDefault()) return std::nullopt;
  QString comment = type_comment(type);
  if (comment.isEmpty()) return std::nullopt;
  return comment.toStdString();
}

}  // namespace

void set_type_name_source_for_testing(TypeNameSource source) {
  Names& all = names();
  std::lock_guard lock(all.lock);
  all.source = std::move(source);
  all.by_key.clear();
}

void set_type_name_language(std::string_view tag) {
  const QString name = tag == "en" || tag.empty() || tag == "qps" ? QStringLiteral("en_US")
                                                                   : QString::fromUtf8(tag.data(), qsizetype(tag.size()));
  QLocale::setDefault(QLocale(name));
  ++g_language_turn;
}

void read_type_names_ahead() { (void)desktop_type_name("file.txt", false); }

std::string file_type_name(std::string_view extension, bool is_folder) {
  Names& all = names();
  std::string key = is_folder ? std::string("\\dir") : std::string(extension);
  const int turn = g_language_turn.load();
  TypeNameSource source;
  {
    std::lock_guard lock(all.lock);
    if (turn != all.turn) {
      all.by_key.clear();
      all.turn = turn;
    }
    if (auto it = all.by_key.find(key); it != all.by_key.end()) return it->second;
    source = all.source;
  }
  // Asked without the lock: two threads may ask for one name at once, and both get it.
  std::string made_up = is_folder ? std::string("folder") : "file." + std::string(extension);
  auto answer = source ? source(made_up, is_folder) : desktop_type_name(made_up, is_folder);
  std::string name;
  if (answer && !answer->empty()) {
    name = *answer;
  } else if (is_folder) {
    name = i18n::tr("File folder");
  } else if (extension.empty()) {
    name = i18n::tr("File");
  } else {
    name = i18n::fill_placeholders(i18n::translate("", "{0} file"), {core::to_upper_full(extension)});
  }
  std::lock_guard lock(all.lock);
  if (all.turn == turn) {
    if (all.by_key.size() >= kMostNames) all.by_key.clear();
    all.by_key.emplace(std::move(key), name);
  }
  return name;
}

const std::vector<std::string>& known_type_extensions() {
  static const std::vector<std::string> extensions = [] {
    std::vector<std::string> out;
    auto add = [&](std::string_view ext) {
      if (ext.empty()) return;
      std::string lower;
      for (char c : ext) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '-' && c != '_') return;
        lower += char(std::tolower(u));
      }
      out.push_back(std::move(lower));
    };
    for (const QMimeType& type : QMimeDatabase().allMimeTypes())
      for (const QString& pattern : type.globPatterns())
        if (pattern.startsWith(QStringLiteral("*."))) add(pattern.mid(2).toStdString());
    for (const std::string& ext : list_registered_extensions()) add(ext.starts_with('.') ? ext.substr(1) : ext);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  }();
  return extensions;
}

std::vector<std::string> list_registered_extensions() {
  std::vector<std::string> out;
  auto root = sys::reg_open_key(sys::RegHive::ClassesRoot, "");
  if (!root) return out;
  auto names = sys::reg_enum_subkeys(*root);
  if (!names) return out;
  for (const auto& n : *names) {
    if (n.size() < 2 || n[0] != '.') continue;
    bool ok = std::all_of(n.begin() + 1, n.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
    if (ok) out.push_back(core::to_lower_ascii(n.substr(1)));
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace orv::shell
