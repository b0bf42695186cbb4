/*
 * Keeps the labels and the path assignments in memory, guarded by one shared mutex, so that
 * lookups need no store access. load_labels keeps the store handle and fills the registry; later
 * changes are written to the store and then copied here. Every change of the registry ends in
 * registry_changed, which refreshes the assignment count and raises the revision. Paths are
 * compared by core::path_key, so each insertion and lookup must go through it. The mutex isn't
 * recursive: no function may call another that locks it while holding it.
 */
#include "app/base/labels.h"

#include <atomic>
#include <charconv>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "app/base/test_hooks.h"
#include "core/path.h"
#include "i18n/translate.h"
#include "store/labels.h"
#include "sys/expected.h"

namespace orv::app {
namespace {

struct Registry {
  bool filled = false;
  std::vector<Label> labels;
  std::unordered_map<std::string, std::string> assignments;  // path key -> label id
  store::Store store;
};

// Readers (a listing's threads, each looking up every item) share it.
std::shared_mutex g_labels_mutex;
Registry g_registry;
std::atomic<uint64_t> g_revision{1};
// How many paths carry a label, kept with each change of the registry (under
// its lock): a listing's threads look up every item, and with none assigned
// they need not take the lock in turn.
std::atomic<size_t> g_assigned{0};

// After a change of the registry, under its lock.
void registry_changed() {
  // The release store pairs with the acquire load in label_for_path, which returns at once on zero
  // without touching the mutex.
  g_assigned.store(g_registry.filled ? g_registry.assignments.size() : 0, std::memory_order_release);
  ++g_revision;
}

store::Store labels_store() {
  std::lock_guard lock(g_labels_mutex);
  // Hands out a copy of the handle so that store calls run without the mutex, and a slow read or
  // write doesn't block the listing threads.
  return g_registry.store;
}


}  // namespace

std::optional<Label> label_for_path(std::string_view path) {
  if (g_assigned.load(std::memory_order_acquire) == 0) return std::nullopt;
  std::shared_lock lock(g_labels_mutex);
  // Checked again under the lock, since the registry may have been emptied after the count was
  // read.
  if (!g_registry.filled || g_registry.assignments.empty()) return std::nullopt;
  const std::string key = core::path_key(path);
  auto it = g_registry.assignments.find(key);
  if (it == g_registry.assignments.end()) return std::nullopt;
  // An assignment whose label id is no longer in the list counts as no label.
  for (const Label& l : g_registry.labels)
    if (l.id == it->second) return l;
  return std::nullopt;
}

uint64_t labels_revision() { return g_revision.load(); }

std::vector<Label> labels_snapshot() {
  std::lock_guard lock(g_labels_mutex);
  return g_registry.labels;
}

LabelColour parse_label_color(std::string_view text) {
  while (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6) return {};
  uint8_t channel[3];
  for (size_t i = 0; i < 3; ++i) {
    const char* first = text.data() + 2 * i;
    // Both digits must be consumed: for "1g" from_chars succeeds after one character, and only the
    // end check refuses it. "#d13438" gives red 209, green 52, blue 56.
    if (auto [end, ec] = std::from_chars(first, first + 2, channel[i], 16); ec != std::errc() || end != first + 2)
      return {};
  }
  return LabelColour{channel[0], channel[1], channel[2], 255};
}

uint32_t packed_label_colour(std::string_view text) {
  const LabelColour c = parse_label_color(text);
  if (c.alpha == 0) return 0;
  // Red ends up in the lowest byte: "#d13438" becomes 0xFF3834D1. Zero can't be a real colour,
  // because an opaque one has its top byte set.
  return 0xFF000000u + uint32_t(c.blue) * 65536u + uint32_t(c.green) * 256u + c.red;
}

namespace {

sys::Expected<std::vector<std::optional<std::string>>, std::string> take_label_change(
    const std::vector<std::string>& paths, const std::optional<std::string>& label_id, bool with_undo) {
  store::Store s = labels_store();
  if (!s) return std::unexpected(std::string(i18n::tr("Labels aren't available")));
  auto changes = with_undo ? store::store_set_label_with_undo(s, paths, label_id)
                           : store::store_set_label_for_paths(s, paths, label_id);
  // A store error returns before the registry is touched, so the two stay in agreement.
  if (!changes) return std::unexpected(changes.error().text());
  std::vector<std::optional<std::string>> previous;
  std::lock_guard lock(g_labels_mutex);
  for (const std::string& p : paths) {
    if (label_id)
      g_registry.assignments[core::path_key(p)] = *label_id;
    else
      g_registry.assignments.erase(core::path_key(p));
  }
  registry_changed();
  for (auto& [path, before] : *changes) previous.push_back(std::move(before));
  return previous;
}

}  // namespace

sys::Expected<std::vector<std::optional<std::string>>, std::string> assign_label_with_undo(
    const std::vector<std::string>& paths, const std::optional<std::string>& label_id) {
  return take_label_change(paths, label_id, true);
}

std::string shown_label_name(std::string_view name) {
  // Compared with the English source texts, not the translated ones; only a match is translated.
  for (const char* english : {ORV_N("Important"), ORV_N("Orange"), ORV_N("Yellow"), ORV_N("Green"), ORV_N("Blue"),
                              ORV_N("Purple")})
    if (name == english) return std::string(i18n::tr(english));
  return std::string(name);
}

void seed_default_labels() {
  store::Store s = labels_store();
  if (!s) return;
  // The names are translated here, so a newly filled table stores them in the language of that
  // moment.
  const std::vector<store::DefaultLabel> defaults{
      {std::string(i18n::tr("Important")), "#d13438", true}, {std::string(i18n::tr("Orange")), "#ca5010", false},
      {std::string(i18n::tr("Yellow")), "#b58b00", false},   {std::string(i18n::tr("Green")), "#107c10", false},
      {std::string(i18n::tr("Blue")), "#0078d4", false},     {std::string(i18n::tr("Purple")), "#8764b8", false},
  };
  std::vector<Label> labels;
  if (auto rows = store::store_list_labels(s, defaults))
    for (auto& r : *rows) labels.push_back(Label{std::move(r.id), std::move(r.name), std::move(r.color), r.bold});
  std::unordered_map<std::string, std::string> assignments;
  if (auto pairs = store::store_list_label_assignments(s))
    for (auto& [path, id] : *pairs) assignments[core::path_key(path)] = std::move(id);
  // Both tables are built before locking, so readers wait only for the moves.
  std::lock_guard lock(g_labels_mutex);
  g_registry.labels = std::move(labels);
  g_registry.assignments = std::move(assignments);
  g_registry.filled = true;
  registry_changed();
}

void reload_label_assignments() {
  store::Store s = labels_store();
  if (!s) return;
  auto pairs = store::store_list_label_assignments(s);
  // A failed read keeps the assignments already held.
  if (!pairs) return;
  std::unordered_map<std::string, std::string> assignments;
  for (auto& [path, id] : *pairs) assignments[core::path_key(path)] = std::move(id);
  std::lock_guard lock(g_labels_mutex);
  if (!g_registry.filled || g_registry.assignments == assignments) return;
  g_registry.assignments = std::move(assignments);
  registry_changed();
}

void load_labels(const store::Store& store) {
  {
    // The inner block releases the mutex before seed_default_labels, which locks it again; holding
    // it across that call would deadlock.
    std::lock_guard lock(g_labels_mutex);
    g_registry.store = store;
  }
  seed_default_labels();
}

void reset_labels_for_testing() {
  std::lock_guard lock(g_labels_mutex);
  // The fresh registry isn't filled, so the count drops to zero, while the revision still rises
  // and marks older rows as outdated.
  g_registry = Registry{};
  registry_changed();
}

}  // namespace orv::app
