// What the Preferences dialog suggests above a page's rows: the outside
// search tool (to get it, or to start it when it is there but not serving)
// and the companion tools. Which suggestions a page shows, their texts, the
// setting that hides one for good, and the look at the tools that decides,
// made once when the dialog opens (on a worker: asking the search tool may
// wait for its answer).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::app {

// The download pages, settings of the build.
#ifndef ORV_EVERYTHING_PAGE
#define ORV_EVERYTHING_PAGE "https://www.voidtools.com/downloads/"
#endif
#ifndef ORV_POWERTOYS_PAGE
#define ORV_POWERTOYS_PAGE "https://learn.microsoft.com/windows/powertoys/"
#endif
inline constexpr std::string_view kEverythingAddress = ORV_EVERYTHING_PAGE;
inline constexpr std::string_view kPowerToysAddress = ORV_POWERTOYS_PAGE;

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

// The suggestion ids a page shows: none on this platform, where the tools the
// banners suggest (the other platform's search tool and companion tools)
// don't run. `use_everything` is the working value of find.everything.
std::vector<std::string> suggestion_ids(uint32_t page, std::string_view search, bool use_everything,
                                        const ToolStatus& status);

// The texts of an id, translated; an id that is none of the three gets the
// companion tools' texts.
struct SuggestionTexts {
  std::string action, id, text, title;
};
SuggestionTexts suggestion_texts(std::string_view id);

// The name of a suggestion (its id up to the first ".", the whole id without
// one) and the setting that hides it: "suggest.<name>.hidden".
std::string suggestion_name(std::string_view id);
std::string suggestion_setting(std::string_view id);

}  // namespace orv::app
