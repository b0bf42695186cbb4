#include "sys/openssl.h"

#include <string>

#include "sys/fatal.h"
#include "sys/shared_library.h"

namespace orv::sys {
namespace {

template <class Table>
Table load(const char* file, void (*take_all)(void*, Table&, std::string&)) {
  Table t;
  std::string failure;
  void* library = load_shared_library(file, &failure);
  take_all(library, t, failure);
  if (!failure.empty()) fatal(std::string(file) + " can't be loaded: " + failure);
  return t;
}

#define ORV_TAKE(name) take_library_function(library, t.name, #name, failure);

}  // namespace

const LibCrypto& libcrypto() {
  static const LibCrypto table = load<LibCrypto>("libcrypto.so.3", [](void* library, LibCrypto& t, std::string& failure) {
    ORV_LIBCRYPTO_FUNCTIONS(ORV_TAKE)
  });
  return table;
}

const LibSsl& libssl() {
  static const LibSsl table = load<LibSsl>("libssl.so.3", [](void* library, LibSsl& t, std::string& failure) {
    ORV_LIBSSL_FUNCTIONS(ORV_TAKE)
  });
  return table;
}

}  // namespace orv::sys
