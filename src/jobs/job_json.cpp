/*
 * Turns undo records, job specs and metadata values into JSON text, and reads some of them back.
 * Texts that hold long path lists are put together by hand into one string, with
 * records::write_string writing each path; the smaller specs go through to_json. The readers at
 * the end take parsed JSON that may have any shape and answer none when it doesn't fit, so one bad
 * element can be passed over by the caller. What is written depends on the order of array elements
 * and variant alternatives, so a change to either changes the stored form.
 */
#include "jobs/job_json.h"
#include "jobs/test_hooks.h"

#include <limits>
#include <type_traits>

namespace orv::records {

namespace {
// Indexed by the variant's index() when writing and by the case numbers when reading, so the order
// here, in the variant and in the switch below must stay the same.
constexpr std::array<std::string_view, 5> kMetaNames = {"Empty", "Text", "List", "Number", "Date"};
}

// An empty value is the bare string "Empty"; any other is an object with one key, so a number 7
// becomes {"Number":7}.
void Codec<core::MetaValue>::write(std::string& out, const core::MetaValue& v) {
  if (std::holds_alternative<core::MetaEmpty>(v)) {
    write_string(out, "Empty");
    return;
  }
  out.push_back('{');
  write_string(out, kMetaNames[v.index()]);
  out.push_back(':');
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        // The branches must be `if constexpr`, as each alternative has different members.
        // MetaEmpty has no branch because it returned above.
        if constexpr (std::is_same_v<T, core::MetaText>)
          write_string(out, x.text);
        else if constexpr (std::is_same_v<T, core::MetaList>)
          Codec<std::vector<std::string>>::write(out, x.items);
        else if constexpr (std::is_same_v<T, core::MetaNumber>)
          write_u64(out, x.value);
        else if constexpr (std::is_same_v<T, core::MetaDate>)
          write_i64(out, x.ms);
      },
      v);
  out.push_back('}');
}

bool Codec<core::MetaValue>::read(JsonReader& r, core::MetaValue& v) {
  size_t index = 0;
  return read_variant(r, kMetaNames, index, [&](size_t i, bool object) {
    // A bare name other than "Empty" fails, yet `v` has been set to empty by then, so its old
    // value is lost on that path.
    if (!object) {  // only Empty stands alone
      v = core::MetaEmpty{};
      return i == 0;
    }
    switch (i) {
      case 1: {
        // Read into a local first: a list or text that breaks off halfway leaves `v` as it was.
        core::MetaText t;
        if (!r.read_string(t.text)) return false;
        v = std::move(t);
        return true;
      }
      case 2: {
        core::MetaList l;
        if (!Codec<std::vector<std::string>>::read(r, l.items)) return false;
        v = std::move(l);
        return true;
      }
      case 3: {
        uint64_t n = 0;
        // The limit given to the reader is what makes the narrowing to 32 bits below lossless.
        if (!r.read_u64(std::numeric_limits<uint32_t>::max(), n)) return false;
        v = core::MetaNumber{static_cast<uint32_t>(n)};
        return true;
      }
      case 4: {
        int64_t ms = 0;
        if (!r.read_i64(std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), ms)) return false;
        v = core::MetaDate{ms};
        return true;
      }
      default:  // {"Empty": ...}
        return r.fail(ReadErrorKind::WrongKind, "Empty");
    }
  });
}

// An array whose length varies: two elements, three with a flag, five with ids. The elements are
// known by position alone.
void Codec<jobs::UndoIntent>::write(std::string& out, const jobs::UndoIntent& v) {
  out.push_back('[');
  write_string(out, v.source);
  out.push_back(',');
  write_string(out, v.path);
  // Both numbers zero stands for no ids; one of them being non-zero is enough to write both.
  const bool ids = v.device || v.inode;
  // With ids the flag is written even when empty, to keep their positions: source a, path b, inode
  // 7 gives ["a","b","",0,7].
  if (!v.flag.empty() || ids) {
    out.push_back(',');
    write_string(out, v.flag);
  }
  if (ids) {
    out.push_back(',');
    write_u64(out, v.device);
    out.push_back(',');
    write_u64(out, v.inode);
  }
  out.push_back(']');
}

}  // namespace orv::records

namespace orv::jobs {
namespace {

// Compares in order, so the same items in another order count as different.
bool same_items(const std::vector<shell::RecycledItem>& a, const std::vector<shell::RecycledItem>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].former_path != b[i].former_path || a[i].recycled_ms != b[i].recycled_ms) return false;
  return true;
}

// Joins several lambdas into one visitor. None of those passed below is generic, so a spec type
// that none accepts stops the build instead of being skipped.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

bool UndoRecycle::operator==(const UndoRecycle& o) const { return same_items(recycled, o.recycled); }
bool UndoSync::operator==(const UndoSync& o) const {
  return pairs == o.pairs && same_items(recycled, o.recycled) && made == o.made && replaced == o.replaced &&
         changed == o.changed;
}

// Adds one pair to a growing list without the outer brackets, so a long list needn't be written
// anew for each pair. Two calls give ["a","b"],["c","d"].
void append_undo_rename_pair(std::string& pairs_text, std::string_view from, std::string_view to) {
  if (!pairs_text.empty()) pairs_text += ',';
  pairs_text += '[';
  records::write_string(pairs_text, from);
  pairs_text += ',';
  records::write_string(pairs_text, to);
  pairs_text += ']';
}

// `pairs_text` goes in unchecked and must come from append_undo_rename_pair; when empty it gives
// "pairs":[].
std::string undo_rename_json(std::string_view pairs_text, const std::vector<std::string>& dirs) {
  std::string out;
  out.reserve(pairs_text.size() + 32);
  out += "{\"pairs\":[";
  out += pairs_text;
  out += "],\"dirs\":";
  records::append_json(out, dirs);
  out += '}';
  return out;
}

namespace {

const std::string& spec_item_text(const std::string& text) { return text; }
const std::string& spec_item_text(const core::Location& location) { return location.text(); }

template <class Item>
std::string copy_json_of(const std::vector<Item>& sources, const Item& dest) {
  // Only an estimate to save reallocations; paths with many escapes just make the string grow.
  size_t size = spec_item_text(dest).size() + 32;
  for (const auto& s : sources) size += spec_item_text(s).size() + 8;  // quotes, comma and a few escapes
  std::string out;
  out.reserve(size);
  out += "{\"sources\":[";
  for (size_t i = 0; i < sources.size(); ++i) {
    if (i) out += ',';
    records::write_string(out, spec_item_text(sources[i]));
  }
  out += "],\"dest\":";
  records::write_string(out, spec_item_text(dest));
  out += '}';
  return out;
}

}  // namespace

std::string spec_copy_json(const std::vector<core::Location>& sources, const core::Location& dest) {
  return copy_json_of(sources, dest);
}

std::string spec_copy_json(const std::vector<std::string>& sources, const std::string& dest) {
  return copy_json_of(sources, dest);
}

std::string spec_rename_json(const std::vector<LocationPair>& pairs) {
  size_t size = 16;
  for (const auto& [from, to] : pairs) size += from.text().size() + to.text().size() + 16;  // quotes, brackets, escapes
  std::string out;
  out.reserve(size);
  out += "{\"pairs\":[";
  for (size_t i = 0; i < pairs.size(); ++i) {
    out += i ? ",[" : "[";
    records::write_string(out, pairs[i].first.text());
    out += ',';
    records::write_string(out, pairs[i].second.text());
    out += ']';
  }
  out += "]}";
  return out;
}

std::optional<std::string> job_spec_json(const JobSpec& spec) {
  using records::to_json;
  // Each lambda names its return type because std::visit needs the same one from all, and some
  // give a string, others nullopt.
  return std::visit(
      Overloaded{
          [](const spec::Copy& s) -> std::optional<std::string> { return spec_copy_json(s.sources, s.dest); },
          [](const spec::Move& s) -> std::optional<std::string> { return spec_copy_json(s.sources, s.dest); },
          [](const spec::CopyWithOptions& s) -> std::optional<std::string> {
            // Gives the same text as a plain copy or move: the options aren't in it, so the kind
            // of job can't be told from this JSON.
            return spec_copy_json(s.sources, s.dest);
          },
          [](const spec::Recycle& s) -> std::optional<std::string> { return to_json(SpecPaths{s.paths, {}}); },
          [](const spec::DeleteByName&) -> std::optional<std::string> { return std::nullopt; },
          [](const spec::Wipe& s) -> std::optional<std::string> { return to_json(SpecPaths{s.paths, {}}); },
          [](const spec::Delete& s) -> std::optional<std::string> { return to_json(SpecPaths{s.paths, {}}); },
          [](const spec::UndoLast&) -> std::optional<std::string> { return std::nullopt; },
          [](const spec::UndoEntries&) -> std::optional<std::string> { return std::nullopt; },
          [](const spec::Rename& s) -> std::optional<std::string> { return spec_rename_json(s.pairs); },
          [](const spec::NewFolders& s) -> std::optional<std::string> {
            return to_json(SpecCreateFolder{s.base, s.names, {}});
          },
          [](const spec::Attributes& s) -> std::optional<std::string> {
            return to_json(SpecAttributes{texts_of(s.paths), s.change});
          },
          [](const spec::Extract& s) -> std::optional<std::string> {
            return to_json(SpecExtract{s.archive.text(), s.items, s.dest.text()});
          },
          [](const spec::Archive& s) -> std::optional<std::string> {
            // Records only whether there is a password, not the password itself.
            return to_json(SpecArchive{texts_of(s.sources), s.dest.text(), s.format, s.password.has_value()});
          },
          [](const spec::Sync& s) -> std::optional<std::string> { return to_json(SpecSync{s.ops.size()}); },
          [](const spec::ConvertPictures& s) -> std::optional<std::string> {
            return to_json(SpecCopy{s.sources, s.dest});
          },
          [](const spec::Details& s) -> std::optional<std::string> {
            SpecMetadata m{texts_of(s.paths), {}};
            for (const auto& c : s.changes) m.changes.emplace_back(c.name, c.value);
            return to_json(m);
          },
          [](const spec::Link& s) -> std::optional<std::string> {
            return to_json(SpecLink{texts_of(s.sources), s.dest.text(), s.kind});
          },
      },
      spec);
}

// Malformed text becomes null rather than an exception, and so can't be told from the valid text
// "null".
nlohmann::json json_value(std::string_view text) {
  auto v = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  return v.is_discarded() ? nlohmann::json() : v;
}

std::optional<PathPair> parse_path_pair(const nlohmann::json& element) {
  // The size is checked before indexing, since operator[] on a const array doesn't check bounds.
  // Elements past the second are ignored.
  if (!element.is_array() || element.size() < 2 || !element[0].is_string() || !element[1].is_string())
    return std::nullopt;
  return PathPair{element[0].get<std::string>(), element[1].get<std::string>()};
}

std::optional<shell::RecycledItem> parse_recycled_item(const nlohmann::json& element) {
  if (!element.is_object()) return std::nullopt;
  auto path = element.find("path");
  auto after = element.find("deleted_after");
  if (path == element.end() || !path->is_string() || after == element.end()) return std::nullopt;
  int64_t ms = 0;
  // Tested first because is_number_integer is also true for unsigned values, and the parser stores
  // non-negative integers as unsigned.
  if (after->is_number_unsigned()) {
    uint64_t u = after->get<uint64_t>();
    // 9223372036854775808 would turn negative in the cast, so it is refused.
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    ms = static_cast<int64_t>(u);
  } else if (after->is_number_integer()) {
    ms = after->get<int64_t>();
  } else {
    // Fractions, strings and null end here; 1.5 isn't rounded.
    return std::nullopt;
  }
  return shell::RecycledItem{path->get<std::string>(), ms};
}

}  // namespace orv::jobs
