// What the Preferences dialog suggests above a page's rows: the file-name
// index (the locate database), when it is there but not in use. Which
// suggestions a page shows, their texts, the setting that hides one for good,
// and the look at the tools that decides, made once when the dialog opens (on
// a worker: asking the search tool may wait for its answer).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::app {

// The page the suggestion lives on (a row of pref_sections()).
inline constexpr uint32_t kFindPage = 11;

// What the dialog knows of the tools while it is open.
struct ToolStatus {
  bool known = false;                         // the look at the tools has answered
  std::optional<std::string> everything_exe;  // where the search tool is, when it isn't serving
  bool everything_running = false;            // it answered that its database is loaded
  bool powertoys_installed = false;
  bool everything_hidden = false;  // suggest.everything.hidden
  bool powertoys_hidden = false;   // suggest.powertoys.hidden
};

// The tools themselves (not the hidden flags): whether the search tool
// serves, else where its program is (the locate stand-in only while a locate
// database can be read), and whether the companion tools are there. Blocks
// up to the search tool's answer time: call it on a worker.
ToolStatus look_at_tools();

// The hidden flags as stored: a missing value, one that isn't a yes/no or a
// store error is "not hidden". UI thread.
void read_suggestion_dismissals(ToolStatus& status);

// The suggestion ids a page shows: "everything.start" on Find (and Tools
// above it) while the file-name index is there but not in use; nothing
// while the trimmed search isn't empty or the tools' look hasn't answered.
// `use_everything` is the working value of find.everything.
std::vector<std::string> suggestion_ids(uint32_t page, std::string_view search, bool use_everything,
                                        const ToolStatus& status);

// The texts of an id, translated (the one suggestion's, whatever the id).
struct SuggestionTexts {
  std::string action, id, text, title;
};
SuggestionTexts suggestion_texts(std::string_view id);

// The name of a suggestion (its id up to the first ".", the whole id without
// one) and the setting that hides it: "suggest.<name>.hidden".
std::string suggestion_name(std::string_view id);
std::string suggestion_setting(std::string_view id);

}  // namespace orv::app
