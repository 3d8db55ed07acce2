// Pages read on first use: laziness never changes what a document holds,
// renders or saves, and a damaged page part fails only its own page, when
// that page is reached.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ofd/document/open_package.h"
#include "ofd/document/save_package.h"
#include "ofd/document/testing/package_fixture.h"
#include "ofd/package/testing/sample_file.h"
#include "ofd/render/backends/backend_factory.h"
#include "ofd/render/render_backend.h"
#include "ofd/render/renderer.h"
#include "ofd/xml/ofd_xml.h"

namespace ofd {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::vector<std::string> openable_samples() {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(OFD_SAMPLES_DIR)) {
    if (e.path().extension() != ".ofd") continue;
    std::string name = fs::relative(e.path(), OFD_SAMPLES_DIR).string();
    if (name != "libofd-sample0-malformed.ofd") names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The SVG of page `index` drawn alone, as the application draws it.
std::string svg_of(const OfdDocument& doc, std::size_t index) {
  RenderConfig config;
  config.backend_type = BackendType::kSvg;
  config.image_cache_size = 100;
  auto backend = create_backend(config.backend_type, config);
  if (!backend) return "backend: " + backend.error().display();
  Renderer renderer(std::move(*backend), config);
  if (auto done = renderer.render_pages(doc, index, index + 1); !done) return "failed: " + done.error().display();
  auto out = renderer.backend().output();
  if (!out) return "output: " + out.error().display();
  return std::string(out->begin(), out->end());
}

// The characters a page's SVG draws, in order (one tspan per glyph).
std::string drawn_text(const std::string& svg) {
  std::string out;
  for (auto at = svg.find("<tspan"); at != std::string::npos; at = svg.find("<tspan", at + 1)) {
    const auto open_end = svg.find('>', at);
    const auto close = svg.find("</tspan>", open_end);
    out += svg.substr(open_end + 1, close - open_end - 1);
  }
  return out;
}

// Every sample, opened lazily and read in an order of its own (last page
// first, each page first reached by drawing it), gives the same page
// records as reading each part in page order as the open once did, the same
// drawings, and the same saved entries, whether its pages were read or not.
TEST(LazyOpen, EverySampleGivesTheSameResultsHoweverItsPagesAreReached) {
  for (const std::string& name : openable_samples()) {
    SCOPED_TRACE(name);
    const auto bytes = testing::read_sample(name);
    auto in_order = open_package(bytes);
    auto drawn_backwards = open_package(bytes);
    auto never_read = open_package(bytes);
    ASSERT_TRUE(in_order && drawn_backwards && never_read) << in_order.error().display();
    ASSERT_TRUE(in_order->read_all_pages().has_value());
    for (std::size_t i = 0; i < never_read->page_count(); ++i) EXPECT_FALSE(never_read->page_is_read(i));

    // The records: exactly what parsing each part gives, with the page's
    // identifier and position as the open has always set them.
    const std::string base = in_order->base_folder();
    for (std::size_t i = 0; i < in_order->page_count(); ++i) {
      auto text = in_order->package->read_text(in_order->as_read.page_parts.at(std::to_string(i)));
      ASSERT_TRUE(text.has_value());
      auto parsed = from_ofd_xml<Page>(*text);
      ASSERT_TRUE(parsed.has_value());
      parsed->id = std::to_string(i);
      parsed->page_index = static_cast<std::uint32_t>(i);
      EXPECT_EQ(*in_order->page(i), *parsed) << "page " << i;
    }

    std::vector<std::string> backwards(drawn_backwards->page_count());
    for (std::size_t i = backwards.size(); i-- > 0;) backwards[i] = svg_of(*drawn_backwards, i);
    for (std::size_t i = 0; i < backwards.size(); ++i) {
      EXPECT_EQ(backwards[i], svg_of(*in_order, i)) << "page " << i;
    }
    EXPECT_EQ(drawn_backwards->pages(), in_order->pages());

    auto saved_read = build_package_entries(*in_order);
    auto saved_unread = build_package_entries(*never_read);
    ASSERT_TRUE(saved_read && saved_unread);
    EXPECT_TRUE(*saved_read == *saved_unread);
    for (std::size_t i = 0; i < never_read->page_count(); ++i) EXPECT_FALSE(never_read->page_is_read(i));
  }
}

// A package of many pages whose one page part is not XML: the open and
// every other page are untouched; that page fails each time it is reached,
// naming the page and its part; the save copies its part as it was.
TEST(LazyOpen, DamagedPageFailsAloneWhenReached) {
  testing::PackageFixture fx;
  std::string refs;
  for (int i = 0; i < 300; ++i) {
    refs += fmt::format("<ofd:Page ID=\"{}\" BaseLoc=\"Pages/Page_{}/Content.xml\"/>", i + 1, i);
    fx.parts[fmt::format("Doc_0/Pages/Page_{}/Content.xml", i)] = testing::page_part(fmt::format("Page {}", i));
  }
  const std::string broken = "<ofd:Page xmlns:ofd=\"http://www.ofdspec.org/2016\"><ofd:Area>";
  fx.parts["Doc_0/Pages/Page_250/Content.xml"] = broken;
  auto& root = fx.parts["Doc_0/Document.xml"];
  root.replace(root.find("<ofd:Pages>"), root.find("</ofd:Pages>") - root.find("<ofd:Pages>"), "<ofd:Pages>" + refs);

  auto doc = open_package(fx.build());
  ASSERT_TRUE(doc.has_value()) << doc.error().display();
  ASSERT_EQ(doc->page_count(), 300u);
  EXPECT_EQ(drawn_text(svg_of(*doc, 0)), "Page 0");
  EXPECT_EQ(drawn_text(svg_of(*doc, 299)), "Page 299");
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto page = doc->read_page(250);
    ASSERT_FALSE(page.has_value());
    EXPECT_EQ(page.error().kind(), OfdError::Kind::kInvalidStructure);
    EXPECT_THAT(page.error().display(), HasSubstr("page 251 cannot be read from Doc_0/Pages/Page_250/Content.xml"));
    EXPECT_THAT(svg_of(*doc, 250), HasSubstr("page 251 cannot be read"));
  }
  EXPECT_EQ(doc->page(250), nullptr);
  EXPECT_EQ(drawn_text(svg_of(*doc, 251)), "Page 251");
  EXPECT_FALSE(doc->read_all_pages().has_value());

  auto entries = build_package_entries(*doc);
  ASSERT_TRUE(entries.has_value()) << entries.error().display();
  const auto& kept = entries->at("Doc_0/Pages/Page_250/Content.xml");
  EXPECT_EQ(std::string(kept.begin(), kept.end()), broken);
}

// A page added while a removed page was never read does not take its
// identifier: the removed page's part must never be read into it.
TEST(LazyOpen, NewPageNeverTakesTheIdentifierOfAnUnreadPage) {
  auto doc = open_package(testing::PackageFixture().build());
  ASSERT_TRUE(doc.has_value());
  auto removed = doc->remove_page(0);
  ASSERT_TRUE(removed.has_value());
  Page fresh;
  fresh.id = removed->id;
  fresh.area.physical_box = "0 0 10 10";
  ASSERT_TRUE(doc->add_page(fresh).has_value());
  const Page* added = doc->page(doc->page_count() - 1);
  ASSERT_NE(added, nullptr);
  EXPECT_NE(added->id, removed->id);
  EXPECT_EQ(added->area.physical_box, "0 0 10 10");
}

}  // namespace
}  // namespace ofd
