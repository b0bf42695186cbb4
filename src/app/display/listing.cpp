#include "app/display/listing.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "app/base/ui_thread.h"
#include "app/tab/rows.h"
#include "app/tab/tab_view.h"
#include "core/filter.h"
#include "core/format.h"
#include "core/path.h"
#include "core/unicode.h"
#include "shell/com.h"
#include "shell/local_time.h"
#include "shell/typenames.h"
#include "sys/memory.h"
#include "sys/parts.h"
#include "sys/process.h"
#include "sys/systime.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

// The listing filter of one read: what the format hides, and the names left out.
struct ListingFilter final : vfs::ListFilter {
  const core::FolderFormat& format;
  std::vector<std::string> show;
  std::vector<std::string> hide;
  std::vector<std::string>& left_out;

  ListingFilter(const core::FolderFormat& f, std::vector<std::string>& out)
      : format(f), show(core::split_on_semicolons(f.show_files)), hide(core::split_on_semicolons(f.hide)),
        left_out(out) {}

  bool keeps(const core::Entry& e) override {
    const bool visible = format.show_hidden || (!e.hidden && !e.system);
    const bool shown_type = e.is_dir || show.empty() || core::any_wildcard_matches(show, e.name);
    const bool not_hidden = hide.empty() || !core::any_wildcard_matches(hide, e.name);
    if (visible && shown_type && not_hidden) return true;
    leave_out(e.name);
    return false;
  }
  void leave_out(std::string name) override {
    if (left_out.size() < kLeftOutNames) left_out.push_back(std::move(name));
  }
};

core::LocalDateTime core_time(const shell::LocalDateTime& t) {
  return core::LocalDateTime{t.year, t.month, t.day, t.hour, t.minute};
}

// The texts of times already made, each for the local minute around its time:
// items of a folder often share a minute (copied or made together, server
// listings that give minutes) in any order. A minute's span is taken on trust
// for the time that made it and confirmed (both its ends in that minute, no
// change of the clock inside it) when another time falls in it.
class DateTexts {
 public:
  template <class Make>
  const core::SharedText& text(int64_t ms, const Make& make) {
    // Spans of a zone in whole minutes are UTC minutes: one slot each.
    Span& slot = m_spans[size_t(uint64_t(ms / kMinute) % m_spans.size())];
    if (ms >= slot.from && ms < slot.to) {
      if (slot.confirmed) return slot.text;
      if (sys::local_from_utc(slot.from) == slot.at && sys::local_from_utc(slot.to - 1) == slot.at) {
        slot.confirmed = true;
        return slot.text;
      }
    }
    const sys::SystemTime local = sys::local_fields_of_ms(ms);
    slot.at = core::LocalDateTime{local.year, static_cast<uint8_t>(local.month), static_cast<uint8_t>(local.day),
                                  static_cast<uint8_t>(local.hour), static_cast<uint8_t>(local.minute)};
    slot.text = make(slot.at);
    slot.confirmed = false;
    // Far from the ends of the range only, where the span's ends can't overflow.
    const int64_t into = int64_t(local.second) * 1000 + local.milliseconds;
    const bool spans = into < kMinute && ms > std::numeric_limits<int64_t>::min() / 2 &&
                       ms < std::numeric_limits<int64_t>::max() / 2;
    slot.from = spans ? ms - into : ms;
    slot.to = spans ? slot.from + kMinute : ms + 1;
    return slot.text;
  }

 private:
  static constexpr int64_t kMinute = 60'000;
  struct Span {
    int64_t from = 0, to = 0;  // the times [from, to) show as `text`
    core::LocalDateTime at;
    bool confirmed = false;
    core::SharedText text;
  };
  std::array<Span, 64> m_spans;
};

// Makes the texts of a listed item. Items of a folder often share a time, a
// type, a size in KB and a folder, in any order: the texts of recent types
// and sizes are kept, each in a slot by its own (an extension, a size in KB),
// and of recent minutes, the modified and the created times apart, so that
// the one doesn't push the other out item after item; the last folder and
// heading are kept. The items hold the texts kept, not copies of them.
struct Texts {
  core::LocalDateTime today, yesterday;
  bool created;
  mutable DateTexts modified_dates, created_dates;
  template <class Key>
  struct Kept {
    std::optional<Key> key;
    core::SharedText text;
  };
  mutable std::array<Kept<std::pair<std::string, bool>>, 32> types;  // by extension and folder
  mutable std::array<Kept<uint64_t>, 64> sizes;                      // by size in KB
  mutable core::SharedText last_folder, last_heading, last_place_type;

  core::SharedText date(int64_t ms, DateTexts& dates) const {
    if (ms == 0) return {};
    return dates.text(ms, [this](const core::LocalDateTime& at) { return core::format_list_date(at, today, yesterday); });
  }
  core::SharedText type(const core::Entry& facts) const {
    std::pair<std::string, bool> kind(core::entry_extension(facts), facts.is_dir);
    Kept<std::pair<std::string, bool>>& slot =
        types[(std::hash<std::string>{}(kind.first) + size_t(kind.second)) % types.size()];
    if (slot.key != kind) {
      slot.text = shell::file_type_name(kind.first, kind.second);
      slot.key = std::move(kind);
    }
    return slot.text;
  }
  core::SharedText size(uint64_t bytes) const {
    const uint64_t kb = core::size_in_kb(bytes);
    Kept<uint64_t>& slot = sizes[size_t(kb % sizes.size())];
    if (slot.key != kb) {
      slot.text = core::format_size_kb(bytes);
      slot.key = kb;
    }
    return slot.text;
  }
  // The text `last` keeps when it is `text`, else `text` kept in its place.
  static const core::SharedText& alike(core::SharedText& last, std::string_view text) {
    if (last.view() != text) last = core::SharedText(text);
    return last;
  }
  void fill(ListedEntry& e) const {
    e.type_text = type(e.facts);
    if (!e.is_dir()) e.size_text = size(e.facts.size);
    e.modified_text = date(e.facts.modified, modified_dates);
    if (created) e.created_text = date(e.facts.created, created_dates);
  }
};

vfs::ListDepth depth_of(FlatView view) {
  switch (view) {
    case FlatView::Off: return vfs::ListDepth::Folder;
    case FlatView::FilesOnly: return vfs::ListDepth::FilesOnly;
    case FlatView::FoldersAndFiles:
    case FlatView::GroupedByFolder: break;
  }
  return vfs::ListDepth::FoldersAndFiles;
}

// Fills the new entry `e` from the listed item.
void fill_listed(ListedEntry& e, vfs::PlaceItem&& item, const Texts& texts) {
  e.facts = std::move(item.facts);
  e.location = std::move(item.location);
  e.folder = Texts::alike(texts.last_folder, item.folder);
  e.folder_is_parent = item.folder_is_parent;
  e.heading = Texts::alike(texts.last_heading, item.heading);
  e.on_disk = item.on_disk;
  e.expanded_here = item.expanded_here;
  e.depth = item.depth;
  if (!item.place_texts) {
    texts.fill(e);
    return;
  }
  // The place names its items' type; a size is shown when it has one.
  e.type_text = !item.type_text.empty() ? Texts::alike(texts.last_place_type, item.type_text) : texts.type(e.facts);
  if (!e.is_dir() && e.facts.size != 0) e.size_text = texts.size(e.facts.size);
  e.modified_text = texts.date(e.facts.modified, texts.modified_dates);
}

// Makes the entries of a listing's items while the place still reads them.
// Threads of its own make their rows meanwhile and find whether they came in
// the shown order already (servers often list by name), so that the sort
// after the last item can be skipped.
struct EntryMaker final : vfs::ItemStream {
  // Room reserved at first (its pages are mapped only as entries fill them):
  // enough for most folders, which then never move their entries to grow.
  static constexpr size_t kFirstRoom = 16384;
  std::vector<ListedEntry>& entries;
  std::vector<std::string>& left_out;
  const Texts& texts;
  const core::SortSpec& sort;
  const RowKey& key;
  // An entry below the listing's folder or before the one above it was met.
  std::atomic<bool> out_of_order = false;
  // The threads at the entries taken, from the first part on. They work on
  // the entries where they lie: the entries move to grow only once the ones
  // handed over are done.
  using Range = std::pair<size_t, size_t>;
  std::optional<sys::WorkLine<Range>> working;

  EntryMaker(std::vector<ListedEntry>& e, std::vector<std::string>& l, const Texts& t, const core::SortSpec& s,
             const RowKey& k)
      : entries(e), left_out(l), texts(t), sort(s), key(k) {}

  // Room for them all at once (its pages mapped only as entries fill them):
  // the entries never move to grow.
  void expect(size_t count) override {
    if (entries.empty()) entries.reserve(count);
  }
  void restart() override {
    if (working) working->wait();
    entries.clear();
    left_out.clear();
    out_of_order = false;
  }
  void take(std::span<vfs::PlaceItem> items) override {
    if (!working) {
      const unsigned processors = sys::usable_processors();
      working.emplace(std::min(2u, processors > 1 ? processors - 1 : 0u),
                      [this](Range& range) { work_on(range.first, range.second); });
    }
    if (entries.capacity() < entries.size() + items.size()) working->wait();
    const size_t first = entries.size();
    sys::make_room_mapped(entries, items.size(), kFirstRoom);
    for (vfs::PlaceItem& item : items) fill_listed(entries.emplace_back(), std::move(item), texts);
    working->push(Range(first, entries.size()));
  }
  // Once the place is done: whether the entries came in order, when every one is done.
  bool finish() {
    working.reset();
    return !out_of_order;
  }

 private:
  // The rows of entries [begin, end), and their order after the one before each.
  void work_on(size_t begin, size_t end) {
    const std::span<ListedEntry> part(entries.data() + begin, end - begin);
    pack_entry_rows(part, key);
    if (out_of_order.load(std::memory_order_relaxed)) return;
    for (size_t i = begin; i < end; ++i) {
      const ListedEntry& e = entries[i];
      if (e.depth != 0 || (i > 0 && entry_is_less(sort, e, entries[i - 1]))) {
        out_of_order = true;
        return;
      }
    }
  }
};

}  // namespace

std::string names_to_hide(const std::string& own, const std::string& always) {
  const std::string_view pref = core::trim_white(always);
  if (pref.empty()) return own;
  if (core::trim_white(own).empty()) return std::string(always);
  return own + "; " + std::string(always);
}

core::FolderFormat listing_format(const Tab& tab, const std::string& always) {
  core::FolderFormat format = tab.format;
  if (tab.show_all) {
    format.show_hidden = true;
    format.show_files.clear();
    format.hide.clear();
  } else {
    format.hide = names_to_hide(tab.format.hide, always);
  }
  return format;
}

LocationRead read_location(const ListingRequest& r) {
  LocationRead out;
  const auto days = shell::today_and_yesterday(r.started_ms);
  const Texts texts{core_time(days.today), core_time(days.yesterday), core::has_column(r.format, core::Column::Created)};
  ListingFilter filter(r.format, out.left_out);
  out.row_key = new_listing_row_key();
  EntryMaker maker(out.entries, out.left_out, texts, r.format.sort, out.row_key);
  const vfs::ListRequest request{r.location, filter, depth_of(r.flat_view), &r.expanded, kListingCap, &maker, r.cancel};
  vfs::PlaceListing listing = vfs::place_of(r.location).list(request);
  const bool in_order = maker.finish();
  if (listing.error) {
    out.outcome = ListFailed{std::move(*listing.error)};
    out.entries.clear();
    out.left_out.clear();
    return out;
  }
  out.outcome = Listed{listing.free_space};
  out.truncated = listing.truncated;
  if (!listing.streamed) {
    // The entries' memory is mapped at once rather than a page fault at a time.
    sys::reserve_mapped(out.entries, listing.items.size());
    out.entries.resize(listing.items.size());
    for (size_t i = 0; i < listing.items.size(); ++i) fill_listed(out.entries[i], std::move(listing.items[i]), texts);
  }
  const uint64_t total = listing.total;
  if (!listing.streamed || !in_order) sort_entries(out.entries, r.format.sort);
  for (size_t i = 0; i < out.entries.size(); ++i) out.entries[i].position = uint32_t(i);
  out.rows = pack_listing_rows(out.entries, r.cut_keys, out.row_key);
  std::stable_sort(out.left_out.begin(), out.left_out.end(),
                   [](const std::string& a, const std::string& b) { return core::to_lower_full(a) < core::to_lower_full(b); });
  out.hidden_count = total > out.entries.size() ? total - out.entries.size() : 0;
  return out;
}

void listing_worker(ListingRequest request, void (*deliver)(ListingResult)) {
  auto com = shell::com_init_sta();
  const auto start = std::chrono::steady_clock::now();
  ListingResult result;
  if (request.watch_first) {
    request.watch_first();
    result.watched_first = true;
  }
  result.read = read_location(request);
  result.elapsed = std::chrono::steady_clock::now() - start;
  result.location = std::move(request.location);
  result.select_names = std::move(request.select_names);
  result.tab_id = request.tab_id;
  result.generation = request.generation;
  result.navigation = request.navigation;
  result.window_key = request.window_key;
  (void)post_to_ui([deliver, result = std::move(result)]() mutable { deliver(std::move(result)); });
}

}  // namespace orv::app
