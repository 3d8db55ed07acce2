// The XML layer's two operations: the text of one whole XML part of a package
// to its root record (`from_ofd_xml<T>`) and back (`to_ofd_xml<T>`). Reading
// accepts the parts with or without the "ofd:" prefix; writing gives one line
// with the XML declaration, the "ofd:" prefix on every element whose name
// begins with an upper-case letter and the OFD namespace on the root.
// One explicit specialization per root record; each is defined beside the
// record's mapping.
#ifndef OFD_XML_OFD_XML_H_
#define OFD_XML_OFD_XML_H_

#include <optional>
#include <string>
#include <string_view>

#include "ofd/base/result.h"

namespace ofd {

struct OFD;
struct Document;
struct Res;
struct Page;
struct Annotations;
struct PageAnnot;

// The namespace of GB/T 33190-2016 that written parts declare as "ofd".
inline constexpr std::string_view kOfdNamespace = "http://www.ofdspec.org/2016";

// Returns the root record read from the UTF-8 text of a part; fails with
// OfdError Conversion "from_str XML解析错误: <reader message>".
template <class T>
[[nodiscard]] Result<T> from_ofd_xml(std::string_view text);

// Returns the text of the part; fails with OfdError Conversion
// "序列化失败: <writer message>".
template <class T>
[[nodiscard]] Result<std::string> to_ofd_xml(const T& record);

template <>
[[nodiscard]] Result<OFD> from_ofd_xml<OFD>(std::string_view text);
template <>
[[nodiscard]] Result<std::string> to_ofd_xml<OFD>(const OFD& record);
template <>
[[nodiscard]] Result<Document> from_ofd_xml<Document>(std::string_view text);
template <>
[[nodiscard]] Result<std::string> to_ofd_xml<Document>(const Document& record);
template <>
[[nodiscard]] Result<Res> from_ofd_xml<Res>(std::string_view text);
template <>
[[nodiscard]] Result<std::string> to_ofd_xml<Res>(const Res& record);
// An absent Res gives the XML declaration alone.
template <>
[[nodiscard]] Result<std::string> to_ofd_xml<std::optional<Res>>(const std::optional<Res>& record);
template <>
[[nodiscard]] Result<Page> from_ofd_xml<Page>(std::string_view text);
template <>
[[nodiscard]] Result<std::string> to_ofd_xml<Page>(const Page& record);
template <>
[[nodiscard]] Result<Annotations> from_ofd_xml<Annotations>(std::string_view text);
template <>
[[nodiscard]] Result<std::string> to_ofd_xml<Annotations>(const Annotations& record);
template <>
[[nodiscard]] Result<PageAnnot> from_ofd_xml<PageAnnot>(std::string_view text);
template <>
[[nodiscard]] Result<std::string> to_ofd_xml<PageAnnot>(const PageAnnot& record);

}  // namespace ofd

#endif  // OFD_XML_OFD_XML_H_
