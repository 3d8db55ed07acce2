/*
 * Checks the conversion pixel by pixel on a small icon, and that sizes and buffers that do not fit
 * give null.
 */
#include "ui/desktop/internal/window_icon.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <tuple>

namespace ui::desktop {
namespace {

// A non-square icon whose width is not a multiple of 4: a wrong row stride
// or channel order shows up as a wrong pixel.
TEST(WindowIcon, KeepsEveryPixelInPlace) {
  WindowIcon icon;
  icon.width = 3;
  icon.height = 5;
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width; ++x) {
      // Red tells the column and green the row: x = 2, y = 4 gives 160, 200, 7, 249. No value
      // exceeds a byte.
      icon.rgba.insert(icon.rgba.end(), {static_cast<std::uint8_t>(x * 80),
                                         static_cast<std::uint8_t>(y * 50), 7,
                                         static_cast<std::uint8_t>(255 - x - y)});
    }
  }
  GdkPixbuf* pixbuf = icon_pixbuf(icon);
  ASSERT_NE(pixbuf, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(pixbuf), 3);
  EXPECT_EQ(gdk_pixbuf_get_height(pixbuf), 5);
  EXPECT_TRUE(gdk_pixbuf_get_has_alpha(pixbuf));
  const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width; ++x) {
      // The pixbuf's rows are stepped by its own stride, the source's by width: x = 2, y = 4 is
      // source byte (4 * 3 + 2) * 4 = 56.
      const guchar* p = pixels + y * stride + x * 4;
      const std::uint8_t* q = &icon.rgba[(y * icon.width + x) * 4];
      EXPECT_EQ((std::array<int, 4>{p[0], p[1], p[2], p[3]}),
                (std::array<int, 4>{q[0], q[1], q[2], q[3]}))
          << x << "," << y;
    }
  }
  g_object_unref(pixbuf);
}

TEST(WindowIcon, BufferOfTheWrongSizeGivesNoIcon) {
  // A 2x2 icon needs 16 bytes, so 15 and 17 miss by one. The 0x2 buffer has the matching length of
  // 0 and must fail for its width.
  for (auto [w, h, bytes] : {std::tuple{2, 2, 15}, std::tuple{2, 2, 17}, std::tuple{0, 2, 0},
                             std::tuple{-1, 2, 8}}) {
    WindowIcon icon;
    icon.width = w;
    icon.height = h;
    icon.rgba.assign(static_cast<std::size_t>(bytes), 0);
    EXPECT_EQ(icon_pixbuf(icon), nullptr) << w << "x" << h << " " << bytes;
  }
}

}  // namespace
}  // namespace ui::desktop
