#include "records/session.h"

namespace orv::records {

void serialize_session(std::string& out, const Session& s) { append_json(out, s); }
ReadResult<Session> deserialize_session(std::string_view t) { return from_json<Session>(t); }
ReadResult<std::optional<Session>> deserialize_optional_session(std::string_view t) {
  return from_json<std::optional<Session>>(t);
}
void serialize_pane_snap(std::string& out, const PaneSnap& p) { append_json(out, p); }
ReadResult<PaneSnap> deserialize_pane_snap(std::string_view t) { return from_json<PaneSnap>(t); }
void serialize_tab_snapshot(std::string& out, const TabSnapshot& t) { append_json(out, t); }
ReadResult<TabSnapshot> deserialize_tab_snapshot(std::string_view t) { return from_json<TabSnapshot>(t); }
void serialize_tab_list(std::string& out, const std::vector<TabSnapshot>& tabs) { append_json(out, tabs); }
ReadResult<std::vector<TabSnapshot>> deserialize_tab_list(std::string_view t) {
  return from_json<std::vector<TabSnapshot>>(t);
}
void serialize_layout(std::string& out, const Layout& l) { append_json(out, l); }
ReadResult<Layout> deserialize_layout(std::string_view t) { return from_json<Layout>(t); }
void serialize_style(std::string& out, const Style& s) { append_json(out, s); }
ReadResult<Style> deserialize_style(std::string_view t) { return from_json<Style>(t); }
void serialize_layout_list(std::string& out, const std::vector<Layout>& l) { append_json(out, l); }
ReadResult<std::vector<Layout>> deserialize_layout_list(std::string_view t) { return from_json<std::vector<Layout>>(t); }
void serialize_style_list(std::string& out, const std::vector<Style>& s) { append_json(out, s); }
ReadResult<std::vector<Style>> deserialize_style_list(std::string_view t) { return from_json<std::vector<Style>>(t); }

}  // namespace orv::records
