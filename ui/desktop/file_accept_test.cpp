/*
 * Checks accept_filter's three outputs against a table, its nullopt for texts with no usable
 * entry, and the globs of extension_glob by handing them to the C library's fnmatch, so that what
 * a pattern matches is tested and not just its spelling.
 */
#include "ui/desktop/file_accept.h"

#include <gtest/gtest.h>

#include <fnmatch.h>

#include <string>
#include <vector>

namespace ui::desktop {
namespace {

TEST(FileAccept, BuildsPatternsAndMimeTypes) {
  struct Case {
    const char* accept;
    std::vector<std::string> patterns;
    std::vector<std::string> mimes;
    std::string name;
  };
  // MIME types come back in lower case while the name keeps the input's case, and ".tar.gz" counts
  // as one extension.
  const Case cases[] = {
      {".ofd", {"*.[oO][fF][dD]"}, {}, "*.ofd"},
      {" .PNG , image/jpeg,IMAGE/*", {"*.[pP][nN][gG]"}, {"image/jpeg", "image/*"},
       "*.PNG, image/jpeg, IMAGE/*"},
      {".tar.gz", {"*.[tT][aA][rR].[gG][zZ]"}, {}, "*.tar.gz"},
      // Malformed entries are skipped, the rest kept.
      {"., /png, image/, bad type/x, .jpg", {"*.[jJ][pP][gG]"}, {}, "*.jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.accept);
    const auto filter = accept_filter(c.accept);
    ASSERT_TRUE(filter.has_value());
    EXPECT_EQ(filter->patterns, c.patterns);
    EXPECT_EQ(filter->mime_types, c.mimes);
    EXPECT_EQ(filter->name, c.name);
  }
}

TEST(FileAccept, NothingUsableMeansNoFilter) {
  for (const char* accept : {"", "  ", ",,", "., /x, foo"}) {
    SCOPED_TRACE(accept);
    EXPECT_FALSE(accept_filter(accept).has_value());
  }
}

// GTK's file filters match fnmatch-style globs; the generated pattern must
// find the extension in any case and take glob characters literally.
TEST(FileAccept, ExtensionGlobMatchesAnyCaseAndOnlyThatExtension) {
  struct Case {
    const char* extension;
    const char* name;
    bool matches;
  };
  // "x.aXYb" and "x.aq" would match if the star or question mark stayed a wildcard;
  // "report.ofd.bak" fails because nothing may follow the extension.
  const Case cases[] = {
      {".ofd", "report.ofd", true},      {".ofd", "REPORT.OFD", true},
      {".ofd", "report.Ofd", true},      {".ofd", "report.ofd.bak", false},
      {".ofd", "reportofd", false},      {".a*b", "x.a*b", true},
      {".a*b", "x.aXYb", false},         {".a?", "x.aq", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.extension) + " " + c.name);
    const std::string glob = extension_glob(c.extension);
    // fnmatch returns 0 for a match, and with no flags a backslash escapes the next character.
    EXPECT_EQ(fnmatch(glob.c_str(), c.name, 0) == 0, c.matches) << glob;
  }
}

}  // namespace
}  // namespace ui::desktop
