/*
 * Shows a card of facts about the chosen items and fills it in stages. open_properties_card puts
 * up an empty card on the UI thread and starts one worker, which collects an ItemFacts for each
 * path, posts them, then measures any folders and posts again with the total. Both posts pass
 * through property_lines, which turns facts into text, and show_lines, which hands the text to the
 * window's model. Opening, closing, copying and the posts share the Card in the window's state
 * slots; its serial rises on every open and close, so a post made for an earlier card is dropped.
 */
#include "app/items/properties_card.h"

#include <QClipboard>
#include <QGuiApplication>
#include <atomic>
#include <memory>

#include "app/base/qt_text.h"
#include "app/base/ui_thread.h"
#include "app/window/window_list.h"
#include "app/window/wiring.h"
#include "core/format.h"
#include "core/path.h"
#include "i18n/translate.h"
#include "sys/systime.h"
#include "shell/open_with.h"
#include "shell/shell_folders.h"
#include "sys/files.h"
#include "sys/fs_links.h"
#include "sys/host_names.h"
#include "ui/record_model.h"
#include "ui/records_gen.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

// One per window, reused for every card shown there. The worker holds `stop` too, so the flag
// outlives a close that lets go of it here. `lines` keeps the text last shown, which is what the
// copy callback takes.
struct Card {
  uint64_t serial = 0;
  std::shared_ptr<std::atomic<bool>> stop;
  ui::RecordListModel<ui::MetaRow>* model = nullptr;  // owned by the face
  std::vector<PropertyLine> lines;
};

std::string size_text(uint64_t bytes) {
  if (bytes < core::kKB) return core::format_size(bytes);
  return fill_placeholders(translate("", "{0} ({1} bytes)"), {core::format_size(bytes), core::group_digits(bytes)});
}

std::string counted_text(uint64_t bytes, uint64_t files) {
  return fill_placeholders(files == 1 ? translate("", "{0}, in 1 file") : translate("", "{0}, in {1} files"),
                           {size_text(bytes), core::group_digits(files)});
}

std::string when_text(int64_t ms) { return core::format_date_iso(sys::local_from_utc(ms)); }

// The lines are stored even while there is no model yet; `reading` stays true as long as another
// post is expected.
void show_lines(WindowState& w, Card& card, std::vector<PropertyLine> lines, bool reading) {
  card.lines = std::move(lines);
  std::vector<ui::MetaRow> rows;
  for (const PropertyLine& l : card.lines) {
    ui::MetaRow r;
    r.name = q(l.name);
    r.value = q(l.value);
    r.heading = l.heading;
    rows.push_back(std::move(r));
  }
  if (card.model) card.model->set_rows(std::move(rows));
  w.face->set_properties_reading(reading);
}

// Raising the serial drops posts already on their way to the UI thread, while the flag ends the
// worker's reading and counting early. Both are needed, since the flag can't call back a post
// already made.
void close_card(WindowState& w) {
  Card& card = w.state_slots.get<Card>();
  ++card.serial;
  if (card.stop) card.stop->store(true);
  card.stop.reset();
  w.face->set_properties_open(false);
}

// The worker's part: the facts, then the folders' sizes; each posted while the card still wants them.
void read_card(uint64_t key, uint64_t serial, std::vector<std::string> paths, std::shared_ptr<std::atomic<bool>> stop) {
  std::vector<ItemFacts> facts;
  for (const std::string& p : paths) {
    if (stop->load()) return;
    facts.push_back(read_item_facts(p));
  }
  // The serial is compared on the UI thread, the same thread that changes it, so it needs no lock.
  // The reading mark goes off with the post whose count is done.
  auto post = [key, serial](std::vector<ItemFacts> items, CountedSize counted) {
    (void)post_to_window(key, [serial, items = std::move(items), counted](WindowState& w) {
      Card& card = w.state_slots.get<Card>();
      if (card.serial != serial) return;
      show_lines(w, card, property_lines(items, counted, when_text), !counted.done);
    });
  };
  const bool folders = std::any_of(facts.begin(), facts.end(), [](const ItemFacts& f) { return f.is_dir && !f.is_link; });
  // The facts go out before the slow count. Without folders the count is done at once and this is
  // the last post. The facts are copied here because the loop below still reads them; the last
  // post can move them.
  post(facts, CountedSize{!folders, {}});
  if (!folders) return;
  CountedSize counted{true, {}};
  for (const ItemFacts& f : facts) {
    if (!f.found || !f.is_dir || f.is_link) continue;
    auto size = sys::measure_tree(f.path, *stop);
    if (!size) return;  // the card closed or asked again
    counted.total.bytes += size->bytes;
    counted.total.files += size->files;
  }
  post(std::move(facts), counted);
}

}  // namespace

ItemFacts read_item_facts(const std::string& listed) {
  ItemFacts f;
  f.path = listed;
  // An item of the bin is read at its place in the trash but named after the path it was deleted
  // from. If its entry is gone, the name falls back to the one it has in the trash.
  if (shell::is_recycle_bin_item(listed)) {
    f.path = shell::recycle_bin_item_target(listed);
    if (auto entry = shell::recycle_bin_entry(listed)) {
      f.name = sys::display_name(core::path_leaf_name(entry->former_path));
      if (auto from = core::parent_path(entry->former_path)) f.deleted_from = sys::display_name(*from);
    }
  }
  if (f.name.empty()) f.name = sys::display_name(core::path_leaf_name(f.path));
  // A path without a leaf name is shown whole.
  if (f.name.empty()) f.name = sys::display_name(f.path);
  // An item with a known former folder gets no location, so the card says where it was deleted
  // from instead of naming the trash folder.
  if (auto parent = core::parent_path(f.path); parent && f.deleted_from.empty()) f.location = sys::display_name(*parent);
  auto info = sys::file_info(f.path, false);
  // Name and location are already set, so the card of an unreadable item can still show them next
  // to the error.
  if (!info) {
    f.error = info.error().message();
    return f;
  }
  f.found = true;
  f.is_link = info->is_link;
  f.is_dir = (info->attributes & sys::FILE_ATTRIBUTE_DIRECTORY) != 0;
  f.size = info->size;
  f.created_ms = info->created_ms;
  f.modified_ms = info->modified_ms;
  f.accessed_ms = info->accessed_ms;
  // Links are tested before folders because a link can carry the directory attribute as well; it
  // must not be taken for a folder whose size is counted.
  if (f.is_link) {
    if (auto target = sys::read_link_target(f.path)) f.link_target = sys::display_name(*target);
    f.kind = f.is_dir ? translate("", "Link to a folder") : translate("", "Link");
  } else if (f.is_dir) {
    f.kind = translate("", "Folder");
  } else {
    f.kind = shell::mime_type_name(shell::item_mime_type(f.path));
  }
  if (auto own = sys::item_ownership(f.path)) {
    f.owner = own->owner;
    f.group = own->group;
    f.mode = own->mode;
  }
  return f;
}

// Works from its arguments alone, without touching the disk, so the UI thread can call it for each
// post. One item gets its full details; several get counts, a shared location and a total.
std::vector<PropertyLine> property_lines(const std::vector<ItemFacts>& items, const CountedSize& counted,
                                         const std::function<std::string(int64_t)>& when) {
  std::vector<PropertyLine> out;
  // An empty value drops its line, so callers below can add facts that may not be known.
  auto add = [&](std::string name, std::string value) {
    if (!value.empty()) out.push_back(PropertyLine{std::move(name), std::move(value), false});
  };
  const std::string counting = translate("", "Counting…");
  if (items.size() == 1) {
    const ItemFacts& f = items.front();
    add(translate("", "Name"), f.name);
    if (!f.found) {
      add(translate("", "Location"), f.location);
      add(translate("", "Can't be read"), f.error);
      return out;
    }
    add(translate("", "Kind"), f.kind);
    add(translate("", "Location"), f.location);
    add(translate("", "Deleted from"), f.deleted_from);
    add(translate("", "Link target"), f.link_target);
    if (f.is_dir && !f.is_link)
      add(translate("", "Size"), counted.done ? counted_text(counted.total.bytes, counted.total.files) : counting);
    else if (!f.is_link)
      add(translate("", "Size"), size_text(f.size));
    // A time of 0 stands for unknown and gets no line.
    if (f.created_ms) add(translate("", "Created"), when(f.created_ms));
    if (f.modified_ms) add(translate("", "Modified"), when(f.modified_ms));
    if (f.accessed_ms) add(translate("", "Accessed"), when(f.accessed_ms));
    if (!f.owner.empty())
      add(translate("", "Owner"), fill_placeholders(translate("", "{0} (group {1})"), {f.owner, f.group}));
    if (f.mode) {
      char octal[8];
      // At least three digits: a mode of 420 prints as 644 and a mode of 7 as 007.
      std::snprintf(octal, sizeof octal, "%03o", *f.mode);
      add(translate("", "Permissions"), sys::permission_text(*f.mode) + " (" + octal + ")");
    }
    return out;
  }
  uint64_t files = 0, folders = 0, bytes = 0, unread = 0;
  for (const ItemFacts& f : items) {
    if (!f.found) {
      ++unread;
      continue;
    }
    if (f.is_dir && !f.is_link) {
      ++folders;
    } else {
      ++files;
      // A link counts as one file of 0 bytes, so its own size never enters the total.
      bytes += f.is_link ? 0 : f.size;
    }
  }
  std::string parts = files == 1 ? translate("", "1 file") : fill_placeholders(translate("", "{0} files"), {core::group_digits(files)});
  if (folders)
    parts += ", " + (folders == 1 ? translate("", "1 folder")
                                  : fill_placeholders(translate("", "{0} folders"), {core::group_digits(folders)}));
  // The first number includes unreadable items, the bracket doesn't: two files, one folder and one
  // unreadable item give "4 (2 files, 1 folder)".
  add(translate("", "Items"), fill_placeholders(translate("", "{0} ({1})"), {core::group_digits(items.size()), parts}));
  if (unread) add(translate("", "Can't be read"), core::group_digits(unread));
  bool one_place = true;
  // Unreadable items take part too; one differing location removes the line.
  for (const ItemFacts& f : items) one_place = one_place && f.location == items.front().location;
  if (one_place) add(translate("", "Location"), items.front().location);
  if (folders && !counted.done)
    add(translate("", "Total size"), counting);
  else
    add(translate("", "Total size"), counted_text(bytes + counted.total.bytes, files + counted.total.files));
  return out;
}

void open_properties_card(WindowState& w, std::vector<std::string> paths) {
  if (paths.empty() || !w.face) return;
  Card& card = w.state_slots.get<Card>();
  // The worker of a card still open is stopped first; the new serial and a fresh flag then belong
  // to this card alone. Reusing the old flag would stop the new worker as well.
  if (card.stop) card.stop->store(true);
  const uint64_t serial = ++card.serial;
  card.stop = std::make_shared<std::atomic<bool>>(false);
  if (!card.model) {
    card.model = new ui::RecordListModel<ui::MetaRow>(w.face);
    w.face->set_properties_rows(card.model);
  }
  // The leaf of a bin path isn't used as a name; a single bin item gets the plain title, and its
  // real name comes with the facts.
  const std::string first = shell::is_recycle_bin_item(paths.front())
                                ? std::string()
                                : sys::display_name(core::path_leaf_name(paths.front()));
  w.face->set_properties_title(q(
      paths.size() == 1
          ? (first.empty() ? translate("", "Properties") : fill_placeholders(translate("", "Properties of “{0}”"), {first}))
          : fill_placeholders(translate("", "Properties of {0} items"), {core::group_digits(paths.size())})));
  // Clears the rows of the previous card, which would otherwise stand under the new title until
  // the first post.
  show_lines(w, card, {}, true);
  w.face->set_properties_open(false);
  w.face->set_properties_open(true);
  if (!start_worker([key = w.window_key, serial, paths = std::move(paths), stop = card.stop] {
        read_card(key, serial, paths, stop);
      }))
    w.face->set_properties_reading(false);
}

void wire_properties_card(WindowState& w) {
  on(w, w.face, &ui::MainWindow::properties_close, [](WindowState& window) { close_card(window); });
  on(w, w.face, &ui::MainWindow::properties_copy, [](WindowState& window) {
    std::string text;
    // Copies what the card shows at this moment, so a size still being counted is copied as
    // "Counting…".
    for (const PropertyLine& l : window.state_slots.get<Card>().lines) text += l.name + ": " + l.value + "\n";
    if (QGuiApplication::clipboard()) QGuiApplication::clipboard()->setText(q(text));
  });
}

}  // namespace orv::app
