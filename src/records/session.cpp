/*
 * Binds the generic JSON templates to the session, tab, layout and style types, whose Record
 * tables in the header decide the keys and which of them may be absent.
 */
#include "records/session.h"

namespace orv::records {

void serialize_session(std::string& out, const Session& s) { append_json(out, s); }
ReadResult<Session> deserialize_session(std::string_view t) { return from_json<Session>(t); }
ReadResult<std::optional<Session>> deserialize_optional_session(std::string_view t) {
  return from_json<std::optional<Session>>(t);
}
// Writes a single tab, while the reader below takes an array: texts from here need commas between
// them and brackets around them first.
void serialize_tab_snapshot(std::string& out, const TabSnapshot& t) { append_json(out, t); }
ReadResult<std::vector<TabSnapshot>> deserialize_tab_list(std::string_view t) {
  return from_json<std::vector<TabSnapshot>>(t);
}
ReadResult<std::vector<Layout>> deserialize_layout_list(std::string_view t) { return from_json<std::vector<Layout>>(t); }
ReadResult<std::vector<Style>> deserialize_style_list(std::string_view t) { return from_json<std::vector<Style>>(t); }

}  // namespace orv::records
