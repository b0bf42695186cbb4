/*
 * Maps the stored word of an automatic folder kind to its enumerator, and the enumerator to a
 * translated label for the user; the stored words themselves are never translated.
 */
#include "core/format_choice.h"

#include "i18n/translate.h"

namespace orv::core {

std::optional<AutoFormatKind> parse_auto_format_kind(std::string_view text) {
  if (text == "archive") return AutoFormatKind::Archive;
  if (text == "network") return AutoFormatKind::Network;
  if (text == "collection") return AutoFormatKind::Collection;
  return std::nullopt;
}

std::string_view auto_format_label(AutoFormatKind kind) {
  using i18n::tr;
  switch (kind) {
    case AutoFormatKind::Archive: return tr("every zip file");
    case AutoFormatKind::Network: return tr("every network folder");
    case AutoFormatKind::Collection: return tr("Find results and collections");
  }
  // Reached only by a value outside the enumerators.
  return {};
}

}  // namespace orv::core
