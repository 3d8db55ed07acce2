/*
 * Runs the icon embedded in the program through decode_window_icon and main_window_settings, and
 * feeds the decoder damaged bytes to check its error. The expected size belongs to the embedded
 * image, so a new icon needs new numbers here.
 */
#include "app/shell/main_window.h"

#include <gtest/gtest.h>

#include <vector>

namespace app {
namespace {

TEST(MainWindowTest, EmbeddedIconDecodesToRgbaPixels) {
  auto icon = decode_window_icon(embedded_icon_png());
  ASSERT_TRUE(icon.has_value()) << icon.error();
  EXPECT_EQ(icon->width, 128);
  EXPECT_EQ(icon->height, 162);
  EXPECT_EQ(icon->rgba.size(), 128u * 162u * 4u);
  // Transparent corner, opaque body.
  EXPECT_EQ(icon->rgba[3], 0);
  // Row 81, column 64 of a 128-pixel-wide image is pixel 10432, which starts at byte 41728; its
  // alpha is three bytes further on.
  std::size_t centre = (81 * 128 + 64) * 4;
  EXPECT_EQ(icon->rgba[centre + 3], 255);
}

TEST(MainWindowTest, DamagedIconIsRefused) {
  std::vector<unsigned char> bytes(embedded_icon_png().begin(), embedded_icon_png().end());
  // The PNG signature and header chunk take 8 + 25 = 33 bytes, so 40 cuts into what follows.
  bytes.resize(40);  // the header survives, the pixels do not
  auto cut = decode_window_icon(bytes);
  ASSERT_FALSE(cut.has_value());
  EXPECT_EQ(cut.error(), "Failed to load icon");
  std::vector<unsigned char> junk(64, 'x');
  EXPECT_EQ(decode_window_icon(junk).error(), "Failed to load icon");
}

TEST(MainWindowTest, SettingsOfTheMainWindow) {
  auto settings = main_window_settings(*decode_window_icon(embedded_icon_png()));
  EXPECT_EQ(settings.title, "TARVO Editor 1.5");
  EXPECT_TRUE(settings.maximized);
  EXPECT_FALSE(settings.menu_bar);
  EXPECT_TRUE(settings.suppress_context_menu);
  ASSERT_TRUE(settings.icon.has_value());
  EXPECT_TRUE(ui::desktop::icon_is_valid(*settings.icon));
}

}  // namespace
}  // namespace app
