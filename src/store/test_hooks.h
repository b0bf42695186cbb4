// What the tests of store and of the libraries above call that the program
// itself never does: the one surface of the library that tests alone use
// (scripts/unused-functions takes what is declared here for test hooks). It
// includes nothing of the library, so that any of its files may include it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orv::store {

// Replaces the clock behind now_ms() and new_id() while it lives. The
// function returns milliseconds since 1970 and may return negative values.
class ScopedClock {
 public:
  explicit ScopedClock(int64_t (*read)());
  ~ScopedClock();
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  int64_t (*previous_)();
};

// The quiet time after the last commit before a full write-ahead log is
// moved into the database file (300 ms), `ms` while it lives.
class ScopedLogQuiet {
 public:
  explicit ScopedLogQuiet(int64_t ms);
  ~ScopedLogQuiet();
  ScopedLogQuiet(const ScopedLogQuiet&) = delete;
  ScopedLogQuiet& operator=(const ScopedLogQuiet&) = delete;

 private:
  int64_t previous_;
};

// collections
// Empties the registry of collections and forgets the store.
void reset_collections_for_testing();
// The bytes the registry holds for a collection's items: the room of its
// buffers and of the blocks they point to (0 for none).
size_t collection_bytes_for_testing(std::string_view path);

}  // namespace orv::store
