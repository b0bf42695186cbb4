// A list model whose rows carry keys, brought to a new list of rows by
// removing the rows whose keys went and inserting those that came, the
// others kept where they are (changed in place only where they differ). A
// view keeps the delegate of every row that stays, with its state and
// without replaying its transitions, as a filtered list narrows and widens.
#pragma once
#include <cstddef>
#include <iterator>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ui/record_model.h"

namespace orv::app {

template <typename Record, typename Key>
class KeyedRowsModel : public ui::RecordListModel<Record> {
 public:
  using ui::RecordListModel<Record>::RecordListModel;

  const std::vector<Key>& keys() const { return m_keys; }

  // `keys` gives each of `rows` its key. Keys repeated in the new list, or
  // rows that stay but in another order, replace every row at once.
  void sync_rows(std::vector<Record> rows, std::vector<Key> keys) {
    std::unordered_map<Key, size_t> new_place;
    new_place.reserve(keys.size());
    bool in_order = keys.size() == rows.size();
    for (size_t j = 0; j < keys.size() && in_order; ++j) in_order = new_place.emplace(keys[j], j).second;
    const std::unordered_set<Key> old_keys(m_keys.begin(), m_keys.end());
    in_order = in_order && old_keys.size() == m_keys.size() && m_keys.size() == this->rows().size();
    size_t last = 0;
    bool any = false;
    for (const Key& k : m_keys) {
      if (!in_order) break;
      auto it = new_place.find(k);
      if (it == new_place.end()) continue;
      in_order = !any || it->second > last;
      last = it->second;
      any = true;
    }
    if (!in_order) {
      this->set_rows(std::move(rows));
      m_keys = std::move(keys);
      return;
    }
    std::vector<Record>& shown = this->mutable_rows();
    const size_t old_count = shown.size();
    size_t i = 0, j = 0;
    while (i < m_keys.size() || j < keys.size()) {
      if (i < m_keys.size() && !new_place.contains(m_keys[i])) {
        size_t end = i;
        while (end < m_keys.size() && !new_place.contains(m_keys[end])) ++end;
        this->beginRemoveRows({}, int(i), int(end) - 1);
        shown.erase(shown.begin() + std::ptrdiff_t(i), shown.begin() + std::ptrdiff_t(end));
        m_keys.erase(m_keys.begin() + std::ptrdiff_t(i), m_keys.begin() + std::ptrdiff_t(end));
        this->endRemoveRows();
        continue;
      }
      if (j < keys.size() && !old_keys.contains(keys[j])) {
        size_t end = j;
        while (end < keys.size() && !old_keys.contains(keys[end])) ++end;
        this->beginInsertRows({}, int(i), int(i + (end - j)) - 1);
        shown.insert(shown.begin() + std::ptrdiff_t(i), std::make_move_iterator(rows.begin() + std::ptrdiff_t(j)),
                     std::make_move_iterator(rows.begin() + std::ptrdiff_t(end)));
        m_keys.insert(m_keys.begin() + std::ptrdiff_t(i), keys.begin() + std::ptrdiff_t(j),
                      keys.begin() + std::ptrdiff_t(end));
        this->endInsertRows();
        i += end - j;
        j = end;
        continue;
      }
      // The same key on both sides (the order was checked above).
      if (!(shown[i] == rows[j])) {
        shown[i] = std::move(rows[j]);
        emit this->dataChanged(this->index(int(i)), this->index(int(i)));
      }
      ++i;
      ++j;
    }
    if (shown.size() != old_count) emit this->countChanged();
  }

 private:
  std::vector<Key> m_keys;
};

}  // namespace orv::app
