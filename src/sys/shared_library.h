// Libraries loaded on first use instead of at the start: the start binds the
// symbols of every library the program is linked with, and its first window
// needs few of them.
#pragma once
#include <string>

namespace orv::sys {

// Loads a library by its file name ("libcurl.so.4") with every symbol bound
// at once; it stays loaded for the run. None when it can't be loaded, with
// the reason in `error`.
void* load_shared_library(const char* file_name, std::string* error);

// A function of a loaded library by name; none when it has none.
void* shared_library_symbol(void* library, const char* name);

// Sets `function` to the library's function `name`; a missing one leaves it
// null and, when it is the first, is named in `failure`.
template <class Function>
void take_library_function(void* library, Function& function, const char* name, std::string& failure) {
  function = reinterpret_cast<Function>(shared_library_symbol(library, name));
  if (!function && failure.empty()) failure = name;
}

// A table of the library's functions, set by `take_all`; the table's
// `failure` says why when the library or one of them is missing.
template <class Table>
Table load_library_table(const char* file_name, void (*take_all)(void* library, Table& table, std::string& failure)) {
  Table table;
  void* library = load_shared_library(file_name, &table.failure);
  take_all(library, table, table.failure);
  return table;
}

// A call of a function of a table, with the function's own parameter types.
template <auto Load, auto Member, class F>
struct LateFunction;
template <auto Load, auto Member, class R, class... A>
struct LateFunction<Load, Member, R (*)(A...)> {
  using Pointer = R (*)(A...);
  static R call(A... a) { return (Load().*Member)(a...); }
  R operator()(A... a) const { return call(a...); }
  // Where the function itself is wanted (a deleter, a callback).
  constexpr operator Pointer() const { return &call; }
};
// A function with a variable list of arguments (a format and its values):
// called only, the values passed on as given.
template <auto Load, auto Member, class R, class... A>
struct LateFunction<Load, Member, R (*)(A..., ...)> {
  template <class... V>
  R operator()(A... a, V... v) const {
    return (Load().*Member)(a..., v...);
  }
};

}  // namespace orv::sys

// A table of a library's functions from a list of their names, LIST(X)
// giving X(name) for each: ORV_LIBRARY_MEMBER declares a member of the
// function's own type, ORV_LIBRARY_TAKE sets it from `library` (a missing
// one named in `failure`) into `table`.
#define ORV_LIBRARY_MEMBER(name) decltype(&::name) name = nullptr;
#define ORV_LIBRARY_TAKE(name) ::orv::sys::take_library_function(library, table.name, #name, failure);
