/*
 * Holds the process-wide catalog and looks up translations, with the English text as both key and
 * fallback. set_language builds a Catalog from the carried .po text and swaps it in under an
 * exclusive lock; translate and translate_plural read it under a shared one. translate_static adds
 * a cache whose translated copies are never freed, so callers can keep plain views across a change
 * of language. Placeholders are filled in a separate step, after the translation.
 */
#include "i18n/translate.h"

#include <charconv>
#include <deque>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "i18n/catalogs.h"
#include "i18n/po.h"

namespace orv::i18n {

// The position plus one is the stored choice of ui.language, so reordering the rows would change
// what existing settings mean. The catalog text is left empty here; find_language fills it in on
// the copy it returns.
const std::array<Language, 7> LANGUAGES = {{
    {"en", "English", {}},
    {"de", "Deutsch", {}},
    {"fr", "Français", {}},
    {"es", "Español", {}},
    {"pt_BR", "Português (Brasil)", {}},
    {"ja", "日本語", {}},
    {"zh_CN", "简体中文", {}},
}};

namespace {

constexpr std::string_view kPseudoTag = "qps";

// Joins context and message with the byte 4, as gettext does, so that the same English word can
// have a translation for each context. Without a context the message alone is the key.
std::string lookup_key(std::string_view context, std::string_view message) {
  std::string key;
  if (context.empty()) return std::string(message);
  key.reserve(context.size() + 1 + message.size());
  key.append(context);
  key.push_back('\x04');
  key.append(message);
  return key;
}

}  // namespace

struct Catalog::Map {
  std::unordered_map<std::string, std::vector<std::string>> entries;
};

namespace {

std::shared_ptr<const Catalog::Map> load_entries(std::string_view catalog_text) {
  auto map = std::make_shared<Catalog::Map>();
  if (catalog_text.empty()) return map;
  for (PoEntry& e : parse_po(catalog_text)) {
    // An entry with even one empty form is dropped as a whole, so a half-translated plural shows
    // in English rather than as an empty text.
    if (e.fuzzy || e.id.empty() || e.forms.empty()) continue;
    bool empty_form = false;
    for (const auto& f : e.forms) empty_form |= f.empty();
    if (empty_form) continue;
    // When a context and message occur twice, the later entry wins.
    map->entries.insert_or_assign(lookup_key(e.context, e.id), std::move(e.forms));
  }
  return map;
}

}  // namespace

Catalog::Catalog(std::string_view tag) {
  auto lang = find_language(tag);
  tag_ = lang ? lang->tag : std::string_view("en");
  pseudo_ = tag_ == kPseudoTag;
  // The pseudo-language needs no entries, since its texts are made from the message at each
  // lookup, including messages that the template lacks. For an unknown tag the map stays empty and
  // every lookup falls back to English.
  entries_ = load_entries(lang && !pseudo_ ? lang->catalog : std::string_view{});
}

Catalog::Catalog(std::string_view tag, std::string_view po) {
  auto lang = find_language(tag);
  tag_ = lang ? lang->tag : std::string_view("en");
  entries_ = load_entries(po);
}

const std::vector<std::string>* Catalog::find(std::string_view context,
                                              std::string_view message) const {
  auto it = entries_->entries.find(lookup_key(context, message));
  if (it == entries_->entries.end() || it->second.empty()) return nullptr;
  return &it->second;
}

std::string Catalog::translate(std::string_view context, std::string_view message) const {
  if (pseudo_) return pseudo_text(message);
  const auto* forms = find(context, message);
  return forms ? forms->front() : std::string(message);
}

std::string Catalog::translate_plural(std::string_view context, std::string_view singular,
                                      std::string_view plural, int64_t count) const {
  // The index follows the catalog's tag even when no form is looked up.
  if (pseudo_) return pseudo_text(plural_form_index(tag_, count) == 0 ? singular : plural);
  // Plural entries are stored under their singular text, so the plural plays no part in the
  // lookup.
  const auto* forms = find(context, singular);
  // An untranslated message is English and follows the English rule: with 0 it is the plural, even
  // where the tag is "fr", whose own rule gives form 0.
  if (!forms) return std::string(count == 1 ? singular : plural);
  size_t i = plural_form_index(tag_, count);
  // A catalog with fewer forms than the language's rule asks for gives its last one.
  return i < forms->size() ? (*forms)[i] : forms->back();
}

// The rules are fixed here; a catalog's Plural-Forms header isn't consulted. A count of 0 gives
// form 0 for "fr" but form 1 for "de".
size_t plural_form_index(std::string_view tag, int64_t count) {
  if (tag == "ja" || tag == "zh_CN") return 0;
  if (tag == "fr" || tag == "pt_BR") return count > 1 ? 1 : 0;
  return count != 1 ? 1 : 0;
}

namespace {

// The process-wide catalog; unset until the first set_language.
struct Current {
  std::shared_mutex lock;
  std::optional<Catalog> catalog;
};

// A static inside the function is built at first use, so other static objects can ask for
// translations while they are being set up.
Current& current() {
  static Current c;
  return c;
}

// Interned translations by (tag, context, English text).
struct InternKey {
  // A view, unlike the two copies below: the tag comes from current_language, while context and
  // text may belong to the caller.
  std::string_view tag;
  std::string context;
  std::string text;
};
// Lets the map be searched without copying the three texts into strings.
struct InternView {
  std::string_view tag, context, text;
};
struct InternHash {
  using is_transparent = void;
  size_t operator()(const InternView& k) const {
    std::hash<std::string_view> h;
    size_t v = h(k.tag);
    v = v * 1000003u ^ h(k.context);
    return v * 1000003u ^ h(k.text);
  }
  // A key has to hash exactly like its view, or a search by InternView would miss stored entries.
  size_t operator()(const InternKey& k) const { return (*this)(InternView{k.tag, k.context, k.text}); }
};
struct InternEq {
  using is_transparent = void;
  static InternView view(const InternKey& k) { return {k.tag, k.context, k.text}; }
  static InternView view(const InternView& k) { return k; }
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    InternView x = view(a), y = view(b);
    return x.tag == y.tag && x.context == y.context && x.text == y.text;
  }
};

struct InternCache {
  std::mutex lock;
  std::unordered_map<InternKey, std::string_view, InternHash, InternEq> map;
  // A deque because adding at the end leaves the earlier strings where they are; in a vector they
  // could move, and the views in `map` would dangle.
  std::deque<std::string> kept;  // translated copies; never freed
};

InternCache& intern_cache() {
  static InternCache c;
  return c;
}

}  // namespace

std::optional<Language> find_language(std::string_view tag) {
  for (const Language& l : LANGUAGES) {
    if (l.tag != tag) continue;
    Language out = l;
    out.catalog = carried_catalog_text(l.tag);
    return out;
  }
  if (tag == kPseudoTag) return Language{kPseudoTag, "Pseudo", pseudo_catalog_text()};
  return std::nullopt;
}

std::string_view set_language(std::string_view tag) {
  Catalog next(tag);  // parsed before the lock is taken
  // Read before `next` is moved from. This is the tag really in use: "en" when the one asked for
  // is unknown.
  std::string_view set = next.tag();
  Current& c = current();
  std::unique_lock lock(c.lock);
  c.catalog = std::move(next);
  return set;
}

std::string_view current_language() {
  Current& c = current();
  std::shared_lock lock(c.lock);
  return c.catalog ? c.catalog->tag() : std::string_view("en");
}

std::string translate(std::string_view context, std::string_view message) {
  Current& c = current();
  std::shared_lock lock(c.lock);
  if (!c.catalog) return std::string(message);
  return c.catalog->translate(context, message);
}

// `message` should be a literal or live as long as the program: in English, or when the
// translation is the same text, the caller's own view is returned, and in the second case it also
// stays in the cache.
std::string_view translate_static(std::string_view context, std::string_view message) {
  std::string_view tag = current_language();
  if (tag == "en") return message;
  InternCache& cache = intern_cache();
  std::lock_guard lock(cache.lock);
  auto it = cache.map.find(InternView{tag, context, message});
  if (it != cache.map.end()) return it->second;
  // This takes the catalog's lock while the cache's is held. set_language doesn't touch the cache,
  // so the two can't wait for each other; code that takes both has to keep this order.
  std::string t = translate(context, message);
  std::string_view result = message;
  if (t != message) result = cache.kept.emplace_back(std::move(t));
  cache.map.emplace(InternKey{tag, std::string(context), std::string(message)}, result);
  return result;
}

std::string_view tr(std::string_view message) { return translate_static({}, message); }

std::string translate_plural(std::string_view context, std::string_view singular,
                             std::string_view plural, int64_t count) {
  Current& c = current();
  std::shared_lock lock(c.lock);
  if (!c.catalog) return std::string(count == 1 ? singular : plural);
  return c.catalog->translate_plural(context, singular, plural, count);
}

// Goes through the template once and doesn't scan inserted texts again, so braces in an argument
// stay as they are. A placeholder without a value is left visible.
std::string fill_placeholders(std::string_view t, const std::vector<std::string>& args,
                              std::optional<int64_t> count) {
  std::string out;
  out.reserve(t.size() + 16);
  size_t next = 0;  // counts every "{}", filled or not
  for (size_t i = 0; i < t.size();) {
    char c = t[i];
    // A doubled brace stands for one. This is tested before placeholders, so "{{{0}}}" with the
    // argument "a" gives "{a}".
    if ((c == '{' || c == '}') && i + 1 < t.size() && t[i + 1] == c) {
      out.push_back(c);
      i += 2;
      continue;
    }
    if (c != '{') {
      out.push_back(c);
      ++i;
      continue;
    }
    size_t close = t.find('}', i + 1);
    if (close == std::string_view::npos) {
      out.push_back(c);
      ++i;
      continue;
    }
    std::string_view inner = t.substr(i + 1, close - i - 1);
    std::string_view whole = t.substr(i, close - i + 1);
    i = close + 1;
    if (inner.empty()) {
      // Numbered placeholders don't move this counter: "{} {1} {}" with "a" and "b" gives "a b b".
      size_t k = next++;
      out += k < args.size() ? std::string_view(args[k]) : whole;
      continue;
    }
    if (inner == "n") {
      if (count)
        out += std::to_string(*count);
      else
        out += whole;
      continue;
    }
    std::string_view digits = inner.starts_with('+') ? inner.substr(1) : inner;
    uint64_t n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    bool number = !digits.empty() && ec == std::errc() && end == digits.data() + digits.size();
    // Other names, numbers too large and indexes past the arguments are put out as they were
    // written.
    out += number && n < args.size() ? std::string_view(args[n]) : whole;
  }
  return out;
}

std::optional<RestartNotice> restart_notice(std::string_view chosen_tag) {
  if (chosen_tag == current_language()) return std::nullopt;
  auto lang = find_language(chosen_tag);
  // A catalog of its own, so the notice appears in the chosen language while the rest of the
  // program keeps the current one.
  Catalog cat(chosen_tag);
  RestartNotice n;
  n.message = fill_placeholders(cat.translate({}, ORV_N("Orvanel will be in {0} after a restart")),
                                {std::string(lang ? lang->name : "English")});
  n.detail = cat.translate({}, ORV_N("Your windows and tabs come back as they are."));
  n.action = cat.translate({}, ORV_N("Restart now"));
  return n;
}

std::string quoted(std::string_view text) {
  // The quotation marks are a message themselves, so each catalog can give its language's own.
  return fill_placeholders(translate("", "\u201C{0}\u201D"), {std::string(text)});
}

}  // namespace orv::i18n
