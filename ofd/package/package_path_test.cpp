// The path rules that turn locations in XML parts into entry names.
#include "ofd/package/package_path.h"

#include <gtest/gtest.h>

namespace ofd {
namespace {

struct PathCase {
  const char* in;
  const char* out;
};

TEST(PackagePath, NormalizePath) {
  const PathCase cases[] = {
      {"Doc_0/Pages/Page_0/Content.xml", "Doc_0/Pages/Page_0/Content.xml"},
      {"Doc_0\\Pages\\Page_0\\Content.xml", "Doc_0/Pages/Page_0/Content.xml"},
      {"/Doc_0//Res/./a.png", "Doc_0/Res/a.png"},
      {"Doc_0/Res/../../Doc_0/Res/font_4.ttf", "Doc_0/Res/font_4.ttf"},
      {"../../etc/passwd", "etc/passwd"},  // never climbs above the root
      {"a/b/../../../c", "c"},
      {"Doc_0/Images Fonts/font_4.ttf", "Doc_0/Images Fonts/font_4.ttf"},
      {"a/b/", "a/b"},
      {"...", "..."},
      {"", ""},
      {"/", ""},
      {"./", ""},
      {"..", ""},
      {"a/./b", "a/b"},
      {"a/.b/..c", "a/.b/..c"},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(normalize_path(c.in), c.out) << c.in;
    // A path is taken as normalised exactly when normalising leaves it as it is.
    EXPECT_EQ(is_normalized_path(c.in), std::string_view(c.in) == c.out && *c.in != '\0') << c.in;
  }
}

TEST(PackagePath, BaseDirOf) {
  const PathCase cases[] = {
      {"Doc_0", "Doc_0/"},
      {"Doc_0/", "Doc_0/"},
      {"Doc_0//", "Doc_0/"},
      {"Res/", "Res/"},
      {"Doc_0/Annots/Annotations.xml", "Doc_0/Annots/"},
      {"Annotations.xml", "/"},
      {"Doc 0", "Doc 0/"},              // spaces are part of the name
      {"Images Fonts", "Images Fonts/"},
      {"Doc.0", "/"},                   // a dotted folder reads as a file
      {".hidden", ".hidden/"},          // a leading dot is no extension
      {"Res/..", "Res/../"},
      {"logo", "logo/"},
      {"/Doc_0/Res", "/Doc_0/Res/"},
      {"Doc_0\\Res\\", "Doc_0\\Res/"},
      {"", ""},
      {"/", ""},
      {"\\", ""},
  };
  for (const PathCase& c : cases) EXPECT_EQ(base_dir_of(c.in), c.out) << c.in;
}

TEST(PackagePath, JoinLocationTakesRootedLocationsFromThePackageRoot) {
  struct Case {
    const char* base;
    const char* location;
    const char* looked_up;  // normalize_path of the joined text
  };
  const Case cases[] = {
      {"Doc_0/", "Pages/Page_0/Content.xml", "Doc_0/Pages/Page_0/Content.xml"},
      {"Doc_0/", "/Doc_0/Pages/Page_0/Content.xml", "Doc_0/Pages/Page_0/Content.xml"},
      {"Doc_0/Annots/", "/Doc_0/Annots/Page_0/Annotation_0.xml",
       "Doc_0/Annots/Page_0/Annotation_0.xml"},
      {"Doc_0/", "\\Doc_0\\Res\\a.png", "Doc_0/Res/a.png"},
      {"Doc_0/", "../Doc_0/DocumentRes.xml", "Doc_0/DocumentRes.xml"},
      {"Doc_0/", "", "Doc_0"},
      {"", "Document.xml", "Document.xml"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(normalize_path(join_location(c.base, c.location)), c.looked_up)
        << c.base << " + " << c.location;
  }
  // Nested: the resource folder of a Res part is itself a location.
  EXPECT_EQ(normalize_path(join_location(join_location("Doc_0/", base_dir_of("/Doc_0/Res")),
                                         "font.ttf")),
            "Doc_0/Res/font.ttf");
}

}  // namespace
}  // namespace ofd
