// Every page of the real samples drawn through both backends with a small
// stand-in for the page walk: paths through draw_path_object, text codes as
// glyph runs (the glyphs past the offsets without x), images as their
// resource bytes (here none). The backends must stay well-formed and
// error-free on whatever the files hold.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ofd/model/page.h"
#include "ofd/model/testing/sample_parts.h"
#include "ofd/render/backends/backend_factory.h"
#include "ofd/render/image_codec.h"
#include "ofd/render/internal/utf8.h"
#include "ofd/render/path_drawing.h"
#include "ofd/render/render_backend.h"
#include "ofd/xml/ofd_xml.h"

namespace ofd {
namespace {

// Tallies of one drawing pass. painted counts the paths whose attributes ask for a fill or a
// stroke, and is what the SVG backend's own path count is held against.
struct Counts {
  int paths = 0;
  int painted = 0;
  int path_failures = 0;
  int texts = 0;
};

// Walks the objects in order and recurses into composites. It returns void because the ASSERT
// macros need that, so the tallies come back through n.
void draw_objects(const std::vector<ContentObject>& objects, const Matrix& ctm, RenderBackend& b, Counts& n) {
  for (const ContentObject& object : objects) {
    if (const auto* path = object.get_if<PathObject>()) {
      ++n.paths;
      // An absent Fill counts as false and an absent Stroke as true, so a path with neither
      // attribute is painted by its stroke.
      if (path->fill.value_or(false) || path->stroke.value_or(true)) ++n.painted;
      if (auto s = draw_path_object(*path, DrawParams{}, ctm, b); !s) {
        // A failed path is tallied, not asserted, so that the walk goes on and the final check can
        // report how many failed.
        ++n.path_failures;
        if (std::getenv("SHOW_PATH_FAILURES")) {
          std::fprintf(stderr, "FAIL %s | %s | %s\n", s.error().display().c_str(), path->boundary.c_str(),
                       path->abbreviated_data.substr(0, 80).c_str());
        }
      }
    } else if (const auto* text = object.get_if<TextObject>()) {
      auto box = text->box();
      if (!box) continue;
      DrawParams p;
      if (text->fill_color) p.fill_color = text->fill_color->to_color();
      ASSERT_TRUE(b.set_draw_params(p));
      for (const TextCode& code : text->text_codes) {
        std::vector<Glyph> glyphs;
        std::size_t i = 0;
        double x = code.x.value_or(0);
        for (char32_t c : internal::decode_utf8(code.text)) {
          std::optional<double> gx;
          // The first glyph stands at x and later ones add up the deltas: x 1 with deltas 2 and 3
          // gives 1, 3 and 6, and a fourth glyph has no x.
          if (i == 0) {
            gx = x;
          } else if (code.delta_x && i - 1 < code.delta_x->values.size()) {
            x += code.delta_x->values[i - 1];
            gx = x;
          }
          glyphs.push_back(Glyph{gx, code.y.value_or(0), c});
          ++i;
        }
        ASSERT_TRUE(b.draw_glyphs(box->x, box->y, glyphs, text->font, text->ctm.value_or(ctm)));
        ++n.texts;
      }
    } else if (const auto* image = object.get_if<ImageObject>()) {
      auto box = image->box();
      if (!box) continue;
      // The draw must succeed even though the image has no bytes.
      ASSERT_TRUE(b.draw_image(box->x, box->y, box->width, box->height,
                               CachedImage{{}, image->resource_id, 1, 1, ImageFormatCode::kPng}, ctm));
    } else if (const auto* group = object.get_if<CompositeObject>()) {
      // The same tallies go down, so paths inside a group count towards the page.
      draw_objects(group->objects, ctm, b, n);
    }
  }
}

TEST(SamplePagesRenderTest, EveryPageDrawsThroughBothBackends) {
  // Captured output is dropped at the end; setting the variable leaves both streams open so that
  // the failure lines can be seen.
  if (!std::getenv("SHOW_PATH_FAILURES")) ::testing::internal::CaptureStdout();
  if (!std::getenv("SHOW_PATH_FAILURES")) ::testing::internal::CaptureStderr();
  int pages = 0;
  Counts total;
  double seconds[2] = {0, 0};
  for (const auto& part : testing::sample_xml_parts("malformed")) {
    if (part.root != "Page") continue;
    auto page = from_ofd_xml<Page>(part.text);
    // Parts that do not read as a page with content are passed over; the minimum counts at the end
    // keep the test from passing on nothing.
    if (!page || !page->content) continue;
    auto box = Boundary::parse(page->area.physical_box);
    if (!box || box->width <= 0 || box->height <= 0) continue;
    for (BackendType type : {BackendType::kSvg, BackendType::kSkia}) {
      RenderConfig config;
      config.backend_type = type;
      auto backend = create_backend(type, config);
      ASSERT_TRUE(backend);
      RenderBackend& b = **backend;
      const auto start = std::chrono::steady_clock::now();
      ASSERT_TRUE(b.begin_render(config));
      ASSERT_TRUE(b.begin_page(*page, config)) << part.file << " " << part.entry;
      ASSERT_TRUE(b.fill_rect(box->x, box->y, box->width, box->height, config.background_color, Matrix{}));
      // Fresh for each backend, as the SVG path count is compared for a single page.
      Counts n;
      for (const Layer& layer : page->content->layers) draw_objects(layer.objects, Matrix{}, b, n);
      const Status end = b.end_page();
      ASSERT_TRUE(end) << part.file << " " << part.entry << ": " << end.error().display();
      ASSERT_TRUE(b.end_render());
      auto out = b.output();
      ASSERT_TRUE(out);
      // Slot 0 holds the SVG time and slot 1 the raster time, each from begin_render to output.
      seconds[type == BackendType::kSvg ? 0 : 1] +=
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (type == BackendType::kSvg) {
        const std::string svg(out->begin(), out->end());
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(svg.c_str())) << part.file << " " << part.entry;
        EXPECT_EQ(b.stats().path_count, static_cast<std::uint64_t>(n.painted))
            << part.file << " " << part.entry;
        // Added up for SVG alone, since the same page is drawn again for the raster backend.
        total.paths += n.paths;
        total.path_failures += n.path_failures;
        total.texts += n.texts;
        ++pages;
      } else {
        auto png = decode_image(*out);
        ASSERT_TRUE(png) << part.file << " " << part.entry;
        // The cast cuts off the fraction, so a box 210.9 wide must give 210 pixels.
        EXPECT_EQ(png->width, static_cast<std::uint32_t>(box->width));
      }
    }
  }
  // Ends the capture before the summary is printed, so that line reaches the real stdout.
  if (!std::getenv("SHOW_PATH_FAILURES")) ::testing::internal::GetCapturedStderr();
  if (!std::getenv("SHOW_PATH_FAILURES")) ::testing::internal::GetCapturedStdout();
  EXPECT_GT(pages, 100);
  EXPECT_GT(total.paths, 1000);
  EXPECT_GT(total.texts, 1000);
  // Every path of the real files reads (C is their close command).
  EXPECT_EQ(total.path_failures, 0) << total.path_failures << " of " << total.paths;
  std::printf("rendered %d pages: %d paths (%d failed), %d text runs; SVG %.3f s, raster %.3f s\n", pages,
              total.paths, total.path_failures, total.texts, seconds[0], seconds[1]);
}

}  // namespace
}  // namespace ofd
