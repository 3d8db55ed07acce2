// Test helper: one page of a document rendered with both backends as the
// application renders it (one renderer a page), the SVG parsed for searching
// and the raster page (4 pixels a millimetre) decoded for sampling.
// Header-only so that nothing of it reaches the library.
#ifndef OFD_RENDER_TESTING_BOTH_BACKENDS_H_
#define OFD_RENDER_TESTING_BOTH_BACKENDS_H_

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "ofd/document/ofd_document.h"
#include "ofd/document/testing/package_fixture.h"
#include "ofd/model/page.h"
#include "ofd/model/resources.h"
#include "ofd/render/image_codec.h"
#include "ofd/render/raster/skia_backend.h"
#include "ofd/render/render_backend.h"
#include "ofd/render/renderer.h"
#include "ofd/render/svg/svg_backend.h"
#include "ofd/xml/ofd_xml.h"

namespace ofd::testing {

constexpr double kPixelsPerMm = 4;

// Whether the RGB of the straight RGBA pixel `rgba` lies within `tolerance`
// of `rgb` in every channel.
inline bool near(std::uint32_t rgba, std::uint32_t rgb, int tolerance = 24) {
  for (int shift : {16, 8, 0}) {
    const int got = static_cast<int>((rgba >> (shift + 8)) & 0xFF);
    const int want = static_cast<int>((rgb >> shift) & 0xFF);
    if (std::abs(got - want) > tolerance) return false;
  }
  return true;
}

struct RenderedPage {
  std::string svg_text;
  pugi::xml_document svg;
  RgbaImage raster;

  // The straight RGBA of the raster pixel at (x, y) millimetres.
  std::uint32_t at(double x_mm, double y_mm) const {
    const auto x = static_cast<std::uint32_t>(x_mm * kPixelsPerMm);
    const auto y = static_cast<std::uint32_t>(y_mm * kPixelsPerMm);
    if (x >= raster.width || y >= raster.height) return 0;
    const std::uint8_t* p = raster.pixels.data() + (std::size_t{y} * raster.width + x) * 4;
    return (std::uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
  }

  // How many pixels of the box (millimetres) have channels (0 to 255) for
  // which `pred(r, g, b)` holds.
  template <class Pred>
  int pixels_where(double x0, double y0, double x1, double y1, Pred pred) const {
    int n = 0;
    for (double y = y0; y < y1; y += 1 / kPixelsPerMm) {
      for (double x = x0; x < x1; x += 1 / kPixelsPerMm) {
        const std::uint32_t c = at(x, y);
        n += pred(static_cast<int>(c >> 24), static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF));
      }
    }
    return n;
  }

  // How many pixels of the box (millimetres) are darker than `level` in
  // every channel.
  int dark_pixels(double x0, double y0, double x1, double y1, int level = 128) const {
    return pixels_where(x0, y0, x1, y1, [level](int r, int g, int b) { return r < level && g < level && b < level; });
  }
};

// A document of one 100 × 50 mm page whose one layer holds `objects` (XML
// text), with the system font "Arial" as font "1" of the public resources.
inline OfdDocument one_page_document(const std::string& objects) {
  OfdDocument doc;
  auto page = from_ofd_xml<Page>(ofd_part(
      "Page", "<ofd:Area><ofd:PhysicalBox>0 0 100 50</ofd:PhysicalBox></ofd:Area><ofd:Content><ofd:Layer ID=\"2\">" +
                  objects + "</ofd:Layer></ofd:Content>"));
  EXPECT_TRUE(page) << page.error().display();
  if (page) doc.document.pages.loaded_pages.push_back(std::move(*page));
  doc.public_res = Res{};
  RFont font;
  font.id = "1";
  font.font_name = "Arial";
  doc.public_res->fonts.emplace().fonts.push_back(font);
  return doc;
}

// Renders page `index` of `doc` with both backends into `out`, the
// diagnostics kept off the test output. `what` names the document in
// failure messages.
inline void render_both(const OfdDocument& doc, std::size_t index, RenderedPage& out, const std::string& what) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  for (BackendType type : {BackendType::kSvg, BackendType::kSkia}) {
    RenderConfig config;
    config.backend_type = type;
    config.scale = kPixelsPerMm;
    Renderer renderer(type == BackendType::kSvg ? make_svg_backend(config) : make_skia_backend(config), config);
    const bool rendered = static_cast<bool>(renderer.render_pages(doc, index, index + 1));
    auto bytes = renderer.backend().output();
    if (!rendered || !bytes) {
      ::testing::internal::GetCapturedStderr();
      ::testing::internal::GetCapturedStdout();
      FAIL() << what << ": page " << index << " did not render";
    }
    if (type == BackendType::kSvg) {
      out.svg_text.assign(bytes->begin(), bytes->end());
      EXPECT_TRUE(out.svg.load_string(out.svg_text.c_str())) << what;
    } else {
      auto png = decode_image(*bytes);
      EXPECT_TRUE(png) << what;
      if (png) out.raster = std::move(*png);
    }
  }
  ::testing::internal::GetCapturedStderr();
  ::testing::internal::GetCapturedStdout();
}

}  // namespace ofd::testing

#endif  // OFD_RENDER_TESTING_BOTH_BACKENDS_H_
