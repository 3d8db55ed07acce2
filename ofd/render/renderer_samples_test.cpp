// Every page of every real sample through the whole pipeline, one renderer
// per page as the application renders: the SVG must parse as XML and the
// raster backend must give a PNG, with no page failing.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ofd/document/open_package.h"
#include "ofd/package/testing/sample_file.h"
#include "ofd/render/raster/skia_backend.h"
#include "ofd/render/render_backend.h"
#include "ofd/render/renderer.h"
#include "ofd/render/svg/svg_backend.h"

namespace ofd {
namespace {

// Walks the samples folder recursively and keeps paths relative to it, the form read_sample is
// given below. The word "malformed" is looked for in the whole relative path, so a folder of that
// name shuts out everything under it. The extension is compared as written: "a.OFD" would not be
// taken.
std::vector<std::string> sample_names() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(OFD_SAMPLES_DIR)) {
    const std::string name = std::filesystem::relative(entry.path(), OFD_SAMPLES_DIR).string();
    if (entry.path().extension() == ".ofd" && name.find("malformed") == std::string::npos) names.push_back(name);
  }
  // Directory iteration has no specified order; sorting makes each run visit the samples in the
  // same sequence.
  std::sort(names.begin(), names.end());
  return names;
}

// Builds a new renderer for the one page, so no image cache, tile or state carries over from
// another page or backend. A failed render comes back as the error instead of bytes.
Result<std::vector<std::uint8_t>> render_one(const OfdDocument& doc, std::size_t index, BackendType type) {
  RenderConfig config;
  config.backend_type = type;
  auto backend = type == BackendType::kSvg ? make_svg_backend(config) : make_skia_backend(config);
  Renderer renderer(std::move(backend), config);
  // The range is half open: index 3 asks for [3, 4), which is page 3 alone.
  OFD_RETURN_IF_ERROR(renderer.render_pages(doc, index, index + 1));
  return renderer.backend().output();
}

TEST(RendererSamplesTest, EveryPageRendersToWellFormedSvgAndToPng) {
  const std::vector<std::string> names = sample_names();
  // An empty samples folder would let the loop pass without testing anything; this bound fails
  // instead.
  ASSERT_GT(names.size(), 50u);
  std::size_t pages = 0;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    auto doc = open_package(testing::read_sample(name));
    ASSERT_TRUE(doc) << doc.error().display();
    for (std::size_t i = 0; i < doc->page_count(); ++i) {
      SCOPED_TRACE(i);
      ++pages;
      ::testing::internal::CaptureStdout();
      ::testing::internal::CaptureStderr();
      auto svg = render_one(*doc, i, BackendType::kSvg);
      auto png = render_one(*doc, i, BackendType::kSkia);
      ::testing::internal::GetCapturedStdout();
      ::testing::internal::GetCapturedStderr();
      // The results are checked only once both captures have been taken back, so a failing
      // assertion cannot leave a capture open.
      ASSERT_TRUE(svg) << svg.error().display();
      pugi::xml_document xml;
      const auto parsed = xml.load_buffer(svg->data(), svg->size());
      ASSERT_TRUE(parsed) << parsed.description();
      EXPECT_STREQ(xml.document_element().name(), "svg");
      ASSERT_TRUE(png) << png.error().display();
      // Also guarantees that the four signature bytes compared next exist.
      ASSERT_GT(png->size(), 8u);
      EXPECT_EQ(std::vector<std::uint8_t>(png->begin(), png->begin() + 4),
                (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}));
    }
  }
  EXPECT_GT(pages, 100u);
}

// Documents with several template pages: every page finds the one it names.
TEST(RendererSamplesTest, EveryNamedTemplatePageIsLoaded) {
  for (const std::string name : {"ofdrw-conv-999.ofd", "ofdrw-layout-fptpl-invoice-template.ofd"}) {
    SCOPED_TRACE(name);
    auto doc = open_package(testing::read_sample(name));
    ASSERT_TRUE(doc);
    // The first template page is held apart from the extra ones, hence the 1. Two templates
    // sharing an ID would fill one map entry and fail this count.
    EXPECT_EQ(doc->template_pages.size(), 1 + doc->document.common_data.extra_template_pages.size());
    for (const Page& page : doc->pages()) {
      if (page.template_ref) {
        EXPECT_TRUE(doc->template_pages.contains(page.template_ref->template_id));
      }
    }
  }
}

}  // namespace
}  // namespace ofd
