// Orvanel's entry point. Until the windows exist, the program picks its
// language and number separators as a start does, runs a short self-check of
// its core and prints what it is.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "core/format.h"
#include "i18n/language.h"
#include "i18n/translate.h"
#include "sys/paths.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("Orvanel 0.1.0\n");
      return 0;
    }
  }
  // ORVANEL_LANG, else the system's language; the stored setting joins in
  // once the program opens its database at start.
  const std::string language(orv::i18n::set_language(orv::i18n::startup_language(std::nullopt)));
  const auto separators = orv::i18n::number_separators();
  orv::core::set_number_separators(separators.thousands, separators.decimal);

  std::printf("Orvanel 0.1.0 (no windows yet: core self-check)\n");
  std::printf("  language %s, 1234567 bytes = %s\n", language.c_str(),
              orv::core::format_size(1234567).c_str());
  for (const auto& d : orv::sys::drives())
    std::printf("  drive %c: = %s\n", d.letter, d.host_root.c_str());
  return 0;
}
