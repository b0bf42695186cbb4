/*
 * Runs file-name searches either by messages to the outside tool's window or, when no window is
 * found and g_locate_started is set, by reading the locate index in this process.
 * everything_search sends a query, waits on its own reply window, parses the answer, hands the
 * paths to filter_index_results and asks for the next page. The locate route parses the same
 * search text that everything_search_text builds, so the builder and parse_search must change
 * together. The window is looked up anew for each question or search, so a tool that appears later
 * takes over from the index.
 */
#include "shell/everything.h"


#include <algorithm>
#include <chrono>

#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "shell/env_path.h"
#include "shell/test_hooks.h"
#include "sys/environment.h"
#include "sys/files.h"
#include "sys/host_names.h"
#include "sys/locate.h"
#include "sys/msg_window.h"
#include "sys/paths.h"
#include "sys/process.h"
#include "sys/registry.h"
#include "sys/utf16.h"

namespace orv::shell {
namespace {

constexpr uint64_t kDbLoaded = 401, kDriveIndexed = 400;
constexpr int kQueryTimeoutMs = 5000;
constexpr size_t kLocateLimit = 5'000'000;
// Time allowed for the answer to one page, counted from when the query was taken; each page starts
// a new count.
std::atomic<int> g_answer_timeout_ms{30'000};
std::atomic<int> g_ask_timeout_ms{2000};  // a question to the tool's window
// Set once the locate index stands in for the tool in this process.
std::atomic<bool> g_locate_started{false};

// Little-endian: 88 13 00 00 gives 5000. Nothing is checked here, so the caller must know that at
// + 4 bytes are there.
uint32_t get32(std::span<const uint8_t> b, uint64_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// Quotes inside the text are dropped because parse_search has no escape for them: each one would
// switch quoting on or off.
std::string quote_everything_term(std::string_view text) {
  std::string out = "\"";
  for (char c : text)
    if (c != '"') out += c;
  return out + "\"";
}

// A single term stands bare, several become "<a|b>", meaning any one of them.
std::string join_everything_terms(const std::vector<std::string>& terms) {
  if (terms.size() == 1) return terms[0];
  std::string out = "<";
  for (size_t i = 0; i < terms.size(); ++i) out += (i ? "|" : "") + terms[i];
  return out + ">";
}

bool is_file(const std::string& path) {
  auto info = sys::file_info(path);
  return info && !info->is_dir;
}

// ---- the locate index's reading of the tool's search syntax ----

struct Atom {
  // Set by the "parent:" prefix: the item must lie directly in the folder, not deeper.
  bool parent = false;
  std::string text;
};

// Space-separated terms; a term is an atom or "<" atoms joined by "|" ">".
std::vector<std::vector<Atom>> parse_search(std::string_view s) {
  // The outer list is an "and", each inner list an "or": <"C:\A\"|"C:\B\"> "x" gives two groups,
  // the first with two atoms.
  std::vector<std::vector<Atom>> groups;
  size_t i = 0;
  auto read_atom = [&](std::string_view stops) {
    Atom a;
    if (s.substr(i).starts_with("parent:")) {
      a.parent = true;
      i += 7;
    }
    // Stop characters count only outside quotes, so the space in "C:\My Files\" stays in the atom.
    // An unclosed quote runs to the end of the text.
    bool quoted = false;
    for (; i < s.size(); ++i) {
      char c = s[i];
      if (c == '"') {
        quoted = !quoted;
      } else if (!quoted && stops.find(c) != std::string_view::npos) {
        break;
      } else {
        a.text += c;
      }
    }
    return a;
  };
  while (i < s.size()) {
    if (s[i] == ' ') {
      ++i;
      continue;
    }
    std::vector<Atom> group;
    if (s[i] == '<') {
      ++i;
      while (i < s.size() && s[i] != '>') {
        group.push_back(read_atom("|>"));
        // read_atom stops before the '|', so it has to be stepped over here or the loop would
        // stand still.
        if (i < s.size() && s[i] == '|') ++i;
      }
      if (i < s.size()) ++i;
    } else {
      group.push_back(read_atom(" "));
    }
    if (!group.empty()) groups.push_back(std::move(group));
  }
  return groups;
}

// The locate tool reads a text with * ? or [ in it as a pattern for whole
// paths: such a folder is written with those characters escaped and a
// trailing *, so that it still finds everything below the folder.
std::string locate_needle(const std::string& host_folder) {
  // An example: /data/a[1] becomes /data/a\[1\]*, while /data/a goes out unchanged.
  constexpr std::string_view kSpecial = "*?[]\\";
  if (host_folder.find_first_of(kSpecial) == std::string::npos) return host_folder;
  std::string needle;
  for (char c : host_folder) {
    if (kSpecial.find(c) != std::string_view::npos) needle += '\\';
    needle += c;
  }
  return needle + "*";
}

// Decides two things that must agree: which atoms locate_backend asks the index for, and which are
// compared with the whole path instead of the name.
bool is_path_atom(const Atom& a) { return a.parent || a.text.find('\\') != std::string::npos; }

// Folders come as the program's own paths; typed name texts are matched
// against names as they are shown (the real characters): `leaf_lower` is of
// the shown leaf.
bool atom_matches(const Atom& a, const std::string& path, const std::string& key, const std::string& leaf_lower) {
  if (a.parent) {
    auto parent = core::parent_path(path);
    return parent && core::path_key(*parent) == core::path_key(a.text);
  }
  // The folder term keeps its closing backslash, so "C:\Docs\" doesn't take in C:\Docs2. The text
  // is upper-cased to compare with the path key.
  if (is_path_atom(a)) return key.find(core::to_upper_full(a.text)) != std::string::npos;
  if (a.text.find_first_of("*?") != std::string::npos)
    return core::wildcard_match(a.text, sys::display_name(core::path_leaf_name(path)));
  return leaf_lower.find(core::to_lower_full(a.text)) != std::string::npos;
}

}  // namespace

void set_everything_answer_timeout_for_testing(int ms) { g_answer_timeout_ms = ms; }
void set_everything_ask_timeout_for_testing(int ms) { g_ask_timeout_ms = ms; }

// A non-empty ORVANEL_EVERYTHING replaces both usual names. The order matters, as
// find_everything_window takes the first that exists.
std::vector<std::string> everything_window_classes() {
  if (auto own = sys::env_nonempty("ORVANEL_EVERYTHING")) return {*own};
  return {"EVERYTHING_TASKBAR_NOTIFICATION", "EVERYTHING_TASKBAR_NOTIFICATION_(1.5a)"};
}

std::optional<std::string> find_everything_window() {
  for (const auto& c : everything_window_classes())
    if (auto w = sys::find_window(c)) return w;
  return std::nullopt;
}

namespace {

// Any list counts as loaded, even an empty one; the backend gives nullopt when the locate program
// or a readable database is missing.
bool locate_index_loaded() { return locate_backend(sys::default_locate_database())("").has_value(); }

}  // namespace

void search_locate_index(const std::string& database, std::string_view search_text, const std::atomic<bool>& cancel,
                         FindIndexContext& ctx) {
  // The full match list is built before the first page goes out, so cancel takes effect only
  // between pages. With 12000 paths the pages hold 5000, 5000 and 2000.
  const std::vector<std::string> paths = locate_backend(database)(search_text).value_or(std::vector<std::string>{});
  for (size_t from = 0; from < paths.size() && !cancel.load(); from += kEverythingPage) {
    const auto page_end = paths.begin() + std::ptrdiff_t(std::min<size_t>(paths.size(), from + kEverythingPage));
    const std::vector<std::string> page(paths.begin() + std::ptrdiff_t(from), page_end);
    filter_index_results(ctx, page);
  }
}

bool everything_db_loaded() {
  auto w = find_everything_window();
  if (!w) return g_locate_started.load() && locate_index_loaded();
  // A question that fails or times out counts as "not loaded".
  auto r = sys::send_message_timeout(*w, sys::WM_USER, kDbLoaded, 0, {}, g_ask_timeout_ms.load());
  return r && r->result != 0;
}

bool everything_indexes_drive(std::string_view path) {
  if (path.size() < 2 || path[1] != ':') return false;
  char letter = path[0];
  if (!((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z'))) return false;
  // Clearing bit 0x20 folds lower case to upper: 'c' (0x63) becomes 'C' (0x43), index 2. This
  // holds only for letters, hence the range test before it.
  const uint64_t index = uint64_t((letter & ~0x20) - 'A');
  auto w = find_everything_window();
  if (!w) {
    if (!g_locate_started.load() || !locate_index_loaded()) return false;
    // The locate index can't be asked about single drives, so each one that sys::drives lists
    // counts as indexed.
    for (const auto& d : sys::drives())
      if (index == uint64_t(d.letter - 'A')) return true;
    return false;
  }
  auto r = sys::send_message_timeout(*w, sys::WM_USER, kDriveIndexed, index, {}, g_ask_timeout_ms.load());
  return r && r->result != 0;
}

std::optional<std::string> find_everything_exe() {
  // Once set, this variable decides alone: if it names no existing file the result is nothing,
  // with no search of the usual places.
  if (sys::env_is_set("ORVANEL_EVERYTHING_EXE")) {
    auto exe = env_path("ORVANEL_EVERYTHING_EXE");
    if (exe && is_file(*exe)) return exe;
    return std::nullopt;
  }
  // With a window class of its own in use, an installed copy of the tool isn't looked for.
  if (sys::env_nonempty("ORVANEL_EVERYTHING")) return std::nullopt;
  if (auto key = sys::reg_open_key(sys::RegHive::CurrentUser,
                                   "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Everything")) {
    auto v = sys::reg_query_value(*key, "InstallLocation");
    // The value is read into 2048 bytes; a longer one doesn't fit and names nothing.
    if (v && (v->type == sys::REG_SZ || v->type == sys::REG_EXPAND_SZ) && v->data.size() <= 2048) {
      std::u16string units = sys::utf16le_units(v->data);
      // Registry strings usually carry a closing NUL, which would otherwise end up inside the
      // path.
      if (auto nul = units.find(u'\0'); nul != std::u16string::npos) units.resize(nul);
      std::string folder = sys::utf16_to_utf8_lossy(units);
      while (!folder.empty() && folder.front() == '"') folder.erase(0, 1);
      while (!folder.empty() && folder.back() == '"') folder.pop_back();
      std::string exe = core::join_path(folder, "Everything.exe");
      if (is_file(exe)) return exe;
    }
  }
  for (const char* var : {"ProgramFiles", "ProgramFiles(x86)", "LOCALAPPDATA"}) {
    auto folder = env_path(var);
    if (!folder) continue;
    // The first existing file wins, so both names are tried in one base folder before the next
    // variable is read.
    for (auto [sub, exe] : {std::pair{"Everything", "Everything.exe"}, std::pair{"Everything 1.5a", "Everything64.exe"}}) {
      std::string path = core::join_path(core::join_path(*folder, sub), exe);
      if (is_file(path)) return path;
    }
  }
  // The locate index stands in for the tool on this desktop.
  if (auto locate = sys::locate_program())
    if (auto win = sys::to_windows(*locate)) return *win;
  return std::nullopt;
}

sys::Status start_everything(const std::string& program) {
  // Nothing is launched for the index: the flag alone opens the locate route, and it stays set for
  // the life of the process.
  if (core::path_leaf_name(program) == "plocate") {
    g_locate_started = true;
    return {};
  }
  auto host = sys::to_host(program);
  if (!host) return std::unexpected(host.error());
  auto pid = sys::spawn_detached(*host, {"-startup"});
  if (!pid) return std::unexpected(pid.error());
  return {};
}

std::string everything_search_text(const std::vector<std::string>& folders, bool include_subfolders,
                                   std::string_view name_text) {
  std::vector<std::string> terms;
  for (std::string_view f : folders) {
    while (!f.empty() && f.back() == '\\') f.remove_suffix(1);
    std::string folder(f);
    if (include_subfolders) {
      terms.push_back(quote_everything_term(folder + "\\"));
    } else {
      // Two characters are a bare drive such as "C:", which needs its backslash back to mean the
      // root folder.
      if (folder.size() == 2) folder += "\\";
      terms.push_back("parent:" + quote_everything_term(folder));
    }
  }
  std::string text = join_everything_terms(terms);
  std::vector<std::string> names;
  for (const auto& piece : core::split_on_semicolons(name_text)) names.push_back(quote_everything_term(piece));
  if (!names.empty()) text += " " + join_everything_terms(names);
  return text;
}

std::vector<uint8_t> encode_everything_query(uint32_t reply_window, std::string_view search_text, uint32_t offset,
                                             uint32_t max_results) {
  // Seven 32-bit fields take 28 bytes, then come the UTF-16 text and a two-byte zero: "ab" gives
  // 28 + 4 + 2 = 34 bytes.
  std::vector<uint8_t> out;
  for (uint32_t v : {reply_window, kEverythingReplyId, 0u, offset, max_results, 4u, 1u}) put32(out, v);
  auto bytes = sys::utf16le_bytes(sys::utf8_to_utf16(search_text));
  out.insert(out.end(), bytes.begin(), bytes.end());
  out.push_back(0);
  out.push_back(0);
  return out;
}

std::optional<EverythingReply> parse_everything_reply(std::span<const uint8_t> b) {
  const uint64_t len = b.size();
  if (len < 8) return std::nullopt;
  EverythingReply r;
  r.total = get32(b, 0);
  uint32_t count = get32(b, 4);
  // The entry at 24 + 8 * i holds the position d of a text: a unit count, then the units. One path
  // of 4 units at d = 28 needs 28 + 4 + 8 = 40 bytes. A count too large for the bytes fails at the
  // first entry past the end, and the whole reply is dropped, not just that item.
  for (uint64_t i = 0; i < count; ++i) {
    if (28 + 8 * i > len) return std::nullopt;
    uint64_t d = get32(b, 24 + 8 * i);
    if (d + 4 > len) return std::nullopt;
    uint64_t units = get32(b, d);
    if (d + 4 + 2 * units > len) return std::nullopt;
    r.paths.push_back(sys::utf16_to_utf8_lossy(sys::utf16le_units(b.subspan(size_t(d + 4), size_t(2 * units)))));
  }
  return r;
}

int64_t everything_reply_proc(std::optional<std::vector<uint8_t>>& slot, const ReplyMessage& m) {
  if (m.msg != sys::WM_COPYDATA || m.data_id != kEverythingReplyId || !m.data) return 0;
  slot = *m.data;
  return 1;
}

std::optional<std::string> everything_search(std::string_view search_text, const std::atomic<bool>& cancel,
                                             FindIndexContext& ctx) {
  // Returns nullopt for success and for a cancelled search alike; a caller that must tell them
  // apart looks at its own cancel flag.
  auto window = find_everything_window();
  if (!window) {
    if (!g_locate_started.load()) return std::string(i18n::tr("The file-name index isn't in use"));
    search_locate_index(sys::default_locate_database(), search_text, cancel, ctx);
    return std::nullopt;
  }
  // Has to exist before the first send, since its handle goes into the query as the place to
  // answer to.
  auto reply = sys::MessageWindow::create("");
  if (!reply) return reply.error().message();
  uint32_t offset = 0;
  std::optional<std::vector<uint8_t>> slot;
  for (;;) {
    // Emptied before the send: the last page's answer left in it would end the wait below at once.
    slot.reset();
    auto query = encode_everything_query(reply->handle(), search_text, offset, kEverythingPage);
    auto sent = sys::send_message_timeout(*window, sys::WM_COPYDATA, reply->handle(), kEverythingQueryData, query,
                                          kQueryTimeoutMs);
    if (!sent || sent->result == 0) return std::string(i18n::tr("The file-name index didn't take the search"));
    auto asked = std::chrono::steady_clock::now();
    while (!slot) {
      // Cancel and the time limit are looked at only when a wait brings no message; after a
      // message the loop waits again or finds the slot filled.
      if (auto m = reply->wait(50)) {
        // Only the tool the query went to may answer, and only this query.
        bool ours = m->peer_pid == sent->peer_pid && (m->data.size() < 12 || get32(m->data, 8) == offset);
        // Each message gets a reply, a refused one 0. A repeated answer to the first page has 0 at
        // byte 8 while offset is 5000, so it is refused and the wait goes on.
        ReplyMessage rm{m->msg, m->lparam, &m->data};
        sys::MessageWindow::reply(*m, ours ? everything_reply_proc(slot, rm) : 0);
        continue;
      }
      if (cancel.load()) return std::nullopt;
      if (std::chrono::steady_clock::now() - asked > std::chrono::milliseconds(g_answer_timeout_ms.load()))
        return std::string(i18n::tr("The file-name index didn't answer in time"));
    }
    auto answer = parse_everything_reply(*slot);
    if (!answer) return std::string(i18n::tr("The file-name index's answer couldn't be read"));
    // An empty page ends the search even if the total promises more; offset would not move and the
    // same query would repeat forever.
    if (answer->paths.empty()) return std::nullopt;
    filter_index_results(ctx, answer->paths);
    // Advances by what came, not by the page size, so a short page leaves no gap. For 12000
    // matches in full pages the offsets are 0, 5000 and 10000.
    offset += uint32_t(answer->paths.size());
    if (offset >= answer->total || cancel.load()) return std::nullopt;
  }
}

EverythingBackend locate_backend(std::string database) {
  // The function keeps its own copy of the database path and checks program and database at each
  // call, so it may be held for long.
  return [database](std::string_view text) -> std::optional<std::vector<std::string>> {
    if (!sys::locate_program() || !sys::locate_database_readable(database)) return std::nullopt;
    auto groups = parse_search(text);
    std::vector<std::string> candidates;
    // Only path atoms bring in candidates; a search text of names alone therefore finds nothing. A
    // folder that can't be converted or looked up is skipped and the others still count.
    for (const auto& g : groups)
      for (const auto& a : g) {
        if (!is_path_atom(a)) continue;
        // Stripped for the conversion only, the atom keeps its text: "C:\Docs\" becomes "C:\Docs",
        // while "C:\" is left whole by the length test.
        std::string folder = a.text;
        while (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
        auto host = sys::to_host(folder);
        if (!host) continue;
        auto found = sys::locate_paths(database, locate_needle(*host), kLocateLimit);
        if (found) candidates.insert(candidates.end(), found->begin(), found->end());
      }
    // Overlapping folders bring the same path more than once, and unique drops only neighbours, so
    // the sort must come first.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    std::vector<std::pair<std::string, std::string>> hits;
    for (const auto& host : candidates) {
      auto path = sys::to_windows(host);
      if (!path) continue;
      std::string key = core::path_key(*path);
      std::string leaf = core::to_lower_full(sys::display_name(core::path_leaf_name(*path)));
      // Candidates may go beyond the folders asked for and haven't been tested for names, so each
      // must satisfy at least one atom of every group.
      bool all = std::all_of(groups.begin(), groups.end(), [&](const auto& g) {
        return std::any_of(g.begin(), g.end(), [&](const Atom& a) { return atom_matches(a, *path, key, leaf); });
      });
      if (all) hits.emplace_back(leaf, *path);
    }
    // Sorts by lower-cased shown name, then by path, which gives equal names in different folders
    // a fixed order.
    std::sort(hits.begin(), hits.end());
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(std::move(h.second));
    return out;
  };
}

}  // namespace orv::shell
