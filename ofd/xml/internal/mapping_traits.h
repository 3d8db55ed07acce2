// Traits of the record mapping: which types are records, enums with names,
// content variants and values with a text form, and the text conversions of
// the plain value types. Included through record_mapping.h.
#ifndef OFD_XML_INTERNAL_MAPPING_TRAITS_H_
#define OFD_XML_INTERNAL_MAPPING_TRAITS_H_

#include <array>
#include <concepts>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "ofd/base/boxed.h"
#include "ofd/base/number_text.h"

namespace ofd::xml {

using MapStatus = std::expected<void, std::string>;
template <class V>
using MapResult = std::expected<V, std::string>;

// ---------------------------------------------------------------- traits --

// Specialise with `static void fields(Fields<T>& f);` to make T a record.
template <class T>
struct Mapping;

// Specialise with `static constexpr std::array<std::string_view, N> kNames`,
// the variant names in declaration order (the enum's values are 0..N-1).
template <class E>
struct EnumNames;

// Specialise for a content item type C: `kNames` (element names, in order)
// and `get(C&)` / `get(const C&)` returning its std::variant, whose
// alternatives are records in the order of kNames.
template <class C>
struct ContentVariant;

// Specialise for a value with a text form of its own: `static MapResult<V>
// read(std::string_view)` and `static std::string write(const V&)`.
template <class V>
struct ValueText;

template <class T>
class Fields;

template <class T>
concept Record = requires(Fields<T>& f) { Mapping<T>::fields(f); };

// A record whose in-memory form differs from its XML form: Mapping<T> has
// `using Xml = ...` (a Record), `static Xml to_xml(const T&)` and
// `static MapResult<T> from_xml(Xml)`.
template <class T>
concept ConvertedRecord = requires(const T& t) {
  typename Mapping<T>::Xml;
  { Mapping<T>::to_xml(t) } -> std::same_as<typename Mapping<T>::Xml>;
  { Mapping<T>::from_xml(std::declval<typename Mapping<T>::Xml>()) } -> std::same_as<MapResult<T>>;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::kNames; };

template <class V>
concept TextValue = requires(std::string_view s, const V& v) {
  { ValueText<V>::read(s) } -> std::same_as<MapResult<V>>;
  { ValueText<V>::write(v) } -> std::same_as<std::string>;
};

template <class C>
concept Content = requires(C& c) { ContentVariant<C>::get(c); ContentVariant<C>::kNames; };

// "unknown variant `x`, expected ..." with the names as the readers list them.
std::string unknown_variant(std::string_view found, const std::vector<std::string_view>& names);

namespace detail {

// The item type of a field: T, optional<T>, vector<T>, optional<vector<T>>.
template <class M>
struct Shape {
  using Item = M;
  static constexpr bool optional = false, list = false;
};
template <class M>
struct Shape<std::optional<M>> {
  using Item = M;
  static constexpr bool optional = true, list = false;
};
template <class M>
struct Shape<Boxed<M>> {
  using Item = M;
  static constexpr bool optional = true, list = false;
};
template <class M>
struct Shape<std::vector<M>> {
  using Item = M;
  static constexpr bool optional = false, list = true;
};
template <class M>
struct Shape<std::optional<std::vector<M>>> {
  using Item = M;
  static constexpr bool optional = true, list = true;
};

}  // namespace detail

template <class E>
  requires NamedEnum<E>
struct ValueText<E> {
  static MapResult<E> read(std::string_view s) {
    const auto& names = EnumNames<E>::kNames;
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] == s) return static_cast<E>(i);
    }
    return std::unexpected(unknown_variant(s, {names.begin(), names.end()}));
  }
  static std::string write(const E& e) {
    return std::string(EnumNames<E>::kNames[static_cast<size_t>(e)]);
  }
};

template <>
struct ValueText<std::string> {
  static MapResult<std::string> read(std::string_view s) { return std::string(s); }
  static std::string write(const std::string& s) { return s; }
};
template <>
struct ValueText<double> {
  static MapResult<double> read(std::string_view s) { return parse_f64(s); }
  static std::string write(const double& v) { return format_f64(v); }
};
template <>
struct ValueText<float> {
  static MapResult<float> read(std::string_view s) { return parse_f32(s); }
  static std::string write(const float& v) { return format_f32(v); }
};
template <>
struct ValueText<std::uint32_t> {
  static MapResult<std::uint32_t> read(std::string_view s) { return parse_u32(s); }
  static std::string write(const std::uint32_t& v) { return std::to_string(v); }
};
template <>
struct ValueText<std::uint64_t> {
  static MapResult<std::uint64_t> read(std::string_view s) { return parse_u64(s); }
  static std::string write(const std::uint64_t& v) { return std::to_string(v); }
};
template <>
struct ValueText<bool> {
  static MapResult<bool> read(std::string_view s) { return parse_bool(s); }
  static std::string write(const bool& v) { return std::string(format_bool(v)); }
};

}  // namespace ofd::xml

#endif  // OFD_XML_INTERNAL_MAPPING_TRAITS_H_
