/*
 * Holds the table of built-in item details and converts their values both ways. Display goes by
 * the type held in the variant, typed text by the field's kind; the kind matters for display only
 * to tell a rating from a plain number. Ratings are stored on a wider scale than the stars shown,
 * and the two conversions agree on it. Time zones are left to functions the caller passes in, and
 * typed text that can't be read comes back as a message instead of a value.
 */
#include "core/meta.h"

#include "core/unicode.h"
#include "i18n/translate.h"
#include "sys/expected.h"
#include "sys/split.h"

namespace orv::core {
namespace {

// Each band holds the one value that parse_meta_value writes for its stars: 1, 25, 50, 75 and 99
// read back as 1 to 5. Values between come from elsewhere and take their band's stars, so 60 shows
// as 3.
uint32_t rating_stars(uint32_t v) {
  if (v == 0) return 0;
  if (v <= 12) return 1;
  if (v <= 37) return 2;
  if (v <= 62) return 3;
  if (v <= 87) return 4;
  return 5;
}

}  // namespace

const std::array<MetaField, 13>& builtin_meta_fields() {
  // Built at the first call and kept until the program ends, so references to its entries stay
  // valid.
  static const std::array<MetaField, 13> fields = {{
      {ORV_N("Title"), "System.Title", MetaKind::Text, kMetaAnyFile, false},
      {ORV_N("Subject"), "System.Subject", MetaKind::Text, kMetaAnyFile, false},
      {ORV_N("Rating"), "System.Rating", MetaKind::Rating, kMetaAnyFile, true},
      {ORV_N("Tags"), "System.Keywords", MetaKind::List, kMetaAnyFile, true},
      {ORV_N("Comments"), "System.Comment", MetaKind::Text, kMetaAnyFile, true},
      {ORV_N("Authors"), "System.Author", MetaKind::List, kMetaAnyFile, false},
      {ORV_N("Date taken"), "System.Photo.DateTaken", MetaKind::Date, kMetaPictures, false},
      {ORV_N("Artist"), "System.Music.Artist", MetaKind::List, kMetaMusic, false},
      {ORV_N("Album"), "System.Music.AlbumTitle", MetaKind::Text, kMetaMusic, false},
      {ORV_N("Album artist"), "System.Music.AlbumArtist", MetaKind::Text, kMetaMusic, false},
      {ORV_N("Genre"), "System.Music.Genre", MetaKind::List, kMetaMusic, false},
      {ORV_N("Year"), "System.Media.Year", MetaKind::Number, kMetaMusic, false},
      {ORV_N("Track"), "System.Music.TrackNumber", MetaKind::Number, kMetaMusic, false},
  }};
  return fields;
}

std::string meta_value_text(MetaKind kind, const MetaValue& v, const LocalFromUtcFn& local_from_utc) {
  struct Visitor {
    MetaKind kind;
    const LocalFromUtcFn& local_from_utc;
    std::string operator()(const MetaEmpty&) const { return {}; }
    std::string operator()(const MetaText& t) const { return t.text; }
    std::string operator()(const MetaList& l) const {
      std::string out;
      for (size_t i = 0; i < l.items.size(); ++i) {
        if (i > 0) out.append("; ");
        out.append(l.items[i]);
      }
      return out;
    }
    std::string operator()(const MetaNumber& n) const {
      // The same number 50 reads "3" as a rating and "50" as any other kind.
      return std::to_string(kind == MetaKind::Rating ? rating_stars(n.value) : n.value);
    }
    std::string operator()(const MetaDate& d) const { return format_date_iso(local_from_utc(d.ms)); }
  };
  return std::visit(Visitor{kind, local_from_utc}, v);
}

sys::Expected<MetaValue, std::string> parse_meta_value(MetaKind kind, std::string_view text,
                                                       const UtcFromLocalFn& utc_from_local) {
  std::string_view t = trim_white(text);
  // Blank text is an empty value for every kind, not an error, so clearing a field works for dates
  // and numbers too.
  if (t.empty()) return MetaEmpty{};
  switch (kind) {
    case MetaKind::Text:
      return MetaText{std::string(t)};
    case MetaKind::List: {
      MetaList list;
      for (std::string_view piece : sys::split(t, ';')) {
        piece = trim_white(piece);
        // Blank pieces are dropped: "a; ;b" gives "a" and "b", and ";" alone leaves no item and so
        // becomes an empty value.
        if (!piece.empty()) list.items.emplace_back(piece);
      }
      if (list.items.empty()) return MetaEmpty{};
      return list;
    }
    case MetaKind::Number:
      if (auto n = parse_plain_unsigned<uint32_t>(t)) return MetaNumber{*n};
      return std::unexpected(i18n::fill_placeholders(
          i18n::translate("", "“{0}” isn't a whole number"), {std::string(t)}));
    case MetaKind::Rating: {
      static constexpr uint32_t kStarValues[] = {0, 1, 25, 50, 75, 99};
      auto n = parse_plain_unsigned<uint8_t>(t);
      // No stars means no rating, stored as empty and not as the number 0.
      if (n && *n == 0) return MetaEmpty{};
      if (n && *n <= 5) return MetaNumber{kStarValues[*n]};
      return std::unexpected(std::string(i18n::tr("A rating is 0 to 5 stars")));
    }
    case MetaKind::Date: {
      auto local = parse_date_text(t);
      if (!local) return std::unexpected(std::move(local.error()));
      auto ms = utc_from_local(*local);
      // Reached when the date reads well but its local time was skipped by a clock change.
      if (!ms) return std::unexpected(std::string(i18n::tr("That time doesn't exist here")));
      return MetaDate{*ms};
    }
  }
  return MetaEmpty{};
}

std::optional<MetaValue> common_meta_value(std::span<const MetaValue> values) {
  if (values.empty()) return std::nullopt;
  // subspan(1) needs at least one value, which the test above ensures. Stored values are compared,
  // not their texts: ratings 50 and 60 both show 3 stars yet count as different. When all are
  // empty, the result is an empty value, not none.
  for (const MetaValue& v : values.subspan(1))
    if (!(v == values.front())) return std::nullopt;
  return values.front();
}

}  // namespace orv::core
