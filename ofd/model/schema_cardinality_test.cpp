// Every root record against the standard's schema: the smallest valid part
// reads and is written back as it was, and a part with every optional
// element, the elements that may repeat given several times and apart
// (another element between their occurrences), and content the model does
// not hold reads every value and is written back element by element.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ofd/model/annotation.h"
#include "ofd/model/document.h"
#include "ofd/model/package_entry.h"
#include "ofd/model/page.h"
#include "ofd/model/resources.h"
#include "ofd/xml/ofd_xml.h"
#include "ofd/xml/testing/xml_compare.h"

namespace ofd {
namespace {

// One XML part for the record type T, with the checks its values must pass. expect_schema_cases
// runs it through reading, writing and reading again.
template <class T>
struct PartCase {
  // Shown through SCOPED_TRACE with a failure, so it should say what is special about the part.
  const char* name;
  // Written without declaration or namespace prefix and with free indentation, which is possible
  // because it is compared by structure and not as text.
  std::string xml;
  // Does nothing by default, so a case can consist of name and XML alone and still be tested for
  // its round trip.
  std::function<void(const T&)> check = [](const T&) {};
};

// Reads the part, checks its values, writes it back and compares element by
// element; the written part reads to an equal record.
template <class T>
void expect_schema_cases(const std::vector<PartCase<T>>& cases) {
  for (const PartCase<T>& c : cases) {
    SCOPED_TRACE(c.name);
    ::testing::internal::CaptureStderr();
    // What reading prints is captured and dropped: parts with content the model does not hold
    // cause a line on stderr, which is expected here and has its own test at the end.
    Result<T> record = from_ofd_xml<T>(c.xml);
    ::testing::internal::GetCapturedStderr();
    // Leaves the function, so the cases after a part that does not read are not run.
    ASSERT_TRUE(record.has_value()) << record.error().display();
    // An ASSERT inside the check leaves only the lambda. The part is still written and compared
    // afterwards, so one run can report both a wrong value and a wrong output.
    c.check(*record);
    Result<std::string> written = to_ofd_xml(*record);
    ASSERT_TRUE(written.has_value()) << written.error().display();
    // An empty string means no difference. This is what covers everything the checks do not
    // mention, above all elements the record does not hold, which must still come out in their
    // place.
    EXPECT_EQ(testing::xml_difference(c.xml, *written), "") << *written;
    ::testing::internal::CaptureStderr();
    Result<T> again = from_ofd_xml<T>(*written);
    ::testing::internal::GetCapturedStderr();
    // Checked separately from the comparison above, since text that matches the input must also be
    // accepted by the reader again.
    ASSERT_TRUE(again.has_value()) << again.error().display();
    // Compares whole records, so a member that no check names is covered as well. On failure the
    // written XML is shown.
    EXPECT_TRUE(*again == *record) << *written;
  }
}

TEST(SchemaCardinality, PackageEntry) {
  expect_schema_cases<OFD>({
      {"smallest: a body with empty metadata and no document root",
       R"(<OFD Version="1.0" DocType="OFD"><DocBody><DocInfo/></DocBody></OFD>)",
       [](const OFD& o) {
         // DocID and DocRoot are absent here, and both read as empty text instead of failing.
         EXPECT_EQ(o.doc_body.doc_info.doc_id, "");
         EXPECT_EQ(o.doc_body.doc_root.value, "");
       }},
      {"every optional element, two bodies, keywords in the standard's form",
       R"(<OFD Version="1.2" DocType="OFD">
            <DocBody>
              <DocInfo>
                <DocID>d1</DocID><Title>T</Title><Author>A</Author><Subject>S</Subject>
                <Abstract>Ab</Abstract><CreationDate>2024-01-02</CreationDate>
                <ModDate>2024-01-03</ModDate><DocUsage>Normal</DocUsage><Cover>c.png</Cover>
                <Keywords><Keyword>k1</Keyword><Keyword>k2</Keyword></Keywords>
                <Creator>C</Creator><CreatorVersion>1</CreatorVersion>
                <CustomDatas><CustomData Name="n1">v1</CustomData><CustomData Name="n2">v2</CustomData></CustomDatas>
              </DocInfo>
              <DocRoot>Doc_0/Document.xml</DocRoot>
              <Versions><Version ID="v" Index="1" Current="true" BaseLoc="Doc_0/V.xml"/></Versions>
              <Signatures>Doc_0/Signs/Signatures.xml</Signatures>
            </DocBody>
            <DocBody><DocInfo><DocID>d2</DocID></DocInfo><DocRoot>Doc_1/Document.xml</DocRoot></DocBody>
          </OFD>)",
       [](const OFD& o) {
         // The part has two DocBody elements but the record has one doc_body, which holds the
         // first. The second, with DocID d2, is covered by the comparison of the written part
         // only.
         const DocInfo& info = o.doc_body.doc_info;
         EXPECT_EQ(info.doc_id, "d1");
         EXPECT_EQ(info.title, "T");
         EXPECT_EQ(info.cover, "c.png");
         EXPECT_EQ(info.creator_version, "1");
         // Missing keywords become an empty list, so the matcher reports the mismatch and no empty
         // optional is dereferenced.
         EXPECT_THAT(info.keywords.value_or(std::vector<std::string>{}), ::testing::ElementsAre("k1", "k2"));
         ASSERT_TRUE(info.custom_datas.has_value());
         // Stops before the index below would reach past a list that is too short.
         ASSERT_EQ(info.custom_datas->custom_data.size(), 2u);
         EXPECT_EQ(info.custom_datas->custom_data[1].value, "v2");
         EXPECT_EQ(o.doc_body.doc_root.value, "Doc_0/Document.xml");
         EXPECT_EQ(o.doc_body.signatures_location, "Doc_0/Signs/Signatures.xml");
       }},
  });
}

TEST(SchemaCardinality, DocumentRoot) {
  expect_schema_cases<Document>({
      {"smallest: common data with its two required children, one page",
       R"(<Document><CommonData><MaxUnitID>1</MaxUnitID><PageArea><PhysicalBox>0 0 210 297</PhysicalBox></PageArea>
          </CommonData><Pages><Page ID="1" BaseLoc="Pages/Page_0/Content.xml"/></Pages></Document>)",
       [](const Document& d) {
         // The part names no resource files, and an empty location is how the record says so.
         EXPECT_EQ(d.common_data.public_res, "");
         EXPECT_EQ(d.common_data.document_res, "");
         // MaxUnitID is a number in the record, while other IDs such as those of template pages
         // are text.
         EXPECT_EQ(d.common_data.max_unit_id, 1u);
         EXPECT_EQ(d.pages.page.size(), 1u);
       }},
      {"every optional element; resources and templates repeated apart",
       R"(<Document>
            <CommonData>
              <MaxUnitID>40</MaxUnitID>
              <PageArea><PhysicalBox>0 0 210 297</PhysicalBox><ApplicationBox>0 0 210 297</ApplicationBox>
                <ContentBox>10 10 190 277</ContentBox><BleedBox>0 0 212 299</BleedBox></PageArea>
              <PublicRes>PublicRes_0.xml</PublicRes>
              <DocumentRes>DocumentRes_0.xml</DocumentRes>
              <PublicRes>PublicRes_1.xml</PublicRes>
              <TemplatePage ID="2" Name="first" ZOrder="Background" BaseLoc="Tpls/Tpl_0/Content.xml"/>
              <DocumentRes>DocumentRes_1.xml</DocumentRes>
              <TemplatePage ID="3" BaseLoc="Tpls/Tpl_1/Content.xml"/>
              <DefaultCS>5</DefaultCS>
            </CommonData>
            <Pages><Page ID="10" BaseLoc="Pages/Page_0/Content.xml"/><Page ID="11" BaseLoc="Pages/Page_1/Content.xml"/></Pages>
            <Outlines><OutlineElem Title="One"><Actions><Action Event="CLICK"><Goto><Dest Type="XYZ" PageID="10"/></Goto></Action></Actions></OutlineElem></Outlines>
            <Permissions><Edit>false</Edit><Print Printable="true" Copies="2"/></Permissions>
            <Actions><Action Event="DO"><URI URI="https://example.org"/></Action></Actions>
            <VPreferences><PageMode>UseOutlines</PageMode></VPreferences>
            <Bookmarks><Bookmark Name="b1"><Dest Type="XYZ" PageID="10" Left="1" Top="2" Zoom="1"/></Bookmark>
              <Bookmark Name="b2"><Dest Type="Fit" PageID="11"/></Bookmark></Bookmarks>
            <Attachments>Attachs/Attachments.xml</Attachments>
            <Annotations>Annots/Annotations.xml</Annotations>
            <CustomTags>Tags/CustomTags.xml</CustomTags>
            <Extensions>Extensions.xml</Extensions>
          </Document>)",
       [](const Document& d) {
         // PublicRes and DocumentRes alternate and each stands twice. The record has one member
         // for each and keeps the first, so the two "_1.xml" locations show up only in the
         // comparison of the written part.
         const CommonData& c = d.common_data;
         EXPECT_EQ(c.max_unit_id, 40u);
         EXPECT_EQ(c.public_res, "PublicRes_0.xml");
         EXPECT_EQ(c.document_res, "DocumentRes_0.xml");
         EXPECT_EQ(c.default_cs, "5");
         ASSERT_TRUE(c.page_area.has_value());
         EXPECT_EQ(c.page_area->content_box, "10 10 190 277");
         // Template pages are split over two members: the first, with ID 2, is in template_page
         // and any further ones are in extra_template_pages. Code that needs all templates has to
         // look at both.
         ASSERT_TRUE(c.template_page.has_value());
         EXPECT_EQ(c.template_page->base_loc, "Tpls/Tpl_0/Content.xml");
         ASSERT_EQ(c.extra_template_pages.size(), 1u);
         // The second TemplatePage stands after another DocumentRes, so this also shows that
         // elements standing apart are still collected.
         EXPECT_EQ(c.extra_template_pages[0].id, "3");
         EXPECT_EQ(d.pages.page.size(), 2u);
         ASSERT_TRUE(d.bookmarks.has_value());
         // The Bookmarks element is held directly as a list, without a wrapping record as Pages
         // has.
         ASSERT_EQ(d.bookmarks->size(), 2u);
         // The destination's Top="2" is converted to a number, unlike the box values of the page
         // area, which stay text.
         EXPECT_EQ((*d.bookmarks)[0].dest.top, 2.0);
         // From here on the members hold only the location of another part; the files named here
         // do not exist and are not needed for reading.
         EXPECT_EQ(d.attachments_location, "Attachs/Attachments.xml");
         EXPECT_EQ(d.annotations, "Annots/Annotations.xml");
         EXPECT_EQ(d.custom_tags, "Tags/CustomTags.xml");
       }},
  });
}

TEST(SchemaCardinality, Resources) {
  expect_schema_cases<Res>({
      {"smallest: no collection at all", R"(<Res BaseLoc="Res"/>)",
       [](const Res& r) {
         // BaseLoc is the only content, and the collections must stay absent. This differs from a
         // default Res, which has an empty font list.
         EXPECT_EQ(r.base_loc, "Res");
         EXPECT_FALSE(r.fonts.has_value());
         EXPECT_FALSE(r.draw_params.has_value());
       }},
      {"smallest items of every collection",
       R"(<Res BaseLoc="Res"><ColorSpaces><ColorSpace ID="1" Type="Gray"/></ColorSpaces>
            <DrawParams><DrawParam ID="2"/></DrawParams><Fonts><Font ID="3" FontName="Arial"/></Fonts>
            <MultiMedias><MultiMedia ID="4" Type="Image"><MediaFile>a.png</MediaFile></MultiMedia></MultiMedias>
            <CompositeGraphicUnits><CompositeGraphicUnit ID="5" Width="1" Height="2"><Content/></CompositeGraphicUnit></CompositeGraphicUnits>
          </Res>)",
       [](const Res& r) {
         ASSERT_TRUE(r.fonts.has_value());
         // The two missing values are represented differently: family_name is plain text and
         // becomes empty, while font_file is an optional without a value.
         EXPECT_EQ(r.fonts->fonts.at(0).family_name, "");
         EXPECT_FALSE(r.fonts->fonts.at(0).font_file.has_value());
         ASSERT_TRUE(r.multi_medias.has_value());
         EXPECT_FALSE(r.multi_medias->multi_medias.at(0).format.has_value());
         ASSERT_TRUE(r.composite_graphic_units.has_value());
         // Width 1 and Height 2 differ so that mixing them up would be noticed.
         EXPECT_EQ(r.composite_graphic_units->units.at(0).height, 2.0);
         // An empty Content is valid and gives an empty object list.
         EXPECT_TRUE(r.composite_graphic_units->units.at(0).content.objects.empty());
       }},
      {"every collection, each given twice with another between",
       R"(<Res BaseLoc="Res">
            <ColorSpaces><ColorSpace ID="1" Type="RGB" BitsPerComponent="8"><Palette><CV>#FF0000</CV></Palette></ColorSpace></ColorSpaces>
            <Fonts><Font ID="2" FontName="宋体" FamilyName="宋体" Charset="GB18030" Bold="true" FixedWidth="false"><FontFile>f2.ttf</FontFile></Font></Fonts>
            <DrawParams><DrawParam ID="3" LineWidth="0.5" Join="Round" Cap="Square" DashOffset="1" DashPattern="2 1" MiterLimit="4">
              <FillColor Value="255 0 0" ColorSpace="1" Alpha="128"/><StrokeColor Value="0 0 0"/></DrawParam></DrawParams>
            <MultiMedias><MultiMedia ID="4" Type="Image" Format="PNG"><MediaFile>i4.png</MediaFile></MultiMedia></MultiMedias>
            <CompositeGraphicUnits><CompositeGraphicUnit ID="5" Width="10" Height="10">
              <Thumbnail>4</Thumbnail><Substitution>4</Substitution>
              <Content><PathObject ID="51" Boundary="0 0 10 10"><AbbreviatedData>M 0 0 L 10 10</AbbreviatedData></PathObject></Content>
            </CompositeGraphicUnit></CompositeGraphicUnits>
            <Fonts><Font ID="6" FontName="Arial"/><Font ID="7" FontName="Courier"/></Fonts>
            <ColorSpaces><ColorSpace ID="8" Type="Gray"/></ColorSpaces>
            <DrawParams><DrawParam ID="9" Relative="3"><FillColor><AxialShd MapType="Direct" StartPoint="0 0" EndPoint="1 1">
              <Segment Position="0"><Color Value="0 0 0"/></Segment></AxialShd></FillColor></DrawParam></DrawParams>
            <MultiMedias><MultiMedia ID="10" Type="Video"><MediaFile>v.mp4</MediaFile></MultiMedia></MultiMedias>
            <CompositeGraphicUnits><CompositeGraphicUnit ID="11" Width="1" Height="1"><Content/></CompositeGraphicUnit></CompositeGraphicUnits>
          </Res>)",
       [](const Res& r) {
         ASSERT_TRUE(r.fonts.has_value());
         // The first Fonts has one font and the second has two, joined into one list in document
         // order. Index 2 is therefore the second font of the second element, Courier.
         ASSERT_EQ(r.fonts->fonts.size(), 3u);
         EXPECT_EQ(r.fonts->fonts[0].font_file, "f2.ttf");
         EXPECT_EQ(r.fonts->fonts[2].font_name, "Courier");
         ASSERT_TRUE(r.color_spaces.has_value());
         // The color spaces stand at both ends of the mixed collections and are still joined. The
         // Palette inside the first one has no check here and is left to the comparison.
         ASSERT_EQ(r.color_spaces->color_spaces.size(), 2u);
         EXPECT_EQ(r.color_spaces->color_spaces[1].type, "Gray");
         ASSERT_TRUE(r.draw_params.has_value());
         ASSERT_EQ(r.draw_params->draw_params.size(), 2u);
         const DrawParam& p = r.draw_params->draw_params[0];
         // 0.5 has an exact binary form, so float and double agree here; the suffix only matches
         // the type of the member.
         EXPECT_EQ(p.line_width, 0.5f);
         EXPECT_EQ(p.join, LineJoin::kRound);
         ASSERT_TRUE(p.fill_color.has_value());
         // Alpha keeps the number from the file, 128, and is not scaled to a range from 0 to 1.
         EXPECT_EQ(p.fill_color->alpha, 128.0);
         // Relative="3" names the first DrawParam by its ID. Reading only stores the number and
         // does not merge the two.
         EXPECT_EQ(r.draw_params->draw_params[1].relative, 3u);
         EXPECT_FALSE(r.draw_params->draw_params[1].fill_color.has_value());  // a shading: kept as written
         ASSERT_TRUE(r.multi_medias.has_value());
         ASSERT_EQ(r.multi_medias->multi_medias.size(), 2u);
         EXPECT_EQ(r.multi_medias->multi_medias[0].format, "PNG");
         ASSERT_TRUE(r.composite_graphic_units.has_value());
         ASSERT_EQ(r.composite_graphic_units->units.size(), 2u);
         // Thumbnail holds the ID of a resource as text. Substitution, with the same value, has no
         // check of its own here.
         EXPECT_EQ(r.composite_graphic_units->units[0].thumbnail, "4");
         // The PathObject is the single object; Thumbnail and Substitution stand beside Content
         // and are not counted.
         EXPECT_EQ(r.composite_graphic_units->units[0].content.objects.size(), 1u);
       }},
  });
}

TEST(SchemaCardinality, Page) {
  expect_schema_cases<Page>({
      {"smallest: an empty page (size and content from the document)", R"(<Page/>)",
       [](const Page& p) {
         // The area is a plain member and exists even when the page has none. An empty
         // physical_box is the sign to look for, whereas template and content are optionals.
         EXPECT_EQ(p.area.physical_box, "");
         EXPECT_FALSE(p.template_ref.has_value());
         EXPECT_FALSE(p.content.has_value());
       }},
      {"smallest objects of every kind",
       R"(<Page><Content><Layer ID="1">
            <TextObject ID="2" Boundary="0 0 1 1" Font="3" Size="1"><TextCode>a</TextCode></TextObject>
            <PathObject ID="4" Boundary="0 0 1 1"><AbbreviatedData>M 0 0</AbbreviatedData></PathObject>
            <ImageObject ID="5" Boundary="0 0 1 1" ResourceID="6"/>
            <CompositeObject ID="7" Boundary="0 0 1 1" ResourceID="8"/>
            <PageBlock/>
          </Layer><Layer ID="9"/></Content></Page>)",
       [](const Page& p) {
         ASSERT_TRUE(p.content.has_value());
         ASSERT_EQ(p.content->layers.size(), 2u);
         const std::vector<ContentObject>& objects = p.content->layers[0].objects;
         // The layer has five children but four objects: the empty PageBlock adds nothing to the
         // list, yet it must still be written back.
         ASSERT_EQ(objects.size(), 4u);
         const auto* text = objects[0].get_if<TextObject>();
         ASSERT_NE(text, nullptr);
         // A TextCode without X has no value, which is not the same as a position of 0.
         EXPECT_FALSE(text->text_codes[0].x.has_value());
         EXPECT_FALSE(text->ctm.has_value());
         // A layer without children still counts as a layer and keeps its place.
         EXPECT_TRUE(p.content->layers[1].objects.empty());
       }},
      {"every optional element; templates, resources, runs and glyph mappings repeated apart",
       R"(<Page>
            <Template TemplateID="2"/>
            <PageRes>PageRes_0.xml</PageRes>
            <Template TemplateID="3" ZOrder="Foreground"/>
            <PageRes>PageRes_1.xml</PageRes>
            <Area><PhysicalBox>0 0 210 297</PhysicalBox><ApplicationBox>0 0 210 297</ApplicationBox>
              <ContentBox>0 0 200 280</ContentBox><BleedBox>0 0 212 299</BleedBox></Area>
            <Content>
              <Layer ID="20" Type="Background" DrawParam="3">
                <TextObject ID="21" Boundary="0 0 50 10" Font="2" Size="3.5" Stroke="false" Fill="true" HScale="0.9"
                    ReadDirection="0" CharDirection="0" Weight="700" Italic="true" Alpha="200" Visible="true">
                  <Actions><Action Event="CLICK"><URI URI="https://example.org"/></Action></Actions>
                  <Clips><Clip><Area><Path Boundary="0 0 5 5"><AbbreviatedData>M 0 0 L 5 5 C</AbbreviatedData></Path></Area></Clip>
                    <Clip><Area DrawParam="3"><Path Boundary="0 0 1 1"><AbbreviatedData>M 0 0 L 1 1</AbbreviatedData></Path></Area></Clip></Clips>
                  <FillColor Value="0 0 0"/><StrokeColor Value="255 0 0"/>
                  <CGTransform CodePosition="0"/>
                  <TextCode X="0" Y="3" DeltaX="3">AB</TextCode>
                  <CGTransform CodePosition="2" CodeCount="1" GlyphCount="1"><Glyphs>13</Glyphs></CGTransform>
                  <TextCode X="0" Y="8">C</TextCode>
                </TextObject>
                <PathObject ID="22" Boundary="0 0 10 10" Stroke="true" Fill="true" Rule="Even-Odd" LineWidth="0.25">
                  <StrokeColor Value="0 0 255"/><AbbreviatedData>M 0 0 L 10 0 L 10 10 C</AbbreviatedData></PathObject>
                <ImageObject ID="23" Boundary="0 0 20 20" CTM="20 0 0 20 0 0" ResourceID="4" Substitution="4" ImageMask="5">
                  <Border LineWidth="1"><BorderColor Value="0 0 0"/></Border></ImageObject>
                <CompositeObject ID="24" Boundary="0 0 10 10" ResourceID="5"/>
              </Layer>
              <Layer ID="30"><PathObject ID="31" Boundary="0 0 1 1"><AbbreviatedData>M 0 0 L 1 1</AbbreviatedData></PathObject>
                <PageBlock ID="32"><PathObject ID="33" Boundary="0 0 1 1"><AbbreviatedData>M 0 0 L 1 1</AbbreviatedData></PathObject>
                  <PageBlock ID="34"><ImageObject ID="35" Boundary="0 0 1 1" ResourceID="4"/></PageBlock>
                  <ImageObject ID="36" Boundary="0 0 1 1" ResourceID="4"/></PageBlock>
                <PageBlock ID="37"><ImageObject ID="38" Boundary="0 0 1 1" ResourceID="4"/></PageBlock>
                <ImageObject ID="39" Boundary="0 0 1 1" ResourceID="4"/></Layer>
            </Content>
            <Actions><Action Event="PO"><Goto><Dest Type="Fit" PageID="1"/></Goto></Action></Actions>
          </Page>)",
       [](const Page& p) {
         // Two Template elements stand apart and template_ref holds the first. The second has
         // ZOrder="Foreground", so the empty z_order below also shows that no attribute of a later
         // element leaks into the first.
         ASSERT_TRUE(p.template_ref.has_value());
         EXPECT_EQ(p.template_ref->template_id, "2");
         EXPECT_EQ(p.template_ref->z_order, "");
         EXPECT_EQ(p.area.physical_box, "0 0 210 297");
         ASSERT_TRUE(p.content.has_value());
         ASSERT_EQ(p.content->layers.size(), 2u);
         const Layer& layer = p.content->layers[0];
         // The layer's reference to a DrawParam stays text and is not resolved while reading.
         EXPECT_EQ(layer.draw_param, "3");
         ASSERT_EQ(layer.objects.size(), 4u);
         const auto* text = layer.objects[0].get_if<TextObject>();
         ASSERT_NE(text, nullptr);
         // The two TextCode elements are separated by a CGTransform and still form one list, in
         // document order.
         ASSERT_EQ(text->text_codes.size(), 2u);
         EXPECT_EQ(text->text_codes[1].text, "C");
         ASSERT_TRUE(text->cg_transform.has_value());
         EXPECT_EQ(text->cg_transform->glyphs, "");  // optional, as are the counts
         // The held transform is the first one, which gives nothing but CodePosition="0", so this
         // 1 is the default for a missing GlyphCount. The second transform, with Glyphs 13, is
         // preserved only in the written part.
         EXPECT_EQ(text->cg_transform->glyph_count, 1u);
         ASSERT_TRUE(text->clips.has_value());
         // Clips holds two Clip elements, each with its own Area; the DrawParam on the second area
         // is not checked here.
         EXPECT_EQ(text->clips->clips.size(), 2u);
         EXPECT_EQ(text->alpha, 200.0);
         const auto* path = layer.objects[1].get_if<PathObject>();
         ASSERT_NE(path, nullptr);
         // The attribute is called Rule and its value Even-Odd; both are mapped to the fill_rule
         // enumeration.
         EXPECT_EQ(path->fill_rule, FillRule::kEvenOdd);
         EXPECT_NE(layer.objects[2].get_if<ImageObject>(), nullptr);
         ASSERT_NE(layer.objects[3].get_if<CompositeUnitObject>(), nullptr);
         // The element CompositeObject is represented by CompositeUnitObject, and its resource ID
         // stays text.
         EXPECT_EQ(layer.objects[3].get_if<CompositeUnitObject>()->resource_id, "5");
         // Objects of page blocks are read in place, each knowing its blocks.
         const std::vector<ContentObject>& blocked = p.content->layers[1].objects;
         // The objects with IDs 31, 33, 35, 36, 38 and 39, in document order. The blocks
         // themselves, 32, 34 and 37, are not entries of the list.
         ASSERT_EQ(blocked.size(), 6u);
         // The number of blocks around each object: 31 and 39 stand directly in the layer, 33 and
         // 36 in block 32, 35 in block 34 inside block 32, and 38 in block 37.
         const std::size_t depth[] = {0, 1, 2, 1, 1, 0};
         for (std::size_t i = 0; i < blocked.size(); ++i) EXPECT_EQ(blocked[i].blocks.size(), depth[i]) << i;
         // Objects 36 and 33 are both in block 32, although 35 from the nested block stands
         // between them. The shared serial is what ties them to the same block.
         EXPECT_EQ(blocked[3].blocks[0].serial, blocked[1].blocks[0].serial);
         // Object 38 has the same depth as 33 but is in block 37. Depth alone could not tell the
         // two blocks apart, and the serial does.
         EXPECT_NE(blocked[4].blocks[0].serial, blocked[1].blocks[0].serial);
       }},
  });
}

TEST(SchemaCardinality, AnnotationIndex) {
  expect_schema_cases<Annotations>({
      {"smallest: no page", R"(<Annotations/>)",
       [](const Annotations& a) { EXPECT_TRUE(a.pages.empty()); }},
      {"several pages",
       R"(<Annotations><Page PageID="1"><FileLoc>Page_0/Annotation.xml</FileLoc></Page>
            <Page PageID="2"><FileLoc>Page_1/Annotation.xml</FileLoc></Page></Annotations>)",
       [](const Annotations& a) {
         // The index lists one entry for each page and holds only where that page's annotations
         // are stored.
         ASSERT_EQ(a.pages.size(), 2u);
         EXPECT_EQ(a.pages[1].page_id, "2");
         // FileLoc is a child element and PageID an attribute, but both end up as text in the same
         // entry. The location is kept as written, without being resolved against a folder.
         EXPECT_EQ(a.pages[1].file_loc, "Page_1/Annotation.xml");
       }},
  });
}

TEST(SchemaCardinality, PageAnnotations) {
  expect_schema_cases<PageAnnot>({
      {"smallest: an annotation with its ID, type and appearance",
       R"(<PageAnnot><Annot ID="1" Type="Link"><Appearance Boundary="0 0 10 10"/></Annot></PageAnnot>)",
       [](const PageAnnot& p) {
         ASSERT_EQ(p.annots.size(), 1u);
         // Subtype and Parameters are both absent: the first reads as empty text, the second as an
         // empty list, so neither needs a presence test before use.
         EXPECT_EQ(p.annots[0].subtype, "");
         EXPECT_TRUE(p.annots[0].parameters.parameters.empty());
       }},
      {"every optional element; objects of one kind repeated apart in the appearance",
       R"(<PageAnnot>
            <Annot ID="1" Type="Stamp" Subtype="Seal" Creator="me" LastModDate="2024-01-02" Visible="true"
                Print="false" NoZoom="true" NoRotate="true" ReadOnly="true">
              <Remark>r</Remark>
              <Parameters><Parameter Name="fp.NameValue">v</Parameter><Parameter Name="empty"/></Parameters>
              <Appearance Boundary="0 0 40 40">
                <TextObject ID="2" Boundary="0 0 40 10" Font="1" Size="4"><TextCode X="0" Y="4">a</TextCode></TextObject>
                <PathObject ID="3" Boundary="0 0 40 40"><AbbreviatedData>M 0 0 L 40 40</AbbreviatedData></PathObject>
                <TextObject ID="4" Boundary="0 10 40 10" Font="1" Size="4"><TextCode X="0" Y="4">b</TextCode></TextObject>
                <ImageObject ID="5" Boundary="0 0 40 40" ResourceID="9"/>
                <CompositeObject ID="6" Boundary="0 0 4 4" ResourceID="8"/>
              </Appearance>
            </Annot>
            <Annot ID="7" Type="Highlight"><Appearance Boundary="0 0 1 1"/></Annot>
          </PageAnnot>)",
       [](const PageAnnot& p) {
         // The second annotation has no optional parts, which shows that a full one and a minimal
         // one can stand side by side.
         ASSERT_EQ(p.annots.size(), 2u);
         const Annotation& a = p.annots[0];
         EXPECT_EQ(a.creator, "me");
         // Visible, Print and NoZoom are set in the XML as well but are not checked one by one;
         // the comparison of the written part covers them.
         EXPECT_EQ(a.read_only, true);
         EXPECT_EQ(a.no_rotate, true);
         EXPECT_EQ(a.remark, "r");
         ASSERT_EQ(a.parameters.parameters.size(), 2u);
         EXPECT_EQ(a.parameters.parameters[0].value, "v");
         // A Parameter without text has no value, which keeps it distinct from one holding text;
         // its name is still in the list.
         EXPECT_FALSE(a.parameters.parameters[1].value.has_value());
         ASSERT_TRUE(a.appearance.has_value());
         // The appearance has one member for each of text, path and image and holds the first
         // object of that kind there. Further objects go to more_objects.
         ASSERT_TRUE(a.appearance->text_object.has_value());
         EXPECT_EQ(a.appearance->text_object->id, "2");
         EXPECT_TRUE(a.appearance->path_object.has_value());
         EXPECT_TRUE(a.appearance->image_object.has_value());
         // The second text, ID 4, finds its member taken, and the composite object, ID 6, has none
         // of its own, so these two are left over in document order. Writing must still put object
         // 4 back between the path and the image.
         ASSERT_EQ(a.appearance->more_objects.size(), 2u);
         EXPECT_EQ(a.appearance->more_objects[0].id(), "4");
       }},
  });
}

// Content the model does not hold costs one line per part, naming each kind
// once, wherever it stands.
TEST(SchemaCardinality, ContentNotHeldIsNamedInOneLine) {
  ::testing::internal::CaptureStderr();
  // BleedBox sits deep inside PageArea while Outlines and Permissions are children of the root,
  // and Outlines stands twice. PhysicalBox is held by the model and must not be named.
  Result<Document> doc = from_ofd_xml<Document>(
      R"(<Document><CommonData><MaxUnitID>1</MaxUnitID><PageArea><PhysicalBox>0 0 1 1</PhysicalBox>
         <BleedBox>0 0 1 1</BleedBox></PageArea></CommonData><Pages/><Outlines/><Permissions/><Outlines/></Document>)");
  // Fetched before the assertion below, so that the capture has ended even if the part does not
  // read.
  const std::string lines = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(doc.has_value()) << doc.error().display();
  // An exact comparison, including the line break: it fixes the wording, the order in which the
  // kinds first appear, that Outlines is named once, and that nothing else is printed.
  EXPECT_EQ(lines, "`Document`: kept as written, not held by the model: BleedBox Outlines Permissions\n");
}

}  // namespace
}  // namespace ofd
