// The favourites as the window shows them, built from the store's list (in
// its order: sort order, then name): the bar's items, a branch's children,
// the branches at any depth, the rows of the place menu of the add dialog,
// and the drives bar's rows. No store, no window: plain lists in and out.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/places.h"

namespace orv::app {

inline bool is_favorite_branch(const store::FavoriteRow& f) { return !f.path.has_value(); }

// The favourites without a parent, in list order: the bar's items.
std::vector<store::FavoriteRow> bar_favorites(const std::vector<store::FavoriteRow>& list);
// The index-th favourite without a parent; none past the end.
std::optional<store::FavoriteRow> nth_bar_favorite(const std::vector<store::FavoriteRow>& list, int index);
// The favourites whose parent is the branch, in list order.
std::vector<store::FavoriteRow> favorite_children(const std::vector<store::FavoriteRow>& list,
                                                  std::string_view branch_id);
// Every branch at any depth, in list order.
std::vector<store::FavoriteRow> favorite_branches(const std::vector<store::FavoriteRow>& list);
// The favourite with that id; none when it is gone.
std::optional<store::FavoriteRow> favorite_by_id(const std::vector<store::FavoriteRow>& list, std::string_view id);

// One row of the place menu: "Favorites bar" (no place), a branch (its id),
// a separator, and the new branch (an empty place).
struct FavoritePlaceRow {
  std::string label;
  std::optional<std::string> place;
  bool separator = false;
  bool operator==(const FavoritePlaceRow&) const = default;
};
// `bar_label` and `new_branch_label` are the translated texts of the first
// and last rows (the last already holding the name).
std::vector<FavoritePlaceRow> favorite_place_rows(const std::vector<store::FavoriteRow>& list,
                                                  const std::string& bar_label,
                                                  const std::string& new_branch_label);


}  // namespace orv::app
