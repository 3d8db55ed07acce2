// The image element of the page SVG must stay byte for byte what earlier
// writers produced for the same bytes: stored SVG pages and their viewers
// are compared against it. The figures below were recorded from the
// writer that built the data URI as a separate string and escaped it (the
// converted TIFF's from the current PNG encoder).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ofd/render/internal/sample_entry_for_tests.h"
#include "ofd/render/svg/svg_backend.h"

namespace ofd::svg {
namespace {

std::uint64_t fnv1a(std::string_view text) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// The single image element of a page that draws `image` and nothing else.
std::string image_element(const CachedImage& image, const std::optional<Matrix>& transform) {
  SvgBackend b({});
  Page page;
  page.area.physical_box = "0 0 210 297";
  EXPECT_TRUE(b.begin_render({}));
  EXPECT_TRUE(b.begin_page(page, {}));
  EXPECT_TRUE(b.draw_image(10.5, 20, 30.25, 40, image, transform));
  EXPECT_TRUE(b.end_page());
  EXPECT_TRUE(b.end_render());
  auto out = b.output();
  EXPECT_TRUE(out);
  if (!out) return {};
  const std::string svg(out->begin(), out->end());
  const auto begin = svg.find("<image ");
  const auto end = svg.find("/>\n", begin);
  if (begin == std::string::npos || end == std::string::npos) return {};
  return svg.substr(begin, end + 3 - begin);
}

TEST(SvgImageMarkupTest, ImageElementIsByteIdenticalToRecordedOutput) {
  struct Case {
    const char* file;
    const char* entry;
    ImageFormatCode format;
    std::optional<Matrix> transform;
    std::string_view head;
    std::size_t size;
    std::uint64_t hash;
  } cases[] = {
      {"ofdrw-conv-invoice-example.ofd", "Doc_0/Res/qr.png", ImageFormatCode::kPng, std::nullopt,
       "<image id=\"img2\" x=\"10.5\" y=\"20\" width=\"30.25\" height=\"40\" preserveAspectRatio=\"none\" "
       "xlink:href=\"data:image/png;base64,iVBOR",
       1044, 18281319800428709479ull},
      {"ofdrw-hist-csfapiao1.ofd", "Doc_0/Res/image_91.jpg", ImageFormatCode::kJpeg,
       Matrix::create(1, 0, 0, 1, 5, 5),
       "<image id=\"img2\" x=\"10.5\" y=\"20\" width=\"30.25\" height=\"40\" preserveAspectRatio=\"none\" "
       "xlink:href=\"data:image/jpeg;base64,/9j/",
       1089, 12314888323205380291ull},
      {"c5-6.1.001-entries-all-stored.ofd", "Doc_0/Res/image_20.tif", ImageFormatCode::kTiff, std::nullopt,
       "<image id=\"img2\" x=\"10.5\" y=\"20\" width=\"30.25\" height=\"40\" preserveAspectRatio=\"none\" "
       "xlink:href=\"data:image/png;base64,iVBOR",
       // The stand-in PNG is the encoder's own: RGB (the TIFF is opaque),
       // Sub-filtered, deflated by libdeflate at its fastest level. Its
       // pixels are those of every earlier encoder.
       117504, 6957457356799033158ull},
  };
  ::testing::internal::CaptureStdout();  // the TIFF conversion reports itself
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    auto bytes = internal::sample_entry(c.file, c.entry);
    ASSERT_FALSE(bytes.empty());
    const std::string element = image_element(CachedImage{bytes, "r", 1, 1, c.format}, c.transform);
    EXPECT_EQ(element.substr(0, c.head.size()), c.head);
    EXPECT_EQ(element.size(), c.size);
    EXPECT_EQ(fnv1a(element), c.hash);
  }
  (void)::testing::internal::GetCapturedStdout();
}

}  // namespace
}  // namespace ofd::svg
