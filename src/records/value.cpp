/*
 * Writes a parsed JSON value as compact text, keeping the open containers on a heap stack. Each
 * pass first writes the value `at` points to, if there is one, then either closes the innermost
 * container or picks its next member as the new `at`.
 */
#include "records/value.h"

#include <vector>

#include "sys/expected.h"

namespace orv::records {

sys::Expected<std::string, ReadError> value_text(const nlohmann::json& value) {
  using json = nlohmann::json;
  // One frame per open array or object: the container and the next member.
  struct Frame {
    // Borrowed from `value`, which must stay unchanged during the walk.
    const json* container;
    json::const_iterator next;
  };
  std::string out;
  std::vector<Frame> open;
  const json* at = &value;
  try {
    while (true) {
      if (at) {
        if (at->is_object() || at->is_array()) {
          out.push_back(at->is_object() ? '{' : '[');
          open.push_back({at, at->cbegin()});
        } else {
          out += at->dump();  // one scalar: no recursion
        }
        at = nullptr;
      }
      if (open.empty()) return out;
      Frame& f = open.back();
      // An empty container closes here at once, giving {} or [].
      if (f.next == f.container->cend()) {
        out.push_back(f.container->is_object() ? '}' : ']');
        open.pop_back();
        continue;
      }
      if (f.next != f.container->cbegin()) out.push_back(',');
      if (f.container->is_object()) {
        write_string(out, f.next.key());
        out.push_back(':');
      }
      // For [1,[2]], this picks 1, then the inner array, whose frame is pushed and popped before
      // the outer one closes.
      at = &*f.next;
      ++f.next;
    }
  } catch (const json::exception&) {
    return std::unexpected(ReadError{ReadErrorKind::Syntax});
  }
}

}  // namespace orv::records
