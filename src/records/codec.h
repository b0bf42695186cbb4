// One description per record drives both its writer and its reader: a table
// of fields (key, member, what a missing value does). Values of each C++ type
// are written and read by Codec<T>; records by RecordCodec<T> over their
// table, enumerations by their name lists.
#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "records/json.h"

namespace orv::records {

template <class T, class = void>
struct Codec;

// ---- Scalars ----------------------------------------------------------------

template <>
struct Codec<bool> {
  static void write(std::string& out, bool v) { write_bool(out, v); }
  static bool read(JsonReader& r, bool& v) { return r.read_bool(v); }
};

template <>
struct Codec<std::string> {
  static void write(std::string& out, const std::string& v) { write_string(out, v); }
  static bool read(JsonReader& r, std::string& v) { return r.read_string(v); }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void write(std::string& out, T v) {
    if constexpr (std::is_signed_v<T>)
      write_i64(out, v);
    else
      write_u64(out, v);
  }
  static bool read(JsonReader& r, T& v) {
    if constexpr (std::is_signed_v<T>) {
      int64_t x;
      if (!r.read_i64(std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), x)) return false;
      v = static_cast<T>(x);
    } else {
      uint64_t x;
      if (!r.read_u64(std::numeric_limits<T>::max(), x)) return false;
      v = static_cast<T>(x);
    }
    return true;
  }
};

template <>
struct Codec<float> {
  static void write(std::string& out, float v) { write_f32(out, v); }
  static bool read(JsonReader& r, float& v) { return r.read_f32(v); }
};

// null for none.
template <class T>
struct Codec<std::optional<T>> {
  static void write(std::string& out, const std::optional<T>& v) {
    if (v)
      Codec<T>::write(out, *v);
    else
      out += "null";
  }
  static bool read(JsonReader& r, std::optional<T>& v) {
    if (r.peek() == 'n') {
      v.reset();
      return r.read_null();
    }
    v.emplace();
    return Codec<T>::read(r, *v);
  }
};

// A JSON array only (null is refused); one bad element fails the list.
template <class T>
struct Codec<std::vector<T>> {
  static void write(std::string& out, const std::vector<T>& v) {
    out.push_back('[');
    for (size_t i = 0; i < v.size(); ++i) {
      if (i) out.push_back(',');
      Codec<T>::write(out, v[i]);
    }
    out.push_back(']');
  }
  static bool read(JsonReader& r, std::vector<T>& v) {
    v.clear();
    if (!r.begin_array()) return false;
    while (true) {
      bool done;
      if (!r.next_element(done)) return false;
      if (done) return true;
      if (!Codec<T>::read(r, v.emplace_back())) return false;
    }
  }
};

// ---- Records ----------------------------------------------------------------

// What a reader does when a field's value is not given.
enum class Missing : uint8_t {
  Required,       // missing key, or a short array form
  Default,        // the record's default, in both forms
  ObjectDefault,  // the default when the key is missing; the array form must hold it
};

template <class T, class M>
struct Field {
  std::string_view key;
  M T::*member;
  Missing missing = Missing::Default;
  bool omit_when_absent = false;  // an optional written only when present
};

template <class T, class M>
constexpr Field<T, M> field(std::string_view key, M T::*member, Missing missing = Missing::Default,
                            bool omit_when_absent = false) {
  return {key, member, missing, omit_when_absent};
}

// Each record specialises this with `static constexpr auto fields` (a tuple of
// Field) and may give `static T defaults()`.
template <class T>
struct Record;

template <class T>
concept HasRecord = requires { Record<T>::fields; };

template <class T>
T record_defaults() {
  if constexpr (requires { Record<T>::defaults(); })
    return Record<T>::defaults();
  else
    return T{};
}

namespace detail {

template <class M>
bool absent(const M& v) {
  if constexpr (requires { v.has_value(); })
    return !v.has_value();
  else
    return false;
}

// Calls f(field) for the field at run-time index i.
template <class Tuple, class F, size_t... Is>
void visit_at(const Tuple& t, size_t i, F&& f, std::index_sequence<Is...>) {
  ((i == Is ? (f(std::get<Is>(t)), true) : false) || ...);
}

}  // namespace detail

template <class T>
struct RecordCodec {
  static constexpr auto& fields() { return Record<T>::fields; }
  static constexpr size_t N = std::tuple_size_v<std::remove_cvref_t<decltype(Record<T>::fields)>>;
  using Seq = std::make_index_sequence<N>;

  static void write(std::string& out, const T& v) {
    out.push_back('{');
    bool any = false;
    std::apply(
        [&](const auto&... f) {
          auto one = [&](const auto& fd) {
            const auto& m = v.*(fd.member);
            if (fd.omit_when_absent && detail::absent(m)) return;
            if (any) out.push_back(',');
            any = true;
            write_string(out, fd.key);
            out.push_back(':');
            Codec<std::remove_cvref_t<decltype(m)>>::write(out, m);
          };
          (one(f), ...);
        },
        fields());
    out.push_back('}');
  }

  static bool read_field(JsonReader& r, T& v, size_t i) {
    bool ok = false;
    detail::visit_at(
        fields(), i,
        [&](const auto& fd) {
          auto& m = v.*(fd.member);
          ok = Codec<std::remove_cvref_t<decltype(m)>>::read(r, m);
        },
        Seq{});
    return ok;
  }

  static Missing missing_of(size_t i) {
    Missing m = Missing::Default;
    detail::visit_at(fields(), i, [&](const auto& fd) { m = fd.missing; }, Seq{});
    return m;
  }

  static std::string_view key_of(size_t i) {
    std::string_view k;
    detail::visit_at(fields(), i, [&](const auto& fd) { k = fd.key; }, Seq{});
    return k;
  }

  static bool read(JsonReader& r, T& v) {
    v = record_defaults<T>();
    char c = r.peek();
    if (c == '[') return read_array(r, v);
    if (c != '{') return r.wrong_kind();
    if (!r.begin_object()) return false;
    std::array<bool, N> seen{};
    std::string key;
    while (true) {
      bool done;
      if (!r.next_key(key, done)) return false;
      if (done) break;
      size_t i = 0;
      while (i < N && key_of(i) != key) ++i;
      if (i == N) {
        if (!r.skip_value()) return false;
        continue;
      }
      if (seen[i]) return r.fail(ReadErrorKind::DuplicateKey, key);
      seen[i] = true;
      if (!read_field(r, v, i)) return false;
    }
    for (size_t i = 0; i < N; ++i)
      if (!seen[i] && missing_of(i) == Missing::Required)
        return r.fail(ReadErrorKind::MissingKey, std::string(key_of(i)));
    return true;
  }

  static bool read_array(JsonReader& r, T& v) {
    if (!r.begin_array()) return false;
    size_t i = 0;
    while (true) {
      bool done;
      if (!r.next_element(done)) return false;
      if (done) break;
      if (i == N) return r.fail(ReadErrorKind::SurplusValues);
      if (!read_field(r, v, i++)) return false;
    }
    for (; i < N; ++i)
      if (missing_of(i) != Missing::Default) return r.fail(ReadErrorKind::ShortArray, std::to_string(i));
    return true;
  }
};

template <HasRecord T>
struct Codec<T> : RecordCodec<T> {};

// ---- Enumerations -------------------------------------------------------------

// Enumerations whose variants carry nothing: `static constexpr std::array
// names` in variant order.
template <class E>
struct EnumNames;

template <class E>
concept HasEnumNames = requires { EnumNames<E>::names; };

// Reads a variant name: a bare string, or an object whose one key is the
// name. `payload(index)` reads the value of the object form and answers
// whether the bare form is allowed; it is called with the reader positioned
// at the value.
template <class Names, class Payload>
bool read_variant(JsonReader& r, const Names& names, size_t& index, Payload&& payload) {
  auto find = [&](std::string_view n) {
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == n) return i;
    return names.size();
  };
  char c = r.peek();
  std::string name;
  const JsonReader at_value = r;  // to read the object again as a whole
  if (c == '"') {
    if (!r.read_string(name)) return false;
    index = find(name);
    if (index == names.size()) return r.fail(ReadErrorKind::UnlistedName, name);
    if (!payload(index, false)) return r.failed() ? false : r.fail(ReadErrorKind::WrongKind, name);
    return true;
  }
  if (c != '{') return r.wrong_kind();
  if (!r.begin_object()) return false;
  bool done;
  if (!r.next_key(name, done)) return false;
  if (done) return r.fail(ReadErrorKind::WrongKind);
  index = find(name);
  if (index == names.size()) return r.fail(ReadErrorKind::UnlistedName, name);
  if (!payload(index, true)) return false;
  // The closing brace must follow the one value; an object with more
  // entries is a value of the wrong kind (or malformed further on).
  if (r.peek() != '}') {
    r = at_value;
    return r.wrong_kind();
  }
  return r.next_key(name, done);
}

template <HasEnumNames E>
struct Codec<E> {
  static void write(std::string& out, E v) { write_string(out, EnumNames<E>::names[static_cast<size_t>(v)]); }
  static bool read(JsonReader& r, E& v) {
    size_t i = 0;
    bool ok = read_variant(r, EnumNames<E>::names, i, [&](size_t, bool object) {
      return !object || r.read_null();
    });
    if (ok) v = static_cast<E>(i);
    return ok;
  }
};

// ---- Whole values -------------------------------------------------------------

template <class T>
std::string to_json(const T& v) {
  std::string out;
  out.reserve(128);
  Codec<T>::write(out, v);
  return out;
}

template <class T>
void append_json(std::string& out, const T& v) {
  Codec<T>::write(out, v);
}

template <class T>
ReadResult<T> from_json(std::string_view text) {
  return read_whole<T>(text, [](JsonReader& r, T& v) { return Codec<T>::read(r, v); });
}

}  // namespace orv::records
