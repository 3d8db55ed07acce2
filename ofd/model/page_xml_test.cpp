// Reading and writing page content parts: the records, the content list and
// the leniencies real files need (page blocks, standard-form composites,
// empty layers, runs with spaces).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "ofd/model/color_paint.h"
#include "ofd/model/page.h"
#include "ofd/xml/ofd_xml.h"

namespace ofd {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The three sample objects carry the IDs t, p and i, so a test can check which objects survived,
// and in what order, by comparing ID lists. Their tags have no prefix, while the writer puts ofd:
// on every element it writes for them.
constexpr const char* kText =
    R"(<TextObject ID="t" Boundary="0 0 10 10" Font="1" Size="3"><TextCode X="1" Y="2">a</TextCode></TextObject>)";
constexpr const char* kPath =
    R"(<PathObject ID="p" Boundary="0 0 1 1"><AbbreviatedData>M 0 0 L 1 1</AbbreviatedData></PathObject>)";
constexpr const char* kImage = R"(<ImageObject ID="i" Boundary="0 0 1 1" ResourceID="r"/>)";

// Wraps `content` in a page that already has its one Area element. A test that needs a page
// without an Area has to spell out the whole text, and one that passes another Area in `content`
// gets a duplicate.
std::string page_xml(const std::string& content) {
  return R"(<?xml version="1.0" encoding="UTF-8"?><ofd:Page xmlns:ofd="http://www.ofdspec.org/2016">)"
         R"(<ofd:Area><ofd:PhysicalBox>0 0 210 297</ofd:PhysicalBox></ofd:Area>)" +
         content + "</ofd:Page>";
}

// Puts the objects in a single layer with ID 1, the one first_layer returns after reading.
std::string layer_xml(const std::string& objects) {
  return page_xml("<Content><Layer ID=\"1\">" + objects + "</Layer></Content>");
}

Result<Page> read(const std::string& text) { return from_ofd_xml<Page>(text); }

// The page must have content, since the optional is dereferenced unchecked; an empty layer list
// makes at() throw. The reference points into `page`, so the page has to outlive it.
const Layer& first_layer(const Page& page) { return page.content->layers.at(0); }

// Lists the given level only: a composite gives its own ID, and the objects inside it are not
// visited.
std::vector<std::string> ids(const std::vector<ContentObject>& objects) {
  std::vector<std::string> out;
  for (const ContentObject& o : objects) out.push_back(o.id());
  return out;
}

// Reads `text`, writes it, reads it again and writes again: the records and
// the two texts must agree. Returns the first written text.
std::string round_trip(const std::string& text) {
  // Fatal ASSERT macros need a function returning void, so this helper uses EXPECT and returns
  // early by hand. An early return here gives an empty string, which also makes a caller's
  // HasSubstr checks fail.
  Result<Page> first = read(text);
  EXPECT_TRUE(first.has_value()) << (first ? "" : first.error().display());
  if (!first) return {};
  Result<std::string> written = to_ofd_xml(*first);
  EXPECT_TRUE(written.has_value());
  if (!written) return {};
  Result<Page> second = read(*written);
  EXPECT_TRUE(second.has_value()) << *written << "\n" << (second ? "" : second.error().display());
  if (!second) return *written;
  // Record equality shows that the first write lost nothing the reader can see. The input text
  // itself is not compared, so an input may use other prefixes, spacing or number spellings than
  // the writer does.
  EXPECT_EQ(*second, *first) << *written;
  Result<std::string> again = to_ofd_xml(*second);
  // A failed second write turns into an empty string and so counts as a mismatch instead of being
  // dereferenced.
  EXPECT_EQ(again.value_or(""), *written);
  return *written;
}

// Content is mapped with kAlways, but that must not add an element to a page that was read without
// one.
TEST(PageXml, AreaOnlyPageIsWrittenWithoutContent) {
  Result<Page> page = read(page_xml(""));
  ASSERT_TRUE(page.has_value()) << page.error().display();
  EXPECT_EQ(page->area.physical_box, "0 0 210 297");
  EXPECT_FALSE(page->template_ref.has_value());
  EXPECT_FALSE(page->content.has_value());
  // The page's ID and index exist in memory only, so reading leaves them at their defaults.
  EXPECT_TRUE(page->id.empty());
  EXPECT_FALSE(page->page_index.has_value());

  Result<std::string> text = to_ofd_xml(*page);
  ASSERT_TRUE(text.has_value());
  EXPECT_THAT(*text, Not(HasSubstr("Content")));  // nothing added to what was read
  Result<Page> back = read(*text);
  ASSERT_TRUE(back.has_value());
  EXPECT_FALSE(back->content.has_value());
}

TEST(PageXml, AttributesRealFilesLeaveOutAreOptional) {
  // Pages taking their size from the document, layers and objects without
  // IDs and templates without ZOrder are common in real files.
  const std::string text =
      R"(<?xml version="1.0" encoding="UTF-8"?><ofd:Page xmlns:ofd="http://www.ofdspec.org/2016">)"
      R"(<ofd:Template TemplateID="2"/><ofd:Content><ofd:Layer><ofd:TextObject Boundary="0 0 1 1" Font="1" Size="3">)"
      R"(<ofd:TextCode>a</ofd:TextCode><ofd:CGTransform CodePosition="0"><ofd:Glyphs>5</ofd:Glyphs></ofd:CGTransform>)"
      R"(<ofd:CGTransform CodePosition="1"><ofd:Glyphs>6</ofd:Glyphs></ofd:CGTransform></ofd:TextObject>)"
      R"(<ofd:PathObject Boundary="0 0 1 1"><ofd:FillColor><ofd:AxialShd/></ofd:FillColor>)"
      R"(<ofd:AbbreviatedData>M 0 0</ofd:AbbreviatedData></ofd:PathObject></ofd:Layer></ofd:Content></ofd:Page>)";
  Result<Page> page = read(text);
  ASSERT_TRUE(page.has_value()) << page.error().display();
  // An absent Area reads as a default box. On writing, desc_of<Page> leaves the element out again
  // when both the box text and the kept content are empty.
  EXPECT_EQ(page->area.physical_box, "");
  EXPECT_EQ(page->template_ref->z_order, "");
  const Layer& layer = first_layer(*page);
  EXPECT_EQ(layer.id, "");
  const auto* t = layer.objects.at(0).get_if<TextObject>();
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(t->cg_transform.has_value());
  // Of the two mappings only the first lands in cg_transform. Neither count is given in the XML,
  // and each reads as 1.
  EXPECT_EQ(t->cg_transform->glyphs, "5");
  EXPECT_EQ(t->cg_transform->glyph_count, 1u);
  EXPECT_EQ(t->cg_transform->code_count, 1u);
  // A colour painting with a shading may leave out its Value: held with it.
  const auto& fill = layer.objects.at(1).get_if<PathObject>()->fill_color;
  ASSERT_TRUE(fill.has_value());
  EXPECT_EQ(fill->value, "");
  EXPECT_TRUE(fill->paint && fill->paint->get_if<AxialShading>());

  // These checks look for parts that were absent on reading and must not appear as empty elements
  // or attributes. They would also pass on the empty string round_trip returns after a failure,
  // but its own expectations have failed the test by then.
  const std::string written = round_trip(text);
  EXPECT_THAT(written, Not(HasSubstr("Area")));
  EXPECT_THAT(written, Not(HasSubstr("ZOrder")));
  EXPECT_THAT(written, Not(HasSubstr("ID=\"\"")));
  EXPECT_THAT(written, Not(HasSubstr("Value")));
}

TEST(PageXml, ContentListKeepsKindsAndOrder) {
  // This composite gives its Boundary as a child element and holds its objects directly, which
  // makes it a CompositeObject. The form with attributes and a ResourceID reads as
  // CompositeUnitObject instead.
  const std::string composite =
      std::string(R"(<CompositeObject ID="c"><Boundary>0 0 5 5</Boundary>)") + kImage + "</CompositeObject>";
  // The line breaks and indents between the objects must not count as content: four objects are
  // expected, and the written text has the path's tag directly after the text object's end tag.
  const std::string text = layer_xml(std::string("\n  ") + kText + "\n  " + kPath + "\n  " + kImage +
                                     "\n  " + composite + "\n");
  Result<Page> page = read(text);
  ASSERT_TRUE(page.has_value()) << page.error().display();
  const Layer& layer = first_layer(*page);
  ASSERT_EQ(layer.objects.size(), 4u);
  EXPECT_NE(layer.objects[0].get_if<TextObject>(), nullptr);
  EXPECT_NE(layer.objects[1].get_if<PathObject>(), nullptr);
  EXPECT_NE(layer.objects[2].get_if<ImageObject>(), nullptr);
  const auto* c = layer.objects[3].get_if<CompositeObject>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->boundary, "0 0 5 5");
  ASSERT_EQ(c->objects.size(), 1u);
  EXPECT_FALSE(layer.draw_param.has_value());
  const std::string written = round_trip(text);
  EXPECT_THAT(written, HasSubstr("</ofd:TextObject><ofd:PathObject"));
}

// Page blocks leave no object of their own; their contents join the layer's list at the block's
// position, depth first. Here the text comes first, then the path from b1, the image from b2
// nested inside it, and the path after both blocks, giving t, p, i, last.
TEST(PageXml, PageBlocksAreReadInPlace) {
  const std::string text = layer_xml(
      std::string(kText) + R"(<PageBlock ID="b1">)" + kPath +
      R"(<PageBlock ID="b2">)" + kImage + "</PageBlock></PageBlock>" +
      R"(<PathObject ID="last" Boundary="0 0 1 1"><AbbreviatedData>M 0 0</AbbreviatedData></PathObject>)");
  Result<Page> page = read(text);
  ASSERT_TRUE(page.has_value()) << page.error().display();
  EXPECT_EQ(ids(first_layer(*page).objects), (std::vector<std::string>{"t", "p", "i", "last"}));
  round_trip(text);
}

TEST(PageXml, ContentTheModelCannotHoldIsSkipped) {
  // Unknown kinds come from newer writers; an object that breaks the schema
  // (an image without its resource) costs that object, not the page.
  const std::string text = layer_xml(std::string(kText) + R"(<Widget ID="w"><Inner/></Widget>)" +
                                     R"(<ImageObject ID="bad" Boundary="0 0 1 1"/>)" + kPath);
  // The sample path stands after both skipped elements, so its presence in the list shows that
  // reading goes on past them.
  Result<Page> page = read(text);
  ASSERT_TRUE(page.has_value()) << page.error().display();
  EXPECT_EQ(ids(first_layer(*page).objects), (std::vector<std::string>{"t", "p"}));
}

TEST(PageXml, CompositeObjectsOfTheResourcesAreRead) {
  const std::string text = layer_xml(
      std::string(R"(<CompositeObject ID="std" Boundary="0 0 1 1" CTM="1 0 0 1 0 0" ResourceID="9" Alpha="128"/>)") +
      kPath);
  Result<Page> page = read(text);
  ASSERT_TRUE(page.has_value()) << page.error().display();
  ASSERT_EQ(ids(first_layer(*page).objects), (std::vector<std::string>{"std", "p"}));
  // Having a ResourceID and no content of its own, the element is held as a reference to a
  // resource, not as a CompositeObject with an object list.
  const auto* unit = first_layer(*page).objects[0].get_if<CompositeUnitObject>();
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->resource_id, "9");
  EXPECT_EQ(unit->alpha, 128.0);
  Result<std::string> written = to_ofd_xml(*page);
  ASSERT_TRUE(written.has_value()) << written.error().display();
  // The attributes come out in the writer's order, not the input's: ResourceID moves ahead of CTM.
  // Alpha is held as a double, and 128.0 is written as plain 128.
  EXPECT_THAT(*written, HasSubstr(R"(<ofd:CompositeObject ID="std" Boundary="0 0 1 1" ResourceID="9" CTM="1 0 0 1 0 0" Alpha="128"/>)"));
}

TEST(PageXml, LayersWithNothingToHoldReadEmptyAndAreWrittenBack) {
  const std::string text = page_xml(
      R"(<Content><Layer ID="empty"/><Layer ID="skipped"><Widget ID="s"/></Layer>)"
      R"(<Layer ID="full" DrawParam="7">)" + std::string(kPath) + "</Layer></Content>");
  Result<Page> page = read(text);
  ASSERT_TRUE(page.has_value()) << page.error().display();
  // A layer counts even when nothing in it could be read, so the three layers keep their
  // positions. The second one has no objects, but its Widget element is kept and must appear again
  // in the output.
  ASSERT_EQ(page->content->layers.size(), 3u);
  EXPECT_TRUE(page->content->layers[0].objects.empty());
  EXPECT_TRUE(page->content->layers[1].objects.empty());
  EXPECT_EQ(page->content->layers[2].draw_param, "7");

  Result<std::string> written = to_ofd_xml(*page);
  ASSERT_TRUE(written.has_value());
  EXPECT_THAT(*written, HasSubstr(R"(<ofd:Layer ID="empty"/><ofd:Layer ID="skipped"><ofd:Widget ID="s"/></ofd:Layer>)"));
  Result<Page> back = read(*written);
  ASSERT_TRUE(back.has_value()) << *written;
  EXPECT_EQ(*back, *page);
}

TEST(PageXml, WritingLeavesOutWhatCouldNotBeReadBack) {
  // Building the page in memory gives it no kept content, so what is written comes from the fields
  // alone. Each object dropped here is one that the reader would refuse.
  Page page;
  page.area.physical_box = "0 0 10 10";
  page.content.emplace();
  Layer layer;
  layer.id = "1";
  // Has no text runs. The reader requires at least one TextCode in a text object, so writing this
  // one would give an element that cannot be read back.
  TextObject no_runs;
  no_runs.id = "noruns";
  no_runs.boundary = "0 0 1 1";
  no_runs.font.font_id = "1";
  no_runs.font.size = "3";
  CompositeObject emptied;
  emptied.id = "emptied";
  emptied.boundary = "0 0 1 1";
  // Its only child is the emptied composite. Once that child is left out this one has nothing to
  // hold either, so the check for emptiness has to reach through the nesting.
  CompositeObject holds_only_empty;
  holds_only_empty.id = "outer";
  holds_only_empty.boundary = "0 0 1 1";
  holds_only_empty.objects.push_back(emptied);
  PathObject path;
  path.id = "kept";
  path.boundary = "0 0 1 1";
  path.abbreviated_data = "M 0 0";
  // The initializer list copies the objects, so their fields must be set before this point; later
  // changes to the locals would not reach the layer.
  layer.objects = {no_runs, emptied, holds_only_empty, path};
  page.content->layers.push_back(layer);
  Layer empty_layer;
  empty_layer.id = "2";
  empty_layer.objects = {no_runs};
  page.content->layers.push_back(empty_layer);

  Result<std::string> written = to_ofd_xml(page);
  ASSERT_TRUE(written.has_value());
  Result<Page> back = read(*written);
  ASSERT_TRUE(back.has_value()) << *written << "\n" << back.error().display();
  // An emptied layer stays, as an empty Layer element.
  ASSERT_EQ(back->content->layers.size(), 2u);
  EXPECT_EQ(ids(back->content->layers[0].objects), (std::vector<std::string>{"kept"}));
  EXPECT_TRUE(back->content->layers[1].objects.empty());
}

// White space inside a run is content, unlike the white space between objects. The runs cover
// ASCII spaces, a run of one space, ideographic spaces (U+3000) and an empty run, and all four
// must stay separate entries.
TEST(PageXml, TextRunsKeepTheirSpaces) {
  const std::string text = layer_xml(
      R"(<TextObject ID="t" Boundary="0 0 1 1" Font="1" Size="3.1750" HScale="0.80">)"
      R"(<TextCode X="10.50" DeltaX="g 3 2.5 7"> a b </TextCode><TextCode> </TextCode>)"
      "<TextCode>\u3000x\u3000</TextCode><TextCode/></TextObject>");
  Result<Page> page = read(text);
  ASSERT_TRUE(page.has_value()) << page.error().display();
  const auto* t = first_layer(*page).objects.at(0).get_if<TextObject>();
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->text_codes.size(), 4u);
  EXPECT_EQ(t->text_codes[0].text, " a b ");
  EXPECT_EQ(t->text_codes[1].text, " ");
  EXPECT_EQ(t->text_codes[2].text, "\u3000x\u3000");
  EXPECT_EQ(t->text_codes[3].text, "");
  // In the offset list, `g 3 2.5` stands for three times 2.5, and the 7 follows as a plain value,
  // which makes four offsets.
  EXPECT_EQ(t->text_codes[0].delta_x->values, (std::vector<double>{2.5, 2.5, 2.5, 7}));
  const std::string written = round_trip(text);
  // Size and HScale keep their trailing zeros, so 3.1750 comes back unchanged. X does not: 10.50
  // is written as 10.5.
  EXPECT_THAT(written, HasSubstr(R"(Size="3.1750")"));
  EXPECT_THAT(written, HasSubstr(R"(HScale="0.80")"));
  // The offset list is written as it was read, "g" form included.
  EXPECT_THAT(written, HasSubstr(R"(<ofd:TextCode X="10.5" DeltaX="g 3 2.5 7"> a b </ofd:TextCode>)"));
}

TEST(PageXml, PathCtmIsReadAndWritten) {
  const std::string text = layer_xml(
      R"(<PathObject ID="p" Boundary="0 0 1 1" CTM="0.3528 0 0 0.3528 0 0" LineWidth="0.25" Fill="TRUE">)"
      R"(<AbbreviatedData>M 0 0</AbbreviatedData><FillColor Value="255 0 0"/></PathObject>)");
  Result<Page> page = read(text);
  ASSERT_TRUE(page.has_value()) << page.error().display();
  const auto* p = first_layer(*page).objects.at(0).get_if<PathObject>();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(p->ctm.has_value());
  EXPECT_EQ(p->ctm->a, 0.3528);
  // Upper-case TRUE is accepted for the flag and written back in lower case. That is no conflict
  // with round_trip, which compares the two written texts with each other.
  EXPECT_EQ(p->fill, true);
  const std::string written = round_trip(text);
  EXPECT_THAT(written, HasSubstr(R"(CTM="0.3528 0 0 0.3528 0 0")"));
  EXPECT_THAT(written, HasSubstr(R"(Fill="true")"));
}

// Wraps one sample path in `depth` copies of the pair: depth 2 gives open, open, path, close,
// close, and depth 0 gives the path alone.
std::string nested(const std::string& open, const std::string& close, int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  s += kPath;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

TEST(PageXml, NestingIsBounded) {
  const std::string composite_open = R"(<CompositeObject ID="c"><Boundary>0 0 1 1</Boundary>)";
  const std::string composite_close = "</CompositeObject>";
  // The limit named in the message is 256 levels. A depth of 200 lies below it and must read for
  // both kinds of nesting, and 5000 lies far above it.
  EXPECT_TRUE(read(layer_xml(nested(composite_open, composite_close, 200))).has_value());
  EXPECT_TRUE(read(layer_xml(nested("<PageBlock>", "</PageBlock>", 200))).has_value());
  // Too deep a page block fails the part; too deep a nest of composites is
  // skipped whole by its outermost composite, kept as written once.
  Result<Page> blocks = read(layer_xml(nested("<PageBlock>", "</PageBlock>", 5000)));
  ASSERT_FALSE(blocks.has_value());
  EXPECT_EQ(blocks.error().kind(), OfdError::Kind::kConversion);
  ::testing::internal::CaptureStderr();
  Result<Page> composites = read(layer_xml(nested(composite_open, composite_close, 5000)));
  EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("nested deeper than 256 levels"));
  ASSERT_TRUE(composites.has_value());
  // Follows the chain of first children and counts the composites on it. The input has a single
  // outermost composite, so a count of 0 means that no part of the nest was left in the list, not
  // even its outer levels.
  int depth = 0;
  const auto& top = first_layer(*composites).objects;
  for (const auto* c = top.empty() ? nullptr : top[0].get_if<CompositeObject>(); c != nullptr;
       c = c->objects.empty() ? nullptr : c->objects[0].get_if<CompositeObject>()) {
    ++depth;
  }
  EXPECT_EQ(depth, 0);
}

// In desc_of<Page>, the first Template goes to template_ref through the ordinary reader. Later
// ones are read one by one: 2 and 3 join more_templates, while the one without a TemplateID is
// declined and so stays in the page as written XML.
TEST(PageXml, EveryTemplateIsHeldAndWrittenBackInItsPlace) {
  // Templates apart from each other, one that does not read (no TemplateID)
  // among them: that one is kept as written, the others are held in order.
  const std::string text = page_xml(
      R"(<ofd:Template TemplateID="1" ZOrder="Foreground"/><ofd:Content/>)"
      R"(<ofd:Template ZOrder="Body"/><ofd:Template TemplateID="2" ZOrder="Body" Extra="x"/><ofd:Template TemplateID="3"/>)");
  Result<Page> page = read(text);
  ASSERT_TRUE(page.has_value()) << page.error().display();
  ASSERT_TRUE(page->template_ref.has_value());
  EXPECT_EQ(page->template_ref->template_id, "1");
  EXPECT_EQ(page->template_ref->z_order, "Foreground");
  ASSERT_EQ(page->more_templates.size(), 2u);
  EXPECT_EQ(page->more_templates[0].template_id, "2");
  EXPECT_EQ(page->more_templates[0].z_order, "Body");
  EXPECT_EQ(page->more_templates[1].template_id, "3");
  EXPECT_EQ(page->more_templates[1].z_order, "");

  const std::string written = round_trip(text);
  // The comparison starts at Area, which leaves out the declaration and root tag, and is exact
  // from there on. It therefore covers the position of each Template around Content, the kept
  // Extra attribute and the missing ZOrder. The input is spelled with prefixes because of this.
  EXPECT_EQ(written.substr(written.find("<ofd:Area>")), text.substr(text.find("<ofd:Area>")));
}

TEST(PageXml, MalformedRecordsFailWithTheFieldNamed) {
  struct Case {
    std::string text;
    std::string message;
  };
  // A Template that does not read fails the part here because it is the first one; only later ones
  // are declined and kept. The second case relies on page_xml having already written an Area.
  const std::vector<Case> cases = {
      {page_xml(R"(<Template ZOrder="Background"/>)"), "missing field `@TemplateID`"},
      {page_xml(R"(<Template TemplateID="1"/><Area/>)"),
       "duplicate field `Area`"},
  };
  for (const Case& c : cases) {
    Result<Page> page = read(c.text);
    ASSERT_FALSE(page.has_value()) << c.text;
    EXPECT_EQ(page.error().kind(), OfdError::Kind::kConversion);
    EXPECT_THAT(page.error().display(), HasSubstr(c.message)) << c.text;
  }
}

// Each bad object is followed by the sample path, and that path must be all that is left. The
// first case uses the ID p for its bad object too, but if it were not skipped the list would hold
// p twice and the comparison would fail.
TEST(PageXml, ObjectsThatBreakTheSchemaAreSkippedWithTheFieldNamed) {
  struct Case {
    std::string objects;
    std::string message;
  };
  const std::string composite = R"(<CompositeObject ID="c"><Boundary>0 0 1 1</Boundary>)";
  // Where a text object lacks several attributes, the report must name Boundary ahead of Font, and
  // Font ahead of Size. A fault in a nested record costs the whole object: a Border without Color
  // removes the composite together with the path inside it. The matrix case fails because it gives
  // four numbers where six are needed, and the Alpha case because of its leading space.
  const std::vector<Case> cases = {
      {R"(<PathObject ID="p"><AbbreviatedData>M 0 0</AbbreviatedData></PathObject>)", "missing field `@Boundary`"},
      {R"(<CompositeObject><Boundary>0 0 1 1</Boundary></CompositeObject>)", "missing field `@ID`"},
      {R"(<TextObject ID="t" Boundary="0 0 1 1" Font="1"><TextCode>a</TextCode></TextObject>)",
       "missing field `@Size`"},
      {R"(<TextObject ID="t" Boundary="0 0 1 1"><TextCode>a</TextCode></TextObject>)", "missing field `@Font`"},
      {R"(<TextObject ID="t"><TextCode>a</TextCode></TextObject>)", "missing field `@Boundary`"},
      {R"(<TextObject ID="t" Boundary="0 0 1 1" Font="1" Size="1"/>)", "missing field `TextCode`"},
      {R"(<PathObject ID="p" Boundary="0 0 1 1"/>)", "missing field `AbbreviatedData`"},
      {R"(<PathObject ID="p" Boundary="0 0 1 1" CTM="1 0 0 1"><AbbreviatedData>M 0 0</AbbreviatedData></PathObject>)",
       "矩阵需要6个数值"},
      {R"(<ImageObject ID="i" Boundary="0 0 1 1"/>)", "missing field `@ResourceID`"},
      {R"(<TextObject ID="t" Boundary="0 0 1 1" Font="1" Size="1" Alpha=" 1"><TextCode>a</TextCode></TextObject>)",
       "invalid float literal"},
      {composite + "</CompositeObject>", "missing field `$value`"},
      {composite + kPath + "<Border><Width>1</Width></Border></CompositeObject>", "missing field `Color`"},
      {R"(<TextObject ID="t" Boundary="0 0 1 1" Font="1" Size="1"><TextCode>a</TextCode>)"
       R"(<CGTransform GlyphCount="1" CodeCount="1"><Glyphs>3</Glyphs></CGTransform></TextObject>)",
       "missing field `@CodePosition`"},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    Result<Page> page = read(layer_xml(c.objects + kPath));
    // The capture is ended before the first assertion. An ASSERT that returned earlier would leave
    // stderr captured, and GoogleTest allows only one such capture at a time.
    const std::string lines = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(page.has_value()) << c.objects << "\n" << page.error().display();
    EXPECT_EQ(ids(first_layer(*page).objects), (std::vector<std::string>{"p"})) << c.objects;
    EXPECT_THAT(lines, HasSubstr(c.message)) << c.objects;
  }
}

// A composite has plain fields on both sides of its object list, so the reader must gather the
// objects in order while picking the fields out from around them. The nested composite counts as
// one object in that list.
TEST(PageXml, CompositeFieldsAroundTheObjectsRoundTrip) {
  const std::string color =
      "<space>RGB</space><components>1</components><components>0</components>"
      "<components>0</components><components>0</components><alpha>1</alpha>";
  const std::string text = layer_xml(
      std::string(R"(<CompositeObject ID="c" Extra="x"><Visible>true</Visible><Boundary>0 0 1 1</Boundary>)") +
      "<CTM>1 0 0 1 5 5</CTM>" + kText +
      R"(<CompositeObject ID="inner"><Boundary>0 0 1 1</Boundary>)" + kImage + "</CompositeObject>" + kPath +
      "<Border><Color>" + color + "</Color><Width>0.5</Width><Style>Dashed</Style><Cap>Round</Cap>" +
      "<DashPattern>3</DashPattern><DashPattern>2</DashPattern></Border><Background>" + color +
      "</Background></CompositeObject>");
  Result<Page> page = read(text);
  ASSERT_TRUE(page.has_value()) << page.error().display();
  const auto* c = first_layer(*page).objects.at(0).get_if<CompositeObject>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(ids(c->objects), (std::vector<std::string>{"t", "inner", "p"}));
  ASSERT_TRUE(c->border.has_value());
  EXPECT_EQ(c->border->style, BorderStyle::kDashed);
  // Here the pattern is given as repeated DashPattern elements, one number in each, which add up
  // to a list in document order. A path gives its pattern as one attribute instead.
  EXPECT_EQ(c->border->dash_pattern, (std::vector<double>{3, 2}));
  EXPECT_EQ(c->visible, true);
  const std::string written = round_trip(text);
  EXPECT_THAT(written, HasSubstr("<ofd:CTM>1 0 0 1 5 5</ofd:CTM><ofd:TextObject"));
  EXPECT_THAT(written, HasSubstr(R"(Extra="x")"));  // kept as it was
}

}  // namespace
}  // namespace ofd

namespace ofd {
namespace {

TEST(PageXml, LineStyleAlphaAndClipsOfObjectsRoundTrip) {
  // The same clips are placed in a path, an image and a text object, so the checks further down
  // can compare the three results directly and only the path's copy needs to be examined in
  // detail.
  const std::string clips =
      R"(<Clips TransFlag="true"><Clip><Area DrawParam="4" CTM="1 0 0 1 2 3"><Path Boundary="0 0 5 5" Rule="Even-Odd">)"
      R"(<AbbreviatedData>M 0 0 L 5 0 L 5 5 C</AbbreviatedData></Path></Area>)"
      R"(<Area><Text Boundary="0 0 5 5" Font="1" Size="2"><TextCode X="0" Y="2">A</TextCode></Text></Area></Clip>)"
      R"(<Clip><Area><Path Boundary="1 1 2 2"><AbbreviatedData>M 0 0 L 1 1</AbbreviatedData></Path></Area></Clip></Clips>)";
  const std::string text = layer_xml(
      R"(<PathObject ID="p" Boundary="0 0 10 10" Rule="Even-Odd" Cap="Round" Join="Bevel" MiterLimit="4.5")"
      R"( DashOffset="1" DashPattern="2 1.5" DrawParam="7" Alpha="128">)" + clips +
      R"(<FillColor Value="255 0 0" ColorSpace="3" Alpha="51"/><AbbreviatedData>M 0 0 L 1 1</AbbreviatedData></PathObject>)"
      R"(<ImageObject ID="i" Boundary="0 0 1 1" ResourceID="r" Alpha="200" DrawParam="2">)" + clips + "</ImageObject>"
      R"(<TextObject ID="t" Boundary="0 0 1 1" Font="1" Size="3" DrawParam="5">)" + clips +
      "<TextCode>a</TextCode></TextObject>");
  const std::string written = round_trip(text);
  Result<Page> page = read(text);
  ASSERT_TRUE(page.has_value()) << page.error().display();
  const auto& objects = first_layer(*page).objects;
  ASSERT_EQ(objects.size(), 3u);
  // The pointers from get_if are dereferenced without a check here and below, so an object of
  // another kind would crash the test instead of failing it.
  const PathObject& path = *objects[0].get_if<PathObject>();
  EXPECT_EQ(path.fill_rule, FillRule::kEvenOdd);
  EXPECT_EQ(path.line_cap, LineCap::kRound);
  EXPECT_EQ(path.line_join, LineJoin::kBevel);
  EXPECT_EQ(path.miter_limit, 4.5);
  EXPECT_EQ(path.dash_offset, 1.0);
  EXPECT_EQ(path.dash_pattern, (std::vector<double>{2, 1.5}));
  EXPECT_EQ(path.draw_param, "7");
  EXPECT_EQ(path.alpha, 128.0);
  // The fill colour has an Alpha of its own, separate from the object's: 51 here and 128 on the
  // path.
  EXPECT_EQ(path.fill_color->alpha, 51.0);
  EXPECT_EQ(path.fill_color->color_space_id, "3");
  ASSERT_TRUE(path.clips.has_value());
  EXPECT_EQ(path.clips->trans_flag, true);
  // TransFlag has a field, so it must not turn up among the kept attributes as well, where it
  // could be written a second time.
  EXPECT_TRUE(path.clips->kept.attributes.empty());
  ASSERT_EQ(path.clips->clips.size(), 2u);
  const ClipRegion& first = path.clips->clips[0];
  ASSERT_EQ(first.areas.size(), 2u);
  EXPECT_EQ(first.areas[0].draw_param, "4");
  EXPECT_EQ(first.areas[0].ctm->to_string(), "1 0 0 1 2 3");
  ASSERT_TRUE(first.areas[0].path);
  EXPECT_EQ(first.areas[0].path->abbreviated_data, "M 0 0 L 5 0 L 5 5 C");
  EXPECT_EQ(first.areas[0].path->fill_rule, FillRule::kEvenOdd);
  // An area holds a path or a text, each in its own optional member; this one must leave the text
  // member unset.
  EXPECT_FALSE(first.areas[0].text);
  ASSERT_TRUE(first.areas[1].text);
  EXPECT_EQ(first.areas[1].text->plain_text(), "A");
  EXPECT_EQ(objects[1].get_if<ImageObject>()->alpha, 200.0);
  EXPECT_EQ(objects[1].get_if<ImageObject>()->clips, path.clips);
  EXPECT_EQ(objects[2].get_if<TextObject>()->draw_param, "5");
  EXPECT_EQ(objects[2].get_if<TextObject>()->clips, path.clips);
  // A clip area's path has no ID of its own and gets none on writing.
  EXPECT_THAT(written, HasSubstr(R"(<ofd:Path Boundary="0 0 5 5")"));
  EXPECT_THAT(written, HasSubstr(R"(DashPattern="2 1.5")"));
  EXPECT_THAT(written, HasSubstr(R"(<ofd:Clips TransFlag="true"><ofd:Clip>)"));
}

// Each of the four attributes has a value that does not read, and each loses only itself. Cap
// fails on its lower-case spelling, so these names are matched by case, unlike the Fill flag. One
// bad number drops the whole dash pattern instead of leaving the 1 behind.
TEST(PageXml, LineStyleValuesThatDoNotReadAreSkipped) {
  // Real files misspell rule names; the path itself is still drawn.
  ::testing::internal::CaptureStderr();
  Result<Page> page = read(layer_xml(
      R"(<PathObject ID="p" Boundary="0 0 1 1" Rule="NonZeor" Cap="round" DashPattern="1 x" Alpha="half">)"
      R"(<AbbreviatedData>M 0 0</AbbreviatedData></PathObject>)"));
  const std::string lines = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(page.has_value()) << page.error().display();
  const PathObject& path = *first_layer(*page).objects.at(0).get_if<PathObject>();
  EXPECT_FALSE(path.fill_rule || path.line_cap || path.dash_pattern || path.alpha);
  EXPECT_THAT(lines, HasSubstr("NonZeor"));
}

}  // namespace
}  // namespace ofd

namespace ofd {
namespace {

TEST(PageXml, TextDrawingFieldsAndEveryGlyphMappingAreHeld) {
  // The first mapping covers two characters from position 0, the `fi` of `fix`, with the single
  // glyph 191. The second starts at position 2 and gives `x` the glyph 7. One stands before the
  // run and one after it, so that their places can be checked on writing.
  const std::string text = layer_xml(
      R"(<TextObject ID="t" Boundary="0 0 9 9" Font="1" Size="3" Weight="700" Italic="true" Stroke="true")"
      R"( LineWidth="0.25"><CGTransform CodePosition="0" CodeCount="2" GlyphCount="1"><Glyphs>191</Glyphs>)"
      R"(</CGTransform><TextCode X="0" Y="2">fix</TextCode>)"
      R"(<CGTransform CodePosition="2"><Glyphs>7</Glyphs></CGTransform></TextObject>)");
  Result<Page> page = read(text);
  ASSERT_TRUE(page.has_value()) << page.error().display();
  const TextObject& t = *first_layer(*page).objects.at(0).get_if<TextObject>();
  EXPECT_EQ(t.font.weight, 700u);
  EXPECT_EQ(t.font.italic, true);
  EXPECT_EQ(t.stroke, true);
  // The LineWidth attribute of a text object is held as stroke_width.
  EXPECT_EQ(t.stroke_width, 0.25);
  ASSERT_TRUE(t.cg_transform);
  EXPECT_EQ(t.cg_transform->glyphs, "191");
  ASSERT_EQ(t.more_cg_transforms.size(), 1u);
  EXPECT_EQ(t.more_cg_transforms[0].glyphs, "7");
  // Written back in place: the second mapping after the run, as read.
  const std::string written = round_trip(text);
  EXPECT_THAT(written, HasSubstr(R"(Weight="700" Italic="true")"));
  EXPECT_THAT(written, HasSubstr(R"(Stroke="true" LineWidth="0.25")"));
  EXPECT_THAT(written, HasSubstr(R"(</ofd:TextCode><ofd:CGTransform CodePosition="2">)"));

  // Values that do not read are kept as written, and the text still reads.
  ::testing::internal::CaptureStderr();
  Result<Page> odd = read(layer_xml(R"(<TextObject ID="t" Boundary="0 0 9 9" Font="1" Size="3" Weight="bold")"
                                    R"( Stroke="maybe"><TextCode>a</TextCode></TextObject>)"));
  ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(odd.has_value()) << odd.error().display();
  const TextObject& o = *first_layer(*odd).objects.at(0).get_if<TextObject>();
  // Neither value reads, so both fields stay unset. The raw spelling of Weight is still written
  // back, which keeps what the record itself cannot express.
  EXPECT_FALSE(o.font.weight || o.stroke);
  Result<std::string> odd_written = to_ofd_xml(*odd);
  ASSERT_TRUE(odd_written);
  EXPECT_THAT(*odd_written, HasSubstr(R"(Weight="bold")"));
}

}  // namespace
}  // namespace ofd
