// The frame around a root record: prefix removal before reading, prefixes,
// namespace and declaration after writing, and the error texts of both
// directions. The from_ofd_xml / to_ofd_xml specializations call these.
#ifndef OFD_XML_INTERNAL_PART_IO_H_
#define OFD_XML_INTERNAL_PART_IO_H_

#include <string>
#include <string_view>

#include "ofd/base/result.h"
#include "ofd/xml/internal/record_mapping.h"

namespace ofd::xml {

inline constexpr std::string_view kDeclaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";

// `text` with every "<ofd:" replaced by "<" and then every "</ofd:" by "</".
std::string strip_ofd_prefix(std::string_view text);

// Adds "ofd:" to every tag whose name is an upper-case ASCII letter followed
// by at least one ASCII letter or digit, the namespace declaration after the
// first such start tag, and the declaration in front.
std::string finish_part(std::string_view body);

OfdError read_error(std::string_view message);
OfdError write_error(std::string_view message);

template <class T>
[[nodiscard]] Result<T> read_part(std::string_view text) {
  auto value = read_document<T>(strip_ofd_prefix(text));
  if (!value) return std::unexpected(read_error(value.error()));
  return std::move(*value);
}

template <class T>
[[nodiscard]] Result<std::string> write_part(const T& record, std::string_view root_name) {
  auto body = write_element(record, root_name);
  if (!body) return std::unexpected(write_error(body.error()));
  return finish_part(*body);
}

}  // namespace ofd::xml

#endif  // OFD_XML_INTERNAL_PART_IO_H_
