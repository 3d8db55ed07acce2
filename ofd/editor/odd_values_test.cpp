// Documents that each hold one odd value real producers write: an edit and a
// save must still give parts that a strict XML reader takes, identifiers
// that no two things share, and a MaxUnitID at or above all of them; a save
// without an edit gives every entry back as it was.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <charconv>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ofd/base/utf8_decode.h"
#include "ofd/document/open_package.h"
#include "ofd/document/save_package.h"
#include "ofd/document/testing/package_fixture.h"
#include "ofd/editor/document_editor.h"
#include "ofd/package/testing/zip_builder.h"

namespace ofd {
namespace {

using testing::PackageFixture;

// U+0001, U+000B and U+FFFE: text typed or pasted may hold them, XML 1.0
// forbids them.
const std::string kOddText = "a\x01" "b\x0B" "c\xEF\xBF\xBE" "d";
// What a reader gets back: the controls (no glyph either way) left out,
// U+FFFE (a glyph) as U+FFFD.
const std::string kOddTextSaved = "abc\xEF\xBF\xBD" "d";

std::string_view text_of(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool begins_as_xml(std::string_view bytes) {
  const std::size_t at = bytes.find_first_not_of(" \t\r\n");
  return at != std::string_view::npos && bytes[at] == '<';
}

// The first character XML 1.0 forbids in `text`, as a message; empty when
// there is none.
std::string first_forbidden(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = decode_utf8_at(text, i);
    if (!c.valid) return "a byte that is not UTF-8 at " + std::to_string(i);
    if ((c.cp < 0x20 && c.cp != '\t' && c.cp != '\n' && c.cp != '\r') || c.cp == 0xFFFE || c.cp == 0xFFFF) {
      return "character " + std::to_string(c.cp) + " at " + std::to_string(i);
    }
    i += c.length;
  }
  return {};
}

// Every value of an attribute named ID (any prefix) in the saved parts,
// with the entry it stands in.
std::multimap<std::string, std::string> ids_of(const PackageEntries& entries) {
  std::multimap<std::string, std::string> ids;
  for (const auto& [name, bytes] : entries) {
    if (!begins_as_xml(text_of(bytes))) continue;
    pugi::xml_document xml;
    xml.load_buffer(bytes.data(), bytes.size());
    for (const pugi::xpath_node& node : xml.select_nodes("//@*")) {
      std::string_view attr = node.attribute().name();
      attr = attr.substr(attr.find(':') == std::string_view::npos ? 0 : attr.find(':') + 1);
      if (attr == "ID") ids.emplace(node.attribute().value(), name);
    }
  }
  return ids;
}

std::uint32_t numeric(const std::string& id) {
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), value);
  return ec == std::errc{} && end == id.data() + id.size() ? value : 0;
}

ContentObject odd_text_object() {
  TextObject text;
  text.boundary = "10 10 50 10";
  text.font.font_id = "3";
  text.font.size = "5";
  TextCode code;
  code.text = kOddText;
  code.x = 0;
  code.y = 4;
  text.text_codes.push_back(code);
  return ContentObject(std::move(text));
}

Annotation odd_annotation() {
  Annotation note;
  note.annot_type = "Highlight";
  note.subtype = "Highlight";
  note.remark = kOddText;
  note.creator = kOddText;
  note.appearance.emplace();
  note.appearance->boundary = "5 5 30 8";
  return note;
}

// The fixture's second page, its layer and object under identifiers of
// their own.
std::string second_page(const std::string& object_id) {
  std::string part = testing::page_part("World", object_id);
  testing::replace_first(part, "ID=\"L1\"", "ID=\"L2\"");
  return part;
}

TEST(OddValues, EditAndSaveGiveWellFormedPartsAndUniqueIdentifiers) {
  const std::string page1 = "Doc_0/Pages/Page_1/Content.xml";
  struct Case {
    const char* name;
    std::function<void(PackageFixture&)> change;
    // Checks the document as reopened after the edit and the save, given
    // the largest identifier the saved parts hold.
    std::function<void(OfdDocument&, std::uint32_t)> check;
  };
  const Case cases[] = {
      {"a plain document", [](PackageFixture&) {}, nullptr},
      {"spaces around the = of an ID",
       [&](PackageFixture& fx) {
         fx.parts[page1] = second_page("11");
         testing::replace_first(fx.parts[page1], "ID=\"11\"", "ID = \"11\"");
       },
       nullptr},
      {"a page part not named .xml, never read",
       [&](PackageFixture& fx) {
         fx.parts.erase(page1);
         fx.parts["Doc_0/Pages/Page_1/Content.dat"] = second_page("11");
         testing::replace_first(fx.parts["Doc_0/Document.xml"], "Page_1/Content.xml", "Page_1/Content.dat");
       },
       nullptr},
      {"the last 32-bit identifier in use",
       [&](PackageFixture& fx) { fx.parts[page1] = second_page("4294967295"); },
       [](OfdDocument& doc, std::uint32_t) {
         EXPECT_EQ(doc.document.common_data.max_unit_id, std::numeric_limits<std::uint32_t>::max());
       }},
      {"a byte that is not UTF-8 in a text",
       [](PackageFixture& fx) { fx.parts["Doc_0/Pages/Page_0/Content.xml"] = testing::page_part("Hel\xFFlo"); },
       [](OfdDocument& doc, std::uint32_t) {
         auto page = doc.read_page(0);
         ASSERT_TRUE(page) << page.error().display();
         const auto* text = (*page)->content->layers[0].objects[0].get_if<TextObject>();
         ASSERT_NE(text, nullptr);
         EXPECT_EQ(text->text_codes[0].text, "Hel\uFFFDlo");
       }},
      {"MaxUnitID past 2^32",
       [](PackageFixture& fx) {
         testing::replace_first(fx.parts["Doc_0/Document.xml"], ">10<", ">99999999999<");
       },
       [](OfdDocument& doc, std::uint32_t largest) {
         EXPECT_EQ(doc.document.common_data.max_unit_id, largest);
         EXPECT_EQ(doc.document.common_data.unread_max_unit_id, std::nullopt);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PackageFixture fx;
    fx.parts[page1] = second_page("6");
    c.change(fx);

    // Unedited, with every page read as a window that drew them has.
    auto unedited = open_package(fx.build());
    ASSERT_TRUE(unedited) << unedited.error().display();
    ASSERT_TRUE(unedited->read_all_pages()) << unedited->read_all_pages().error().display();
    auto copies = build_package_entries(*unedited);
    ASSERT_TRUE(copies) << copies.error().display();
    for (const auto& [name, text] : fx.parts) {
      ASSERT_TRUE(copies->contains(name)) << name;
      EXPECT_EQ(text_of(copies->at(name)), text) << name;
    }

    auto opened = open_package(fx.build());
    ASSERT_TRUE(opened) << opened.error().display();
    DocumentEditor editor(std::move(*opened));
    ASSERT_TRUE(editor.add_object(0, odd_text_object()));
    ASSERT_TRUE(editor.add_object(0, odd_text_object()));
    ASSERT_TRUE(editor.add_annotation(0, odd_annotation()));
    auto entries = build_package_entries(editor.document());
    ASSERT_TRUE(entries) << entries.error().display();

    for (const auto& [name, bytes] : *entries) {
      if (!begins_as_xml(text_of(bytes))) continue;
      EXPECT_EQ(first_forbidden(text_of(bytes)), "") << name;
      pugi::xml_document xml;
      EXPECT_TRUE(xml.load_buffer(bytes.data(), bytes.size())) << name;
    }
    const auto ids = ids_of(*entries);
    std::uint32_t largest = 0;
    for (auto it = ids.begin(); it != ids.end(); it = ids.upper_bound(it->first)) {
      EXPECT_EQ(ids.count(it->first), 1u) << "ID " << it->first << " in " << it->second << " and elsewhere";
      largest = std::max(largest, numeric(it->first));
    }

    testing::ZipBuilder zip;
    for (const auto& [name, bytes] : *entries) zip.add(name, text_of(bytes));
    auto reopened = open_package(zip.build());
    ASSERT_TRUE(reopened) << reopened.error().display();
    EXPECT_GE(reopened->document.common_data.max_unit_id, largest);
    const PageAnnot* list = reopened->page_annotations(0);
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->annots.empty());
    EXPECT_EQ(list->annots.back().remark, kOddTextSaved);
    EXPECT_EQ(list->annots.back().creator, kOddTextSaved);
    auto page = reopened->read_page(0);
    ASSERT_TRUE(page) << page.error().display();
    const auto* added = (*page)->content->layers.back().objects.back().get_if<TextObject>();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->text_codes[0].text, kOddTextSaved);
    if (c.check) c.check(*reopened, largest);
  }
}

}  // namespace
}  // namespace ofd
