// Test helper: a small, valid OFD package held as part texts that a test can
// change before building the archive bytes: two pages, a font and an image
// in the resources, and an annotation index whose one file belongs to the
// second page. Header-only so that nothing of it reaches the library.
#ifndef OFD_DOCUMENT_TESTING_PACKAGE_FIXTURE_H_
#define OFD_DOCUMENT_TESTING_PACKAGE_FIXTURE_H_

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ofd/package/testing/zip_builder.h"

namespace ofd::testing {

// A part whose root element is `root` (which may carry attributes after its name).
inline std::string ofd_part(const std::string& root, const std::string& body) {
  const std::string name = root.substr(0, root.find(' '));
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ofd:" + root +
         " xmlns:ofd=\"http://www.ofdspec.org/2016\">" + body + "</ofd:" + name + ">";
}

// Replaces the first `from` in `text` by `to`.
inline void replace_first(std::string& text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
}

inline std::string page_part(const std::string& text, const std::string& object_id = "5") {
  return ofd_part("Page",
                  "<ofd:Area><ofd:PhysicalBox>0 0 210 297</ofd:PhysicalBox></ofd:Area>"
                  "<ofd:Content><ofd:Layer ID=\"L1\"><ofd:TextObject ID=\"" + object_id +
                      "\" Boundary=\"10 10 50 10\" Font=\"3\" Size=\"5\">"
                      "<ofd:TextCode X=\"0\" Y=\"4\">" + text +
                      "</ofd:TextCode></ofd:TextObject></ofd:Layer></ofd:Content>");
}

inline std::string annot_part(const std::string& id, const std::string& type) {
  return ofd_part("PageAnnot", "<ofd:Annot ID=\"" + id + "\" Type=\"" + type +
                                   "\" Subtype=\"Rectangle\"><ofd:Parameters/>"
                                   "<ofd:Appearance Boundary=\"1 2 3 4\"/></ofd:Annot>");
}

struct PackageFixture {
  std::map<std::string, std::string> parts = {
      {"OFD.xml",
       ofd_part("OFD Version=\"1.0\"", "<ofd:DocBody><ofd:DocInfo><ofd:DocID>abc</ofd:DocID>"
                       "<ofd:Title>Fixture</ofd:Title></ofd:DocInfo>"
                       "<ofd:DocRoot>Doc_0/Document.xml</ofd:DocRoot></ofd:DocBody>")},
      {"Doc_0/Document.xml",
       ofd_part("Document",
                "<ofd:CommonData><ofd:PublicRes>PublicRes.xml</ofd:PublicRes>"
                "<ofd:DocumentRes>DocumentRes.xml</ofd:DocumentRes>"
                "<ofd:MaxUnitID>10</ofd:MaxUnitID></ofd:CommonData>"
                "<ofd:Pages><ofd:Page ID=\"1\" BaseLoc=\"Pages/Page_0/Content.xml\"/>"
                "<ofd:Page ID=\"7\" BaseLoc=\"Pages/Page_1/Content.xml\"/></ofd:Pages>"
                "<ofd:Annotations>Annots/Annotations.xml</ofd:Annotations>")},
      {"Doc_0/PublicRes.xml",
       ofd_part("Res BaseLoc=\"Res\"", "<ofd:Fonts><ofd:Font ID=\"3\" FamilyName=\"宋体\" FontName=\"SimSun\">"
                       "<ofd:FontFile>font.ttf</ofd:FontFile></ofd:Font></ofd:Fonts>")
      },
      {"Doc_0/DocumentRes.xml",
       ofd_part("Res BaseLoc=\"Res\"", "<ofd:MultiMedias><ofd:MultiMedia ID=\"4\" Type=\"Image\" Format=\"GIF\">"
                       "<ofd:MediaFile>logo.png</ofd:MediaFile></ofd:MultiMedia></ofd:MultiMedias>")},
      {"Doc_0/Pages/Page_0/Content.xml", page_part("Hello")},
      {"Doc_0/Pages/Page_1/Content.xml", page_part("World")},
      {"Doc_0/Annots/Annotations.xml",
       ofd_part("Annotations", "<ofd:Page PageID=\"7\"><ofd:FileLoc>Page_1/Annotation.xml"
                               "</ofd:FileLoc></ofd:Page>")},
      {"Doc_0/Annots/Page_1/Annotation.xml", annot_part("a1", "Link")},
      {"Doc_0/Res/font.ttf", "FONTDATA"},
      {"Doc_0/Res/logo.png", "PNGDATA"},
  };


  std::vector<std::uint8_t> build() const {
    ZipBuilder zip;
    for (const auto& [name, text] : parts) zip.add(name, text);
    return zip.build();
  }
};

}  // namespace ofd::testing

#endif  // OFD_DOCUMENT_TESTING_PACKAGE_FIXTURE_H_
