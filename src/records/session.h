// Window sessions, saved layouts of windows and window styles.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/view.h"
#include "records/folder_format.h"

namespace orv::records {

// One tab of a display.
struct TabSnapshot {
  std::string path;  // the tab's location text
  bool locked = false;
  std::optional<core::FolderFormat> format;  // the tab's own format; written only when present

  bool operator==(const TabSnapshot&) const = default;
};

// One display (pane) of a window with its tabs.
struct DisplaySnap {
  std::vector<TabSnapshot> tabs;
  uint64_t current = 0;  // index of the current tab

  bool operator==(const DisplaySnap&) const = default;
};

// One main window as it can be opened again.
struct Session {
  std::vector<DisplaySnap> displays;  // first (left or top) first
  uint64_t active = 0;          // index of the focused display
  bool vertical = false;        // displays stacked instead of side by side
  std::optional<bool> tree_visible;  // absent: shown
  std::optional<std::string> path;   // folder of a window without displays
  std::optional<uint32_t> width, height;  // physical pixels; null while maximized
  std::optional<int32_t> x, y;
  std::optional<bool> maximized;
  std::optional<float> split;  // divider as a fraction of the shared space

  bool operator==(const Session&) const = default;
};

// Windows saved under a name.
struct Layout {
  std::string name;
  std::vector<Session> windows;

  bool operator==(const Layout&) const = default;
};

// The arrangement of one window without its folders.
struct Style {
  std::string name;
  bool dual = false;
  bool vertical = false;
  bool tree = false;
  bool preview = false;
  std::optional<core::ViewMode> view;
  std::optional<std::vector<std::string>> toolbars;  // ids of the shown toolbars

  bool operator==(const Style&) const = default;
};

template <>
struct Record<TabSnapshot> {
  static constexpr auto fields = std::tuple{
      field("path", &TabSnapshot::path, Missing::Required), field("locked", &TabSnapshot::locked),
      field("format", &TabSnapshot::format, Missing::Default, true)};
};
template <>
struct Record<DisplaySnap> {
  static constexpr auto fields = std::tuple{field("tabs", &DisplaySnap::tabs, Missing::Required),
                                            field("current", &DisplaySnap::current, Missing::Required)};
};
template <>
struct Record<Session> {
  static constexpr Missing kObj = Missing::ObjectDefault;
  static constexpr auto fields = std::tuple{
      field("panes", &Session::displays, kObj),       field("active", &Session::active, kObj),
      field("vertical", &Session::vertical, kObj), field("tree_visible", &Session::tree_visible, kObj),
      field("path", &Session::path, kObj),         field("width", &Session::width, kObj),
      field("height", &Session::height, kObj),     field("x", &Session::x, kObj),
      field("y", &Session::y, kObj),               field("maximized", &Session::maximized, kObj),
      field("split", &Session::split)};
};
template <>
struct Record<Layout> {
  static constexpr auto fields = std::tuple{field("name", &Layout::name, Missing::Required),
                                            field("windows", &Layout::windows, Missing::Required)};
};
template <>
struct Record<Style> {
  static constexpr auto fields = std::tuple{
      field("name", &Style::name, Missing::Required), field("dual", &Style::dual, Missing::Required),
      field("vertical", &Style::vertical),            field("tree", &Style::tree, Missing::Required),
      field("preview", &Style::preview),              field("view", &Style::view),
      field("toolbars", &Style::toolbars)};
};

void serialize_session(std::string& out, const Session& s);
ReadResult<Session> deserialize_session(std::string_view text);
// The setting window.default: null (no default window) or a Session.
ReadResult<std::optional<Session>> deserialize_optional_session(std::string_view text);
void serialize_tab_snapshot(std::string& out, const TabSnapshot& t);
// A tab group's tabs.
ReadResult<std::vector<TabSnapshot>> deserialize_tab_list(std::string_view text);

// The settings layouts and styles: whole lists.
ReadResult<std::vector<Layout>> deserialize_layout_list(std::string_view text);
ReadResult<std::vector<Style>> deserialize_style_list(std::string_view text);

}  // namespace orv::records
