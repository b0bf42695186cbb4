#include "i18n/translate.h"

#include <mutex>
#include <set>

namespace orv::i18n {

// Until catalogs are loaded every language answers in English.

std::string translate(std::string_view, std::string_view message) { return std::string(message); }

std::string_view translate_static(std::string_view context, std::string_view message) {
  static std::mutex m;
  static std::set<std::string, std::less<>> kept;
  std::string t = translate(context, message);
  std::lock_guard lock(m);
  return *kept.insert(std::move(t)).first;
}

std::string_view tr(std::string_view message) { return translate_static({}, message); }

std::string translate_plural(std::string_view, std::string_view singular, std::string_view plural,
                             int64_t count) {
  return std::string(count == 1 ? singular : plural);
}

std::string fill_placeholders(std::string_view t, const std::vector<std::string>& args,
                              std::optional<int64_t> count) {
  std::string out;
  out.reserve(t.size() + 16);
  size_t next = 0;
  for (size_t i = 0; i < t.size();) {
    char c = t[i];
    if (c == '{' && i + 1 < t.size() && t[i + 1] == '{') {
      out.push_back('{');
      i += 2;
      continue;
    }
    if (c == '}' && i + 1 < t.size() && t[i + 1] == '}') {
      out.push_back('}');
      i += 2;
      continue;
    }
    if (c == '{') {
      size_t close = t.find('}', i + 1);
      if (close != std::string_view::npos) {
        std::string_view inner = t.substr(i + 1, close - i - 1);
        if (inner.empty()) {
          if (next < args.size()) {
            out += args[next++];
            i = close + 1;
            continue;
          }
        } else if (inner == "n") {
          if (count) {
            out += std::to_string(*count);
            i = close + 1;
            continue;
          }
        } else if (inner.find_first_not_of("0123456789") == std::string_view::npos && inner.size() < 10) {
          size_t idx = std::stoul(std::string(inner));
          if (idx < args.size()) {
            out += args[idx];
            i = close + 1;
            continue;
          }
        }
      }
    }
    out.push_back(c);
    ++i;
  }
  return out;
}

}  // namespace orv::i18n
