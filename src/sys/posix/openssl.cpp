/*
 * Binds the two OpenSSL libraries at run time. The first call of an accessor opens its library and
 * has the function table filled through the macro list; later calls return the same table. Failure
 * text left by either step goes to fatal() with the library's file name.
 */
#include "sys/openssl.h"

#include <string>

#include "sys/fatal.h"
#include "sys/shared_library.h"

namespace orv::sys {
namespace {

template <class Table>
Table load(const char* file, void (*take_all)(void*, Table&, std::string&)) {
  Table table;
  std::string failure;
  void* library = load_shared_library(file, &failure);
  take_all(library, table, failure);
  if (!failure.empty()) fatal(std::string(file) + " can't be loaded: " + failure);
  return table;
}

}  // namespace

const LibCrypto& libcrypto() {
  // Initialization of a local static runs once even when several threads make the first call
  // together; the others wait for it.
  static const LibCrypto table = load<LibCrypto>("libcrypto.so.3", [](void* library, LibCrypto& table, std::string& failure) {
    ORV_LIBCRYPTO_FUNCTIONS(ORV_LIBRARY_TAKE)
  });
  return table;
}

const LibSsl& libssl() {
  static const LibSsl table = load<LibSsl>("libssl.so.3", [](void* library, LibSsl& table, std::string& failure) {
    ORV_LIBSSL_FUNCTIONS(ORV_LIBRARY_TAKE)
  });
  return table;
}

}  // namespace orv::sys
