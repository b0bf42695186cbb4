/*
 * Wraps dlopen and dlsym, giving null for a library or symbol that can't be found.
 */
#include "sys/shared_library.h"

#include <dlfcn.h>

namespace orv::sys {

void* load_shared_library(const char* file_name, std::string* error) {
  void* library = ::dlopen(file_name, RTLD_NOW | RTLD_LOCAL);
  if (!library && error) {
    // dlerror may return null, which can't be assigned to a string.
    const char* why = ::dlerror();
    *error = why ? why : file_name;
  }
  return library;
}

void* shared_library_symbol(void* library, const char* name) { return library ? ::dlsym(library, name) : nullptr; }

}  // namespace orv::sys
