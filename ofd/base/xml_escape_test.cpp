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

TEST(XmlEscapeTest, PartFormLeavesOutControlsAndReplacesTheRest) {
  // Controls have no glyph, so leaving them out draws the same; U+FFFE and
  // a bad byte each stood for a glyph, and U+FFFD keeps its place.
  const std::string text = "a<b>&\"'c\0\x01\x0B\t\n\r\xFF\xEF\xBF\xBE\xEF\xBF\xBD宋\x7F"s;
  std::string out = "=";
  append_escaped_xml(out, text, XmlForbidden::kDropControls);
  EXPECT_EQ(out, "=a&lt;b&gt;&amp;&quot;&apos;c\t\n\r\uFFFD\uFFFD\uFFFD宋\x7F"s);
  // Well-formed text without markup characters comes out as it went in.
  const std::string plain = "宋体 Song 12.5 ½ \xF0\x9F\x98\x80";
  out.clear();
  append_escaped_xml(out, plain, XmlForbidden::kDropControls);
  EXPECT_EQ(out, plain);
}

}  // namespace
}  // namespace ofd
