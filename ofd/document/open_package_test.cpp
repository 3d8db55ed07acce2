/*
 * Opens packages built in memory and checks what open_package makes of them, often down to the
 * exact error text. A test takes a PackageFixture, changes or erases entries of its `parts` map by
 * archive name, builds the bytes and opens them. The open parses the root, the resource parts and
 * the annotation index, but leaves page parts until page() or read_page() asks for them, so a
 * broken page part shows up there and not in the open. Some tests go on to save the document and
 * compare the result with the source package.
 */
#include "ofd/document/open_package.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <utility>

#include "ofd/document/placeholder_image.h"
#include "ofd/document/resource_tables.h"
#include "ofd/document/save_package.h"
#include "ofd/document/testing/package_fixture.h"
#include "ofd/package/zip_archive.h"

namespace ofd {
namespace {

using testing::PackageFixture;
using testing::ofd_part;

// Makes a Document.xml to put in place of the fixture's, with `pages` as the PageRef list. It
// always names both resource parts. `extra` goes after the Pages element, which is where a test
// puts the Annotations location; left empty, the document names no annotation index at all.
std::string doc_root(const std::string& pages, const std::string& extra = "") {
  return ofd_part("Document",
                  "<ofd:CommonData><ofd:PublicRes>PublicRes.xml</ofd:PublicRes>"
                  "<ofd:DocumentRes>DocumentRes.xml</ofd:DocumentRes>"
                  "<ofd:MaxUnitID>10</ofd:MaxUnitID></ofd:CommonData><ofd:Pages>" +
                      pages + "</ofd:Pages>" + extra);
}

TEST(OpenPackage, ReadsPagesResourcesAndAnnotations) {
  auto doc = open_package(PackageFixture().build());
  ASSERT_TRUE(doc.has_value()) << doc.error().display();
  EXPECT_EQ(doc->page_count(), 2u);
  EXPECT_EQ(doc->document.pages.current_index, 0u);
  // The identifier in memory is the position as text, given by load_pages. It is not the PageRef
  // @ID, which for this second page is 7.
  EXPECT_EQ(doc->page(1)->id, "1");
  EXPECT_EQ(doc->page(1)->page_index, 1u);
  EXPECT_FALSE(doc->modified);
  // The open is given bytes, not a file, so it has no path to record.
  EXPECT_FALSE(doc->file_path.has_value());
  ASSERT_TRUE(doc->package.has_value());

  const RFont* font = doc->find_font("3");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->data, testing::bytes_of("FONTDATA"));
  const MultiMedia* image = doc->find_multimedia("4");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->data, testing::bytes_of("PNGDATA"));
  EXPECT_EQ(image->format, "GIF");  // as written, whatever the file is named

  // The one annotation file names page @ID 7: the second page.
  ASSERT_TRUE(doc->document.annot_refs.has_value());
  // A page without an annotation file still has a list, an empty one: the open makes one list for
  // each page before it reads any file.
  EXPECT_TRUE(doc->page_annotations(0)->annots.empty());
  ASSERT_EQ(doc->page_annotations(1)->annots.size(), 1u);
  EXPECT_EQ(doc->page_annotations(1)->annots[0].id, "a1");
}

// The format lets PublicRes and DocumentRes repeat: what the further parts
// hold is found after the first two, and an unedited save keeps their parts
// and files as they stand.
TEST(OpenPackage, FurtherResourcePartsAreSearchedAndSavedAsTheyStand) {
  PackageFixture fixture;
  testing::replace_first(fixture.parts["Doc_0/Document.xml"], "<ofd:DocumentRes>DocumentRes.xml</ofd:DocumentRes>",
                      "<ofd:PublicRes>PublicRes_2.xml</ofd:PublicRes><ofd:DocumentRes>DocumentRes.xml"
                      "</ofd:DocumentRes><ofd:DocumentRes>DocumentRes_2.xml</ofd:DocumentRes>");
  // Font 3 repeats an identifier of the first PublicRes with another file behind it, so the bytes
  // found tell which part answered. Font 13 is found in this part alone, so it is reached only if
  // the search goes on past the first parts.
  fixture.parts["Doc_0/PublicRes_2.xml"] =
      ofd_part("Res BaseLoc=\"Res2\"", "<ofd:Fonts><ofd:Font ID=\"3\" FontName=\"Shadowed\"><ofd:FontFile>"
                                     "other.ttf</ofd:FontFile></ofd:Font><ofd:Font ID=\"13\" FontName=\"Second\">"
                                     "<ofd:FontFile>font2.ttf</ofd:FontFile></ofd:Font></ofd:Fonts>");
  fixture.parts["Doc_0/DocumentRes_2.xml"] =
      ofd_part("Res BaseLoc=\"Res2\"", "<ofd:MultiMedias><ofd:MultiMedia ID=\"14\" Type=\"Image\">"
                                     "<ofd:MediaFile>logo2.png</ofd:MediaFile></ofd:MultiMedia></ofd:MultiMedias>");
  // BaseLoc "Res2" is taken from the document's folder, so "font2.ttf" resolves to
  // Doc_0/Res2/font2.ttf.
  fixture.parts["Doc_0/Res2/font2.ttf"] = "FONT2";
  fixture.parts["Doc_0/Res2/other.ttf"] = "OTHER";
  fixture.parts["Doc_0/Res2/logo2.png"] = "PNG2";
  auto doc = open_package(fixture.build());
  ASSERT_TRUE(doc.has_value()) << doc.error().display();
  // Only the repeats land here: one further PublicRes and one further DocumentRes. The first of
  // each fills public_res and document_res.
  ASSERT_EQ(doc->further_res.size(), 2u);

  auto font = [&](const char* id) {
    return find_in_resources(*doc, ResOrder::kPublicFirst, [&](const Res& res) { return find_font(res, id); });
  };
  auto media = [&](const char* id) {
    return find_in_resources(*doc, ResOrder::kDocumentFirst, [&](const Res& res) { return find_multimedia(res, id); });
  };
  ASSERT_NE(font("3"), nullptr);
  EXPECT_EQ(font("3")->data, testing::bytes_of("FONTDATA"));  // the first part wins
  ASSERT_NE(font("13"), nullptr);
  EXPECT_EQ(font("13")->data, testing::bytes_of("FONT2"));
  ASSERT_NE(media("14"), nullptr);
  EXPECT_EQ(media("14")->data, testing::bytes_of("PNG2"));
  EXPECT_EQ(media("99"), nullptr);

  auto saved = build_package_entries(*doc);
  ASSERT_TRUE(saved.has_value()) << saved.error().display();
  // Nothing was edited, so each part must come back byte for byte. That includes other.ttf, which
  // belongs to the shadowed font 3 that the lookup above does not return: a save must not drop a
  // file because nothing reaches it.
  for (const char* name : {"Doc_0/Document.xml", "Doc_0/PublicRes_2.xml", "Doc_0/DocumentRes_2.xml",
                           "Doc_0/Res2/font2.ttf", "Doc_0/Res2/other.ttf", "Doc_0/Res2/logo2.png"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(saved->contains(name));
    EXPECT_EQ(saved->at(name), testing::bytes_of(fixture.parts[name]));
  }
}

TEST(OpenPackage, FailsWithTheErrorOfTheBrokenPart) {
  // Each case breaks one part of a working package. The two version cases pin the exact
  // comparison: "1.10" is not read as 1.1, and the space after "1.1 " is not trimmed. A case with
  // an empty `display` checks the kind of error alone.
  const struct {
    const char* name;
    std::function<void(PackageFixture&)> change;
    OfdError::Kind kind;
    std::string display;  // checked when not empty
  } cases[] = {
      {"version 1.10",
       [](PackageFixture& fx) { testing::replace_first(fx.parts["OFD.xml"], "Version=\"1.0\"", "Version=\"1.10\""); },
       OfdError::Kind::kUnsupportedVersion, "Unsupported OFD version: 1.10"},
      {"version with a space",
       [](PackageFixture& fx) { testing::replace_first(fx.parts["OFD.xml"], "Version=\"1.0\"", "Version=\"1.1 \""); },
       OfdError::Kind::kUnsupportedVersion, "Unsupported OFD version: 1.1 "},
      {"no root part", [](PackageFixture& fx) { fx.parts.erase("Doc_0/Document.xml"); },
       OfdError::Kind::kResourceNotFound, "Resource not found: Doc_0/Document.xml"},
      {"root part not UTF-8", [](PackageFixture& fx) { fx.parts["Doc_0/Document.xml"] = "\xff\xfe"; },
       OfdError::Kind::kConversion, ""},
      {"bad resource part",
       [](PackageFixture& fx) { fx.parts["Doc_0/PublicRes.xml"] = ofd_part("Res", "<ofd:Fonts><ofd:Font ID='1'/></ofd:Fonts>"); },
       OfdError::Kind::kConversion, ""},
      {"bad index",
       [](PackageFixture& fx) {
         // This entry has no FileLoc, so the index does not parse, and that stops the open. An
         // annotation file that does not parse is only skipped: the index is held to a stricter
         // rule than the files it lists.
         fx.parts["Doc_0/Annots/Annotations.xml"] = ofd_part("Annotations", "<ofd:Page/>");
       },
       OfdError::Kind::kConversion, ""},
  };
  // A new fixture for each case keeps one case's damage out of the next.
  for (const auto& c : cases) {
    PackageFixture fx;
    c.change(fx);
    auto doc = open_package(fx.build());
    ASSERT_FALSE(doc.has_value()) << c.name;
    EXPECT_EQ(doc.error().kind(), c.kind) << c.name << ": " << doc.error().display();
    if (!c.display.empty()) {
      EXPECT_EQ(doc.error().display(), c.display) << c.name;
    }
  }
  // The header rule still names an empty DocID; opening only warns about it.
  OFD empty_id;
  // The version is checked before DocID, so without a supported one here the error would be about
  // the version.
  empty_id.version = "1.0";
  const auto header = validate_header(empty_id);
  ASSERT_FALSE(header.has_value());
  EXPECT_EQ(header.error().display(), "Invalid OFD structure: 文档ID不能为空");
  PackageFixture no_id;
  // Empties the DocID text of the fixture. validate_header still fails with InvalidStructure, and
  // open_package turns just that case into a warning.
  testing::replace_first(no_id.parts["OFD.xml"], ">abc<", "><");
  EXPECT_TRUE(open_package(no_id.build()).has_value());

  PackageFixture v11;
  testing::replace_first(v11.parts["OFD.xml"], "Version=\"1.0\"", "Version=\"1.1\"");
  EXPECT_TRUE(open_package(v11.build()).has_value());
  auto not_zip = open_package(testing::bytes_of("not a zip"));
  ASSERT_FALSE(not_zip.has_value());
  EXPECT_EQ(not_zip.error().kind(), OfdError::Kind::kZip);
  // A readable archive without OFD.xml is a fault of structure, while the bytes above fail
  // earlier, as no archive at all.
  auto no_entry = open_package(testing::ZipBuilder().add("a.xml", "x").build());
  ASSERT_FALSE(no_entry.has_value());
  EXPECT_EQ(no_entry.error().display(), "Invalid OFD structure: OFD.xml not found in archive");
}

// A page whose part is missing keeps its place: the pages after it are
// there, and it alone fails, naming its part, when it is reached.
TEST(OpenPackage, MissingPagePartFailsThatPageAlone) {
  PackageFixture fx;
  fx.parts["Doc_0/Document.xml"] = doc_root(
      "<ofd:Page ID=\"1\" BaseLoc=\"Pages/Page_0/Content.xml\"/>"
      "<ofd:Page ID=\"2\" BaseLoc=\"Pages/Missing/Content.xml\"/>"
      "<ofd:Page ID=\"3\" BaseLoc=\"Pages/Page_1/Content.xml\"/>");
  ::testing::internal::CaptureStderr();
  auto doc = open_package(fx.build());
  EXPECT_THAT(::testing::internal::GetCapturedStderr(),
              ::testing::HasSubstr("警告：页面文件不存在 Doc_0/Pages/Missing/Content.xml"));
  ASSERT_TRUE(doc.has_value()) << doc.error().display();
  ASSERT_EQ(doc->page_count(), 3u);
  EXPECT_NE(doc->page(0), nullptr);
  EXPECT_NE(doc->page(2), nullptr);
  // Reading twice shows that a failure leaves the page as it was: the second attempt gives the
  // same message, and the page still counts as unread. The message counts pages from one, so index
  // 1 is "page 2".
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto missing = doc->read_page(1);
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().display(),
              "Invalid OFD structure: page 2 cannot be read from Doc_0/Pages/Missing/Content.xml: "
              "Resource not found: Doc_0/Pages/Missing/Content.xml");
  }
  EXPECT_FALSE(doc->page_is_read(1));

  // Page parts are read when their page is first needed: a broken one
  // after the gap does not stop the open either.
  fx.parts["Doc_0/Pages/Page_1/Content.xml"] = ofd_part("Page", "<ofd:Area>");
  ::testing::internal::CaptureStderr();
  // Page 1 is still missing here, and page 2 now has an Area element that is never closed. Both
  // faults wait for their page, so all three pages are counted.
  auto again = open_package(fx.build());
  ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->page_count(), 3u);
  EXPECT_FALSE(again->read_page(2).has_value());
}

// A page part that does not parse (or is not UTF-8) opens: the page fails
// with a message naming it and its part when it is reached.
TEST(OpenPackage, BrokenPagePartFailsWhenItsPageIsReached) {
  // Two ways for a part to fail: XML with an unclosed element, and bytes that are not UTF-8.
  for (const std::string& broken : {ofd_part("Page", "<ofd:Area>"), std::string("\xff\xfe")}) {
    PackageFixture fx;
    fx.parts["Doc_0/Pages/Page_1/Content.xml"] = broken;
    auto doc = open_package(fx.build());
    ASSERT_TRUE(doc.has_value()) << doc.error().display();
    ASSERT_EQ(doc->page_count(), 2u);
    EXPECT_NE(doc->page(0), nullptr);
    auto page = doc->read_page(1);
    ASSERT_FALSE(page.has_value());
    // The kind is that of the page failure. The cause, a Conversion error, follows as text after
    // the part's name.
    EXPECT_EQ(page.error().kind(), OfdError::Kind::kInvalidStructure);
    EXPECT_THAT(page.error().display(),
                ::testing::StartsWith("Invalid OFD structure: page 2 cannot be read from "
                                      "Doc_0/Pages/Page_1/Content.xml: Conversion"));
  }
}

TEST(OpenPackage, MissingResourceFilesGetStandIns) {
  PackageFixture fx;
  fx.parts.erase("Doc_0/Res/font.ttf");
  fx.parts.erase("Doc_0/Res/logo.png");
  auto doc = open_package(fx.build());
  ASSERT_TRUE(doc.has_value()) << doc.error().display();
  // An empty vector and no value mean different things: a font whose file could not be read gets
  // the empty vector, while one that names no file is passed over and keeps no value.
  ASSERT_TRUE(doc->find_font("3")->data.has_value());
  EXPECT_TRUE(doc->find_font("3")->data->empty());
  EXPECT_EQ(doc->find_multimedia("4")->data, placeholder_png());
  EXPECT_EQ(doc->find_multimedia("4")->format, "GIF");  // kept from the XML
}

TEST(OpenPackage, LocationsFromThePackageRootAndWithSpaces) {
  PackageFixture fx;
  // A leading slash counts from the package root, so this location must not get Doc_0 put in front
  // a second time. The other one is relative and has spaces in its folder names; it resolves to
  // Doc_0/My Pages/Page 1/Content.xml.
  fx.parts["Doc_0/Document.xml"] = doc_root(
      "<ofd:Page ID=\"1\" BaseLoc=\"/Doc_0/Pages/Page_0/Content.xml\"/>"
      "<ofd:Page ID=\"2\" BaseLoc=\"My Pages/Page 1/Content.xml\"/>");
  fx.parts["Doc_0/My Pages/Page 1/Content.xml"] = testing::page_part("spaced");
  auto doc = open_package(fx.build());
  ASSERT_TRUE(doc.has_value()) << doc.error().display();
  EXPECT_EQ(doc->page_count(), 2u);
}

TEST(OpenPackage, AnnotationFilesGoToThePageTheirEntryNames) {
  PackageFixture fx;
  fx.parts["Doc_0/Document.xml"] = doc_root(
      "<ofd:Page ID=\"10\" BaseLoc=\"Pages/Page_0/Content.xml\"/>"
      "<ofd:Page ID=\"20\" BaseLoc=\"Pages/Page_1/Content.xml\"/>"
      "<ofd:Page ID=\"30\" BaseLoc=\"Pages/Page_2/Content.xml\"/>",
      "<ofd:Annotations>Annots/Annotations.xml</ofd:Annotations>");
  fx.parts["Doc_0/Pages/Page_2/Content.xml"] = testing::page_part("third");
  // Listed out of order, with an entry whose file is missing and one for a page that is not there.
  fx.parts["Doc_0/Annots/Annotations.xml"] = ofd_part(
      "Annotations",
      "<ofd:Page PageID=\"30\"><ofd:FileLoc>P3.xml</ofd:FileLoc></ofd:Page>"
      "<ofd:Page PageID=\"20\"><ofd:FileLoc>Gone.xml</ofd:FileLoc></ofd:Page>"
      "<ofd:Page PageID=\"99\"><ofd:FileLoc>P99.xml</ofd:FileLoc></ofd:Page>"
      "<ofd:Page PageID=\"10\"><ofd:FileLoc>/Doc_0/Annots/P1.xml</ofd:FileLoc></ofd:Page>");
  // The index written above no longer names this file.
  fx.parts.erase("Doc_0/Annots/Page_1/Annotation.xml");
  fx.parts["Doc_0/Annots/P3.xml"] = testing::annot_part("c", "Watermark");
  fx.parts["Doc_0/Annots/P1.xml"] = testing::annot_part("a", "Link");
  fx.parts["Doc_0/Annots/P99.xml"] = testing::annot_part("z", "Link");
  auto doc = open_package(fx.build());
  ASSERT_TRUE(doc.has_value()) << doc.error().display();
  // One list for each page, not for each of the four entries. @PageID 30, 20 and 10 go to
  // positions 2, 1 and 0, whatever their order in the index; the list for 20 stays empty because
  // Gone.xml is not in the package.
  ASSERT_EQ(doc->document.annot_refs->second.size(), 3u);
  ASSERT_EQ(doc->page_annotations(0)->annots.size(), 1u);
  EXPECT_EQ(doc->page_annotations(0)->annots[0].id, "a");
  EXPECT_TRUE(doc->page_annotations(1)->annots.empty());
  ASSERT_EQ(doc->page_annotations(2)->annots.size(), 1u);
  EXPECT_EQ(doc->page_annotations(2)->annots[0].id, "c");
  // Entry 99 names no page, but its file exists, so the entry is set aside rather than lost. Had
  // the file been missing as well, it would have been dropped.
  ASSERT_EQ(doc->as_read.unpaired_annotation_refs.size(), 1u);
  EXPECT_EQ(doc->as_read.unpaired_annotation_refs[0].file_loc, "P99.xml");
}

TEST(OpenPackage, WithoutAnIndexEveryPageHasAnEmptyList) {
  PackageFixture fx;
  fx.parts["Doc_0/Document.xml"] =
      doc_root("<ofd:Page ID=\"1\" BaseLoc=\"Pages/Page_0/Content.xml\"/>");
  // The document still names PublicRes.xml; a resource part that cannot be read leaves public_res
  // without a value and does not fail the open.
  fx.parts.erase("Doc_0/PublicRes.xml");
  auto doc = open_package(fx.build());
  ASSERT_TRUE(doc.has_value()) << doc.error().display();
  // The paired record is made even without an index, so page_annotations gives an empty list for a
  // page that exists and null stays for positions past the end.
  ASSERT_TRUE(doc->document.annot_refs.has_value());
  ASSERT_NE(doc->page_annotations(0), nullptr);
  EXPECT_TRUE(doc->page_annotations(0)->annots.empty());
  EXPECT_FALSE(doc->public_res.has_value());
}

}  // namespace
}  // namespace ofd

namespace ofd {
namespace {

TEST(OpenPackage, HostilePartsFailCleanlyOrResolveBoundedly) {
  PackageFixture deep;
  std::string nested;
  // 10000 blocks, one inside the other. The open succeeds because the page part is not parsed yet;
  // reading the page must then return an error instead of running out of stack.
  for (int i = 0; i < 10000; ++i) nested += "<ofd:PageBlock ID=\"" + std::to_string(i) + "\">";
  nested += "<ofd:PathObject ID=\"x\" Boundary=\"0 0 1 1\"><ofd:AbbreviatedData>M 0 0</ofd:AbbreviatedData></ofd:PathObject>";
  for (int i = 0; i < 10000; ++i) nested += "</ofd:PageBlock>";
  deep.parts["Doc_0/Pages/Page_1/Content.xml"] = ofd_part(
      "Page", "<ofd:Area><ofd:PhysicalBox>0 0 10 10</ofd:PhysicalBox></ofd:Area><ofd:Content>"
              "<ofd:Layer ID=\"L\">" + nested + "</ofd:Layer></ofd:Content>");
  auto opened = open_package(deep.build());
  ASSERT_TRUE(opened.has_value());
  auto failed = opened->read_page(1);
  ASSERT_FALSE(failed.has_value());
  EXPECT_THAT(failed.error().display(), ::testing::HasSubstr("Conversion"));

  PackageFixture cycle;
  cycle.parts["Doc_0/DocumentRes.xml"] = ofd_part(
      "Res", "<ofd:ColorSpaces><ofd:ColorSpace ID=\"c\" Type=\"RGB\"/></ofd:ColorSpaces>"
             "<ofd:DrawParams><ofd:DrawParam ID=\"1\" Relative=\"2\"/>"
             "<ofd:DrawParam ID=\"2\" Relative=\"1\"/></ofd:DrawParams>");
  auto doc = open_package(cycle.build());
  ASSERT_TRUE(doc.has_value()) << doc.error().display();
  ASSERT_TRUE(doc->document_res.has_value());
  // The two DrawParams name each other, 1 to 2 and back to 1, so following Relative must stop by
  // itself. Neither sets a color or a width: the color comes back as none and the width as 0.2.
  EXPECT_FALSE(resolve_fill_color(*doc->document_res, 1).has_value());
  EXPECT_EQ(resolve_line_width(*doc->document_res, 2), 0.2);
}

using ::testing::HasSubstr;
using ::testing::Not;

// Counts occurrences that do not overlap: "aa" is found twice in "aaaa", since the search moves on
// by the length of `part`. `part` must not be empty, or the search would stay at one place and
// never end.
std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// Packages built to cost far more than their size: each is refused with a
// message naming the bound it passes, or opens with what passes the bound
// left as it is written, once, and saves back without loss.
TEST(OpenPackage, HostileNestsResourceCountsAndFilesStayWithinTheirBounds) {
  // Puts `depth` composites inside one another, with a single path at the center, ahead of what
  // layer L1 already holds. `open` must start a CompositeObject, as the closing tags are fixed.
  auto nest = [](const std::string& open, int depth) {
    std::string objects;
    for (int i = 0; i < depth; ++i) objects += open;
    objects += "<ofd:PathObject ID=\"6\" Boundary=\"0 0 1 1\"><ofd:AbbreviatedData>M 0 0</ofd:AbbreviatedData></ofd:PathObject>";
    for (int i = 0; i < depth; ++i) objects += "</ofd:CompositeObject>";
    PackageFixture fx;
    testing::replace_first(fx.parts["Doc_0/Pages/Page_1/Content.xml"], "<ofd:Layer ID=\"L1\">",
                           "<ofd:Layer ID=\"L1\">" + objects);
    return fx.build();
  };
  // Builds one resource part with its records spread over three blocks, so that the bound is
  // tested on their sum. 40000 + 30000 + 30000 is exactly 100000 and opens; one more is refused.
  // The color spaces all share the identifier "c", yet each one counts.
  auto resources = [](std::size_t color_spaces, std::size_t params_a, std::size_t params_b) {
    std::string body = "<ofd:ColorSpaces>";
    for (std::size_t i = 0; i < color_spaces; ++i) body += "<ofd:ColorSpace ID=\"c\" Type=\"RGB\"/>";
    body += "</ofd:ColorSpaces><ofd:DrawParams>";
    for (std::size_t i = 0; i < params_a; ++i) body += "<ofd:DrawParam ID=\"" + std::to_string(i + 20) + "\"/>";
    body += "</ofd:DrawParams><ofd:DrawParams>";
    // Each record is relative to the one before it (21 to 20, 22 to 21), which makes a chain as
    // long as the block. The identifiers repeat those of the first block.
    for (std::size_t i = 0; i < params_b; ++i) body += "<ofd:DrawParam ID=\"" + std::to_string(i + 20) + "\" Relative=\"" + std::to_string(i + 19) + "\"/>";
    body += "</ofd:DrawParams>";
    PackageFixture fx;
    fx.parts["Doc_0/PublicRes.xml"] = ofd_part("Res", body);
    return fx.build();
  };
  // An image whose directory record says it inflates one byte past the
  // bound: its few stored bytes would fail any inflate, so the message shows
  // whether one was tried.
  auto large_image = [] {
    PackageFixture fx;
    fx.parts.erase("Doc_0/Res/logo.png");
    testing::ZipBuilder zip;
    // The other parts are copied in as they are; the image was erased first so that the archive
    // holds a single entry of that name.
    for (const auto& [name, text] : fx.parts) zip.add(name, text);
    testing::RawZipEntry image;
    image.name = "Doc_0/Res/logo.png";
    image.payload = {1, 2, 3, 4};
    image.method = 8;
    // The bound is 64 << 20 = 67108864, so the entry declares 67108865 bytes, the number the
    // expected warning quotes. Method 8 is deflate, and only four bytes are really stored.
    image.size = static_cast<std::uint32_t>(kMaxResourceFileBytes + 1);
    zip.add_raw(image);
    return zip.build();
  };
  const std::string deep_message = "`CompositeObject` nested deeper than 256 levels";
  // A case either fails the open with `open_error` or opens and prints `line` once; with both
  // empty it must open with nothing skipped. The two deep nests differ in how they write Boundary,
  // as an attribute or as a child element, and both must meet the same bound.
  const struct {
    const char* name;
    std::vector<std::uint8_t> package;
    std::string open_error;  // the open fails with this, when not empty
    std::string line;        // else this line is written, once
  } cases[] = {
      {"composites of standard form past the bound", nest("<ofd:CompositeObject ID=\"5\" Boundary=\"0 0 1 1\">", 1000),
       "", deep_message},
      {"composites past the bound", nest("<ofd:CompositeObject ID=\"5\"><ofd:Boundary>0 0 1 1</ofd:Boundary>", 1000),
       "", deep_message},
      {"composites at the bound", nest("<ofd:CompositeObject ID=\"5\"><ofd:Boundary>0 0 1 1</ofd:Boundary>", 256), "",
       ""},
      {"resources at the bound", resources(40'000, 30'000, 30'000), "", ""},
      {"resources past the bound, over two blocks", resources(40'000, 30'000, 30'001),
       "more than 100000 resources in one resource part", ""},
      {"an image too large to inflate", large_image(), "",
       "Warning: Failed to load image 'Doc_0/Res/logo.png': I/O error: 67108865 bytes, more than the 67108864 a "
       "resource file may hold, using placeholder"},
  };
  // The process number in the name keeps test runs at the same time from writing to one file.
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / ("ofd_hostile_open_" + std::to_string(::getpid()) + ".ofd");
  for (const auto& c : cases) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    auto doc = open_package(c.package);
    // The page is read while the output is still captured, because a nest is met when its page is
    // parsed and not during the open. If the open failed, a null page stands in; the checks below
    // look at `doc` first.
    Result<const Page*> page = doc ? std::as_const(*doc).read_page(1) : Result<const Page*>(nullptr);
    const std::string lines = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    if (!c.open_error.empty()) {
      ASSERT_FALSE(doc.has_value()) << c.name;
      EXPECT_EQ(doc.error().kind(), OfdError::Kind::kConversion) << c.name;
      EXPECT_THAT(doc.error().display(), HasSubstr(c.open_error)) << c.name;
      continue;
    }
    ASSERT_TRUE(doc.has_value()) << c.name << ": " << doc.error().display();
    ASSERT_TRUE(page.has_value()) << c.name << ": " << page.error().display();
    if (c.line.empty()) {
      EXPECT_THAT(lines, Not(HasSubstr("skipped"))) << c.name;
    } else {
      EXPECT_EQ(count_of(lines, c.line), 1u) << c.name << ":\n" << lines;
      // The first check counts the expected line, this one counts lines of either wording
      // together. A nest of 1000 passes the bound of 256 by far, but must still be reported once
      // and not for each level.
      EXPECT_EQ(count_of(lines, "skipped") + count_of(lines, "Warning"), 1u) << c.name << ":\n" << lines;
    }
    // What was left as written is written back: the nest whole, the image's
    // entry as stored.
    ASSERT_TRUE(write_package(*doc, out).has_value()) << c.name;
    std::ifstream in(out, std::ios::binary);
    const std::vector<std::uint8_t> saved{std::istreambuf_iterator<char>(in), {}};
    auto reopened = open_package(saved);
    ASSERT_TRUE(reopened.has_value()) << c.name;
    auto saved_page = reopened->package->read_text("Doc_0/Pages/Page_1/Content.xml");
    auto read_page = doc->package->read_text("Doc_0/Pages/Page_1/Content.xml");
    ASSERT_TRUE(saved_page && read_page);
    EXPECT_EQ(*saved_page, *read_page) << c.name;
    const ZipArchive& archive = *reopened->package->archive();
    const auto image = reopened->package->archive_index("Doc_0/Res/logo.png");
    ASSERT_TRUE(image.has_value());
    // The saved directory must declare the same size as the source. For the large image that is
    // still 67108865 with four bytes behind it, which holds only if the save copied the entry as
    // stored and neither inflated it nor wrote the placeholder.
    EXPECT_EQ(archive.entries()[*image].size, doc->package->declared_size("Doc_0/Res/logo.png")) << c.name;
  }
  std::filesystem::remove(out);
  // The nest is kept by the layer as written, not as records: written again
  // from the records, the page gives it back whole.
  auto doc = open_package(cases[0].package);
  ASSERT_TRUE(doc.has_value());
  auto page = doc->read_page(1);
  ASSERT_TRUE(page.has_value());
  ASSERT_EQ((*page)->content->layers.at(0).objects.size(), 1u);  // the text object alone
  auto written = to_ofd_xml(**page);
  ASSERT_TRUE(written.has_value());
  // All 1000 opening tags return, far more than the 256 levels that are read as records, so the
  // text kept by the layer was written out uncut.
  EXPECT_EQ(count_of(*written, "<ofd:CompositeObject ID=\"5\" Boundary=\"0 0 1 1\">"), 1000u);
}

}  // namespace
}  // namespace ofd
