#include "ofd/render/image_codec.h"
#include "ofd/render/internal/image_decoders.h"
#include "ofd/render/internal/sample_entry_for_tests.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

namespace ofd {
namespace {

using Bytes = std::vector<std::uint8_t>;

using internal::sample_entry;

void put32le(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

TEST(ImageCodecTest, DecodesEveryFormatOfTheRealSamples) {
  struct Case {
    const char* file;
    const char* entry;
    ImageKind kind;
    std::uint32_t width, height;
  } cases[] = {
      {"c5-6.1.001-entries-all-stored.ofd", "Doc_0/Res/image_10.bmp", ImageKind::kBmp, 374, 328},
      {"c5-6.1.001-entries-all-stored.ofd", "Doc_0/Res/image_28.bmp", ImageKind::kBmp, 374, 328},
      {"c5-6.1.001-entries-all-stored.ofd", "Doc_0/Res/image_20.tif", ImageKind::kTiff, 0, 0},
      {"c5-6.1.001-entries-all-stored.ofd", "Doc_0/Res/image_26.gif", ImageKind::kGif, 374, 328},
      {"c5-6.1.001-entries-all-stored.ofd", "Doc_0/Res/image_12.jpg", ImageKind::kJpeg, 0, 0},
      {"c5-6.1.001-entries-all-stored.ofd", "Doc_0/Res/image_18.png", ImageKind::kPng, 0, 0},
      {"ofdrw-hist-test001-cmyk-jpeg.ofd", "Doc_0/Res/img-CMYK.jpg", ImageKind::kJpeg, 0, 0},
  };
  for (const auto& c : cases) {
    Bytes bytes = sample_entry(c.file, c.entry);
    ASSERT_FALSE(bytes.empty()) << c.entry;
    EXPECT_EQ(sniff_image_kind(bytes), c.kind) << c.entry;
    auto img = decode_image(bytes);
    ASSERT_TRUE(img) << c.entry << ": " << img.error().display();
    if (c.width != 0) {
      EXPECT_EQ(img->width, c.width) << c.entry;
      EXPECT_EQ(img->height, c.height) << c.entry;
    }
    EXPECT_EQ(img->pixels.size(), std::size_t{img->width} * img->height * 4) << c.entry;
  }
}

// An image with any pixel not opaque keeps its alpha; an opaque one goes as
// RGB. Both decode back to the pixels given.
TEST(ImageCodecTest, PngRoundTripKeepsPixels) {
  const struct {
    RgbaImage img;
    std::uint8_t colour_type;
  } cases[] = {
      {{3, 2, {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0,  //
               1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
       6},
      {{3, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,  //
               1, 2, 3, 255, 5, 6, 7, 255, 9, 10, 11, 255}},
       2},
      {{1, 1, {7, 8, 9, 254}}, 6},
  };
  for (const auto& c : cases) {
    auto png = encode_png(c.img);
    ASSERT_TRUE(png);
    EXPECT_EQ(sniff_image_kind(*png), ImageKind::kPng);
    EXPECT_EQ((*png)[25], c.colour_type);
    auto back = decode_image(*png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, c.img.width);
    EXPECT_EQ(back->height, c.img.height);
    EXPECT_EQ(back->pixels, c.img.pixels);
  }
  EXPECT_FALSE(encode_png(RgbaImage{}));
}

TEST(ImageCodecTest, OversizedHeadersAreRefusedBeforeDecoding) {
  EXPECT_TRUE(image_size_allowed(16384, 4096));
  EXPECT_FALSE(image_size_allowed(16385, 1));
  EXPECT_FALSE(image_size_allowed(16384, 16384));  // 1 GiB of pixels
  EXPECT_FALSE(image_size_allowed(0, 10));

  // BMP declaring 20000 x 1, 24 bits.
  Bytes bmp(54 + 60000, 0);
  bmp[0] = 'B', bmp[1] = 'M';
  put32le(bmp, 10, 54);
  put32le(bmp, 14, 40);
  put32le(bmp, 18, 20000);
  put32le(bmp, 22, 1);
  bmp[28] = 24;
  // GIF declaring a 20000 x 20000 image with no pixel data behind it.
  Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 0x20, 0x4E, 0x20, 0x4E, 0, 0, 0,
               0x2C, 0, 0, 0, 0, 0x20, 0x4E, 0x20, 0x4E, 0x80, 0, 0, 0, 0, 0, 0, 2, 0, 0x3B};
  // PNG whose IHDR declares 1 x 20000.
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
               0, 0, 0, 1, 0, 0, 0x4E, 0x20, 8, 6, 0, 0, 0, 0, 0, 0, 0};
  const uLong crc = crc32(0, png.data() + 12, 17);
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
  png.insert(png.end(), {0, 0, 0, 0, 'I', 'D', 'A', 'T'});
  const uLong idat_crc = crc32(0, png.data() + 37, 4);
  for (int i = 0; i < 4; ++i) png.push_back(static_cast<std::uint8_t>(idat_crc >> (24 - 8 * i)));
  // Little-endian TIFF with one IFD: 20000 x 20000, 8-bit grey, one strip.
  Bytes tif = {'I', 'I', 42, 0, 8, 0, 0, 0};
  const std::uint16_t tags[][2] = {{256, 4}, {257, 4}, {258, 3}, {259, 3}, {262, 3},
                                   {273, 4}, {278, 4}, {279, 4}};
  const std::uint32_t values[] = {20000, 20000, 8, 1, 1, 8, 20000, 400000000};
  tif.push_back(8), tif.push_back(0);
  for (int i = 0; i < 8; ++i) {
    Bytes e(12, 0);
    e[0] = tags[i][0] & 0xFF, e[1] = tags[i][0] >> 8, e[2] = static_cast<std::uint8_t>(tags[i][1]);
    e[4] = 1;
    put32le(e, 8, values[i]);
    tif.insert(tif.end(), e.begin(), e.end());
  }
  tif.insert(tif.end(), {0, 0, 0, 0});

  for (const Bytes* b : {&bmp, &gif, &png, &tif}) {
    auto img = decode_image(*b);
    ASSERT_FALSE(img) << static_cast<int>(sniff_image_kind(*b));
    EXPECT_NE(img.error().text().find("exceeds the size limit"), std::string::npos)
        << static_cast<int>(sniff_image_kind(*b)) << " " << img.error().text();
  }
}

TEST(ImageCodecTest, GarbageFailsWithAReason) {
  struct Case {
    Bytes bytes;
  } cases[] = {
      {{}},
      {{'n', 'o', 't'}},
      {{0xFF, 0xD8, 0xFF, 0xE0, 0, 0}},
      {{'G', 'I', 'F', '8', '9', 'a', 1}},
      {{'B', 'M', 0, 0}},
      {{'I', 'I', 42, 0, 0xFF, 0xFF, 0xFF, 0x7F}},
      {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'}},
  };
  for (const auto& c : cases) {
    auto img = decode_image(c.bytes);
    ASSERT_FALSE(img);
    EXPECT_FALSE(img.error().text().empty());
  }
}

}  // namespace
}  // namespace ofd

namespace ofd {
namespace {

// The QR code of a real e-invoice is a JBIG2 file (named "GBIG2"); an
// embedded stream without the file header decodes when the resource names
// the format.
TEST(ImageCodecTest, DecodesJbig2FilesAndNamedStreams) {
  const Bytes file = internal::sample_entry("ofdrw-conv-1-vat-einvoice.ofd", "Doc_0/Res/image_78.jb2");
  ASSERT_GT(file.size(), 13u);
  EXPECT_EQ(sniff_image_kind(file), ImageKind::kJbig2);
  EXPECT_EQ(image_resource_kind(file, ImageFormatCode::kPng), ImageKind::kJbig2);
  auto image = decode_image(file);
  ASSERT_TRUE(image) << image.error().text();
  EXPECT_GT(image->width, 20u);
  EXPECT_GT(image->height, 20u);
  std::size_t black = 0, white = 0, other = 0;
  for (std::size_t i = 0; i < image->pixels.size(); i += 4) {
    const std::uint8_t* p = &image->pixels[i];
    if (p[3] != 255) ++other;
    else if (p[0] == 0 && p[1] == 0 && p[2] == 0) ++black;
    else if (p[0] == 255 && p[1] == 255 && p[2] == 255) ++white;
    else ++other;
  }
  EXPECT_GT(black, image->pixels.size() / 4 / 10);  // a QR code is about half black
  EXPECT_GT(white, image->pixels.size() / 4 / 10);
  EXPECT_EQ(other, 0u);

  // Without the 13-byte file header (signature, flags, page count) the bytes
  // carry no signature: only the resource's format name tells what they are.
  const Bytes stream(file.begin() + 13, file.end());
  EXPECT_EQ(sniff_image_kind(stream), ImageKind::kUnknown);
  EXPECT_EQ(image_resource_kind(stream, ImageFormatCode::kPng), ImageKind::kUnknown);
  ASSERT_EQ(image_resource_kind(stream, ImageFormatCode::kJbig2), ImageKind::kJbig2);
  auto embedded = decode_image_as(ImageKind::kJbig2, stream);
  ASSERT_TRUE(embedded) << embedded.error().text();
  EXPECT_EQ(embedded->pixels, image->pixels);

  // A name never wins over the bytes' own signature, and garbage fails.
  const Bytes png = internal::sample_entry("ofdrw-conv-invoice-example.ofd", "Doc_0/Res/qr.png");
  EXPECT_EQ(image_resource_kind(png, ImageFormatCode::kJbig2), ImageKind::kPng);
  const Bytes truncated(file.begin(), file.begin() + 40);
  EXPECT_FALSE(decode_image(truncated));
  EXPECT_FALSE(decode_image_as(ImageKind::kJbig2, Bytes{1, 2, 3, 4}));
  EXPECT_EQ(image_format_code("GBIG2"), ImageFormatCode::kJbig2);
  EXPECT_EQ(image_format_code("jb2"), ImageFormatCode::kJbig2);
}

}  // namespace
}  // namespace ofd

namespace ofd {
namespace {

// An uncompressed 2 x 2 RGB TIFF with the given orientation tag, and with
// an alpha sample of the given kind (ExtraSamples) when `pixels` holds four
// samples a pixel.
Bytes tiny_rgb_tiff(std::uint16_t orientation, const Bytes& pixels, std::uint16_t alpha_kind = 0) {
  const std::uint32_t samples = static_cast<std::uint32_t>(pixels.size() / 4);
  Bytes b = {'I', 'I', 42, 0, 8, 0, 0, 0};
  struct Field {
    std::uint16_t tag, type;
    std::uint32_t count, value;
  };
  std::vector<Field> fields = {
      {256, 3, 1, 2}, {257, 3, 1, 2},       {258, 3, 1, 8},       {259, 3, 1, 1},           {262, 3, 1, 2},
      {273, 4, 1, 0}, {274, 3, 1, orientation}, {277, 3, 1, samples}, {278, 3, 1, 2}, {279, 4, 1, samples * 4},
      {284, 3, 1, 1},
  };
  if (samples == 4) fields.push_back({338, 3, 1, alpha_kind});
  const auto n = static_cast<std::uint16_t>(fields.size());
  const std::uint32_t pixels_at = 8 + 2 + n * 12 + 4;
  auto put16 = [&](std::uint16_t v) { b.push_back(v & 0xFF), b.push_back(v >> 8); };
  auto put32 = [&](std::uint32_t v) { put16(v & 0xFFFF), put16(v >> 16); };
  put16(n);
  for (const Field& f : fields) {
    put16(f.tag), put16(f.type), put32(f.count), put32(f.tag == 273 ? pixels_at : f.value);
  }
  put32(0);
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

// Plain 8-bit RGB rows are read as they stand; any other orientation goes
// through libtiff's RGBA reader. Both give the pixels top row first, with a
// premultiplied alpha undone alike, and the same pixels for the real sample.
// Straight alpha is taken as it stands (the RGBA reader would premultiply
// it and lose a little in the round trip).
TEST(ImageCodecTest, TiffRowsAndTheRgbaReaderAgree) {
  const Bytes rgb = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const Bytes top_first = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255};
  const Bytes bottom_first = {7, 8, 9, 255, 10, 11, 12, 255, 1, 2, 3, 255, 4, 5, 6, 255};
  const Bytes premultiplied = {64, 32, 16, 128, 0, 0, 0, 0, 10, 20, 30, 255, 3, 2, 1, 7};
  const Bytes unpremultiplied = {128, 64, 32, 128, 0, 0, 0, 0, 10, 20, 30, 255, 109, 73, 36, 7};
  const Bytes straight = {200, 100, 50, 129, 9, 9, 9, 0, 10, 20, 30, 255, 3, 2, 1, 7};
  const struct {
    const char* name;
    Bytes tiff;
    const Bytes& expected;
    bool same_through_rgba;
  } cases[] = {
      {"top row first", tiny_rgb_tiff(1, rgb), top_first, true},
      {"bottom row first", tiny_rgb_tiff(4, rgb), bottom_first, true},
      {"premultiplied alpha", tiny_rgb_tiff(1, premultiplied, 1), unpremultiplied, true},
      {"alpha of unspecified kind", tiny_rgb_tiff(1, premultiplied, 0), unpremultiplied, true},
      {"straight alpha", tiny_rgb_tiff(1, straight, 2), straight, false},
  };
  for (const auto& c : cases) {
    auto rows = decode_image(c.tiff);
    ASSERT_TRUE(rows) << c.name << ": " << rows.error().display();
    EXPECT_EQ(rows->pixels, c.expected) << c.name;
    auto rgba = internal::decode_tiff_through_rgba(c.tiff);
    ASSERT_TRUE(rgba) << c.name;
    if (c.same_through_rgba) EXPECT_EQ(rgba->pixels, c.expected) << c.name;
  }
  const Bytes sample = internal::sample_entry("c5-6.1.001-entries-all-stored.ofd", "Doc_0/Res/image_20.tif");
  auto rows = decode_image(sample);
  auto rgba = internal::decode_tiff_through_rgba(sample);
  ASSERT_TRUE(rows && rgba);
  EXPECT_EQ(rows->width, rgba->width);
  EXPECT_EQ(rows->pixels, rgba->pixels);
  // Cut short, the LZW strips fail cleanly on either way.
  const Bytes cut(sample.begin(), sample.begin() + static_cast<std::ptrdiff_t>(sample.size() / 2));
  EXPECT_FALSE(decode_image(cut));
  EXPECT_FALSE(internal::decode_tiff_through_rgba(cut));
}

}  // namespace
}  // namespace ofd
