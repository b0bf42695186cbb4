/*
 * Filters the store's flat list of favourites into the shapes the window needs, keeping the list's
 * order. The tree is held in two optional fields: no parent means a place on the bar, no path
 * means a branch. The results are copies, so they stay valid when the list is replaced.
 */
#include "app/favorites/favorite_lists.h"

namespace orv::app {

std::vector<store::FavoriteRow> bar_favorites(const std::vector<store::FavoriteRow>& list) {
  std::vector<store::FavoriteRow> out;
  for (const store::FavoriteRow& f : list)
    if (!f.parent_id) out.push_back(f);
  return out;
}

std::optional<store::FavoriteRow> nth_bar_favorite(const std::vector<store::FavoriteRow>& list, int index) {
  if (index < 0) return std::nullopt;
  // Counts top-level favourites only: `&&` skips the increment for a child. With A, a child of A,
  // then B, index 1 gives B.
  int seen = 0;
  for (const store::FavoriteRow& f : list)
    if (!f.parent_id && seen++ == index) return f;
  return std::nullopt;
}

std::vector<store::FavoriteRow> favorite_children(const std::vector<store::FavoriteRow>& list,
                                                  std::string_view branch_id) {
  std::vector<store::FavoriteRow> out;
  for (const store::FavoriteRow& f : list)
    if (f.parent_id && *f.parent_id == branch_id) out.push_back(f);
  return out;
}

std::vector<store::FavoriteRow> favorite_branches(const std::vector<store::FavoriteRow>& list) {
  std::vector<store::FavoriteRow> out;
  for (const store::FavoriteRow& f : list)
    if (is_favorite_branch(f)) out.push_back(f);
  return out;
}

std::optional<store::FavoriteRow> favorite_by_id(const std::vector<store::FavoriteRow>& list, std::string_view id) {
  for (const store::FavoriteRow& f : list)
    if (f.id == id) return f;
  return std::nullopt;
}

std::vector<FavoritePlaceRow> favorite_place_rows(const std::vector<store::FavoriteRow>& list,
                                                  const std::string& bar_label,
                                                  const std::string& new_branch_label) {
  // The bar's row and the separator both carry no place, so callers must test the flag before the
  // place.
  std::vector<FavoritePlaceRow> rows{{bar_label, std::nullopt, false}};
  for (const store::FavoriteRow& b : favorite_branches(list)) rows.push_back({b.name, b.id, false});
  rows.push_back({{}, std::nullopt, true});
  rows.push_back({new_branch_label, std::string(), false});
  return rows;
}

}  // namespace orv::app
