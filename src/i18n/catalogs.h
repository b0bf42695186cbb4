// The catalog texts built into the program from po/ (generated at build time).
#pragma once
#include <string_view>

namespace orv::i18n {

// The .po text of a language ("de", "pt_BR", ...); empty when none is carried.
std::string_view carried_catalog_text(std::string_view tag);

// The template (.pot) of every message: the English texts without translations.
std::string_view carried_template_text();

// The pseudo-language's catalog text, made from the template's English texts.
std::string_view pseudo_catalog_text();

// One English text as the pseudo-language shows it: "OK" -> "[ÖĶ ~]".
std::string pseudo_text(std::string_view english);

}  // namespace orv::i18n
