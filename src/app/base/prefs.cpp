/*
 * Holds the fixed table of preferences and their sections, and a cache of the values for each
 * thread, between the UI and the store. reload_preferences fills the cache from the store, with
 * the default where nothing fitting is stored. The pref overloads read only the cache; saving and
 * setting write the store first and the cache after. A thread that hasn't filled its cache reads
 * defaults. Rows name their section by its index in pref_sections, and search and titles work on
 * the translated texts.
 */
#include "app/base/prefs.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "core/unicode.h"
#include "i18n/translate.h"
#include "jobs/remote_items.h"
#include "store/settings.h"

namespace orv::app {
namespace {

// The three builders fill PrefDef by position, so a field added or moved there has to be followed
// in each of them. Defaults of the other kinds are set to false, 0 or empty, and default_value
// picks the one that belongs to the kind.
PrefDef yes_no(const BoolPref& pref, uint32_t section, std::string_view heading, std::string_view label,
               std::string_view description) {
  return PrefDef{PrefKind::Bool, pref.key, pref.default_value, 0, {}, {}, heading, label, description, section,
                 pref.effect};
}

// The choices are views and aren't copied as text, so they must be literals or other text that
// lives as long as the table. Their order is the meaning of the stored index.
PrefDef choice(const ChoicePref& pref, std::vector<std::string_view> choices, uint32_t section,
               std::string_view heading, std::string_view label, std::string_view description) {
  return PrefDef{PrefKind::Choice, pref.key, false, pref.default_value, {}, std::move(choices), heading, label,
                 description, section, pref.effect};
}

PrefDef text(const TextPref& pref, uint32_t section, std::string_view heading, std::string_view label,
             std::string_view description) {
  return PrefDef{PrefKind::Text, pref.key, false, 0, pref.default_value, {}, heading, label, description, section,
                 pref.effect};
}

// The cache of the UI thread.
std::map<std::string, nlohmann::json, std::less<>>& cache() {
  // Each thread has a map of its own, so no lock is needed, but a value set on one thread isn't
  // seen on another. The transparent comparison (less<>) lets a key be looked up as a string_view
  // without building a string.
  static thread_local std::map<std::string, nlohmann::json, std::less<>> values;
  return values;
}

nlohmann::json default_value(const PrefDef& p) {
  switch (p.kind) {
    case PrefKind::Bool: return p.default_bool;
    case PrefKind::Choice: return p.default_choice;
    case PrefKind::Text: return std::string(p.default_text);
  }
  // Only for a kind outside the enumerators.
  return nullptr;
}

}  // namespace

// The position of a section is its number: the table below, the pages and the titles all use it.
// Inserting or moving one means renumbering the rows in preferences(). Level 0 is a top section
// and level 1 a sub-section of the nearest level 0 before it, so the first has to be level 0.
// Sections that aren't offered stay at the end, because pref_section_rows stops at the first of
// them.
const std::array<PrefSection, 16>& pref_sections() {
  static const std::array<PrefSection, 16> kSections{{
      {ORV_N("General"), 0},
      {ORV_N("Startup"), 1},
      {ORV_N("Language"), 1},
      {ORV_N("Appearance"), 0},
      {ORV_N("Colors"), 1},
      {ORV_N("Jobs"), 1},
      {ORV_N("Files and folders"), 0},
      {ORV_N("Deleting"), 1},
      {ORV_N("Zip files"), 1},
      {ORV_N("Rename"), 1},
      {ORV_N("Tools"), 0},
      {ORV_N("Find"), 1},
      {ORV_N("Navigation"), 0},
      {ORV_N("Bars"), 1},
      {ORV_N("Items"), 1},
      // The settings of the other platform's companion tools, kept with nothing behind them: no page shows them.
      {ORV_N("PowerToys"), 1, false},
  }};
  return kSections;
}

// Built once, on the first call, and never changed, so pointers and indexes into it stay good for
// the whole run. The order is the order of the rows on a page, and also decides which match
// page_for_search finds first. The texts are kept in English here and translated when shown or
// searched, so the table itself holds for any language.
const std::vector<PrefDef>& preferences() {
  // The number after the key or the choices is the section. A choice is stored as its position in
  // the list, so new choices go at the end: putting one in front would change what stored values
  // mean. For kFtpConnections the position is one less than the number shown, which
  // reload_preferences makes up for.
  static const std::vector<PrefDef> kPrefs{
      yes_no(kStartupRestore, 1, ORV_N("When Orvanel starts"), ORV_N("Open the folders and tabs from last time"),
             ORV_N("Otherwise each start opens your user folder.")),
      yes_no(kExplorerReplace, 1, ORV_N("Folders"),
             ORV_N("Open folders in Orvanel instead of the desktop's file manager"),
             ORV_N("Folders and drives opened from other programs and from the desktop, also when another file "
                   "manager had them. On from the start once Orvanel is installed. Turning it off gives them back "
                   "to the program that had them.")),
      yes_no(kUpdatesAuto, 1, ORV_N("Updates"), ORV_N("Look for a new version once a week"),
             ORV_N("Orvanel reads its own announcement; nothing about you or your files is sent.")),
      yes_no(kTipsShow, 1, ORV_N("Tips"), ORV_N("Show a tip of the day"),
             ORV_N("The first time Orvanel starts each day. The tip's own Don't show tips button turns this off "
                   "too.")),
      yes_no(kHotkeyEnabled, 1, ORV_N("Shortcut"), ORV_N("Super+Shift+E opens a window from anywhere"),
             ORV_N("Takes effect the next time Orvanel starts.")),
      yes_no(kBarFavorites, 13, ORV_N("Bars"), ORV_N("Show the favorites bar"),
             ORV_N("Favorites, the drives and the search box, under the toolbar. View > Toolbars hides it too; "
                   "Ctrl+E still opens the search box.")),
      yes_no(kBarTabs, 13, ORV_N("Bars"), ORV_N("Show the tab bar"),
             ORV_N("Each display's tabs. Hidden, Ctrl+Tab still goes from tab to tab. View > Toolbars hides it "
                   "too.")),
      yes_no(kBarAddress, 13, ORV_N("Bars"), ORV_N("Show the address bar"),
             ORV_N("Each display's Back, Forward and Up and where it is. Hidden, Ctrl+L still types a path. View > "
                   "Toolbars hides it too.")),
      yes_no(kBarDrives, 13, ORV_N("Bars"), ORV_N("Show the drives bar"),
             ORV_N("Quick access and a button for each drive, at the right of the favorites bar.")),
      yes_no(kTipsItems, 14, ORV_N("Info tips"), ORV_N("Show an item's details when the pointer rests on it"),
             ORV_N("Type, size and date; for a folder, its size too, while Work out folder sizes is on.")),
      choice(kKeysBackspace, {ORV_N("The previous folder (Back)"), ORV_N("The folder above (Up)")}, 14,
             ORV_N("Keys"), ORV_N("Backspace goes to"),
             ORV_N("In the file list and the folder tree. Alt+Left goes back and Alt+Up goes up whichever you "
                   "pick.")),
      yes_no(kSizesAuto, 14, ORV_N("Folder sizes"), ORV_N("Work out folder sizes"),
             ORV_N("As each folder opens, and in a folder's info tip; local folders only. It reads every folder "
                   "below, so turning it off saves disk work in big folders. View > Calculate folder sizes still "
                   "does it on request.")),
      yes_no(kFormatsRemember, 14, ORV_N("Folder formats"),
             ORV_N("Remember each folder's format when you change it"),
             ORV_N("The view, columns and sorting come back next time. Formats saved for a folder still come "
                   "first.")),
      yes_no(kThumbsFill, 14, ORV_N("Thumbnails"), ORV_N("Crop thumbnails to fill their squares"),
             ORV_N("Pictures fill the whole square and lose a little at the edges. Otherwise each one fits inside "
                   "it. The Crop button beside the thumbnail size slider does the same.")),
      yes_no(kIconsOverlays, 14, ORV_N("Icons"), ORV_N("Show icon overlays"),
             ORV_N("The marks the desktop puts on icons: a link's arrow. F5 asks for them again.")),
      choice(kThemeMode, {ORV_N("Follow the desktop"), ORV_N("Light"), ORV_N("Dark")}, 4, ORV_N("Theme"),
             ORV_N("Colors"), ORV_N("Changes as soon as you pick it.")),
      yes_no(kJobsBar, 5, ORV_N("Jobs bar"), ORV_N("Show the jobs bar while files are copied or moved"),
             ORV_N("The progress panel still opens from the toolbar's job buttons.")),
      choice(kFtpConnections, {"1", "2", "3", "4", "5", "6", "7", "8"}, 5, ORV_N("Servers"),
             ORV_N("Files copied to or from a server at once"),
             ORV_N("Each one uses a connection of its own. Some servers allow only one or two: what they refuse "
                   "is copied afterwards, one at a time.")),
      yes_no(kFtpKeepalive, 5, ORV_N("Servers"),
             ORV_N("Keep connections to servers open while you browse them"),
             ORV_N("While a display shows a server, Orvanel reminds it now and then that you're there (an FTP "
                   "NOOP), so it doesn't drop the connection.")),
      choice(kFtpKeepaliveEvery,
             {ORV_N("Every 30 seconds"), ORV_N("Every minute"), ORV_N("Every 2 minutes"), ORV_N("Every 5 minutes")}, 5,
             ORV_N("Servers"), ORV_N("How often"), ORV_N("Servers that drop idle connections quickly need it more often.")),
      yes_no(kConfirmRecycle, 7, ORV_N("Recycle Bin"), ORV_N("Ask before moving items to the Recycle Bin"),
             ORV_N("Shift+Delete always asks, because it can't be undone.")),
      yes_no(kConfirmEach, 7, ORV_N("Recycle Bin"), ORV_N("Ask about each item when deleting several"),
             ORV_N("Each one gets Delete or Keep; what you keep stays where it is.")),
      text(kHideAlways, 14, ORV_N("Hidden everywhere"), ORV_N("Hide these names in every folder"),
           ORV_N("Separate them with ; such as .directory; *.tmp; *~. Show all in the filter bar shows them "
                 "again.")),
      yes_no(kZipBrowse, 8, ORV_N("Opening"), ORV_N("Open archives as folders"),
             ORV_N("Zip, 7z, tar, gzip, bzip2 and RAR. Otherwise double-clicking one opens it in its usual "
                   "program.")),
      choice(kZipLevel, {ORV_N("None (fastest)"), ORV_N("Fast"), ORV_N("Normal"), ORV_N("Smallest")}, 8,
             ORV_N("New zips"), ORV_N("Compression"),
             ORV_N("What Add to a zip starts with. Smaller zips take longer to make.")),
      choice(kRenameSelect,
             {ORV_N("The name, not the extension"), ORV_N("The whole name"),
              ORV_N("Nothing: the cursor goes to the end")},
             9, ORV_N("Renaming in place"), ORV_N("What F2 selects first"),
             ORV_N("Pressing F2 again moves on: the name, all of it, then the extension.")),
      yes_no(kFindSubfolders, 11, ORV_N("Find"), ORV_N("Look in subfolders too"),
             ORV_N("What the Subfolders box starts as.")),
      yes_no(kFindEverything, 11, ORV_N("Find"), ORV_N("Use the file-name index when there is one"),
             ORV_N("The locate database (plocate) keeps a list of every file name on this machine. With one, Find "
                   "asks it by name and answers in a moment, even for a whole disk. Without it, Find looks through "
                   "the folders as usual.")),
      yes_no(kPowertoysPeek, 15, ORV_N("PowerToys"), ORV_N("Space opens PowerToys Peek"),
             ORV_N("With PowerToys installed and its Peek on, Space shows the selection in Peek. Orvanel's own "
                   "Quick peek is used otherwise, and for items on a server, in a zip or in a place such as Computer.")),
      yes_no(kPowertoysPreview, 15, ORV_N("PowerToys"), ORV_N("The preview pane uses PowerToys' previewers"),
             ORV_N("Markdown, code, SVG and PDF files show through them when PowerToys has its previewers on. Off, "
                   "Orvanel's own views come first.")),
      yes_no(kPowertoysNewplus, 15, ORV_N("PowerToys"), ORV_N("File > New offers New+ templates"),
             ORV_N("Your PowerToys New+ templates (files and folders) are listed under the kinds the desktop "
                   "offers, with PowerToys installed and New+ on.")),
      choice(kUiLanguage,
             {ORV_N("The system's language"), "English", "Deutsch", "Français", "Español", "Português (Brasil)",
              "日本語", "简体中文"},
             2, ORV_N("Language"), ORV_N("Show Orvanel in"),
             ORV_N("The system's language follows the language the system is set to, when Orvanel has it, and "
                   "English otherwise. A change takes a restart.")),
  };
  return kPrefs;
}

// Gives null for a key the table doesn't hold. The pointer is into the static table, so it stays
// good and isn't to be freed.
const PrefDef* find_pref(std::string_view key) {
  for (const PrefDef& p : preferences())
    if (p.key == key) return &p;
  return nullptr;
}

// Every row is written on each call, so a setting that has gone from the store falls back to its
// default instead of keeping the value cached before.
void fill_pref_cache(const store::Store& store) {
  for (const PrefDef& p : preferences()) {
    nlohmann::json value = default_value(p);
    // The answer has two layers, and both must hold a value before the stored one is used;
    // otherwise the default stands.
    if (auto stored = store::store_get_setting_value(store, p.key); stored && *stored) {
      const bool is_bool = (*stored)->is_boolean();
      // Only tells booleans from the rest. A yes/no row takes just a boolean, and a choice or text
      // row takes anything but one. A number stored for a text row thus gets into the cache, and
      // the typed reads below still have to check and give the default.
      if ((p.kind == PrefKind::Bool) == is_bool) value = std::move(**stored);
    }
    cache().insert_or_assign(std::string(p.key), std::move(value));
  }
}

// The raw value, whatever its type, and a copy, so it outlives the next refill. None means that
// this thread's cache has no such key.
std::optional<nlohmann::json> cached_pref_value(std::string_view key) {
  auto it = cache().find(key);
  if (it == cache().end()) return std::nullopt;
  return it->second;
}

// The type is checked because get<bool>() throws on a value that isn't a boolean. A missing key,
// as before the first fill, gives the default too.
bool pref(const BoolPref& p) {
  if (auto it = cache().find(p.key); it != cache().end() && it->second.is_boolean()) return it->second.get<bool>();
  return p.default_value;
}

// Only an unsigned number counts, which is what JSON parsing makes of a whole number without a
// sign. The index isn't checked against the choices, so a caller that uses it to pick from a list
// has to check the range.
uint64_t pref(const ChoicePref& p) {
  if (auto it = cache().find(p.key); it != cache().end() && it->second.is_number_unsigned())
    return it->second.get<uint64_t>();
  return p.default_value;
}

// Returns a copy, so the text stays good when the cache is refilled.
std::string pref(const TextPref& p) {
  if (auto it = cache().find(p.key); it != cache().end() && it->second.is_string())
    return it->second.get<std::string>();
  return std::string(p.default_value);
}

// The store comes first and the cache follows only on success, so a refused write leaves reads at
// the old value and the caller gets the reason.
store::StoreStatus save_pref(const BoolPref& p, bool value) {
  // A write the store refused leaves the cache as the store has it.
  auto saved = store::store_set_setting_bool(store::ui_store(), p.key, value);
  if (!saved) return saved;
  cache().insert_or_assign(std::string(p.key), value);
  // An empty status is the success case.
  return {};
}

// For callers that have no use for the outcome; the cast marks the status as dropped on purpose.
void set_pref_value(const BoolPref& p, bool value) { (void)save_pref(p, value); }

void set_pref_value(const ChoicePref& p, uint64_t index) {
  (void)store::store_set_setting_u64(store::ui_store(), p.key, index);
  // The index is kept as uint64_t, so JSON holds it as unsigned, the one form the ChoicePref read
  // accepts. Setting kFtpConnections here doesn't move the transfer limit; only reload_preferences
  // works that out.
  cache().insert_or_assign(std::string(p.key), index);
}

// Fills the cache of the calling thread, so it belongs on the thread that reads the preferences.
// The fill has to come before the limit, which is read back through the cache.
void reload_preferences() {
  const store::Store store = store::ui_store();
  fill_pref_cache(store);
  // Position 0 stands for one connection, so position 3 gives a limit of 4. The cap comes before
  // the addition, so that even a huge stored number ends at 0xFFFFFFFF, where uint32_t would
  // otherwise wrap.
  jobs::set_transfer_limit(uint32_t(std::min<uint64_t>(pref(kFtpConnections), 0xFFFFFFFEull) + 1));
}

// Finds the search as one piece of text, not word by word: "tab bar" matches "Show the tab bar",
// but "bar tab" doesn't. Upper and lower case count alike, as both sides are lowered.
bool pref_matches_search(const PrefDef& pref, std::string_view search) {
  // Only a view of the search is narrowed, without copying it. The casts below are needed because
  // isspace is undefined for the negative chars that UTF-8 bytes can be.
  std::string_view trimmed = search;
  while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.front()))) trimmed.remove_prefix(1);
  while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back()))) trimmed.remove_suffix(1);
  const std::string wanted = core::to_lower_full(trimmed);
  // An empty search matches every row; page_reset_rows relies on this to get a whole page.
  if (wanted.empty()) return true;
  // Searches the translation, so users find a row by the words they see.
  auto holds = [&](std::string_view english) {
    return core::to_lower_full(i18n::tr(english)).find(wanted) != std::string::npos;
  };
  // The section's name counts too, so typing "Bars" finds every row of that section. The section
  // number is used unchecked and must be within pref_sections.
  return holds(pref.label) || holds(pref.description) || holds(pref.heading) ||
         holds(pref_sections()[pref.section].name);
}

// The range check comes first, so any number may be asked about, and one past the end is simply
// not offered.
bool pref_section_offered(uint32_t section) {
  return section < pref_sections().size() && pref_sections()[section].offered;
}

// The index must be below the number of sections; it isn't checked here.
std::string section_title(uint32_t index) {
  const auto& sections = pref_sections();
  const PrefSection& row = sections[index];
  const std::string own(i18n::tr(row.name));
  if (row.level == 0) return own;
  // Looks backwards for the parent, starting just before the section. The test happens before the
  // decrement, so the unsigned counter ends at 0 without wrapping into the loop. For 14 it passes
  // 13, which is level 1, and stops at 12, giving "Navigation › Items".
  for (uint32_t i = index; i-- > 0;)
    if (sections[i].level == 0) return std::string(i18n::tr(sections[i].name)) + " \u203A " + own;
  return own;
}

std::vector<std::pair<uint32_t, std::string>> preference_pages() {
  std::vector<std::pair<uint32_t, std::string>> pages;
  // Each title goes with its section number, so callers needn't rely on the position in the list.
  for (uint32_t i = 0; i < pref_sections().size(); ++i)
    if (pref_sections()[i].offered) pages.emplace_back(i, section_title(i));
  return pages;
}

}  // namespace orv::app
