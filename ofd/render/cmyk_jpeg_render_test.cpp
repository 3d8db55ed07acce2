// CMYK JPEGs with an embedded ICC profile show the colours of their profile
// in both backends; those without one keep the plain conversion.
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <lcms2.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ofd/base/base64.h"
#include "ofd/document/open_package.h"
#include "ofd/package/testing/sample_file.h"
#include "ofd/render/image_codec.h"
#include "ofd/render/testing/both_backends.h"
#include "ofd/render/testing/cmyk_profile.h"

namespace ofd {
namespace {

// A CMYK printer profile (relative colorimetric) that sends every ink mix
// to the grey of Lab (50, 0, 0): whatever ink the pixels hold, the
// profile's colour is that grey (paper white stays white).
std::vector<std::uint8_t> grey_cmyk_profile() {
  return testing::corner_cmyk_profile(std::vector<cmsUInt16Number>(16 * 3, 0x8080), INTENT_RELATIVE_COLORIMETRIC);
}

// An 8 × 8 CMYK JPEG of full cyan, written as Adobe writes them (inverted,
// with the Adobe marker), with `profile` embedded when it is not empty.
std::vector<std::uint8_t> cyan_cmyk_jpeg(const std::vector<std::uint8_t>& profile) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = 8;
  cinfo.image_height = 8;
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 100, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  if (!profile.empty()) jpeg_write_icc_profile(&cinfo, profile.data(), static_cast<unsigned>(profile.size()));
  std::vector<JSAMPLE> row;
  for (int x = 0; x < 8; ++x) row.insert(row.end(), {0, 255, 255, 255});  // 255 - ink
  while (cinfo.next_scanline < 8) {
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<std::uint8_t> bytes(out, out + size);
  std::free(out);
  return bytes;
}

// The channels of the pixel at (x, y).
std::array<int, 3> rgb_at(const RgbaImage& image, std::uint32_t x, std::uint32_t y) {
  const std::uint8_t* p = image.pixels.data() + (std::size_t{y} * image.width + x) * 4;
  return {p[0], p[1], p[2]};
}

// The bytes of Base64 text (the standard alphabet; padding and anything
// else outside it skipped).
std::vector<std::uint8_t> from_base64(const std::string& text) {
  static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<std::uint8_t> out;
  std::uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    const std::size_t v = kAlphabet.find(c);
    if (v == std::string::npos) continue;
    bits = bits << 6 | static_cast<std::uint32_t>(v);
    if ((count += 6) >= 8) out.push_back(static_cast<std::uint8_t>(bits >> (count -= 8)));
  }
  return out;
}

// The image of the first data URI of an SVG page, decoded.
RgbaImage first_page_image(const std::string& svg) {
  const std::string head = ";base64,";
  const std::size_t start = svg.find(head);
  EXPECT_NE(start, std::string::npos);
  const std::size_t end = svg.find('"', start);
  auto image = decode_image(from_base64(svg.substr(start + head.size(), end - start - head.size())));
  EXPECT_TRUE(image);
  return image ? *image : RgbaImage{};
}

TEST(CmykJpegRenderTest, ProfileGivesTheColoursAndItsAbsenceThePlainConversion) {
  const auto with_profile = cyan_cmyk_jpeg(grey_cmyk_profile());
  const auto without = cyan_cmyk_jpeg({});
  EXPECT_TRUE(is_cmyk_jpeg_with_profile(with_profile));
  EXPECT_FALSE(is_cmyk_jpeg_with_profile(without));
  // A profile that is no CMYK profile (sRGB) is not used.
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(srgb, nullptr, &size);
  std::vector<std::uint8_t> srgb_bytes(size);
  cmsSaveProfileToMem(srgb, srgb_bytes.data(), &size);
  cmsCloseProfile(srgb);
  const auto wrong_profile = cyan_cmyk_jpeg(srgb_bytes);

  auto grey = decode_image(with_profile);
  auto cyan = decode_image(without);
  auto still_cyan = decode_image(wrong_profile);
  ASSERT_TRUE(grey && cyan && still_cyan);
  for (int c : rgb_at(*grey, 3, 3)) EXPECT_NEAR(c, 120, 4);
  EXPECT_EQ(rgb_at(*cyan, 3, 3), (std::array<int, 3>{0, 255, 255}));
  EXPECT_EQ(rgb_at(*still_cyan, 3, 3), (std::array<int, 3>{0, 255, 255}));
  EXPECT_EQ(grey->pixels[3], 255);
}

// Both backends show the profile's grey: the SVG page carries a converted
// JPEG in place of bytes a web view would show cyan.
TEST(CmykJpegRenderTest, BothBackendsShowTheProfilesColours) {
  for (bool profiled : {true, false}) {
    const auto jpeg = cyan_cmyk_jpeg(profiled ? grey_cmyk_profile() : std::vector<std::uint8_t>{});
    OfdDocument doc = testing::one_page_document(
        "<ofd:ImageObject ID=\"5\" ResourceID=\"9\" Boundary=\"10 10 40 20\" CTM=\"40 0 0 20 0 0\"/>");
    MultiMedia media;
    media.id = "9";
    media.type = "Image";
    media.media_file = "cyan.jpg";
    media.data = jpeg;
    doc.public_res->multi_medias.emplace().multi_medias.push_back(media);
    testing::RenderedPage page;
    testing::render_both(doc, 0, page, profiled ? "profiled CMYK JPEG" : "plain CMYK JPEG");
    const std::uint32_t raster = page.at(30, 20);
    const RgbaImage embedded = first_page_image(page.svg_text);
    if (profiled) {
      EXPECT_NEAR(static_cast<int>(raster >> 24), 120, 4);
      EXPECT_NEAR(static_cast<int>((raster >> 8) & 0xFF), 120, 4);
      ASSERT_GT(embedded.width, 0u);
      for (int c : rgb_at(embedded, 3, 3)) EXPECT_NEAR(c, 120, 4);
    } else {
      EXPECT_EQ(raster, 0x00FFFFFFu);
      // The bytes themselves, as before: a web view converts them alike.
      EXPECT_NE(page.svg_text.find(base64_encode(jpeg).substr(0, 64)), std::string::npos);
    }
  }
}

// The sample's photograph is printed for Japan Color: through its profile
// its dark background is a muted slate blue, not the saturated navy of the
// plain conversion, and the two backends show the same colour.
TEST(CmykJpegRenderTest, SampleShowsItsProfilesColoursInBothBackends) {
  auto doc = open_package(testing::read_sample("ofdrw-hist-test001-cmyk-jpeg.ofd"));
  ASSERT_TRUE(doc) << doc.error().display();
  testing::RenderedPage page;
  testing::render_both(*doc, 0, page, "CMYK sample");
  const std::uint32_t raster = page.at(8, 8);
  const int r = static_cast<int>(raster >> 24), g = static_cast<int>((raster >> 16) & 0xFF),
            b = static_cast<int>((raster >> 8) & 0xFF);
  // The plain conversion gives about (1, 3, 53); the profile about (15, 25, 53).
  EXPECT_GE(r, 10);
  EXPECT_GE(g, 18);
  EXPECT_LT(b - r, 45);
  const RgbaImage embedded = first_page_image(page.svg_text);
  ASSERT_GT(embedded.width, 100u);
  // The same spot of the photograph (8 mm of 210 and 156).
  const auto svg_rgb = rgb_at(embedded, embedded.width * 8 / 210, embedded.height * 8 / 156);
  EXPECT_NEAR(svg_rgb[0], r, 8);
  EXPECT_NEAR(svg_rgb[1], g, 8);
  EXPECT_NEAR(svg_rgb[2], b, 8);
}

}  // namespace
}  // namespace ofd
