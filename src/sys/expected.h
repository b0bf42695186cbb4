// The one result type of the program: a value or an error, which the
// compiler does not let a caller drop unnoticed. It is std::expected in all
// else; a result dropped on purpose is cast to void.
#pragma once
#include <expected>
#include <string>
#include <type_traits>
#include <utility>

namespace orv::sys {

template <class T, class E>
class [[nodiscard]] Expected : public std::expected<T, E> {
 public:
  using Base = std::expected<T, E>;
  using Base::Base;
  // The derived copy assignment would hide the value and error assignments.
  using Base::operator=;
  constexpr Expected() = default;
  constexpr Expected(const Base& other) : Base(other) {}
  constexpr Expected(Base&& other) : Base(std::move(other)) {}
};

// The comparisons of std::expected, as exact matches: the library's own
// unconstrained ones are ambiguous for a class derived from it.
template <class T1, class E1, class T2, class E2>
constexpr bool operator==(const Expected<T1, E1>& a, const Expected<T2, E2>& b) {
  return static_cast<const std::expected<T1, E1>&>(a) == static_cast<const std::expected<T2, E2>&>(b);
}
template <class T, class E, class G>
constexpr bool operator==(const Expected<T, E>& a, const std::unexpected<G>& b) {
  return static_cast<const std::expected<T, E>&>(a) == b;
}
template <class T, class E, class U>
  requires(!std::is_same_v<T, void>)
constexpr bool operator==(const Expected<T, E>& a, const U& value) {
  return static_cast<const std::expected<T, E>&>(a) == value;
}

// A result whose failure is a text for the user.
template <class T>
using TextResult = Expected<T, std::string>;

}  // namespace orv::sys
