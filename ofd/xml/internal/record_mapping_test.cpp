/*
 * Exercises the record mapping with small record types whose field tables are declared here,
 * checking what is read from XML text, the exact text written back and the exact error messages.
 * Each case goes through read_document or write_element, so the tables decide which names match,
 * which fields are required and in which order fields are written. The record types stand in an
 * unnamed namespace, which is closed before the template specialisations because those cannot be
 * declared inside it. The last test checks finish_part and strip_ofd_prefix on plain strings.
 */
#include "ofd/xml/internal/record_mapping.h"

#include <gtest/gtest.h>

#include "ofd/xml/internal/part_io.h"

namespace ofd::xml {
namespace {

enum class Shade { kLight, kDark };

struct Tag {
  std::string text;
  bool operator==(const Tag&) const = default;
};

struct Leaf {
  std::string id;
  bool operator==(const Leaf&) const = default;
};

// Group and Item contain each other, so Item is only declared here; std::vector accepts an
// incomplete element type as a member as long as Item is complete before the vector is used.
struct Item;
// Holds a content list of leaves and nested groups.
struct Group {
  std::string id;
  std::string boundary;
  std::vector<Item> items;
  std::optional<double> width;
  // Defaulted outside the class, once Item is complete: comparing `items` needs Item's own
  // operator==.
  bool operator==(const Group&) const;
};

struct Item {
  std::variant<Leaf, Group> value;
  bool operator==(const Item&) const = default;
};
bool Group::operator==(const Group&) const = default;

struct Font {
  std::string id;
  std::string size;
  bool operator==(const Font&) const = default;
};
struct TextRun {
  std::string id;
  Font font;
  std::optional<std::string> hscale;
  bool operator==(const TextRun&) const = default;
};

struct Box {
  std::string id;
  std::optional<double> x;
  std::optional<bool> flag;
  std::optional<std::string> note;
  // The initial 0 does not make the field optional: an input without <Count> fails with a missing
  // field error.
  std::uint32_t count = 0;
  std::vector<std::string> keys;
  // Unlike `keys`, this list can tell absent from present: no <Tag> in the input leaves it nullopt
  // rather than an empty vector.
  std::optional<std::vector<Tag>> tags;
  std::optional<Shade> shade;
  std::optional<std::string> always;
  std::optional<std::string> extra;
  bool operator==(const Box&) const = default;
};

}  // namespace

template <>
struct EnumNames<Shade> {
  // The order must follow the enumerators: "Dark" at index 1 stands for Shade::kDark. Matching is
  // case-sensitive, so `dark` is refused.
  static constexpr std::array<std::string_view, 2> kNames{"Light", "Dark"};
};
template <>
struct ContentVariant<Item> {
  // Listed in the order of the variant's alternatives, so "Leaf" belongs to index 0 and "Group" to
  // index 1. These names are also the ones an unknown variant error lists.
  static constexpr std::array<std::string_view, 2> kNames{"Leaf", "Group"};
  static auto& get(Item& i) { return i.value; }
  static const auto& get(const Item& i) { return i.value; }
};
template <>
struct Mapping<Tag> {
  // The element's own text is the value; errors call such a field `$value`.
  static void fields(Fields<Tag>& f) { f.text(&Tag::text); }
};
template <>
struct Mapping<Leaf> {
  static void fields(Fields<Leaf>& f) { f.attr("@ID", &Leaf::id); }
};
template <>
struct Mapping<Group> {
  // Declaration order is the order of writing, while reading takes the fields in any order.
  // Children named Boundary or Width go to their own fields, and other elements are tried as items
  // of the content list.
  static void fields(Fields<Group>& f) {
    f.attr("@ID", &Group::id);
    f.child("Boundary", &Group::boundary);
    f.content(&Group::items);
    f.child("Width", &Group::width);
  }
};
template <>
struct Mapping<Font> {
  static void fields(Fields<Font>& f) {
    f.attr("@Font", &Font::id);
    f.attr("@Size", &Font::size);
  }
};
template <>
struct Mapping<TextRun> {
  static void fields(Fields<TextRun>& f) {
    f.attr("@ID", &TextRun::id);
    f.flatten(&TextRun::font);
    f.attr("@HScale", &TextRun::hscale);
  }
};
template <>
struct Mapping<Box> {
  static void fields(Fields<Box>& f) {
    f.attr("@ID", &Box::id);
    f.attr("@X", &Box::x);
    f.attr("@Flag", &Box::flag);
    f.child("Note", &Box::note);
    f.child("Count", &Box::count);
    f.list("Key", &Box::keys);
    f.list("Tag", &Box::tags);
    f.child("Shade", &Box::shade);
    // With kAlways a field is written even when it holds nullopt, as Always="" here and <Extra/>
    // below, so an absent value comes back as an empty string after a round trip.
    f.attr("@Always", &Box::always, kAlways);
    f.child("Extra", &Box::extra, kAlways);
  }
};

namespace {

MapResult<Box> read_box(std::string_view text) { return read_document<Box>(text); }

// Prefixes on the root and on `x:ID` do not matter, since this record has no content field and
// names are matched by their local part. Reading stops after the first root element, so <Second/>
// and the text behind it play no part.
TEST(RecordMapping, ReadsFieldsInAnyOrderAndSkipsUnknownOnes) {
  auto box = read_box(
      R"(<?xml version="1.0"?><!-- c --><x:Box Other="1" x:ID="b1" X="2.5" Flag="Yes">
           <Count> +7 </Count><Unknown><Count>9</Count></Unknown>
           <Key>a</Key><Key/><Key>  c d  </Key>
           <Shade>Dark</Shade><Tag>t&amp;1</Tag><Tag><![CDATA[ <raw> ]]></Tag>
         </x:Box><Second/>trailing)");
  ASSERT_TRUE(box.has_value()) << box.error();
  EXPECT_EQ(box->id, "b1");
  EXPECT_EQ(box->x, 2.5);
  EXPECT_EQ(box->flag, true);
  EXPECT_EQ(box->note, std::nullopt);
  // " +7 " is trimmed to "+7", and the plus sign is accepted. The <Count>9</Count> inside
  // <Unknown> is no duplicate, because an unknown element's children are not matched against the
  // outer record.
  EXPECT_EQ(box->count, 7u);
  // An empty <Key/> still adds an item, and trimming removes only the outer spaces of "  c d  ".
  EXPECT_EQ(box->keys, (std::vector<std::string>{"a", "", "c d"}));
  ASSERT_TRUE(box->tags.has_value());
  // CDATA is neither trimmed nor decoded, so " <raw> " keeps its spaces, while `&amp;` in ordinary
  // text becomes `&`.
  EXPECT_EQ(*box->tags, (std::vector<Tag>{{"t&1"}, {" <raw> "}}));
  EXPECT_EQ(box->shade, Shade::kDark);
  EXPECT_EQ(box->always, std::nullopt);
}

// Attribute values are not trimmed, and tab, CR and LF are not turned into spaces; only references
// are decoded, so `&#x4E2D;` becomes the UTF-8 bytes of that character.
TEST(RecordMapping, KeepsAttributeValuesAsWritten) {
  auto box = read_box("<Box ID=\" a\tb\r\n&#x4E2D;&lt;\" Always=\"\"><Count>1</Count></Box>");
  ASSERT_TRUE(box.has_value()) << box.error();
  EXPECT_EQ(box->id, " a\tb\r\n中<");
  EXPECT_EQ(box->always, "");  // present and empty, not none
}

TEST(RecordMapping, ReadFailures) {
  struct Case {
    const char* xml;
    const char* message;
  };
  // Two duplicate checks show up here. `ID` with `x:ID` differs as written and fails only when
  // both reach the field `@ID`, whereas `A` given twice fails on the written name although no
  // field uses it.
  const Case cases[] = {
      {"<Box><Count>1</Count></Box>", "missing field `@ID`"},
      {"<Box ID='b'/>", "missing field `Count`"},
      {"<Box ID='b' x:ID='c'><Count>1</Count></Box>", "duplicate field `@ID`"},
      {"<Box ID='b'><Count>1</Count><Count>2</Count></Box>", "duplicate field `Count`"},
      {"<Box ID='b' X=' 10'><Count>1</Count></Box>", "invalid float literal"},
      {"<Box ID='b' X=''><Count>1</Count></Box>", "cannot parse float from empty string"},
      {"<Box ID='b' Flag='tRUE'><Count>1</Count></Box>", "Invalid boolean value 'tRUE'"},
      {"<Box ID='b'><Count></Count></Box>", "cannot parse integer from empty string"},
      {"<Box ID='b'><Count>-1</Count></Box>", "invalid digit found in string"},
      {"<Box ID='b'><Count>1</Count><Shade>dark</Shade></Box>",
       "unknown variant `dark`, expected `Light` or `Dark`"},
      {"<Box ID='b'><Count>1<b/></Count></Box>", "unexpected element `b`, expected text"},
      {"<Box ID='b'><Count>1</Count><Tag>x<y/></Tag></Box>",
       "unexpected element `y`, expected text"},
      {"<Box ID='&foo;'><Count>1</Count></Box>", "unrecognized entity `foo`"},
      {"<Box ID='&#0;'><Count>1</Count></Box>", "invalid character reference `&#0;`"},
      {"<Box ID='a &amp b'><Count>1</Count></Box>", "unterminated reference: expected `;`"},
      {"<Box ID='b' A='1' A='2'><Count>1</Count></Box>", "duplicate attribute `A`"},
      {"", "unexpected end of input: no element in the document"},
      {"<?xml version='1.0'?><!-- only -->", "unexpected end of input: no element in the document"},
      {"<?xml version='1.0'?><!-- c --> text<Box ID='b'><Count>1</Count></Box>",
       "expected a start tag, found text"},
  };
  for (const auto& c : cases) {
    auto box = read_box(c.xml);
    // This must be an ASSERT: calling error() on a result that holds a value is undefined, so the
    // test has to stop here.
    ASSERT_FALSE(box.has_value()) << c.xml;
    EXPECT_EQ(box.error(), c.message) << c.xml;
  }
  // Malformed XML fails with the parser's own message.
  EXPECT_FALSE(read_box("<Box ID='b'><Count>1</Count>").has_value());
  EXPECT_FALSE(read_box("<Box ID=b/>").has_value());
  EXPECT_FALSE(read_box("<Box><a></b></Box>").has_value());
}

MapResult<Group> read_group(std::string_view text) { return read_document<Group>(text); }

TEST(RecordMapping, ContentLists) {
  auto g = read_group(R"(<Group ID="g"><Width>3</Width>
      <Leaf ID="1"/>
      <x:Group ID="2"><Boundary>0 0 1 1</Boundary><Leaf ID="3"/></x:Group>
      <Leaf ID="4"/>
      <Boundary> 1 2 3 4 </Boundary></Group>)");
  ASSERT_TRUE(g.has_value()) << g.error();
  // Leaf 1, Group 2 and Leaf 4 are the three items; Leaf 3 belongs to the inner group, and Width
  // and Boundary never enter the list. The line breaks between the elements are trimmed to nothing
  // and do not count as content.
  ASSERT_EQ(g->items.size(), 3u);
  EXPECT_EQ(std::get<Leaf>(g->items[0].value).id, "1");
  const auto& inner = std::get<Group>(g->items[1].value);
  EXPECT_EQ(inner.boundary, "0 0 1 1");
  EXPECT_EQ(std::get<Leaf>(inner.items[0].value).id, "3");
  EXPECT_EQ(g->boundary, "1 2 3 4");

  struct Case {
    const char* xml;
    const char* message;
  };
  // White space alone leaves the content list missing, but an empty CDATA section counts as text
  // and is refused. Text is refused wherever it stands, including after the last element.
  const Case cases[] = {
      {"<Group ID='g'><Boundary>b</Boundary></Group>", "missing field `$value`"},
      {"<Group ID='g'><Boundary>b</Boundary>  \n </Group>", "missing field `$value`"},
      {"<Group ID='g'><Boundary>b</Boundary><leaf ID='1'/></Group>",
       "unknown variant `leaf`, expected `Leaf` or `Group`"},
      {"<Group ID='g'><Boundary>b</Boundary><Leaf ID='1'/>abc</Group>",
       "unknown variant `$text`, expected `Leaf` or `Group`"},
      {"<Group ID='g'><Boundary>b</Boundary><![CDATA[]]><Leaf ID='1'/></Group>",
       "unknown variant `$text`, expected `Leaf` or `Group`"},
      {"<Group ID='g'><Leaf ID='1'/><Boundary>b</Boundary>abc</Group>",
       "unknown variant `$text`, expected `Leaf` or `Group`"},
      // With a "$value" field the whole name decides: a prefixed field is content.
      {"<Group ID='g'><x:Boundary>b</x:Boundary><Leaf ID='1'/></Group>",
       "unknown variant `Boundary`, expected `Leaf` or `Group`"},
      {"<Group ID='g'><Boundary>b</Boundary><Leaf/></Group>", "missing field `@ID`"},
  };
  for (const auto& c : cases) {
    auto r = read_group(c.xml);
    ASSERT_FALSE(r.has_value()) << c.xml;
    EXPECT_EQ(r.error(), c.message) << c.xml;
  }
}

// Gives every group the required Boundary and the innermost one a Leaf, so depth is the only thing
// that can make the reading fail.
std::string nested_groups(int depth) {
  std::string xml;
  for (int i = 0; i < depth; ++i) xml += "<Group ID='g'><Boundary>b</Boundary>";
  xml += "<Leaf ID='x'/>";
  for (int i = 0; i < depth; ++i) xml += "</Group>";
  return xml;
}

TEST(RecordMapping, NestingIsBounded) {
  // Exactly kMaxNesting groups are still accepted, by the reader and by the writer alike.
  auto ok = read_group(nested_groups(kMaxNesting));
  ASSERT_TRUE(ok.has_value()) << ok.error();
  EXPECT_TRUE(write_element(*ok, "Group").has_value());

  // One more group makes 257 levels, one above the limit of 256.
  auto deep = read_group(nested_groups(kMaxNesting + 1));
  ASSERT_FALSE(deep.has_value());
  EXPECT_EQ(deep.error(), "`Group` nested deeper than 256 levels");
  // Far deeper input fails the same way instead of exhausting the stack.
  EXPECT_FALSE(read_group(nested_groups(100000)).has_value());

  // The record is built by hand because the reader would refuse it: one group to start with and
  // kMaxNesting wraps around it make 257 levels, which the writer must refuse too.
  Group g{"g", "b", {Item{Leaf{"x"}}}, std::nullopt};
  for (int i = 0; i < kMaxNesting; ++i) g = Group{"g", "b", {Item{std::move(g)}}, std::nullopt};
  EXPECT_FALSE(write_element(g, "Group").has_value());
}

TEST(RecordMapping, Writes) {
  Box box;
  box.id = "a<b & 'c'\"";
  box.x = 10;
  box.flag = false;
  box.count = 42;
  box.keys = {"k", ""};
  box.tags = std::vector<Tag>{};
  box.shade = Shade::kLight;
  auto text = write_element(box, "Box");
  ASSERT_TRUE(text.has_value());
  // Attributes stand in the start tag and children follow in declared order. The unset note and
  // the empty tag list leave no trace, 10 is written without a fraction, and the empty key becomes
  // <Key/>.
  EXPECT_EQ(*text,
            "<Box ID=\"a&lt;b &amp; &apos;c&apos;&quot;\" X=\"10\" Flag=\"false\" Always=\"\">"
            "<Count>42</Count><Key>k</Key><Key/><Shade>Light</Shade><Extra/></Box>");
  auto back = read_box(*text);
  ASSERT_TRUE(back.has_value()) << back.error();
  EXPECT_EQ(back->id, box.id);
  EXPECT_EQ(back->tags, std::nullopt);     // an empty list writes nothing
  EXPECT_EQ(back->always, "");             // written while absent: reads back empty
  EXPECT_EQ(back->extra, "");              // an empty <Extra/> gives the empty text
  // `back` differs from `box` in tags, always and extra, yet both give the same text, so the
  // output is stable after one round trip.
  EXPECT_EQ(*write_element(*back, "Box"), *text);

  // A required child with empty text is still written, as <Boundary/>, while the empty content
  // list and the unset width add nothing.
  Group empty{"g", "", {}, std::nullopt};
  EXPECT_EQ(*write_element(empty, "Group"), "<Group ID=\"g\"><Boundary/></Group>");
  Leaf leaf{"1"};
  EXPECT_EQ(*write_element(leaf, "Leaf"), "<Leaf ID=\"1\"/>");
}

// A flattened record's attributes stand in the outer element, are written
// at its place, and are checked after the outer record's own fields.
TEST(RecordMapping, FlattenedFields) {
  auto run = read_document<TextRun>("<Run HScale='0.80' Size='3.1750' Font='f1' ID='r'/>");
  ASSERT_TRUE(run.has_value()) << run.error();
  // The attributes arrive in reverse order and still land in their fields; Size is held as text,
  // so the trailing zero of "3.1750" survives.
  EXPECT_EQ(*run, (TextRun{"r", {"f1", "3.1750"}, "0.80"}));
  EXPECT_EQ(*write_element(*run, "Run"),
            "<Run ID=\"r\" Font=\"f1\" Size=\"3.1750\" HScale=\"0.80\"/>");
  EXPECT_EQ(read_document<TextRun>("<Run/>").error(), "missing field `@ID`");
  EXPECT_EQ(read_document<TextRun>("<Run ID='r'/>").error(), "missing field `@Font`");
  EXPECT_EQ(read_document<TextRun>("<Run ID='r' Font='f'/>").error(), "missing field `@Size`");
}

// An element without text reads as a missing `$value`, so the writer refuses an empty one instead
// of producing text that could not be read back.
TEST(RecordMapping, RequiredTextMustNotBeEmptyToBeWritten) {
  auto written = write_element(Tag{""}, "Tag");
  ASSERT_FALSE(written.has_value());
  EXPECT_EQ(written.error(), "required text `$value` of `Tag` is empty");
}

TEST(PartFrame, AddsPrefixesNamespaceAndDeclaration) {
  EXPECT_EQ(finish_part(""), R"(<?xml version="1.0" encoding="UTF-8"?>)");
  // Color and B2 get the prefix, while `space` and `A` stay bare. The escaped `&lt;Ab` inside the
  // attribute must not be mistaken for a tag, and the namespace is declared on the root element
  // only.
  EXPECT_EQ(finish_part("<Color><space>RGB</space><A>1</A><B2 x=\"&lt;Ab\"/>t</Color>"),
            R"(<?xml version="1.0" encoding="UTF-8"?><ofd:Color xmlns:ofd="http://www.ofdspec.org/2016">)"
            R"(<space>RGB</space><A>1</A><ofd:B2 x="&lt;Ab"/>t</ofd:Color>)");
  // Only a prefix directly after `<` or `</` is removed, so `x:ofd:a` stays as it is.
  EXPECT_EQ(strip_ofd_prefix("<ofd:Page><ofd:Area/></Page></ofd:Page><x:ofd:a>"),
            "<Page><Area/></Page></Page><x:ofd:a>");
}

}  // namespace
}  // namespace ofd::xml
