#include "app/display/item_pictures.h"

#include <QSet>

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "app/base/test_hooks.h"
#include "app/display/pictures.h"
#include "app/window/display_rows.h"
#include "app/tab/rows.h"
#include "app/window/snapshot.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "app/window/wiring.h"
#include "core/path.h"
#include "core/unicode.h"
#include "ui/display_models.h"

namespace orv::app {
namespace {

WindowPictures& state_of(WindowState& w) {
  if (!w.item_pictures) w.item_pictures = std::make_unique<WindowPictures>();
  return *w.item_pictures;
}

// The cells a display wants pictures for: the visible ones and a line more on each side.
std::pair<size_t, size_t> wanted_cells(const Display& disp, size_t cells) {
  const size_t last = cells - 1;
  const size_t margin = std::max<uint32_t>(disp.items_per_row, 1);
  const size_t from = std::min<size_t>(disp.first_visible_row < margin ? 0 : disp.first_visible_row - margin, last);
  const size_t to = std::min<size_t>(last, size_t(disp.last_visible_row) + margin);
  return {from, to};
}

// The provider's pictures that no row of the window's tabs shows go (shown
// again, their rows take them from the cache, or ask for them anew).
void drop_unshown_urls(WindowState& w, WindowPictures& pictures, ui::ItemPictures* provider) {
  QSet<QString> shown;
  for (const Display& d : w.displays)
    for (const TabRef& tab : d.tabs)
      if (tab && tab->images_model)
        for (const QString& url : tab->images_model->rows())
          if (!url.isEmpty()) shown.insert(url);
  std::erase_if(pictures.urls, [&](const auto& e) {
    if (shown.contains(e.second)) return false;
    if (provider) provider->remove(QString::fromStdString(e.first));
    return true;
  });
  pictures.urls_shown = pictures.urls.size();
}

// Shows the cached pictures of the wanted cells of one display; with `waiting`
// the entries of the cells still without a picture are collected.
void fill_display(WindowState& w, size_t display, std::vector<const ListedEntry*>* waiting) {
  const Display& disp = w.displays[display];
  Tab& tab = *disp.tabs[disp.active];
  ui::TextListModel* images = tab.images_model;
  if (!images || tab.entries.empty()) return;
  const size_t cells = size_t(images->rowCount());
  if (cells == 0) return;
  WindowPictures& pictures = state_of(w);
  ui::ItemPictures* provider = (w.ui ? w.ui->pictures() : nullptr);
  // The provider holds what this window showed, the pictures the cache has
  // let go of among them. Past a few screens of them it lets go of those no
  // row of the window shows; past the cache's own bounds, of count and of
  // bytes, of all (its rows then take the pictures again from the cache).
  if (pictures.urls.size() > std::max(kWindowPictureLimit, 2 * pictures.urls_shown))
    drop_unshown_urls(w, pictures, provider);
  if (pictures.urls.size() > kImageCacheLimit || (provider && size_t(provider->bytes()) > kImageCacheBytes)) {
    pictures.urls.clear();
    pictures.urls_shown = 0;
    if (provider) provider->clear();
    for (Display& p : w.displays) tab_update_row_count(*p.tabs[p.active]);
  }
  const auto [from, to] = wanted_cells(disp, cells);
  bool lost = false;
  for (const WaitingCell& c : cells_without_image(tab, images->rows(), from, to)) {
    const ImageCacheKey key = image_cache_key(*c.entry, tab.format);
    auto url = pictures.urls.find(key.key);
    if (url == pictures.urls.end()) {
      std::optional<QImage> picture = lookup_image_cache(key.key);
      if (!picture || !provider) {
        if (waiting) waiting->push_back(c.entry);
        // A wanted cell whose picture was let go of before it showed, and
        // that nobody is making: asked for again.
        else if (!image_requested(key.key) && !image_failed(key.key)) lost = true;
        continue;
      }
      url = pictures.urls.emplace(key.key, provider->put(QString::fromStdString(key.key), *picture)).first;
    }
    images->set_row(int(c.cell), url->second);
  }
  if (lost && w.thumb_timer && !w.thumb_timer->isActive()) w.thumb_timer->start();
}

}  // namespace

std::vector<size_t> cell_range_entries(const Tab& tab, size_t first, size_t last) {
  std::vector<size_t> entries;
  for (size_t p = first; p <= last && last != size_t(-1); ++p)
    if (auto entry = row_item_index(tab, p); entry && *entry < tab.entries.size()) entries.push_back(*entry);
  return entries;
}

std::vector<WaitingCell> cells_without_image(const Tab& tab, const QStringList& images, size_t first, size_t last) {
  std::vector<WaitingCell> cells;
  for (size_t p = first; p <= last && last != size_t(-1); ++p) {
    const auto entry = row_item_index(tab, p);
    if (!entry || *entry >= tab.entries.size()) continue;
    if (p < size_t(images.size()) && !images[qsizetype(p)].isEmpty()) continue;
    cells.push_back(WaitingCell{p, &tab.entries[*entry]});
  }
  return cells;
}

void schedule_visible_pictures(WindowState& w) {
  if (!w.thumb_timer) return;
  w.thumb_timer->start();
}

void request_visible_thumbnails(WindowState& w) {
  for (size_t d = 0; d < w.displays.size(); ++d) {
    const Display& disp = w.displays[d];
    const Tab& tab = *disp.tabs[disp.active];
    std::vector<const ListedEntry*> waiting;
    fill_display(w, d, &waiting);
    request_item_images(w.window_key, uint32_t(d), waiting, tab.format);
  }
}

void fill_visible_pictures(WindowState& w) {
  for (size_t d = 0; d < w.displays.size(); ++d) fill_display(w, d, nullptr);
}

void start_fill_timer(WindowPictures& pictures) {
  if (!pictures.fill_timer || pictures.fill_timer->isActive()) return;
  // A quiet window waits a few milliseconds, so that a burst of results
  // (the two workers finishing a screenful) shows in one pass.
  constexpr qint64 kFillSpacing = 30, kBurst = 8;
  const qint64 since = pictures.since_pass.isValid() ? pictures.since_pass.elapsed() : kFillSpacing;
  pictures.fill_timer->start(int(std::max<qint64>(kBurst, kFillSpacing - since)));
}

void icons_arrived() {
  for (const WindowRef& window : all_windows()) {
    WindowPictures& pictures = state_of(*window);
    if (pictures.fill_timer) {
      pictures.icons_pending = true;
      start_fill_timer(pictures);
      continue;
    }
    const auto hooks = pictures.icon_hooks;
    for (const auto& hook : hooks) hook(*window);
  }
}

void on_icons_arrived(WindowState& w, std::function<void(WindowState&)> hook) {
  state_of(w).icon_hooks.push_back(std::move(hook));
}

void run_fill_pass(WindowState& w) {
  WindowPictures& pictures = state_of(w);
  ++pictures.fill_passes;
  pictures.since_pass.start();
  fill_visible_pictures(w);
  if (!pictures.icons_pending) return;
  pictures.icons_pending = false;
  ++pictures.icon_passes;
  const auto hooks = pictures.icon_hooks;
  for (const auto& hook : hooks) hook(w);
}

void forget_gone_pictures(const GonePaths& gone) {
  if (gone.empty()) return;
  forget_gone_items(gone);
  for (const WindowRef& window : all_windows()) {
    if (!window->item_pictures) continue;
    ui::ItemPictures* provider = window->ui ? window->ui->pictures() : nullptr;
    std::erase_if(window->item_pictures->urls, [&](const auto& e) {
      if (!gone.names_picture(e.first)) return false;
      if (provider) provider->remove(QString::fromStdString(e.first));
      return true;
    });
  }
}

void forget_entries_gone(const Tab& tab, const std::vector<ListedEntry>& listed) {
  // A file written anew since (its time or size changed) counts as gone: its
  // pictures show what it held before.
  const auto rewritten = [](const ListedEntry& before, const ListedEntry& now) {
    return !before.is_dir() && (before.facts.modified != now.facts.modified || before.facts.size != now.facts.size);
  };
  const auto same_item = [&](const ListedEntry& a, const ListedEntry& b) {
    return a.location.text() == b.location.text() && !rewritten(a, b);
  };
  // Mostly the same items in the same order: nothing went, seen without a map.
  if (tab.filtered_out.empty() && tab.collapsed_entries.empty() &&
      std::equal(tab.entries.begin(), tab.entries.end(), listed.begin(), listed.end(), same_item))
    return;
  std::unordered_map<std::string_view, const ListedEntry*> now;
  now.reserve(listed.size());
  for (const ListedEntry& e : listed) now.emplace(e.location.text(), &e);
  std::vector<std::string> gone;
  for (const auto* list : {&tab.entries, &tab.filtered_out, &tab.collapsed_entries})
    for (const ListedEntry& e : *list) {
      const auto at = now.find(e.location.text());
      if (at == now.end() || rewritten(e, *at->second)) gone.push_back(e.location.text());
    }
  if (!gone.empty()) forget_gone_pictures(GonePaths(gone));
}

namespace {

// What a listing of `folder` tells the caches: the items inside it that they
// kept entries of (`cached`, their names) and that `each_name` (which hands
// every listed name to its argument) doesn't name are gone, and what lay
// inside them.
template <class EachName>
void forget_unlisted(std::string_view folder, const std::vector<std::string>& cached, EachName&& each_name) {
  if (cached.empty()) return;
  std::unordered_set<std::string_view> unlisted(cached.begin(), cached.end());
  // Path keys keep a server path's letter case and put a local one's in capitals.
  const bool server = core::is_server_address(folder);
  each_name([&](std::string_view name) {
    if (unlisted.empty()) return;
    if (server)
      unlisted.erase(name);
    else
      unlisted.erase(core::to_upper_full(name));
  });
  if (unlisted.empty()) return;
  std::vector<std::string> gone;
  for (std::string_view name : unlisted) gone.push_back(core::join_path(folder, name));
  forget_gone_pictures(GonePaths(gone));
}

}  // namespace

void forget_unlisted_entries(const Tab& tab, const std::vector<ListedEntry>& listed) {
  const std::string& folder = tab.location.text();
  forget_unlisted(folder, cached_names_inside(folder), [&](const auto& tell) {
    for (const ListedEntry& e : listed)
      if (e.folder_text().empty()) tell(e.name());
  });
}

void forget_unlisted_items(std::string_view folder, const std::vector<std::string>& cached,
                           const std::vector<core::Entry>& listed) {
  forget_unlisted(folder, cached, [&](const auto& tell) {
    for (const core::Entry& e : listed) tell(e.name);
  });
}

void wire_pictures(WindowState& w) {
  // Rows put anew show the pictures at hand in their first frame (a later pass would redraw them); the rest
  // are asked for once the display is quiet.
  w.listeners.display_refreshed.push_back([](WindowState& window, size_t display) {
    fill_display(window, display, nullptr);
    schedule_visible_pictures(window);
  });
  static bool listening = false;
  if (!listening) {
    listening = true;
    // Every window shows what arrived (two windows on one folder ask once).
    set_item_image_listener([](uint64_t, const std::string&) {
      for (const WindowRef& window : all_windows()) {
        start_fill_timer(state_of(*window));
      }
    });
  }
  auto weak = w.weak_from_this();
  w.thumb_timer = std::make_unique<QTimer>();
  w.thumb_timer->setSingleShot(true);
  w.thumb_timer->setInterval(40);
  QObject::connect(w.thumb_timer.get(), &QTimer::timeout, [weak] {
    if (WindowRef window = open_window_of(weak)) request_visible_thumbnails(*window);
  });
  // --demo large-icons: the active display in the Large icons view.
  add_demo_scene("large-icons", [](WindowState& window) {
    TabRef tab = display_active_tab(window, window.active_display);
    tab->format.view = core::ViewMode::LargeIcons;
    tab_rebuild_rows(*tab);
    refresh_display(window, window.active_display);
  });
  WindowPictures& pictures = state_of(w);
  pictures.fill_timer = std::make_unique<QTimer>();
  pictures.fill_timer->setSingleShot(true);
  QObject::connect(pictures.fill_timer.get(), &QTimer::timeout, [weak] {
    if (WindowRef window = open_window_of(weak)) run_fill_pass(*window);
  });
}

}  // namespace orv::app
