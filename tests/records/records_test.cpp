// Every record: what its reader makes of stored texts, and that what a
// writer writes reads back equal and is written again byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "records/archive_kind.h"
#include "records/customize.h"
#include "records/edge.h"
#include "records/look.h"
#include "records/options.h"
#include "records/rename.h"
#include "records/session.h"
#include "records/sync.h"
#include "records/value.h"

namespace orv::records {
namespace {

// The enum value is the index, so the names must stand in the order ReadErrorKind declares its
// kinds; a kind added in the middle shifts the names after it and with them the wanted texts in
// cases().
std::string kind_name(ReadErrorKind k) {
  static const char* names[] = {"syntax", "nesting", "trailing", "wrong kind", "out of range",
                                "unlisted",  "missing", "duplicate", "short", "surplus"};
  return names[static_cast<size_t>(k)];
}

// "error <kind> [what]" or the record written back.
template <class T>
std::string outcome(const ReadResult<T>& r) {
  // The detail in what is added when it isn't empty, so a missing field gives "error missing path"
  // and a too short array the count of its elements, "error short 9". An unlisted empty name
  // leaves what empty and gives "error unlisted" without a trailing space.
  if (!r) return "error " + kind_name(r.error().kind) + (r.error().what.empty() ? "" : " " + r.error().what);
  // Writing the record out again shows the defaults the reader filled in and brings the accepted
  // spellings to one form, so the table can compare plain strings.
  return to_json(*r);
}

using Reader = std::function<std::string(std::string_view)>;
// T is deduced from the function passed in, so the deserialize_ functions can be listed in
// readers() without naming their record types. reader_of below has no argument to deduce from and
// must be given its type.
template <class T>
Reader reader(ReadResult<T> (*f)(std::string_view)) {
  return [f](std::string_view t) { return outcome(f(t)); };
}
// A record read by the codec alone, as the readers of whole settings read it.
template <class T>
Reader reader_of() {
  return [](std::string_view t) { return outcome(from_json<T>(t)); };
}

// Names the readers that the rows in cases() refer to. Those whose name ends in _value parse the
// text with nlohmann::json first and read the record from the resulting value. That parser keeps
// the last of two equal keys, so {"old":"a","old":"b"} gives b there, while the text reader
// reports a duplicate. It also throws on malformed text, so rows for these readers must be
// well-formed JSON.
const std::map<std::string, Reader>& readers() {
  // Built on the first call and kept from then on, so the iterator from find() and the end() it is
  // compared with belong to the same map although readers() is called twice.
  static const std::map<std::string, Reader> m = {
      {"session", reader(deserialize_session)},
      {"window.default", reader(deserialize_optional_session)},
      {"pane", reader_of<DisplaySnap>()},
      {"tab", reader_of<TabSnapshot>()},
      {"layouts", reader(deserialize_layout_list)},
      {"style", reader_of<Style>()},
      {"format", reader(deserialize_folder_format)},
      {"column_spec", reader_of<core::ColumnSpec>()},
      {"sort", reader_of<core::SortSpec>()},
      {"column", reader_of<core::Column>()},
      {"group_by", reader_of<core::GroupBy>()},
      {"view", reader_of<core::ViewMode>()},
      {"rule", reader(deserialize_rule)},
      {"clause", reader_of<core::Clause>()},
      {"filter_options", reader_of<core::FilterOptions>()},
      {"rename", reader(deserialize_rename_spec)},
      {"rename_value", [](std::string_view t) { return outcome(rename_spec_from_value(nlohmann::json::parse(t))); }},
      {"sync_options", reader_of<core::SyncOptions>()},
      {"sync_settings", reader(deserialize_sync_settings)},
      {"find", reader(deserialize_find_settings)},
      {"copy", reader_of<CopyOptions>()},
      {"convert", reader_of<ConvertOptions>()},
      {"config", reader(deserialize_config)},
      {"item", reader_of<Item>()},
      {"action", reader_of<Action>()},
      {"hotkey", reader_of<Hotkey>()},
      {"type_group", reader_of<TypeGroup>()},
      {"type_menu", reader_of<TypeMenu>()},
      {"look", reader(deserialize_look)},
      {"look_value", [](std::string_view t) { return outcome(from_value<Look>(nlohmann::json::parse(t))); }},
      {"theme", reader_of<NamedTheme>()},
      {"theme_value", [](std::string_view t) { return outcome(from_value<NamedTheme>(nlohmann::json::parse(t))); }},
      {"themes", reader(deserialize_theme_list)},
      {"custom_field", reader_of<core::CustomField>()},
      {"custom.fields", reader(deserialize_custom_field_list)},
      {"release", reader_of<Release>()},
      {"reply", reader_of<Reply>()},
      {"archive_kind", reader_of<core::ArchiveKind>()},
  };
  return m;
}

// The text that a folder format with nothing set is written as, exact to the byte: key order,
// absent spaces and null entries count. Both {} and [] must read to it. A changed default or a new
// field has to be entered here, and the rows built with format_with then follow by themselves.
constexpr const char* kDefaultFormat =
    R"({"view":"Details","columns":[{"column":"Name","width":340},{"column":"Modified","width":160},)"
    R"({"column":"Type","width":160},{"column":"Size","width":100}],"sort":{"column":"Name","descending":false,)"
    R"("folders":"First","then":[null,null]},"thumb_size":128,"show_hidden":false,"show_files":"","hide":"",)"
    R"("group_by":null,"group_order":"ByHeading"})";

// Swaps the first occurrence of from. The text must contain it: otherwise find returns npos and
// std::string::replace throws std::out_of_range, so a row whose pattern no longer matches
// kDefaultFormat breaks loudly while the table is built.
std::string replaced(std::string s, const std::string& from, const std::string& to) {
  s.replace(s.find(from), from.size(), to);
  return s;
}
// Lets a row state just what differs from the defaults. Where calls are nested, order matters: in
// the row with two Name columns, the inner call first replaces the Modified, Type and Size columns
// by a second Name of width 10, and not until then does the pattern "width":340},{"column":"Name"
// exist for the next call to find.
std::string format_with(const std::string& from, const std::string& to) { return replaced(kDefaultFormat, from, to); }

// One row of the table: the text given to a reader and the exact string that outcome() must make
// of it.
struct Case {
  // Must be a key of readers(); the test stops at a name it can't find.
  const char* reader;
  std::string text;
  // Either an error as outcome() words it or the record in its written form, where object keys
  // stand in field order even if the input was an array or had another order.
  std::string want;
};

// The rows fix what may be left out. In an object, a field with a default may be missing, and
// other missing fields are named in the error. An array gives the fields in order and may stop
// early in some records, but not always where an object may omit: {"command":"c"} is a full Button
// with a null label, while ["c"] is "short 1" and ["c",null] is accepted. Elements beyond the last
// field are surplus.
const std::vector<Case>& cases() {
  // Rules that run through the rows: for an integer field a number with a fraction or exponent is
  // the wrong kind, and a whole number that doesn't fit is out of range, so 256 fails for
  // number_width while 4294967295 passes for a session's width. A choice without data may be
  // written "Tiles" or {"SmallIcons":null} and comes out as the bare name; one that carries data,
  // such as Property, is refused as a bare name. Names match by exact case. Broken text is a
  // syntax error even where the kind would be wrong too.
  static const std::vector<Case> c = {
      // Sessions.
      {"session", "{}",
       R"({"panes":[],"active":0,"vertical":false,"tree_visible":null,"path":null,"width":null,"height":null,"x":null,"y":null,"maximized":null,"split":null})"},
      {"session", R"([[],1,true,false,null,null,null,null,null,true])",
       R"({"panes":[],"active":1,"vertical":true,"tree_visible":false,"path":null,"width":null,"height":null,"x":null,"y":null,"maximized":true,"split":null})"},
      {"session", R"([[],1,true,false,null,null,null,null,null])", "error short 9"},
      {"session", R"({"panes":[{"tabs":[{"path":"C:\\"}]}]})", "error missing current"},
      {"session", R"({"panes":null})", "error wrong kind"},
      {"session", R"({"panes":[{"tabs":[{"locked":true}],"current":0}]})", "error missing path"},
      {"session", R"({"split":2,"x":-5,"width":4294967296})", "error out of range"},
      {"session", R"({"split":2,"x":-5,"width":4294967295})",
       R"({"panes":[],"active":0,"vertical":false,"tree_visible":null,"path":null,"width":4294967295,"height":null,"x":-5,"y":null,"maximized":null,"split":2.0})"},
      {"window.default", "null", "null"},
      {"window.default", " {\"active\":2} ",
       R"({"panes":[],"active":2,"vertical":false,"tree_visible":null,"path":null,"width":null,"height":null,"x":null,"y":null,"maximized":null,"split":null})"},
      {"tab", R"({"path":"C:\\x","format":null})", R"({"path":"C:\\x","locked":false})"},
      {"tab", R"(["C:\\x",true,{"view":"Tiles"}])",
       R"({"path":"C:\\x","locked":true,"format":)" + format_with(R"("view":"Details")", R"("view":"Tiles")") + "}"},
      {"tab", "[]", "error short 0"},
      {"pane", R"([[]])", "error short 1"},
      {"layouts", R"([{"name":"A","windows":[{}]},{"name":"B","windows":[{"panes":[{"tabs":[{}],"current":0}]}]}])",
       "error missing path"},
      {"layouts", R"([["A",[]]])", R"([{"name":"A","windows":[]}])"},
      {"layouts", R"([["A"]])", "error short 1"},
      {"style", R"({"name":"S","dual":false,"tree":true})",
       R"({"name":"S","dual":false,"vertical":false,"tree":true,"preview":false,"view":null,"toolbars":null})"},
      {"style", R"(["S",true,true,false])",
       R"({"name":"S","dual":true,"vertical":true,"tree":false,"preview":false,"view":null,"toolbars":null})"},
      {"style", R"(["S",true,true])", "error short 3"},
      {"style", R"({"name":"S","dual":true})", "error missing tree"},
      {"style", R"("S")", "error wrong kind"},
      // Folder formats.
      {"format", "{}", kDefaultFormat},
      {"format", "[]", kDefaultFormat},
      {"format", R"({"view":"Thumbnails"})", format_with(R"("view":"Details")", R"("view":"Thumbnails")")},
      {"format", R"(["Tiles",[]])",
       format_with(R"("view":"Details","columns":[{"column":"Name","width":340},{"column":"Modified","width":160},)"
                   R"({"column":"Type","width":160},{"column":"Size","width":100}])",
                   R"("view":"Tiles","columns":[])")},
      {"format", R"({"columns":null})", "error wrong kind"},
      {"format", R"({"group_by":null,"zzz":{"a":[1,{"b":null}]}})", kDefaultFormat},
      {"format", R"({"thumb_size":4294967296})", "error out of range"},
      {"format", R"({"thumb_size":5000,"columns":[{"column":"Name","width":10},{"column":"Name","width":10}]})",
       replaced(replaced(format_with(R"({"column":"Modified","width":160},{"column":"Type","width":160},{"column":"Size","width":100})",
                                     R"({"column":"Name","width":10})"),
                         R"("width":340},{"column":"Name")", R"("width":10},{"column":"Name")"),
                R"("thumb_size":128)", R"("thumb_size":5000)")},
      {"format", R"({"view":"details"})", "error unlisted details"},
      // Keys compare after their escapes are resolved.
      {"format", R"({"\u0076iew":"Tiles"})", format_with(R"("view":"Details")", R"("view":"Tiles")")},
      {"format", R"(["Details",[],{},1,false,"","","",null,"ByHeading"])", "error missing column"},
      {"format", R"(["Details",[],{"column":"Name","descending":false},1,false,"","",null,"ByHeading",1])",
       "error surplus"},
      {"column_spec", R"({"column":"Name"})", "error missing width"},
      {"column_spec", R"({})", "error missing column"},
      {"column_spec", R"(["Size"])", "error short 1"},
      {"column", R"({"Property":200})", R"({"Property":200})"},
      {"column", R"({"Property":256})", "error out of range"},
      {"column", R"({"Property":-1})", "error out of range"},
      {"column", R"({"Property":1.0})", "error wrong kind"},
      {"column", R"("Property")", "error wrong kind Property"},
      {"column", R"({"Name":null})", R"("Name")"},
      {"column", R"({"Name":1})", "error wrong kind"},
      {"column", R"({"Name":null,"Size":null})", "error wrong kind"},
      {"column", R"({})", "error wrong kind"},
      {"column", R"("Nom")", "error unlisted Nom"},
      {"column", "3", "error wrong kind"},
      {"group_by", R"({"Property":7})", R"({"Property":7})"},
      {"group_by", R"("Location")", R"("Location")"},
      {"view", R"({"SmallIcons":null})", R"("SmallIcons")"},
      {"view", "null", "error wrong kind"},
      {"sort", R"({"column":"Size","descending":true})",
       R"({"column":"Size","descending":true,"folders":"First","then":[null,null]})"},
      {"sort", R"({"column":"Size"})", "error missing descending"},
      {"sort", R"({"descending":true})", "error missing column"},
      {"sort", R"(["Size"])", "error short 1"},
      {"sort", R"(["Size",false,"Mixed",[null]])", "error short 1"},
      {"sort", R"(["Size",false,"Mixed",[null,null,null]])", "error surplus"},
      {"sort", R"(["Size",false,"first"])", "error unlisted first"},
      {"sort", R"({"column":"Name","descending":false,"then":[null,{"column":"Size","descending":true}]})",
       R"({"column":"Name","descending":false,"folders":"First","then":[null,{"column":"Size","descending":true}]})"},
      // Filter rules.
      {"clause", "{}",
       R"({"field":"Name","op":"Matches","value":"","not":false,"case":false,"accents":false,"whole_words":false})"},
      {"clause", R"(["Name","Contains","x"])",
       R"({"field":"Name","op":"Contains","value":"x","not":false,"case":false,"accents":false,"whole_words":false})"},
      {"clause", R"({"field":{"Property":200},"op":{"Between":null},"value":"letters"})",
       R"({"field":{"Property":200},"op":"Between","value":"letters","not":false,"case":false,"accents":false,"whole_words":false})"},
      {"clause", R"({"op":{"Between":1}})", "error wrong kind"},
      {"clause", R"({"op":"matches"})", "error unlisted matches"},
      {"clause", R"({"field":"Property"})", "error wrong kind Property"},
      {"clause", R"({"value":5})", "error wrong kind"},
      {"clause", R"({"not":true,"not":true})", "error duplicate not"},
      {"rule", R"({"any":true})", R"({"any":true,"clauses":[]})"},
      {"rule", R"({"clauses":null})", "error wrong kind"},
      {"filter_options", "[true]", R"({"regex":true,"any_word":false,"whole_name":false,"ignore_accents":false})"},
      // A key the record does not have may come twice; each is skipped.
      {"filter_options", R"({"x":1,"any_word":true,"x":[2]})",
       R"({"regex":false,"any_word":true,"whole_name":false,"ignore_accents":false})"},
      {"filter_options", "[true,true,true,true,true]", "error surplus"},
      // Rename.
      {"rename", "{}",
       R"({"mode":"wildcard","old":"","new":"","case_sensitive":false,"ignore_ext":false,"case":"keep","number":false,"number_start":1,"number_step":1,"number_width":1,"auto_number":false,"apply_unmatched":false,"recursive":false,"companions":false})"},
      {"rename", R"(["find_replace","a"])",
       R"({"mode":"find_replace","old":"a","new":"","case_sensitive":false,"ignore_ext":false,"case":"keep","number":false,"number_start":1,"number_step":1,"number_width":1,"auto_number":false,"apply_unmatched":false,"recursive":false,"companions":false})"},
      {"rename", R"({"number_start":-5,"number_step":0,"number_width":0,"case":"lower_extension","mode":{"regex":null}})",
       R"({"mode":"regex","old":"","new":"","case_sensitive":false,"ignore_ext":false,"case":"lower_extension","number":false,"number_start":-5,"number_step":0,"number_width":0,"auto_number":false,"apply_unmatched":false,"recursive":false,"companions":false})"},
      {"rename", R"({"number_width":256})", "error out of range"},
      {"rename", R"({"number_width":-1})", "error out of range"},
      {"rename", R"({"number_start":1.5})", "error wrong kind"},
      {"rename", R"({"number_start":9223372036854775808})", "error out of range"},
      {"rename", R"({"mode":"Wildcard"})", "error unlisted Wildcard"},
      {"rename", R"({"mode":{"regex":1}})", "error wrong kind"},
      {"rename", R"({"old":"a","old":"b"})", "error duplicate old"},
      {"rename", R"(["wildcard","","",false,false,"keep",false,1,1,1,false,false,false,false,1])", "error surplus"},
      {"rename_value", R"({"old":"a","old":"b"})",
       R"({"mode":"wildcard","old":"b","new":"","case_sensitive":false,"ignore_ext":false,"case":"keep","number":false,"number_start":1,"number_step":1,"number_width":1,"auto_number":false,"apply_unmatched":false,"recursive":false,"companions":false})"},
      {"rename_value", "null", "error wrong kind"},
      {"rename_value", R"("x")", "error wrong kind"},
      // A variant object with more than one entry is a value of the wrong kind.
      {"rename_value", R"({"mode":{"regex":null,"wildcard":null}})", "error wrong kind"},
      {"rename", R"({"mode":{"regex":null,"wildcard":null}})", "error wrong kind"},
      {"rename", R"({"mode":{"regex":null,"wildcard":nul}})", "error syntax"},
      // Malformed where another kind is wanted: the text is at fault.
      {"rename", R"({"ignore_ext":tru})", "error syntax"},
      {"rename", R"({"ignore_ext":-false})", "error syntax"},
      {"rename", R"({"ignore_ext":[1,]})", "error syntax"},
      {"rename", R"({"ignore_ext":[1,{}]})", "error wrong kind"},
      {"rename", R"({"old":{"a":1}})", "error wrong kind"},
      {"session", R"({"panes":"unfinished)", "error syntax"},
      {"session", R"({"panes":"text"})", "error wrong kind"},
      {"rename_value", R"({"number_width":1.0})", "error wrong kind"},
      {"rename_value", R"({"number_start":1e30})", "error wrong kind"},
      {"rename_value", "{}",
       R"({"mode":"wildcard","old":"","new":"","case_sensitive":false,"ignore_ext":false,"case":"keep","number":false,"number_start":1,"number_step":1,"number_width":1,"auto_number":false,"apply_unmatched":false,"recursive":false,"companions":false})"},
      {"rename_value", R"(["wildcard","","",false,false,"keep",false,1,1,1,false,false,false,false,1])", "error surplus"},
      // Sync and find.
      {"sync_options", "{}",
       R"({"direction":"LeftToRight","method":"SizeAndDate","subfolders":true,"delete_orphans":false,"ignore_hour":true,"ignore_seconds":false,"delete_first":false,"skip":""})"},
      {"sync_options", R"({"method":{"Size":null}})",
       R"({"direction":"LeftToRight","method":"Size","subfolders":true,"delete_orphans":false,"ignore_hour":true,"ignore_seconds":false,"delete_first":false,"skip":""})"},
      {"sync_options", R"({"method":"size"})", "error unlisted size"},
      {"sync_settings", "[]",
       R"({"left":"","right":"","options":{"direction":"LeftToRight","method":"SizeAndDate","subfolders":true,"delete_orphans":false,"ignore_hour":true,"ignore_seconds":false,"delete_first":false,"skip":""},"rule":{"any":false,"clauses":[]}})"},
      {"sync_settings", R"(["L","R",{"direction":"Both"}])",
       R"({"left":"L","right":"R","options":{"direction":"Both","method":"SizeAndDate","subfolders":true,"delete_orphans":false,"ignore_hour":true,"ignore_seconds":false,"delete_first":false,"skip":""},"rule":{"any":false,"clauses":[]}})"},
      {"sync_settings", R"({"rule":{"clauses":[{"op":"x"}]}})", "error unlisted x"},
      {"find", R"({"kind":9,"date":12,"name_mode":7,"x":{"deep":[{}]}})",
       R"({"name":"","folder":"","kind":9,"date":12,"size_op":0,"size":"","text":"","skip":"","subfolders":false,"advanced":false,"index":false,"rule":{"any":false,"clauses":[]},"name_mode":7,"text_mode":0,"case":false,"accents":false,"whole_words":false,"date_field":0,"date_from":"","date_to":"","size_to":"","exclude":"","archives":false})"},
      {"find", R"({"kind":-1})", "error out of range"},
      {"find", R"({"kind":1.0})", "error wrong kind"},
      {"find", R"({"kind":18446744073709551615})",
       R"({"name":"","folder":"","kind":18446744073709551615,"date":0,"size_op":0,"size":"","text":"","skip":"","subfolders":false,"advanced":false,"index":false,"rule":{"any":false,"clauses":[]},"name_mode":0,"text_mode":0,"case":false,"accents":false,"whole_words":false,"date_field":0,"date_from":"","date_to":"","size_to":"","exclude":"","archives":false})"},
      // Copy and convert.
      {"copy", "{}", R"({"only":"","update":"Ask","keep_created":false,"attributes":true,"security":false,"streams":true})"},
      {"copy", R"({"update":"Newer"})",
       R"({"only":"","update":"Newer","keep_created":false,"attributes":true,"security":false,"streams":true})"},
      {"convert", "{}", R"({"format":"Jpeg","quality":90,"max_width":0,"max_height":0,"rotate":0})"},
      {"convert", R"({"quality":250})", R"({"format":"Jpeg","quality":250,"max_width":0,"max_height":0,"rotate":0})"},
      {"convert", R"({"quality":256})", "error out of range"},
      {"convert", R"({"quality":-1})", "error out of range"},
      {"convert", R"({"quality":90.5})", "error wrong kind"},
      {"convert", R"({"format":"PNG"})", "error unlisted PNG"},
      {"convert", R"({"format":{"Png":null}})", R"({"format":"Png","quality":90,"max_width":0,"max_height":0,"rotate":0})"},
      {"convert", R"(["Tiff"])", R"({"format":"Tiff","quality":90,"max_width":0,"max_height":0,"rotate":0})"},
      {"convert", R"({"rotate":65536})", "error out of range"},
      // Customization.
      {"config", "{}", R"({"toolbars":[],"commands":[],"hotkeys":[],"groups":null,"type_menus":[],"upgraded":0})"},
      {"config", "[]", R"({"toolbars":[],"commands":[],"hotkeys":[],"groups":null,"type_menus":[],"upgraded":0})"},
      {"config", R"({"upgraded":3,"groups":[]})",
       R"({"toolbars":[],"commands":[],"hotkeys":[],"groups":[],"type_menus":[],"upgraded":3})"},
      {"config", R"({"upgraded":-1})", "error out of range"},
      {"config", R"({"upgraded":4294967296})", "error out of range"},
      {"config", R"({"upgraded":1.5})", "error wrong kind"},
      {"config", R"([[],[],[],null,[],0,0])", "error surplus"},
      {"config", R"({"toolbars":[{"id":"main","name":"Main","items":[]}]})", "error missing shown"},
      {"config", R"({"hotkeys":[{"keys":"F2","command":"rename","scope":"window"}]})", "error unlisted window"},
      {"config",
       R"({"toolbars":[["t","T",true,[{"Button":{"command":"prefs"}},{"Separator":null},"Space",{"Menu":["L","i",["a","b"]]}]]]})",
       R"({"toolbars":[{"id":"t","name":"T","shown":true,"items":[{"Button":{"command":"prefs","label":null}},"Separator","Space",{"Menu":{"label":"L","icon":"i","commands":["a","b"]}}]}],"commands":[],"hotkeys":[],"groups":null,"type_menus":[],"upgraded":0})"},
      {"item", R"({"Button":{"label":"x"}})", "error missing command"},
      {"item", R"({"Button":["c"]})", "error short 1"},
      {"item", R"({"Button":["c",null]})", R"({"Button":{"command":"c","label":null}})"},
      {"item", R"("Button")", "error wrong kind Button"},
      {"item", R"({"Space":true})", "error wrong kind"},
      {"item", R"({"Menu":["L","i"]})", "error short 2"},
      {"item", R"("Gap")", "error unlisted Gap"},
      {"action", R"({"Builtin":"user:x"})", R"({"Builtin":"user:x"})"},
      {"action", R"({"Run":["p"]})", "error short 1"},
      {"action", R"({"Run":{"args":"","program":"p"}})", R"({"Run":{"program":"p","args":""}})"},
      {"action", R"("Run")", "error wrong kind Run"},
      {"action", R"({"Exec":"x"})", "error unlisted Exec"},
      {"action", R"({"Run":{"program":"a","program":"b","args":""}})", "error duplicate program"},
      {"item", R"({"Button":{"command":"c"},"Space":null})", "error wrong kind"},
      // Keys a record does not have are skipped at every level.
      {"config",
       R"({"z":{"q":[{}]},"toolbars":[{"id":"m","x":1,"name":"M","shown":true,"items":[{"Button":{"command":"c","x":[1],"label":"L"}},{"Menu":{"label":"l","icon":"i","commands":[],"y":null}}]}],"commands":[{"id":"1","label":"L","icon":"","tooltip":"","n":2,"action":{"Run":{"program":"p","args":"a","w":{}}}}],"hotkeys":[{"keys":"K","q":0,"command":"c","scope":"Tree"}],"groups":[{"name":"g","e":1,"exts":["a"]}],"type_menus":[{"applies":".a","label":"l","command":"c","k":true}]})",
       R"({"toolbars":[{"id":"m","name":"M","shown":true,"items":[{"Button":{"command":"c","label":"L"}},{"Menu":{"label":"l","icon":"i","commands":[]}}]}],"commands":[{"id":"1","label":"L","icon":"","tooltip":"","action":{"Run":{"program":"p","args":"a"}}}],"hotkeys":[{"keys":"K","command":"c","scope":"Tree"}],"groups":[{"name":"g","exts":["a"]}],"type_menus":[{"applies":".a","label":"l","command":"c"}],"upgraded":0})"},
      {"hotkey", R"({"keys":"Ctrl+K","command":"c","scope":{"Global":null}})",
       R"({"keys":"Ctrl+K","command":"c","scope":"Global"})"},
      {"hotkey", R"({"keys":"K","command":"c","scope":1})", "error wrong kind"},
      {"hotkey", R"({"keys":"K","command":"c"})", "error missing scope"},
      {"hotkey", R"(["K","c"])", "error short 2"},
      {"hotkey", R"(["K","c","Tree","x"])", "error surplus"},
      {"type_group", R"({"name":"G","exts":[]})", R"({"name":"G","exts":[]})"},
      {"type_group", R"({"name":"G","exts":null})", "error wrong kind"},
      {"type_menu", R"([".pdf","Open","user:x"])", R"({"applies":".pdf","label":"Open","command":"user:x"})"},
      // Looks and themes.
      {"look", "{}", R"({"accent":"","bg":"","surface":"","font":"","scale":100,"density":1})"},
      {"look", "[]", R"({"accent":"","bg":"","surface":"","font":"","scale":100,"density":1})"},
      {"look", R"({"scale":500,"density":7,"x":1})", R"({"accent":"","bg":"","surface":"","font":"","scale":500,"density":7})"},
      {"look", R"({"scale":70000})", "error out of range"},
      {"look", R"({"scale":1.5})", "error wrong kind"},
      {"look", R"({"density":256})", "error out of range"},
      {"look", R"(["a","b","c","d",100,1,7])", "error surplus"},
      {"look", R"({"accent":"#1","accent":"#2"})", "error duplicate accent"},
      {"look_value", R"({"accent":"#1","accent":"#2"})", R"({"accent":"#2","bg":"","surface":"","font":"","scale":100,"density":1})"},
      {"look_value", R"(["a","b","c","d",100,1,7])", "error surplus"},
      {"look_value", R"({"scale":-1})", "error out of range"},
      {"theme", R"({"name":"N","mode":1})", "error missing look"},
      {"theme", R"({"name":"N"})", "error missing mode"},
      {"theme", R"({"name":"N","mode":3,"look":{}})",
       R"({"name":"N","mode":3,"look":{"accent":"","bg":"","surface":"","font":"","scale":100,"density":1}})"},
      {"theme", R"({"name":"N","mode":-1,"look":{}})", "error out of range"},
      {"theme", R"({"name":"N","mode":1.0,"look":{}})", "error wrong kind"},
      {"theme", R"(["N",2])", "error short 2"},
      {"theme_value", R"(["N",2])", "error short 2"},
      {"theme_value", "null", "error wrong kind"},
      {"themes", "[]", "[]"},
      {"themes", R"([{"name":"A","mode":0,"look":{}},{"mode":0,"look":{}}])", "error missing name"},
      // Custom fields, announcement, pipe.
      {"custom_field", R"({"id":"i","name":"n","kind":"weird"})", R"({"id":"i","name":"n","kind":"weird","deleted":false})"},
      {"custom_field", R"({"id":"i","name":"n"})", "error missing kind"},
      {"custom_field", R"(["i","n","text"])", R"({"id":"i","name":"n","kind":"text","deleted":false})"},
      {"custom_field", R"(["i","n"])", "error short 2"},
      {"custom.fields", R"([{"id":"a","name":"A","kind":"text"},{"id":"b","kind":"text"}])", "error missing name"},
      {"release", R"({"version":"1.0.7","page":"https://p"})",
       R"({"version":"1.0.7","page":"https://p","notes":"","installer":null,"portable":null})"},
      {"release", R"({"version":"1.0.7","page":"p","installer":null})",
       R"({"version":"1.0.7","page":"p","notes":"","installer":null,"portable":null})"},
      {"release", R"({"version":"1"})", "error missing page"},
      {"release", R"({"version":"1","page":"p","portable":{"url":"u","size":-1,"sha256":"h"}})", "error out of range"},
      {"release", R"({"version":"1","page":"p","portable":{"url":"u","size":1.5,"sha256":"h"}})", "error wrong kind"},
      {"release", R"({"version":"1","page":"p","portable":["u",18446744073709551616,"h"]})", "error out of range"},
      {"release", R"({"version":"1","page":"p","installer":["u",5,"h"]} x)", "error trailing"},
      {"release", R"(["1","p","n",null,["u",5,"h"]])",
       R"({"version":"1","page":"p","notes":"n","installer":null,"portable":{"url":"u","size":5,"sha256":"h"}})"},
      {"reply", R"({"ok":1,"text":""})", "error wrong kind"},
      {"reply", "  {\"ok\":true,\"text\":\"done\"}\r\n", R"({"ok":true,"text":"done"})"},
      // Archive kinds: the exact name only.
      {"archive_kind", R"("TarGz")", R"("TarGz")"},
      {"archive_kind", R"( "Rar" )", R"("Rar")"},
      {"archive_kind", R"({"SevenZ":null})", R"("SevenZ")"},
      {"archive_kind", R"("targz")", "error unlisted targz"},
      {"archive_kind", R"("7z")", "error unlisted 7z"},
      {"archive_kind", R"("")", "error unlisted"},
      {"archive_kind", "3", "error wrong kind"},
      {"archive_kind", "null", "error wrong kind"},
      {"archive_kind", R"({"Zip":1})", "error wrong kind"},
      {"archive_kind", R"("Zip" "Tar")", "error trailing"},
  };
  return c;
}

TEST(Records, ReadersOfStoredTexts) {
  for (const Case& c : cases()) {
    auto it = readers().find(c.reader);
    // Stops the test before it->second is used on an unknown name: the end iterator may not be
    // dereferenced.
    ASSERT_NE(it, readers().end()) << c.reader;
    // A mismatch is recorded and the loop goes on, so a single run lists the rows that differ; the
    // reader name and input text identify them.
    EXPECT_EQ(it->second(c.text), c.want) << c.reader << ": " << c.text;
  }
}

// Records with every field away from its default.
template <class T>
void expect_round_trip(const T& v, const char* name) {
  // The reader must give back an equal value, and a second writing must match the first. A field
  // left at its default would hide a reader that ignores it, since the default is filled in
  // anyway, so callers need to pass unusual values where they can.
  std::string first = to_json(v);
  auto back = from_json<T>(first);
  // Leaves this helper alone, not the calling test, so the records after a failed one are still
  // checked. It also keeps back from being dereferenced below when it holds an error.
  ASSERT_TRUE(back) << name << ": " << back.error().message() << "\n" << first;
  EXPECT_EQ(*back, v) << name;
  // Comparing the bytes as well catches a difference that == lets pass, for example a split of
  // -0.0 coming back as 0.0.
  EXPECT_EQ(to_json(*back), first) << name;
  // Records are written on one line. A line break inside a string, as in the Reply below, must
  // appear as the two characters \n and not as the raw byte.
  EXPECT_EQ(first.find_first_of("\n\t"), std::string::npos) << name;
}

// A value parsed from an imported file may nest a million levels under a key
// the record doesn't have: it is skipped, and nothing recurses per level.
TEST(Records, DeeplyNestedImportedValues) {
  // Deep enough that a function calling itself once per level would run out of stack at usual
  // stack sizes.
  const int levels = 1'000'000;
  std::string deep = std::string(levels, '[') + std::string(levels, ']');
  // (Moved in: a copy of such a value would recurse per level itself.)
  EXPECT_TRUE(rename_spec_from_value(nlohmann::json::parse("{\"x\":" + deep + "}")));
  EXPECT_TRUE(from_value<Look>(nlohmann::json::parse("{\"x\":" + deep + "}")));
  // NamedTheme requires name, mode and look, so they are supplied; without them the result would
  // be a missing field error and tell nothing about x.
  auto named = from_value<NamedTheme>(nlohmann::json::parse(R"({"name":"T","mode":0,"look":{},"x":)" + deep + "}"));
  // gtest evaluates the streamed part on failure alone, so error() is not asked of a result that
  // holds a value.
  EXPECT_TRUE(named) << named.error().message();
  // Under a key the record reads, it is a value of the wrong kind.
  auto read = rename_spec_from_value(nlohmann::json::parse("{\"old\":" + deep + "}"));
  // Must come first: error() may be called only when the result holds no value.
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().kind, ReadErrorKind::WrongKind);
}

// Most records here are filled by position, so the values must follow the order in which the types
// declare their members. Where neighbours share a type, such as the flags of RenameSpec, a changed
// member order would still compile. Earlier records are reused in later ones: f in the session, s
// in the layouts and rule in the sync and find settings.
TEST(Records, WrittenRecordsReadBackEqual) {
  core::FolderFormat f;
  f.view = core::ViewMode::Thumbnails;
  // One plain column and one that carries a number, since they are written in different shapes:
  // Name as a bare string and property 205 as {"Property":205}.
  f.columns = {{core::Column::Name, 300}, {core::Column::property(205), 77}};
  // The first of the two further sort keys is empty and the second set, so the gap must be kept:
  // [null,{...}] may not close up to put the key in front.
  f.sort = {core::Column::Size, true, core::FolderPlacement::Mixed,
            {std::nullopt, core::SortKey{core::Column::property(3), true}}};
  f.thumb_size = 256;
  f.show_hidden = true;
  f.show_files = "*.jpg; \"q\"";
  f.hide = "~$*";
  f.group_by = core::GroupBy::property(9);
  f.group_order = core::GroupOrder::FewestFirst;
  Session s;
  // One display with two tabs and the second current. The first tab carries a format and the
  // second none; a tab without one is written without the format key, not with null. The displays
  // member is stored under the key panes.
  s.displays = {{{{"C:\\a", true, f}, {"ftp://h/x", false, std::nullopt}}, 1}};
  // The reader does not check this index against the number of displays: the single display has
  // index 0, and 1 must still come back unchanged.
  s.active = 1;
  s.vertical = true;
  // tree_visible has three states, and false must not be mistaken for unset, which is written as
  // null. The same holds for maximized below.
  s.tree_visible = false;
  s.path = "C:\\p";
  s.width = 1200;
  s.height = 800;
  s.x = -8;
  s.y = 3;
  s.maximized = false;
  // The float nearest to one third. Equality of the sessions needs this exact value back, which
  // holds because eight digits are enough to name it.
  s.split = 0.33333334f;
  expect_round_trip(s, "session");
  // The counterpart to s: fields left unset must appear as null and not be dropped, and maximized
  // is true here where s had false.
  Session maximized;
  maximized.maximized = true;
  maximized.split = 0.5f;
  EXPECT_EQ(to_json(maximized),
            R"({"panes":[],"active":0,"vertical":false,"tree_visible":null,"path":null,"width":null,"height":null,"x":null,"y":null,"maximized":true,"split":0.5})");
  expect_round_trip(std::vector<Layout>{{"L", {s, maximized}}}, "layouts");
  Style st{"S", false, false, true, false, core::ViewMode::Details, std::vector<std::string>{"main", "tools"}};
  // Fixes the stored key names and their order, which a round trip alone can't: if a key were
  // renamed, writer and reader would change together and still agree, while texts stored earlier
  // would no longer read as before.
  EXPECT_EQ(to_json(st),
            R"({"name":"S","dual":false,"vertical":false,"tree":true,"preview":false,"view":"Details","toolbars":["main","tools"]})");
  expect_round_trip(std::vector<Style>{st}, "styles");

  // The two clauses have opposite flags, four times true and four times false. The value "1 MB; 2
  // MB" is a single string to the codec, whatever the operator makes of it.
  core::Rule rule{true, {core::Clause{core::ClauseField::property(200), core::ClauseOp::Between, "1 MB; 2 MB", true, true, true, true},
                         core::Clause{core::ClauseField::Attributes, core::ClauseOp::Lacks, "H", false, false, false, false}}};
  expect_round_trip(rule, "rule");
  expect_round_trip(core::FilterOptions{true, false, true, false}, "filter options");
  // number_start and number_step take the two ends of the signed 64-bit range, and number_width
  // 255, the largest value it accepts; 256 is out of range in cases(). The backslash in the
  // pattern is doubled in the C++ literal and doubled again in the JSON text.
  core::RenameSpec rs{core::RenameMode::regex_replace, "(\\d+)", "$1-x", true, true, core::CaseChange::upper_extension,
                      true, INT64_MIN, INT64_MAX, 255, true, true, true, true};
  expect_round_trip(rs, "rename");
  // subfolders and ignore_hour default to true, so false is the unusual value for those two, while
  // the flags with a default of false are set.
  core::SyncOptions so{core::SyncDirection::Both, core::SyncMethod::Contents, false, true, false, true, true, "re:^x"};
  expect_round_trip(SyncSettings{"C:\\l", "C:\\r", so, rule}, "sync settings");
  // The arguments follow the key order seen in the find rows of cases(): 4, 6 and 5 are kind, date
  // and size_op, and 2 and 1 after the rule are name_mode and text_mode. The record keeps such
  // numbers as they are, and the semicolon in the folder doesn't split it: it is one string.
  FindSettings fs{"*.pdf", "C:\\a;D:\\b", 4, 6, 5, "10 MB", "t", "node_modules", true, true, true, rule, 2, 1,
                  true, true, true, 1, "2026-11-01 14:30", "2026-11-02", "20 MB", "C:\\x", true};
  expect_round_trip(fs, "find");
  expect_round_trip(CopyOptions{"*.jpg", CopyUpdate::ExistingNewer, true, false, true, false}, "copy");
  // max_width takes the largest unsigned 32-bit value, and quality is 0 where the default is 90,
  // so a reader that treats 0 as unset would be noticed.
  expect_round_trip(ConvertOptions{PictureFormat::Tiff, 0, 4294967295u, 1, 270}, "convert");
  Config cfg;
  // Covers the different item shapes: a button with a label and one without, which is written with
  // a null label, the two items without data, written as bare names, and a menu with its own list
  // of commands.
  cfg.toolbars = {{"main", "Main", true, {Button{"folder.new", "New"}, Button{"prefs", std::nullopt}, Separator{},
                                          Space{}, Menu{"More", "dots", {"a", "user:b"}}}}};
  // records::Run must be qualified. A TEST body is a member function of a class derived from
  // testing::Test, and that class has a member Run which an unqualified name would find first. The
  // two commands cover a program with arguments and a named builtin.
  cfg.commands = {{"0190", "Edit", "gear", "tip", records::Run{"C:\\ed.exe", "{files} -x"}},
                  {"0191", "Alias", "prompt", "", Builtin{"folder.new"}}};
  cfg.hotkeys = {{"Ctrl+Alt+K", "user:0190", HotkeyScope::Global}};
  // groups is optional, and unset (null) is not the same as an empty list: the config rows keep
  // null and [] apart.
  cfg.groups = std::vector<TypeGroup>{{"Raw", {"dng", "cr2"}}};
  cfg.type_menus = {{"group:Raw", "Develop", "user:0190"}};
  cfg.upgraded = 3;
  expect_round_trip(cfg, "config");
  // named_theme_with_colours takes the name, the mode and the colours for accent, bg and surface;
  // font, scale and density keep their defaults, as the text below shows.
  expect_round_trip(std::vector<NamedTheme>{named_theme_with_colours("Midnight", 2, "#8764b8", "#141417", "#18181c")},
                    "themes");
  EXPECT_EQ(to_json(named_theme_with_colours("Midnight", 2, "#8764b8", "#141417", "#18181c")),
            R"({"name":"Midnight","mode":2,"look":{"accent":"#8764b8","bg":"#141417","surface":"#18181c","font":"","scale":100,"density":1}})");
  // A field marked as deleted is stored like the other one, with its flag set, and isn't dropped
  // on writing.
  expect_round_trip(std::vector<core::CustomField>{{"id1", "Client", "list", false}, {"id2", "Old", "date", true}},
                    "custom fields");
  expect_round_trip(Release{"1.0.7", "https://p", "n", Package{"https://d", 5, "AB"}, std::nullopt}, "release");
  expect_round_trip(Reply{true, "line\nbreak"}, "reply");
  // Runs through the whole name table, so a kind is covered as soon as its name is added there.
  // The cast relies on kArchiveKindNames listing the names in the order of the enum, as a kind's
  // value is its index.
  for (size_t i = 0; i < core::kArchiveKindNames.size(); ++i) {
    auto kind = static_cast<core::ArchiveKind>(i);
    // Text put there beforehand shows that append_json adds to the string and doesn't replace it.
    // For a kind named Zip the result is x"Zip", and substr(1) below drops the x again before
    // reading.
    std::string out = "x";
    append_json(out, kind);
    EXPECT_EQ(out, "x\"" + std::string(core::kArchiveKindNames[i]) + "\"");
    EXPECT_EQ(from_json<core::ArchiveKind>(out.substr(1)), kind);
  }
}

TEST(Records, SplitIndexedFolders) {
  // The predicate decides which list a folder goes to. Both lists keep the order of the input, and
  // a repeated folder stays repeated: C:\a stands twice in covered.
  auto split = split_indexed_folders({"C:\\a", "D:\\b", "C:\\a", "E:\\c"},
                                     [](std::string_view f) { return f.starts_with("C:"); });
  EXPECT_EQ(split.covered, (std::vector<std::string>{"C:\\a", "C:\\a"}));
  EXPECT_EQ(split.others, (std::vector<std::string>{"D:\\b", "E:\\c"}));
  // An empty input gives two empty lists, even though this predicate would accept any folder.
  auto none = split_indexed_folders({}, [](std::string_view) { return true; });
  EXPECT_TRUE(none.covered.empty() && none.others.empty());
}

}  // namespace
}  // namespace orv::records
