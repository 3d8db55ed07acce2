// Record mapping: how a plain struct reads from and writes to one XML element.
// A record's mapping is written once, as a list of its XML fields in
// declaration order (= writing order); the same list drives both directions.
//
// Usage (in the .cpp of the records; declare the specialization where other
// mappings that hold the record can see it):
//
//   template <> struct Mapping<DocInfo> { static void fields(Fields<DocInfo>& f); };
//   void Mapping<DocInfo>::fields(Fields<DocInfo>& f) {
//     f.child("DocID", &DocInfo::doc_id);          // std::string: required
//     f.child("Title", &DocInfo::title);           // std::optional<X>: absent = none,
//                                                  //   written only when present
//     f.list("Keywords", &DocInfo::keywords);      // one element per item, one run
//     f.child("CustomDatas", &DocInfo::custom_datas);  // a record: Mapping<X> exists
//   }
//   f.attr("@ID", &Signature::id);                 // attribute; name keeps its "@"
//   f.attr("@DocType", &OFD::doc_type, kAlways);   // absent optional written as DocType=""
//   f.text(&DocRoot::value);                       // "$value" holding the element's text
//   f.content(&Layer::objects);                    // "$value" holding variant records
//   f.list("DrawParam", &DrawParamList::items, kRequired);  // a list that must not be empty
//   f.flatten(&TextObject::font);                  // the fields of a nested record stand
//                                                  //   in this element; checked last
//   f.child("DrawParams", &Res::draw_params).write_if(has_items);  // skip on a condition
//
// Value types: std::string, double, float, std::uint32_t, std::uint64_t, bool,
// enums with an EnumNames<E> specialization, any type with a ValueText<V>
// specialization (read/write of its text), records, and records converted
// from an XML form of their own (ConvertedRecord below, e.g. Color).
// Shared mappings of the value types (Matrix, Color, ColorSpaceType) are
// declared in type_mappings.h; the ColorValue element's, with the shadings
// and patterns it may hold, in ofd/model/internal/paint_mapping.h.
// std::vector<C> where ContentVariant<C> names the variants of C.
// Reading failures are plain message texts; ofd_xml.h turns them into OfdError.
#ifndef OFD_XML_INTERNAL_RECORD_MAPPING_H_
#define OFD_XML_INTERNAL_RECORD_MAPPING_H_

#include <algorithm>
#include <array>
#include <concepts>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "ofd/base/boxed.h"
#include "ofd/base/number_text.h"
#include "ofd/xml/internal/mapping_traits.h"
#include "ofd/xml/internal/record_desc.h"

namespace ofd::xml {

template <class T>
  requires Record<T>
const RecordDesc& desc_of();

template <class T>
[[nodiscard]] MapStatus read_into(ReadContext& ctx, XmlNode node, T& value) {
  return read_record(ctx, desc_of<T>(), node, &value);
}

// read_into for an XML-side stand-in of record K whose nesting counts as K's.
template <class K, class T>
[[nodiscard]] MapStatus read_into_counted_as(ReadContext& ctx, XmlNode node, T& value) {
  return read_record(ctx, desc_of<T>(), node, &value, &desc_of<K>());
}

// ------------------------------------------------------- content variants --

namespace detail {

template <class C, size_t I = 0>
MapStatus read_variant(ReadContext& ctx, XmlNode node, size_t index, C& item) {
  using V = std::remove_cvref_t<decltype(ContentVariant<C>::get(item))>;
  if constexpr (I < std::variant_size_v<V>) {
    if (index == I) {
      auto& alt = ContentVariant<C>::get(item).template emplace<I>();
      return read_into(ctx, node, alt);
    }
    return read_variant<C, I + 1>(ctx, node, index, item);
  } else {
    return {};
  }
}

template <class C>
MapStatus read_content_item(ReadContext& ctx, XmlNode node, std::vector<C>& list) {
  const auto& names = ContentVariant<C>::kNames;
  const std::string_view name = local_name(node);
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) {
      C item{};
      auto st = read_variant(ctx, node, i, item);
      if (!st) return st;
      list.push_back(std::move(item));
      return {};
    }
  }
  return std::unexpected(unknown_variant(name, {names.begin(), names.end()}));
}

template <class C>
MapStatus write_content(Writer& w, const std::vector<C>& list) {
  for (const C& item : list) {
    const auto& v = ContentVariant<C>::get(item);
    auto st = std::visit(
        [&](const auto& alt) -> MapStatus {
          using A = std::remove_cvref_t<decltype(alt)>;
          return w.record(desc_of<A>(), ContentVariant<C>::kNames[v.index()], &alt);
        },
        v);
    if (!st) return st;
  }
  return {};
}

}  // namespace detail

// ----------------------------------------------------------------- builder --

template <class T>
class Fields {
 public:
  explicit Fields(RecordDesc& desc) : desc_(desc) {}

  // An attribute field; `name` begins with "@".
  template <class M>
  Fields& attr(std::string_view name, M T::*member, unsigned flags = 0) {
    using S = detail::Shape<M>;
    using V = typename S::Item;
    static_assert(!S::list && TextValue<V>, "an attribute holds one value with a text form");
    return attr_with(name, member, &ValueText<V>::read, &ValueText<V>::write, flags);
  }

  // An attribute field with its own conversion.
  template <class M, class V = typename detail::Shape<M>::Item>
  Fields& attr_with(std::string_view name, M T::*member, MapResult<V> (*read)(std::string_view),
                    std::string (*write)(const V&), unsigned flags = 0) {
    return add_converted<M, V>(name, FieldForm::kAttribute, member, read, write, flags);
  }

  // A child element holding a value or a record (plain or optional).
  template <class M>
  Fields& child(std::string_view name, M T::*member, unsigned flags = 0) {
    using S = detail::Shape<M>;
    static_assert(!S::list, "use list() for repeated child elements");
    FieldDesc& f = add(name, FieldForm::kChild, !S::optional && !(flags & kDefault));
    f.keep_repeats = (flags & kKeepRepeats) != 0;
    set_item_io<M>(f, member, flags);
    note_default<S>(f, member, flags);
    return *this;
  }

  // An optional collection element (a record whose items are the list
  // Mapping<V>::kItems) that may be given several times, anywhere among its
  // siblings: the record holds the items of all of them in one list, each
  // item knowing its element, and writing gives each element back in its
  // place with its items (items made since go to the last).
  template <class V>
  Fields& collection(std::string_view name, std::optional<V> T::*member, unsigned flags = 0) {
    child(name, member, flags);
    FieldDesc& f = desc_.fields.back();
    f.merge = true;
    f.read_node = [member](ReadContext& ctx, XmlNode node, void* obj) -> MapStatus {
      std::optional<V>& m = static_cast<T*>(obj)->*member;
      V block{};
      if (auto st = read_into(ctx, node, block); !st) return st;
      if (!m) {
        m = std::move(block);
        return {};
      }
      auto& items = (*m).*Mapping<V>::kItems;
      if (m->kept.later_blocks.empty()) {
        for (auto& item : items) item.kept.block = 1;
      }
      m->kept.later_blocks.push_back(std::move(block.kept));
      const auto number = static_cast<std::uint32_t>(m->kept.later_blocks.size() + 1);
      for (auto& item : block.*Mapping<V>::kItems) {
        item.kept.block = number;
        items.push_back(std::move(item));
      }
      return {};
    };
    f.write = [member, flags, local = f.local](Writer& w, const void* obj) -> MapStatus {
      const std::optional<V>& m = static_cast<const T*>(obj)->*member;
      if (!m) {
        if (flags & kAlways) w.text_element(local, "");
        return {};
      }
      const auto& blocks = m->kept.later_blocks;
      if (blocks.empty()) return w.record(desc_of<V>(), local, &*m);
      const auto& items = (*m).*Mapping<V>::kItems;
      const auto last = static_cast<std::uint32_t>(blocks.size() + 1);
      for (std::uint32_t j = 1; j <= last; ++j) {
        V part{};
        for (const auto& item : items) {
          const std::uint32_t b = item.kept.block;
          if (b == j || (j == last && (b == 0 || b > last))) (part.*Mapping<V>::kItems).push_back(item);
        }
        // An element whose items are all gone is left out; an empty child
        // holds its place so that the others keep theirs. The first is
        // written when there are no items at all.
        if ((part.*Mapping<V>::kItems).empty() && !(j == 1 && items.empty())) {
          w.raw_element("");
          continue;
        }
        part.kept = j == 1 ? m->kept : blocks[j - 2];
        part.kept.later_blocks.clear();
        if (auto st = w.record(desc_of<V>(), local, &part); !st) return st;
      }
      return {};
    };
    return *this;
  }

  // A child element with its own text conversion.
  template <class M, class V = typename detail::Shape<M>::Item>
  Fields& child_with(std::string_view name, M T::*member, MapResult<V> (*read)(std::string_view),
                     std::string (*write)(const V&), unsigned flags = 0) {
    return add_converted<M, V>(name, FieldForm::kChild, member, read, write, flags);
  }

  // Repeated child elements: a list, or an optional list (absent = none,
  // an empty list writes nothing). Plain lists default to empty unless
  // kRequired.
  template <class M>
  Fields& list(std::string_view name, M T::*member, unsigned flags = 0) {
    using S = detail::Shape<M>;
    static_assert(S::list, "list() needs a std::vector field");
    FieldDesc& f = add(name, FieldForm::kList, (flags & kRequired) != 0);
    set_item_io<M>(f, member, flags);
    return *this;
  }

  // Repeated child elements read by `read_item`, which may add zero or more
  // items to the field for one element; written like list().
  template <class M>
  Fields& list_with(std::string_view name, M T::*member,
                    MapStatus (*read_item)(ReadContext&, XmlNode, M&), unsigned flags = 0) {
    list(name, member, flags);
    FieldDesc& f = desc_.fields.back();
    f.by_node = true;
    f.read_node = [member, read_item](ReadContext& ctx, XmlNode node, void* obj) {
      return read_item(ctx, node, static_cast<T*>(obj)->*member);
    };
    return *this;
  }

  // Like list_with, for a reader that needs the whole record (an element
  // whose other forms fill other fields).
  template <class M>
  Fields& list_with_record(std::string_view name, M T::*member,
                           MapStatus (*read_item)(ReadContext&, XmlNode, T&), unsigned flags = 0) {
    list(name, member, flags);
    FieldDesc& f = desc_.fields.back();
    f.by_node = true;
    f.read_node = [read_item](ReadContext& ctx, XmlNode node, void* obj) {
      return read_item(ctx, node, *static_cast<T*>(obj));
    };
    return *this;
  }

  // "$value" holding the element's text: std::string (required unless
  // kDefault) or std::optional<std::string>. `error_prefix` goes before the
  // message when the element holds something other than text.
  template <class M>
  Fields& text(M T::*member, unsigned flags = 0, std::string error_prefix = {}) {
    using S = detail::Shape<M>;
    using V = typename S::Item;
    static_assert(!S::list && TextValue<V>);
    FieldDesc& f = add("$value", FieldForm::kText, !S::optional && !(flags & kDefault));
    f.text_error_prefix = std::move(error_prefix);  // an empty text writes nothing: no default to leave out
    desc_.value_field = static_cast<int>(desc_.fields.size() - 1);
    f.read_text = [member](std::string_view text, void* obj) -> MapStatus {
      auto v = ValueText<V>::read(text);
      if (!v) return std::unexpected(std::move(v).error());
      static_cast<T*>(obj)->*member = std::move(*v);
      return {};
    };
    const bool required = f.required;
    f.write = [member, required](Writer& w, const void* obj) -> MapStatus {
      const M& m = static_cast<const T*>(obj)->*member;
      if constexpr (S::optional) {
        if (m) w.escaped(ValueText<V>::write(*m));
      } else {
        const std::string text = ValueText<V>::write(m);
        // An element without text would not read back.
        if (required && text.empty()) {
          return std::unexpected("required text `$value` of `" + std::string(w.current()) +
                                 "` is empty");
        }
        w.escaped(text);
      }
      return {};
    };
    return *this;
  }

  // "$value" holding a list of variant records; required (at least one
  // item) unless kDefault.
  template <class C>
    requires Content<C>
  Fields& content(std::vector<C> T::*member, unsigned flags = 0) {
    FieldDesc& f = add("$value", FieldForm::kContent, !(flags & kDefault));
    desc_.value_field = static_cast<int>(desc_.fields.size() - 1);
    f.by_node = true;
    const auto& names = ContentVariant<C>::kNames;
    for (std::string_view n : names) {  // two variants may share an element name
      if (std::find(f.variants.begin(), f.variants.end(), n) == f.variants.end()) f.variants.push_back(n);
    }
    f.read_node = [member](ReadContext& ctx, XmlNode node, void* obj) -> MapStatus {
      return detail::read_content_item(ctx, node, static_cast<T*>(obj)->*member);
    };
    f.write = [member](Writer& w, const void* obj) -> MapStatus {
      return detail::write_content(w, static_cast<const T*>(obj)->*member);
    };
    return *this;
  }

  // Writes the field added last only when `pred` holds for the record (for
  // values that have no XML form that reads back, e.g. an empty required list).
  Fields& write_if(bool (*pred)(const T&)) {
    FieldDesc& f = desc_.fields.back();
    f.write = [inner = std::move(f.write), pred](Writer& w, const void* obj) -> MapStatus {
      if (!pred(*static_cast<const T*>(obj))) return {};
      return inner(w, obj);
    };
    return *this;
  }

  // The fields of the record held in `member` stand among this element's
  // own; their missing-field checks run after this record's fields.
  template <class R>
    requires Record<R>
  Fields& flatten(R T::*member) {
    RecordDesc inner;
    Fields<R> sub(inner);
    Mapping<R>::fields(sub);
    for (FieldDesc& g : inner.fields) {
      FieldDesc f = g;
      f.deferred = true;
      if (g.read_text) {
        f.read_text = [member, r = g.read_text](std::string_view s, void* obj) {
          return r(s, &(static_cast<T*>(obj)->*member));
        };
      }
      if (g.read_node) {
        f.read_node = [member, r = g.read_node](ReadContext& c, XmlNode n, void* obj) {
          return r(c, n, &(static_cast<T*>(obj)->*member));
        };
      }
      f.write = [member, wr = g.write](Writer& w, const void* obj) {
        return wr(w, &(static_cast<const T*>(obj)->*member));
      };
      if (g.holds_default) {
        f.holds_default = [member, h = g.holds_default](const void* obj) {
          return h(&(static_cast<const T*>(obj)->*member));
        };
      }
      if (f.form == FieldForm::kText || f.form == FieldForm::kContent) {
        desc_.value_field = static_cast<int>(desc_.fields.size());
      }
      desc_.fields.push_back(std::move(f));
    }
    return *this;
  }

 private:
  // A single value with its own text conversion, written as an attribute
  // (kAttribute) or as a text-only child element (kChild).
  template <class M, class V>
  Fields& add_converted(std::string_view name, FieldForm form, M T::*member,
                        MapResult<V> (*read)(std::string_view), std::string (*write)(const V&),
                        unsigned flags) {
    using S = detail::Shape<M>;
    FieldDesc& f = add(name, form, !S::optional && !(flags & kDefault));
    f.lenient = (flags & kLenient) != 0;
    note_default<S>(f, member, flags);
    f.read_text = [member, read](std::string_view text, void* obj) -> MapStatus {
      auto v = read(text);
      if (!v) return std::unexpected(std::move(v).error());
      static_cast<T*>(obj)->*member = std::move(*v);
      return {};
    };
    const std::string local = f.local;
    const bool as_attribute = form == FieldForm::kAttribute;
    f.write = [member, write, flags, local, as_attribute](Writer& w, const void* obj) -> MapStatus {
      const M& m = static_cast<const T*>(obj)->*member;
      auto put = [&](std::string text) {
        if (as_attribute) w.attribute(local, text);
        else w.text_element(local, text);
      };
      if constexpr (S::optional) {
        if (m) put(write(*m));
        else if (flags & kAlways) put("");
      } else {
        put(write(m));
      }
      return {};
    };
    return *this;
  }

  // Marks a single-value field that writing gives even when it was absent.
  template <class S, class M>
  static void note_default(FieldDesc& f, M T::*member, unsigned flags) {
    if constexpr (!S::list) {
      f.writes_default = !S::optional || (flags & kAlways) != 0;
      if (f.writes_default) {
        f.holds_default = [member](const void* obj) {
          static const T fresh{};
          return static_cast<const T*>(obj)->*member == fresh.*member;
        };
      }
    }
  }

  FieldDesc& add(std::string_view name, FieldForm form, bool required) {
    FieldDesc f;
    f.name = std::string(name);
    f.local = !name.empty() && name[0] == '@' ? std::string(name.substr(1)) : std::string(name);
    f.form = form;
    f.required = required;
    desc_.fields.push_back(std::move(f));
    return desc_.fields.back();
  }

  // Reading and writing of a child or list field by its item type.
  template <class M>
  void set_item_io(FieldDesc& f, M T::*member, unsigned flags) {
    using S = detail::Shape<M>;
    using V = typename S::Item;
    const std::string local = f.local;
    if constexpr (Record<V>) {
      f.by_node = true;
      f.read_node = [member](ReadContext& ctx, XmlNode node, void* obj) -> MapStatus {
        M& m = static_cast<T*>(obj)->*member;
        V item{};
        auto st = read_into(ctx, node, item);
        if (!st) return st;
        store<S>(m, std::move(item));
        return {};
      };
      f.write = [member, flags, local](Writer& w, const void* obj) -> MapStatus {
        const M& m = static_cast<const T*>(obj)->*member;
        return for_each_item<S>(m, flags, w, local, [&](const V& item) {
          return w.record(desc_of<V>(), local, &item);
        });
      };
    } else if constexpr (ConvertedRecord<V>) {
      using X = typename Mapping<V>::Xml;
      f.by_node = true;
      f.read_node = [member](ReadContext& ctx, XmlNode node, void* obj) -> MapStatus {
        X xml{};
        auto st = read_into(ctx, node, xml);
        if (!st) return st;
        auto item = Mapping<V>::from_xml(std::move(xml));
        if (!item) return std::unexpected(std::move(item).error());
        store<S>(static_cast<T*>(obj)->*member, std::move(*item));
        return {};
      };
      f.write = [member, flags, local](Writer& w, const void* obj) -> MapStatus {
        const M& m = static_cast<const T*>(obj)->*member;
        return for_each_item<S>(m, flags, w, local, [&](const V& item) {
          const X xml = Mapping<V>::to_xml(item);
          return w.record(desc_of<X>(), local, &xml);
        });
      };
    } else {
      static_assert(TextValue<V>, "a child element holds a record or a value with a text form");
      f.read_text = [member](std::string_view text, void* obj) -> MapStatus {
        auto v = ValueText<V>::read(text);
        if (!v) return std::unexpected(std::move(v).error());
        store<S>(static_cast<T*>(obj)->*member, std::move(*v));
        return {};
      };
      f.write = [member, flags, local](Writer& w, const void* obj) -> MapStatus {
        const M& m = static_cast<const T*>(obj)->*member;
        return for_each_item<S>(m, flags, w, local, [&](const V& item) -> MapStatus {
          w.text_element(local, ValueText<V>::write(item));
          return {};
        });
      };
    }
  }

  template <class S, class M, class V>
  static void store(M& m, V&& item) {
    if constexpr (S::list && S::optional) {
      if (!m) m.emplace();
      m->push_back(std::forward<V>(item));
    } else if constexpr (S::list) {
      m.push_back(std::forward<V>(item));
    } else {
      m = std::forward<V>(item);
    }
  }

  // Calls `fn` for every item the field writes; an absent optional single
  // value with kAlways is written as an empty element.
  template <class S, class M, class Fn>
  static MapStatus for_each_item(const M& m, unsigned flags, Writer& w, const std::string& local,
                                 Fn&& fn) {
    if constexpr (S::list) {
      const std::vector<typename S::Item>* items = nullptr;
      if constexpr (S::optional) {
        if (!m) return {};
        items = &*m;
      } else {
        items = &m;
      }
      for (const auto& item : *items) {
        auto st = fn(item);
        if (!st) return st;
      }
      return {};
    } else if constexpr (S::optional) {
      if (m) return fn(*m);
      if (flags & kAlways) w.text_element(local, "");
      return {};
    } else {
      return fn(m);
    }
  }

  RecordDesc& desc_;
};

// The descriptor of T from its field list; a record with a `kept` member
// (KeptXml) keeps there what the list does not hold.
template <class T>
  requires Record<T>
RecordDesc build_desc() {
  RecordDesc d;
  Fields<T> f(d);
  Mapping<T>::fields(f);
  if constexpr (requires(T& t) { { t.kept } -> std::same_as<KeptXml&>; }) {
    d.kept = [](void* obj) { return &static_cast<T*>(obj)->kept; };
    d.kept_of = [](const void* obj) { return &static_cast<const T*>(obj)->kept; };
  }
  return d;
}

template <class T>
  requires Record<T>
const RecordDesc& desc_of() {
  static const RecordDesc desc = build_desc<T>();
  return desc;
}

// ------------------------------------------------------------ whole parts --

template <class T>
  requires Record<T>
[[nodiscard]] MapResult<T> read_document(std::string_view text) {
  T value{};
  auto st = read_document(text, desc_of<T>(), &value);
  if (!st) return std::unexpected(std::move(st).error());
  return value;
}

// Writes `value` as the element `name`, with no prefixes, declaration or
// namespace. Fails with the writer's message.
template <class T>
  requires Record<T>
[[nodiscard]] MapResult<std::string> write_element(const T& value, std::string_view name) {
  Writer w;
  auto st = w.record(desc_of<T>(), name, &value);
  if (!st) return std::unexpected(std::move(st).error());
  return std::move(w.out());
}

}  // namespace ofd::xml

#endif  // OFD_XML_INTERNAL_RECORD_MAPPING_H_
