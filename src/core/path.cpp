#include "core/path.h"

#include <algorithm>
#include <array>

#include "core/unicode.h"
#include "sys/split.h"

namespace orv::core {
namespace {

constexpr std::array<std::string_view, 4> kSchemes = {"ftp://", "ftps://", "ftpes://", "sftp://"};

std::string_view trim_end_char(std::string_view s, char c) {
  while (!s.empty() && s.back() == c) s.remove_suffix(1);
  return s;
}

// A local path without its trailing backslashes, except that a drive root
// keeps the one backslash it had ("c:\\\" -> "c:\", "c:" -> "c:").
std::string_view trim_local(std::string_view path) {
  std::string_view t = trim_end_char(path, '\\');
  size_t first = 0;
  if (!t.empty()) utf8_next(t, first);
  if (first + 1 == t.size() && t[first] == ':' && path.size() > t.size())
    return path.substr(0, t.size() + 1);
  return t;
}

// The root of a trimmed local path ("C:\", "C:", "\\server\share",
// "\\server"), or empty when it has none.
std::string_view local_root(std::string_view t) {
  if (t.size() >= 2 && t[0] == '\\' && t[1] == '\\') {
    size_t server_end = t.find('\\', 2);
    if (server_end == std::string_view::npos) return t;
    size_t share_end = t.find('\\', server_end + 1);
    if (share_end == std::string_view::npos) share_end = t.size();
    if (share_end == server_end + 1) return t.substr(0, server_end);
    return t.substr(0, share_end);
  }
  if (t.size() >= 2 && static_cast<unsigned char>(t[0]) < 0x80 && t[1] == ':')
    return t.substr(0, t.size() >= 3 && t[2] == '\\' ? 3 : 2);
  return {};
}

// Adds one crumb per non-empty `sep`-separated step of `rest`.
void add_steps(std::vector<Crumb>& out, std::string running, std::string_view rest, char sep) {
  for (std::string_view step : sys::split(rest, sep)) {
    if (step.empty()) continue;
    if (!running.empty() && running.back() != sep) running.push_back(sep);
    running.append(step);
    out.push_back(Crumb{std::string(step), running});
  }
}

}  // namespace

bool is_server_address(std::string_view path) {
  // Every scheme starts with f or s: most paths are told apart by their first character.
  if (path.empty()) return false;
  if (const char c = char(path[0] | 0x20); c != 'f' && c != 's') return false;
  for (std::string_view scheme : kSchemes)
    if (starts_with_ignore_ascii_case(path, scheme)) return true;
  return false;
}

std::optional<ServerSplit> split_server_address(std::string_view path) {
  if (!is_server_address(path)) return std::nullopt;
  size_t sep = path.find("://");
  size_t slash = path.find('/', sep + 3);
  if (slash == std::string_view::npos) return ServerSplit{path, {}};
  return ServerSplit{path.substr(0, slash + 1), path.substr(slash + 1)};
}

std::string path_key(std::string_view path) {
  if (auto split = split_server_address(path)) {
    std::string key = to_lower_full(split->server);
    key.append(trim_end_char(split->rest, '/'));
    return key;
  }
  return to_upper_full(trim_local(path));
}

std::string join_path(std::string_view folder, std::string_view name) {
  std::string out;
  join_path_into(out, folder, name);
  return out;
}

void join_path_into(std::string& out, std::string_view folder, std::string_view name) {
  const char sep = is_server_address(folder) ? '/' : '\\';
  out.assign(folder);
  if (out.empty() || out.back() != sep) out.push_back(sep);
  out.append(name);
}

std::vector<Crumb> path_crumbs(std::string_view path) {
  std::vector<Crumb> out;
  if (auto split = split_server_address(path)) {
    std::string_view host = split->server.substr(split->server.find("://") + 3);
    out.push_back(Crumb{std::string(trim_end_char(host, '/')), std::string(split->server)});
    add_steps(out, std::string(split->server), split->rest, '/');
    return out;
  }
  std::string_view t = trim_local(path);
  if (utf8_length(t) < 2) return out;
  std::string_view root = local_root(t);
  if (root.empty()) return out;
  std::string running(root);
  if (running.back() != '\\') running.push_back('\\');
  out.push_back(Crumb{std::string(trim_end_char(root, '\\')), running});
  add_steps(out, std::move(running), t.substr(root.size()), '\\');
  return out;
}

namespace {

// What path_crumbs starts from: the first crumb's label and path, and the
// steps after it. None for a path without a root.
struct Rooted {
  std::string_view label;
  std::string_view root;  // the first crumb's path, without the separator it may lack
  bool add_sep = false;   // the separator the first crumb's path gets
  std::string_view rest;
  char sep = '\\';
};

std::optional<Rooted> rooted(std::string_view path) {
  if (auto split = split_server_address(path)) {
    std::string_view host = split->server.substr(split->server.find("://") + 3);
    return Rooted{trim_end_char(host, '/'), split->server, false, split->rest, '/'};
  }
  std::string_view t = trim_local(path);
  if (utf8_length(t) < 2) return std::nullopt;
  std::string_view root = local_root(t);
  if (root.empty()) return std::nullopt;
  return Rooted{trim_end_char(root, '\\'), root, root.back() != '\\', t.substr(root.size()), '\\'};
}

// The last non-empty step of `rest` and where the steps before it end.
struct LastStep {
  std::string_view step;
  size_t before_end = 0;  // rest[0, before_end) holds every earlier step
  bool any = false;
};

LastStep last_step(std::string_view rest, char sep) {
  size_t end = rest.size();
  while (end > 0 && rest[end - 1] == sep) --end;
  if (end == 0) return {};
  size_t cut = rest.rfind(sep, end - 1);
  size_t begin = cut == std::string_view::npos ? 0 : cut + 1;
  return {rest.substr(begin, end - begin), begin, true};
}

}  // namespace

// Both give what path_crumbs would, without making every crumb: these run
// once per item in jobs over many thousands of items.
std::optional<std::string> parent_path(std::string_view path) {
  auto r = rooted(path);
  if (!r) return std::nullopt;
  LastStep last = last_step(r->rest, r->sep);
  if (!last.any) return std::nullopt;
  std::string out(r->root);
  if (r->add_sep) out.push_back('\\');
  std::string_view head = r->rest.substr(0, last.before_end);
  for (size_t i = 0; i < head.size();) {
    size_t j = std::min(head.find(r->sep, i), head.size());
    if (j > i) {
      if (!out.empty() && out.back() != r->sep) out.push_back(r->sep);
      out.append(head.substr(i, j - i));
    }
    i = j + 1;
  }
  return out;
}

std::string path_leaf_name(std::string_view path) {
  auto r = rooted(path);
  if (!r) return {};
  LastStep last = last_step(r->rest, r->sep);
  return std::string(last.any ? last.step : r->label);
}

bool is_same_or_inside(std::string_view path, std::string_view folder) {
  std::string pk = path_key(path);
  std::string fk = path_key(folder);
  if (pk == fk) return true;
  const char sep = is_server_address(folder) ? '/' : '\\';
  std::string prefix(trim_end_char(fk, sep));
  prefix.push_back(sep);
  return pk.starts_with(prefix);
}

std::string without_dot_steps(std::string_view path) {
  if (path.starts_with("\\\\?\\")) return std::string(path);
  std::string_view root, rest;
  char sep = '\\';
  if (auto split = split_server_address(path)) {
    root = split->server;
    rest = split->rest;
    sep = '/';
  } else {
    root = local_root(path);
    rest = path.substr(root.size());
  }
  if (root.empty()) return std::string(path);
  std::vector<std::string_view> steps;
  bool dotted = false;
  for (std::string_view step : sys::split(rest, sep)) {
    if (step == "." || step == "..") {
      dotted = true;
      if (step == ".." && !steps.empty()) steps.pop_back();
    } else if (!step.empty()) {
      steps.push_back(step);
    }
  }
  if (!dotted) return std::string(path);
  std::string out(root);
  for (std::string_view step : steps) {
    if (out.back() != sep) out.push_back(sep);
    out.append(step);
  }
  // A drive keeps its root's backslash ("C:" and "C:\..", "C:\").
  if (sep == '\\' && out.size() == 2 && out[1] == ':') out.push_back('\\');
  if (sep == '/' && out == root && !out.ends_with('/')) out.push_back('/');
  return out;
}

}  // namespace orv::core
