/*
 * Runs the location helpers on literal texts and compares the names, folders and answers they
 * give, with no package opened. Base folders that are not empty are passed with their closing
 * slash. Folder results are not normalised and may keep a leading "./" or "/", while entry names
 * from resolve_location are.
 */
#include "ofd/document/internal/locations.h"

#include <gtest/gtest.h>

namespace ofd {
namespace {

TEST(Locations, RootedLocationsStartAtThePackageRoot) {
  const struct {
    const char* base;
    const char* location;
    const char* name;
  } cases[] = {
      {"Doc_0/", "Pages/Page_0/Content.xml", "Doc_0/Pages/Page_0/Content.xml"},
      {"Doc_0/", "/Doc_0/Pages/Page_0/Content.xml", "Doc_0/Pages/Page_0/Content.xml"},
      {"Doc_0/", "./Pages/../Res/a.png", "Doc_0/Res/a.png"},
      {"Doc_0/", "../Doc_0/Pages/Page_1/Content.xml", "Doc_0/Pages/Page_1/Content.xml"},
      {"Doc 0/", "Images Fonts/a b.ttf", "Doc 0/Images Fonts/a b.ttf"},
      {"", "Document.xml", "Document.xml"},
      {"Doc_0/", "\\Doc_0\\Res\\a.png", "Doc_0/Res/a.png"},
  };
  for (const auto& c : cases) EXPECT_EQ(resolve_location(c.base, c.location), c.name) << c.location;
}

TEST(Locations, FoldersOfResourceAndIndexLocations) {
  EXPECT_EQ(document_base_folder("Doc_0/Document.xml"), "Doc_0/");
  EXPECT_EQ(document_base_folder("./Doc_0/Document.xml"), "./Doc_0/");
  EXPECT_EQ(document_base_folder("Document.xml"), "");
  EXPECT_EQ(location_folder("Doc_0/", "Res"), "Doc_0/Res/");
  EXPECT_EQ(location_folder("Doc_0/", ""), "Doc_0/");
  EXPECT_EQ(location_folder("Doc_0/", "Annots/Annotations.xml"), "Doc_0/Annots/");
  EXPECT_EQ(location_folder("Doc_0/", "/Res"), "/Res/");
  // The leading slash kept by the folder is gone once the name is resolved.
  EXPECT_EQ(resolve_location(location_folder("Doc_0/", "/Res"), "a.png"), "Res/a.png");
}

TEST(Locations, ClimbingAboveTheRootIsDetected) {
  // Depth goes 1, 0, 1, 2 and never below zero.
  EXPECT_FALSE(location_leaves_package("Doc_0/", "../Doc_0/a.xml"));
  EXPECT_TRUE(location_leaves_package("Doc_0/", "../../a.xml"));
  // The leading slash makes an empty segment, which adds no depth, so the first ".." already goes
  // to -1.
  EXPECT_TRUE(location_leaves_package("", "/../a.xml"));
  EXPECT_FALSE(location_leaves_package("", "a/./b/../c"));
}

TEST(Locations, ExtensionOfTheLastComponent) {
  EXPECT_EQ(extension_of("Res/logo.PNG"), "PNG");
  EXPECT_EQ(extension_of("Res.d/logo"), "");
  EXPECT_EQ(extension_of("a.tar.gz"), "gz");
}

}  // namespace
}  // namespace ofd
