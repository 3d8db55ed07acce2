#include "ofd/base/xml_escape.h"

#include <gtest/gtest.h>

#include <string>

namespace ofd {
namespace {

using namespace std::string_literals;

TEST(XmlEscapeTest, CoversAllFiveAndControls) {
  EXPECT_EQ(escape_xml("a<b>&\"'c"), "a&lt;b&gt;&amp;&quot;&apos;c");
  EXPECT_EQ(escape_xml("宋体"), "宋体");
  EXPECT_EQ(escape_xml(std::string("x\0y\x01\t\n", 6)), "x\uFFFDy\uFFFD\t\n");
  EXPECT_EQ(escape_xml("\xFF\xC0"), "\uFFFD\uFFFD");  // invalid UTF-8 never passes
  // Plain runs between escaped, multi-byte and invalid characters.
  EXPECT_EQ(escape_xml("ab宋<cd\xFF\x7F'ef"), "ab宋&lt;cd\uFFFD\x7F&apos;ef");
}

TEST(XmlEscapeTest, KeptFormChangesOnlyTheMarkupCharacters) {
  const std::string text = "a<b>&\"'c\0\x01\xFF\xEF\xBF\xBE宋"s;
  std::string out = "=";
  append_escaped_xml(out, text, XmlForbidden::kKeep);
  EXPECT_EQ(out, "=a&lt;b&gt;&amp;&quot;&apos;c\0\x01\xFF\xEF\xBF\xBE宋"s);
}

}  // namespace
}  // namespace ofd
