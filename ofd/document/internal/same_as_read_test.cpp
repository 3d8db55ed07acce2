// Telling a record that still says what its part said from one that was
// changed, whatever was filled in since in memory only.
#include "ofd/document/internal/same_as_read.h"

#include <gtest/gtest.h>

#include <functional>

#include "ofd/document/testing/package_fixture.h"
#include "ofd/xml/ofd_xml.h"

namespace ofd {
namespace {

// Parses a part's text into a record. A parse failure is recorded without ending the test, and an
// empty record stands in so that the caller can go on.
template <class T>
T read(const std::string& text) {
  auto record = from_ofd_xml<T>(text);
  EXPECT_TRUE(record.has_value());
  return record ? std::move(*record) : T{};
}

// One change to a record, and whether same_as_read should still find it equal to the record as
// read.
template <class T>
struct Case {
  const char* what;
  std::function<void(T&)> change;
  bool same;
};

// Applies each change to a new copy of the record read, so that the cases do not build on one
// another. The copy named before is taken after the change, because same_as_read empties the
// memory fields while it compares: the last check fails if one of them is not put back.
template <class T>
void check(const std::string& text, const std::vector<Case<T>>& cases) {
  const T as_read = read<T>(text);
  for (const Case<T>& c : cases) {
    T record = as_read;
    c.change(record);
    const T before = record;
    EXPECT_EQ(same_as_read(record, as_read), c.same) << c.what;
    EXPECT_TRUE(record == before) << c.what << ": memory fields put back";
  }
}

// The cases expected to be the same touch nothing but fields that MemoryFieldsAside empties, and
// the others change what the part says. The indexing at 0 needs a fixture with at least one font,
// one media item and one layer.
TEST(SameAsRead, MemoryFieldsDoNotCountEditsDo) {
  const testing::PackageFixture fx;
  check<Document>(fx.parts.at("Doc_0/Document.xml"),
                  {{"as read", [](Document&) {}, true},
                   {"pages loaded, annotations paired",
                    [](Document& d) {
                      d.pages.loaded_pages.resize(2);
                      d.pages.page_positions["0"] = 0;
                      d.pages.current_index = 0;
                      // Even an empty pair differs from no value, so this alone would make the
                      // records unequal if it were not set aside.
                      d.annot_refs.emplace();
                    },
                    true},
                   {"a page reference appended", [](Document& d) { d.pages.page.push_back(PageRef{}); }, false},
                   {"the index location named", [](Document& d) { d.annotations = "Annots/Index.xml"; }, false}});
  check<Res>(fx.parts.at("Doc_0/PublicRes.xml"),
             {{"font bytes and metrics filled in",
               [](Res& r) {
                 r.fonts->fonts[0].data = std::vector<std::uint8_t>{1, 2};
                 r.fonts->fonts[0].metrics.name = "SimSun";
               },
               true},
              {"a font renamed", [](Res& r) { r.fonts->fonts[0].font_name = "Other"; }, false}});
  check<Res>(fx.parts.at("Doc_0/DocumentRes.xml"),
             {{"image bytes filled in", [](Res& r) { r.multi_medias->multi_medias[0].data = std::vector<std::uint8_t>{1}; }, true},
              {"an image's format rewritten", [](Res& r) { r.multi_medias->multi_medias[0].format = "png"; }, false}});
  check<Page>(fx.parts.at("Doc_0/Pages/Page_0/Content.xml"),
              {{"identified, positioned, marked",
                [](Page& p) {
                  p.id = "0";
                  p.page_index = 0;
                  p.revision = 7;
                  p.modified = true;
                },
                true},
               {"an object removed", [](Page& p) { p.content->layers[0].objects.clear(); }, false}});
}

// The equal case hashes a copy in another buffer, so the fingerprint has to depend on the content
// and not on where it lies.
TEST(SameAsRead, FingerprintsTellChangedBytes) {
  const std::vector<std::uint8_t> read_bytes{1, 2, 3, 4};
  const BytesFingerprint as_read = fingerprint_of(read_bytes);
  EXPECT_EQ(fingerprint_of(std::vector<std::uint8_t>(read_bytes)), as_read);
  // The first of these has the same length, so the hash alone must tell it apart; the shorter and
  // the empty one already differ in size.
  for (const std::vector<std::uint8_t>& other : {std::vector<std::uint8_t>{1, 2, 3, 5}, std::vector<std::uint8_t>{1, 2, 3},
                                                 std::vector<std::uint8_t>{}}) {
    EXPECT_NE(fingerprint_of(other), as_read) << other.size();
  }
}

}  // namespace
}  // namespace ofd
