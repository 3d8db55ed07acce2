// OfdPackage over the real sample files: each one opens, and every part and
// resource file its XML names is found by the path rules.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "ofd/package/ofd_package.h"
#include "ofd/package/package_path.h"
#include "ofd/package/testing/sample_file.h"

namespace ofd {
namespace {

// Cuts at the first colon, so "ofd:Page" gives "Page" and an unprefixed name comes back whole. The
// view points into the node's own name, so it must not outlive the document.
std::string_view local_name(const pugi::xml_node& n) {
  std::string_view name = n.name();
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Every element of `root`'s subtree named `name` in any namespace prefix.
std::vector<pugi::xml_node> elements(const pugi::xml_node& root, std::string_view name) {
  // The nodes returned are handles into the parsed document, not copies, so the caller has to keep
  // that document alive while it uses them.
  std::vector<pugi::xml_node> out;
  for (const pugi::xpath_node& x : root.select_nodes("descendant-or-self::*")) {
    if (local_name(x.node()) == name) out.push_back(x.node());
  }
  return out;
}

std::string text_of(const pugi::xml_node& n) { return n.text().as_string(); }

// Cuts at the last separator of either kind: "Doc_0/Document.xml" gives "Doc_0", and a path with
// no separator gives an empty string.
std::string parent_of(const std::string& path) {
  const auto sep = path.find_last_of("/\\");
  return sep == std::string::npos ? std::string() : path.substr(0, sep);
}

// Follows the package's locations the way opening a document does and
// returns every location that names no entry.
std::vector<std::string> missing_locations(const OfdPackage& package) {
  std::vector<std::string> missing;
  // An entry that cannot be read and one that is not well-formed XML are recorded alike. On false
  // the caller skips whatever that part would have named, so one bad part adds one path here, not
  // one for each of its children.
  auto parse = [&](const std::string& path, pugi::xml_document& doc) {
    auto text = package.read_text(path);
    if (!text || !doc.load_string(text->c_str())) {
      missing.push_back(path);
      return false;
    }
    return true;
  };
  // Reads the entry instead of asking contains(), so one that is present but fails to decompress
  // is reported too.
  auto check = [&](const std::string& path) {
    if (!package.read_bytes(path)) missing.push_back(path);
  };

  pugi::xml_document ofd;
  if (!parse("OFD.xml", ofd)) return missing;
  for (const pugi::xml_node& doc_root : elements(ofd, "DocRoot")) {
    const std::string doc_path = text_of(doc_root);
    pugi::xml_document document;
    if (!parse(doc_path, document)) continue;
    // Page, resource and annotation locations in the document are resolved against the folder that
    // holds it, so the base is worked out anew for each DocRoot.
    const std::string base = base_dir_of(parent_of(doc_path));
    for (const pugi::xml_node& page : elements(document, "Page")) {
      // Page elements are matched at any depth; one without a BaseLoc names no file and is passed
      // over.
      if (page.attribute("BaseLoc")) check(join_location(base, page.attribute("BaseLoc").value()));
    }
    for (const char* res_name : {"DocumentRes", "PublicRes"}) {
      for (const pugi::xml_node& loc : elements(document, res_name)) {
        pugi::xml_document res;
        if (!parse(join_location(base, text_of(loc)), res)) continue;
        // Font and media files hang off the resource file's own BaseLoc, itself joined to the
        // document's base. Without that attribute value() is an empty string, not null.
        const std::string folder =
            join_location(base, base_dir_of(res.document_element().attribute("BaseLoc").value()));
        for (const char* file : {"FontFile", "MediaFile"}) {
          for (const pugi::xml_node& f : elements(res, file)) check(join_location(folder, text_of(f)));
        }
      }
    }
    for (const pugi::xml_node& loc : elements(document, "Annotations")) {
      const std::string index_path = join_location(base, text_of(loc));
      pugi::xml_document index;
      if (!parse(index_path, index)) continue;
      for (const pugi::xml_node& f : elements(index, "FileLoc")) {
        // Resolved against the path of the annotation index, not against the document's base as
        // the locations above are.
        check(join_location(base_dir_of(index_path), text_of(f)));
      }
    }
  }
  return missing;
}

TEST(OfdPackageSamples, EveryLocationOfEverySampleIsFound) {
  // Files whose XML names entries they do not hold.
  const std::vector<std::pair<std::string, std::vector<std::string>>> known_missing = {
      {"libofd-sample0-malformed.ofd", {"Doc_0"}},  // DocRoot names a folder
      {"ofdrw-conv-testImageNotFound.ofd", {"Doc_0/Res_0/image_135.PNG"}},
      {"ofdrw-layout-Page5.ofd", {"Doc_0/PublicRes.xml"}},
      {"ofdrw-conv-h-two-seals.ofd", {"Doc_0/PublicRes.xml"}},
      {"ofdrw-conv-V4RideRight.ofd", {"Doc_0/PublicRes.xml"}},
      {"ofdrw-layout-keyword-seal-and-sign.ofd", {"Doc_0/Annotations.xml"}},
      {"ofdrw-conv-ano.ofd",
       {"Doc_0/Pages/Page_3/Annotation.xml", "Doc_0/Pages/Page_4/Annotation.xml",
        "Doc_0/Pages/Page_5/Annotation.xml", "Doc_0/Pages/Page_69/Annotation.xml"}},
  };
  // Counted so that an empty or wrong sample folder fails at the end instead of passing with
  // nothing checked.
  int files = 0;
  for (const auto& dirent : std::filesystem::recursive_directory_iterator(OFD_SAMPLES_DIR)) {
    if (dirent.path().extension() != ".ofd") continue;
    ++files;
    const std::string name = dirent.path().filename().string();
    SCOPED_TRACE(name);
    auto package = OfdPackage::open(testing::read_file_bytes(dirent.path()));
    ASSERT_TRUE(package.has_value()) << package.error().display();
    ASSERT_TRUE(package->read_text("OFD.xml").has_value());
    // Stays empty for a sample not in the table, which must then have no missing location at all.
    std::vector<std::string> expected;
    for (const auto& [file, paths] : known_missing) {
      if (file == name) expected = paths;
    }
    std::vector<std::string> missing;
    // Locations are collected as joined from the XML; normalising them gives the spelling the
    // table uses.
    for (const std::string& m : missing_locations(*package)) missing.push_back(normalize_path(m));
    // Compares whole lists, order and repeats included, so a listed path that starts to be found
    // fails the test just as a new missing one does.
    EXPECT_EQ(missing, expected);
  }
  EXPECT_GE(files, 60);
}

TEST(OfdPackageSamples, ConformanceLayoutsFindTheirRootAndParts) {
  struct Case {
    const char* file;
    const char* root;
    std::vector<const char*> parts;
  };
  const Case cases[] = {
      {"c5-6.2.002-flat-structure.ofd", "", {"Document.xml", "Content_1.xml", "PublicRes.xml"}},
      {"c5-6.2.003-relative-paths.ofd", "", {"./Doc_0/Document.xml", "Doc_0/../Doc_0/DocumentRes.xml",
                                              "Doc_0/Res/../../Doc_0/Res/font_4.ttf"}},
      {"c5-6.2.004_2-space-in-paths.ofd", "", {"Doc_0/Images Fonts/font_4.ttf",
                                                "Doc_0/Images Fonts/image_26.gif"}},
      {"c5-6.1.005-ofdxml-at-end-of-zip.ofd", "", {"Doc_0/Document.xml"}},
      {"ofdrw-reader-chineseDir.ofd", "", {"Doc_0/Res/这是一个中文目录/数据文件.txt"}},
      // Stored as "DOC_0/Res/...", named "Doc_0/Res/..." in the XML.
      {"ofdrw-conv-containsJPEG.ofd", "", {"Doc_0/Res/Image_4.JPEG", "Doc_0/Res/Image_8.JPEG"}},
      // Locations from the package root: an annotation file and an image.
      {"ofdrw-conv-testImageNotFound.ofd", "",
       {"/Doc_0/Annots/Page_0/Annotation_0.xml"}},
      {"ofdrw-conv-nonstandard-res-path.ofd", "", {"/Doc_0/Res/2.gif"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto package = OfdPackage::open(testing::read_sample(c.file));
    ASSERT_TRUE(package.has_value()) << package.error().display();
    EXPECT_EQ(package->root, c.root);
    // Paths are passed as written, so normalising is tested as well:
    // "Doc_0/../Doc_0/DocumentRes.xml" has to reach "Doc_0/DocumentRes.xml". A failed part does
    // not stop the ones after it.
    for (const char* part : c.parts) EXPECT_TRUE(package->read_bytes(part).has_value()) << part;
  }
}

}  // namespace
}  // namespace ofd
