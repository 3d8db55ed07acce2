// Test helper: a small package built in memory for the editor tests, opened
// the same way as a real file. Three A4 pages; page 0 has two layers with
// objects "0" and "1" in the first and an image "5" with a transform in the
// second; pages 0 and 2 have one annotation file each (page 1 has none).
// Options leave out the resource parts or the annotation index.
#ifndef OFD_EDITOR_TESTING_EDITOR_FIXTURE_H_
#define OFD_EDITOR_TESTING_EDITOR_FIXTURE_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ofd/document/ofd_document.h"
#include "ofd/document/open_package.h"
#include "ofd/package/testing/zip_builder.h"

namespace ofd::testing {

// With the defaults the package is complete. Turning off a resource option drops the part but
// leaves its name in Document.xml, which gives a reference to an absent entry; turning off
// annotations drops the reference together with the parts.
struct FixtureOptions {
  bool public_res = true;
  bool document_res = true;
  bool annotations = true;
};

// Puts the XML declaration in front of a part's root element.
inline std::string part(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body;
}

inline std::vector<std::uint8_t> fixture_package(const FixtureOptions& options = {}) {
  const std::string ns = " xmlns:ofd=\"http://www.ofdspec.org/2016\"";
  // The page IDs 1, 2 and 3 are one above the page positions, and the annotation index refers to
  // pages by these IDs. MaxUnitID 50 is above every numeric ID used in the parts, the largest
  // being 21.
  std::string document =
      "<ofd:Document" + ns +
      "><ofd:CommonData><ofd:PageArea><ofd:PhysicalBox>0 0 210 297</ofd:PhysicalBox>"
      "</ofd:PageArea><ofd:PublicRes>PublicRes.xml</ofd:PublicRes>"
      "<ofd:DocumentRes>DocumentRes.xml</ofd:DocumentRes><ofd:MaxUnitID>50</ofd:MaxUnitID>"
      "</ofd:CommonData><ofd:Pages>"
      "<ofd:Page ID=\"1\" BaseLoc=\"Pages/Page_0/Content.xml\"/>"
      "<ofd:Page ID=\"2\" BaseLoc=\"Pages/Page_1/Content.xml\"/>"
      "<ofd:Page ID=\"3\" BaseLoc=\"Pages/Page_2/Content.xml\"/></ofd:Pages>";
  if (options.annotations) document += "<ofd:Annotations>Annots/Annotations.xml</ofd:Annotations>";
  document += "</ofd:Document>";

  // Font 3 and ResourceID 20 are defined in PublicRes.xml and DocumentRes.xml. The text's CTM
  // doubles and then shifts by 1, so its start at (0, 5) goes to (1, 11); the path has the
  // identity matrix; the image's CTM stretches a unit square to 50 by 40, the size of its
  // boundary. Text and image share the same boundary, one layer above the other.
  const std::string page0 =
      "<ofd:Page" + ns +
      "><ofd:Area><ofd:PhysicalBox>0 0 210 297</ofd:PhysicalBox></ofd:Area><ofd:Content>"
      "<ofd:Layer ID=\"10\">"
      "<ofd:TextObject ID=\"0\" Boundary=\"10 10 50 40\" Font=\"3\" Size=\"5\" "
      "CTM=\"2 0 0 2 1 1\"><ofd:TextCode X=\"0\" Y=\"5\">Hello</ofd:TextCode></ofd:TextObject>"
      "<ofd:PathObject ID=\"1\" Boundary=\"20 20 40 20\" CTM=\"1 0 0 1 0 0\">"
      "<ofd:AbbreviatedData>M 0 0 L 40 20</ofd:AbbreviatedData></ofd:PathObject>"
      "</ofd:Layer><ofd:Layer ID=\"11\">"
      "<ofd:ImageObject ID=\"5\" Boundary=\"10 10 50 40\" ResourceID=\"20\" "
      "CTM=\"50 0 0 40 0 0\"/>"
      "</ofd:Layer></ofd:Content></ofd:Page>";
  // The argument serves as layer ID, as the start of the object ID and in the text: "1" gives
  // layer 1, object 11 and the text "p1".
  const auto plain_page = [&](const std::string& id) {
    return "<ofd:Page" + ns +
           "><ofd:Area><ofd:PhysicalBox>0 0 210 297</ofd:PhysicalBox></ofd:Area><ofd:Content>"
           "<ofd:Layer ID=\"" + id + "\"><ofd:TextObject ID=\"" + id +
           "1\" Boundary=\"0 0 10 10\" Font=\"3\" Size=\"5\"><ofd:TextCode X=\"0\" Y=\"5\">p" +
           id + "</ofd:TextCode></ofd:TextObject></ofd:Layer></ofd:Content></ofd:Page>";
  };
  // The remark is the ID with an "r" in front, so "a1" has the remark "ra1"; the box becomes the
  // boundary of the appearance.
  const auto annot = [](const std::string& id, const std::string& box) {
    return "<ofd:Annot ID=\"" + id + "\" Type=\"Highlight\" Subtype=\"Highlight\">"
           "<ofd:Remark>r" + id + "</ofd:Remark><ofd:Parameters/>"
           "<ofd:Appearance Boundary=\"" + box + "\"/></ofd:Annot>";
  };

  ZipBuilder zip;
  // The root entry leads to Doc_0/Document.xml, and the locations in that part are relative to
  // Doc_0, so entry names here must match those paths.
  zip.add("OFD.xml", part("<ofd:OFD" + ns +
                          " Version=\"1.0\" DocType=\"OFD\"><ofd:DocBody><ofd:DocInfo>"
                          "<ofd:DocID>fixture-doc</ofd:DocID><ofd:Title>Fixture</ofd:Title>"
                          "</ofd:DocInfo><ofd:DocRoot>Doc_0/Document.xml</ofd:DocRoot>"
                          "</ofd:DocBody></ofd:OFD>"));
  zip.add("Doc_0/Document.xml", part(document));
  if (options.public_res) {
    zip.add("Doc_0/PublicRes.xml",
            part("<ofd:Res" + ns + " BaseLoc=\"Res\"><ofd:Fonts><ofd:Font ID=\"3\" "
                 "FontName=\"KaiTi\" FamilyName=\"KaiTi\"/></ofd:Fonts></ofd:Res>"));
  }
  if (options.document_res) {
    zip.add("Doc_0/DocumentRes.xml",
            part("<ofd:Res" + ns + " BaseLoc=\"Res\"><ofd:MultiMedias><ofd:MultiMedia ID=\"20\" "
                 "Type=\"Image\" Format=\"png\"><ofd:MediaFile>a.png</ofd:MediaFile>"
                 "</ofd:MultiMedia></ofd:MultiMedias></ofd:Res>"));
    // The entry lies under Res because the resource part's BaseLoc is put before the MediaFile
    // name. Its bytes are plain text, so it can stand for a stored file but cannot be decoded as
    // an image.
    zip.add("Doc_0/Res/a.png", "not really a png");
  }
  zip.add("Doc_0/Pages/Page_0/Content.xml", part(page0));
  zip.add("Doc_0/Pages/Page_1/Content.xml", part(plain_page("1")));
  zip.add("Doc_0/Pages/Page_2/Content.xml", part(plain_page("2")));
  if (options.annotations) {
    // PageID 1 is the page at position 0 and PageID 3 the one at position 2; PageID 2 has no
    // entry, which leaves the middle page without annotations. FileLoc is relative to the Annots
    // folder.
    zip.add("Doc_0/Annots/Annotations.xml",
            part("<ofd:Annotations" + ns +
                 "><ofd:Page PageID=\"1\"><ofd:FileLoc>Page_0/Annotation.xml</ofd:FileLoc>"
                 "</ofd:Page><ofd:Page PageID=\"3\"><ofd:FileLoc>Page_2/Annotation.xml"
                 "</ofd:FileLoc></ofd:Page></ofd:Annotations>"));
    zip.add("Doc_0/Annots/Page_0/Annotation.xml",
            part("<ofd:PageAnnot" + ns + ">" + annot("a1", "0 0 10 10") +
                 annot("a2", "5 5 10 10") + annot("a3", "20 20 5 5") + "</ofd:PageAnnot>"));
    zip.add("Doc_0/Annots/Page_2/Annotation.xml",
            part("<ofd:PageAnnot" + ns + ">" + annot("c1", "1 1 2 2") + "</ofd:PageAnnot>"));
  }
  return zip.build();
}

// Leaves the path data and all other fields at their defaults, for tests that need just an
// identifiable object.
inline PathObject path_object(std::string id, std::string box = "0 0 1 1") {
  PathObject path;
  path.id = std::move(id);
  path.boundary = std::move(box);
  return path;
}

// Sets nothing but the ID.
inline Annotation annotation_with_id(std::string id) {
  Annotation annotation;
  annotation.id = std::move(id);
  return annotation;
}

// Returns the fixture opened as a document; fails the test when it does not
// open.
inline OfdDocument open_fixture(const FixtureOptions& options = {}) {
  auto opened = open_package(fixture_package(options));
  if (!opened) ADD_FAILURE() << opened.error().display();
  return std::move(*opened);
}

}  // namespace ofd::testing

#endif  // OFD_EDITOR_TESTING_EDITOR_FIXTURE_H_
