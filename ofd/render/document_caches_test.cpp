// What the renderer keeps with the document across pages and renders: the
// bytes of embedded fonts, shared instead of copied per text object, and
// prepared images with the forms made from them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "ofd/document/open_package.h"
#include "ofd/package/testing/sample_file.h"
#include "ofd/render/backends/backend_factory.h"
#include "ofd/render/render_backend.h"
#include "ofd/render/renderer.h"
#include "ofd/render/testing/recording_backend.h"

namespace ofd {
namespace {

std::size_t count_of(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(DocumentCaches, EmbeddedFontBytesAreSharedAcrossTextObjectsAndRenderers) {
  auto doc = open_package(testing::read_sample("c5-6.2.001-normal-structure.ofd"));
  ASSERT_TRUE(doc.has_value());
  auto rec = std::make_shared<testing::Recording>();
  RenderConfig config;
  for (std::size_t page : {0, 1, 0}) {
    Renderer renderer(std::make_unique<testing::RecordingBackend>(rec), config);
    ASSERT_TRUE(renderer.render_pages(*doc, page, page + 1).has_value());
  }
  std::set<const std::vector<std::uint8_t>*> buffers;
  std::size_t with_font = 0;
  for (const DrawParams& p : rec->params) {
    if (!p.font_data) continue;
    ++with_font;
    buffers.insert(p.font_data.get());
    EXPECT_FALSE(p.font_data->empty());
  }
  EXPECT_GT(with_font, 10u);
  EXPECT_EQ(buffers.size(), 1u) << "one embedded font, one buffer for every text object";
}

// A TIFF is converted to PNG once per document: the second render of the
// page (another renderer, another backend) embeds the same PNG unconverted.
TEST(DocumentCaches, ConvertedImagesServeLaterRenders) {
  auto doc = open_package(testing::read_sample("c5-6.2.001-normal-structure.ofd"));
  ASSERT_TRUE(doc.has_value());
  RenderConfig config;
  config.backend_type = BackendType::kSvg;
  config.image_cache_size = 100;
  auto render = [&] {
    auto backend = create_backend(config.backend_type, config);
    EXPECT_TRUE(backend.has_value());
    Renderer renderer(std::move(*backend), config);
    EXPECT_TRUE(renderer.render_pages(*doc, 0, 1).has_value());
    auto out = renderer.backend().output();
    return std::string(out->begin(), out->end());
  };
  ::testing::internal::CaptureStdout();
  const std::string first = render();
  const std::string second = render();
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(first, second);
  EXPECT_THAT(first, ::testing::HasSubstr("data:image/png;base64,"));
  EXPECT_EQ(count_of(printed, "tiff转换格式为PNG"), 1u);
  EXPECT_GT(doc->derived.weight(), 0u);
}

// A font's rule goes into its first page encoded from the bytes and into
// later pages from the Base64 text kept since the second: the same rule
// every time.
TEST(DocumentCaches, EmbeddedFontRulesAreTheSameOnEveryPage) {
  // Its first two pages begin with a rule for the same font.
  auto doc = open_package(testing::read_sample("ofdrw-conv-ano.ofd"));
  ASSERT_TRUE(doc.has_value());
  RenderConfig config;
  auto render = [&](std::size_t page) {
    auto backend = create_backend(BackendType::kSvg, config);
    EXPECT_TRUE(backend.has_value());
    Renderer renderer(std::move(*backend), config);
    EXPECT_TRUE(renderer.render_pages(*doc, page, page + 1).has_value());
    auto out = renderer.backend().output();
    return std::string(out->begin(), out->end());
  };
  auto font_rule = [](const std::string& svg) {
    const auto begin = svg.find("<defs><style>@font-face");
    return begin == std::string::npos ? std::string() : svg.substr(begin, svg.find("</defs>", begin) - begin);
  };
  ::testing::internal::CaptureStdout();
  const std::string first = render(0);
  const std::size_t weight_after_first = doc->derived.weight();
  const std::string again = render(0);
  const std::string other = render(1);
  (void)::testing::internal::GetCapturedStdout();
  ASSERT_FALSE(font_rule(first).empty());
  EXPECT_EQ(first, again);
  EXPECT_EQ(font_rule(other), font_rule(first));
  EXPECT_GT(doc->derived.weight(), weight_after_first) << "the Base64 text is kept from the second page on";
}

}  // namespace
}  // namespace ofd
