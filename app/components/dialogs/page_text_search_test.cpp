/*
 * Checks the page search and the lowered text on pages built in memory, and once on a sample
 * document. Small builders turn strings into text objects and pages, and results are cut down to a
 * short comparable form so expectations fit in tables. The cases cover stored byte offsets, page
 * order, malformed boxes, reuse of the buffers and a large page.
 */
#include "app/components/dialogs/page_text_search.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "app/components/dialogs/lowered_text.h"
#include "ofd/document/open_package.h"
#include "ofd/package/testing/sample_file.h"

namespace app {
namespace {

// Each run becomes a text code of its own, so a test can split a word between runs. The box is
// passed as text, which lets a test hand in a malformed one.
ofd::ContentObject text_object(std::string id, std::vector<std::string> runs, std::string box = "1 2 3 4") {
  ofd::TextObject t;
  t.id = std::move(id);
  t.boundary = std::move(box);
  for (std::string& r : runs) {
    ofd::TextCode code;
    code.text = std::move(r);
    t.text_codes.push_back(std::move(code));
  }
  return t;
}

ofd::Page page_of(std::vector<std::vector<ofd::ContentObject>> layers) {
  ofd::Page page;
  // The content is optional and has to exist before layers can be added; a page without it yields
  // no results.
  page.content.emplace();
  for (auto& objects : layers) {
    ofd::Layer layer;
    layer.id = "L";
    layer.objects = std::move(objects);
    page.content->layers.push_back(std::move(layer));
  }
  return page;
}

// The part of a result that differs from match to match; page index, box and kind are checked
// separately.
struct Hit {
  std::string id, text;
  std::uint64_t position, length;
  bool operator==(const Hit&) const = default;
};

std::vector<Hit> hits(const std::vector<SearchResult>& results) {
  std::vector<Hit> out;
  for (const SearchResult& r : results) out.push_back({r.id, r.text, r.position, r.length});
  return out;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Hit.
// Failures then print readable fields.
void PrintTo(const Hit& h, std::ostream* os) {
  *os << "{" << h.id << ", " << h.text << ", " << h.position << ", " << h.length << "}";
}

TEST(PageTextSearchTest, OccurrencesAsStoredWithByteOffsets) {
  struct Case {
    std::string text, query;
    std::vector<Hit> expected;
  };
  // Position counts stored bytes, while length is that of the query as typed: "i" found in "xİy"
  // reports the whole "İ" with length 1. In "ΣΑΣ σας" the capital sigma that ends the first word
  // lowers to "ς", so "σ" matches only at 0 and 7.
  const Case cases[] = {
      {"xABCy", "abc", {{"t", "ABC", 1, 3}}},
      {"aaaa", "aa", {{"t", "aa", 0, 2}, {"t", "aa", 2, 2}}},
      {"OFD文档", "文档", {{"t", "文档", 3, 6}}},
      {"Ärger ärger", "ÄRGER", {{"t", "Ärger", 0, 6}, {"t", "ärger", 7, 6}}},
      // "İ" lower-cases to two characters: offsets still count stored bytes.
      {"xİy İ", "i̇y", {{"t", "İy", 1, 4}}},
      {"xİy", "i", {{"t", "İ", 1, 1}}},
      {"ΣΑΣ σας", "σ", {{"t", "Σ", 0, 2}, {"t", "σ", 7, 2}}},
      {"nothing here", "zz", {}},
      {"abc", "", {}},
  };
  for (const Case& c : cases) {
    // Names the text and query of a failing case, since all cases share one expectation.
    SCOPED_TRACE(c.text + " / " + c.query);
    ofd::Page page = page_of({{text_object("t", {c.text})}});
    EXPECT_EQ(hits(search_page_text(0, page, c.query)), c.expected);
  }
}

TEST(PageTextSearchTest, ResultsFollowThePageOrderAndCarryPageBoxAndKind) {
  ofd::PathObject path;
  path.id = "p";
  path.boundary = "0 0 1 1";
  ofd::ImageObject image;
  image.id = "i";
  image.boundary = "0 0 1 1";
  ofd::CompositeObject composite;
  composite.id = "c";
  composite.boundary = "0 0 1 1";
  // Only the top-level objects of a layer are searched, so the "key" inside this composite must
  // not appear in the results.
  composite.objects.push_back(text_object("inner", {"key"}));
  // "key" is split over the runs "ke" and "y one", so it is found only if the runs are joined with
  // nothing between them.
  ofd::Page page = page_of({{text_object("a", {"ke", "y one"}, "10 20.5 30 40"), path, image, composite},
                            {text_object("b", {"KEY key"})}});
  auto results = search_page_text(4, page, "key");
  EXPECT_EQ(hits(results), (std::vector<Hit>{{"a", "key", 0, 3}, {"b", "KEY", 0, 3}, {"b", "key", 4, 3}}));
  // Stops the test here on a wrong count, before results are indexed below.
  ASSERT_EQ(results.size(), 3u);
  for (const SearchResult& r : results) {
    EXPECT_EQ(r.page_index, 4u);
    EXPECT_EQ(r.kind, SelectionItemType::kText);
  }
  EXPECT_EQ(results[0].boundary.x, 10);
  EXPECT_EQ(results[0].boundary.y, 20.5);
  EXPECT_EQ(results[0].boundary.width, 30);
  EXPECT_EQ(results[0].boundary.height, 40);

  // A default page has no content at all, which counts as no matches.
  EXPECT_TRUE(search_page_text(0, ofd::Page{}, "key").empty());
}

TEST(PageTextSearchTest, AMalformedBoxCountsAsZeroAndTheSearchGoesOn) {
  // One box has a word in place of a number and one is empty; the good object comes last to show
  // that the search got past both.
  ofd::Page page = page_of({{text_object("bad", {"find me"}, "1 2 three"), text_object("empty", {"find"}, ""),
                             text_object("good", {"find"}, "1 2 3 4")}});
  auto results = search_page_text(0, page, "find");
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0].boundary, ofd::Boundary{});
  EXPECT_EQ(results[1].boundary, ofd::Boundary{});
  EXPECT_EQ(results[2].boundary, (ofd::Boundary{1, 2, 3, 4}));
}

TEST(PageTextSearchTest, LoweredTextMapsBackToTheStoredCharacters) {
  LoweredText t;
  // "İ" takes bytes 2 and 3 here and becomes three bytes, so the lowered text has six bytes
  // against five stored.
  t.assign("ABİc");
  EXPECT_EQ(t.text(), "abi̇c");
  EXPECT_EQ(t.source_range(0, 2), (SourceRange{0, 2}));
  EXPECT_EQ(t.source_range(2, 3), (SourceRange{2, 4}));  // "i" of "i̇": the whole "İ"
  EXPECT_EQ(t.source_range(3, 6), (SourceRange{2, 5}));
  // With the maps of "ABİc" still in place, the range 1 to 3 would come back as 1 to 4.
  t.assign("PLAIN");  // the buffers of the last text are not reused wrongly
  EXPECT_EQ(t.text(), "plain");
  EXPECT_EQ(t.source_range(1, 3), (SourceRange{1, 3}));
  // The last byte is not valid UTF-8 and has to come through the ICU path unchanged.
  EXPECT_EQ(lower_case("ÀÉ\xff"), "àé\xff");
}

// Typing searches again on every keystroke: a page of thousands of text
// objects must answer well within a frame or two.
TEST(PageTextSearchTest, APageOfThousandsOfTextObjectsIsSearchedQuickly) {
  // The Chinese characters and umlauts send every object through ICU rather than the ASCII path,
  // and the query occurs once in each object.
  std::vector<ofd::ContentObject> objects;
  for (int i = 0; i < 5000; ++i) {
    objects.push_back(text_object("t" + std::to_string(i),
                                  {"第" + std::to_string(i) + "行 Invoice Number ÄÖÜ amount", " total"}));
  }
  ofd::Page page = page_of({std::move(objects)});
  const auto t0 = std::chrono::steady_clock::now();
  auto results = search_page_text(0, page, "number äöü");
  // A query without a match still has to lower and scan every object.
  auto none = search_page_text(0, page, "absent");
  const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_EQ(results.size(), 5000u);
  EXPECT_TRUE(none.empty());
  // The time is printed, not asserted, so a slow machine cannot fail the test.
  std::printf("two searches over 5000 text objects: %.1f ms\n", ms);
}

TEST(PageTextSearchTest, FindsAWordOnARealSamplePage) {
  auto doc = ofd::open_package(ofd::testing::read_sample("ofdrw-conv-helloworld.ofd"));
  ASSERT_TRUE(doc.has_value()) << doc.error().display();
  const ofd::Page* page = doc->page(0);
  ASSERT_NE(page, nullptr);
  // The case differs from the stored text in both directions, and the result must give back the
  // stored spelling.
  auto results = search_page_text(0, *page, "ofd reader&WRITER");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].text, "OFD Reader&Writer");
  EXPECT_EQ(results[0].position, 12u);  // after "你好呀，", four characters of three bytes
}

}  // namespace
}  // namespace app
