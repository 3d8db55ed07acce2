// The print options the print dialog collects and the print documents lay
// out: sheet size, orientation, margins, picture scale, copies and which
// pages print. Plain values; nothing is checked or clamped here.
#ifndef PLATFORM_PRINT_PRINT_SETTINGS_H_
#define PLATFORM_PRINT_PRINT_SETTINGS_H_

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

struct PaperSize {
  // Keep in sync with the tables in print_settings.cpp.
  enum class Kind : std::uint8_t { kA4, kA3, kA5, kLetter, kLegal, kCustom };
  Kind kind = Kind::kA4;
  // Millimetres; read only for kCustom.
  double custom_width = 0;
  double custom_height = 0;

  static PaperSize custom(double width, double height) { return {Kind::kCustom, width, height}; }
  bool operator==(const PaperSize&) const = default;
};

// Portrait width and height of the sheet in millimetres (Letter and Legal
// are 215.9 wide, not the 216 of their labels).
struct PaperDimensions {
  double width = 0;
  double height = 0;
};
PaperDimensions paper_dimensions(const PaperSize& size);

// The word of the CSS page rule: "A4", "A3", "A5", "Letter", "Legal", or
// "auto" for a custom size.
std::string_view css_page_size(const PaperSize& size);

// The value of the paper option in the print dialog: the CSS word of the
// five named sizes, "Custom" for a custom one.
std::string_view paper_option_value(const PaperSize& size);

// The size an option value names, matched exactly (case included); any
// other text, "Custom" among them, gives A4.
PaperSize paper_size_from_option(std::string_view value);

enum class Orientation : std::uint8_t { kPortrait, kLandscape };

// "portrait" or "landscape".
std::string_view css_orientation(Orientation orientation);

// Which pages print. Page numbers are 1-based.
struct PageRange {
  enum class Kind : std::uint8_t { kCurrent, kRange, kAll, kPages };
  Kind kind = Kind::kCurrent;
  std::uint32_t from = 0;              // kRange
  std::uint32_t to = 0;                // kRange
  std::vector<std::uint32_t> pages;    // kPages: from the first to the last number

  static PageRange current() { return {}; }
  static PageRange range(std::uint32_t from, std::uint32_t to) { return {Kind::kRange, from, to, {}}; }
  static PageRange all() { return {Kind::kAll, 0, 0, {}}; }
  static PageRange list(std::vector<std::uint32_t> pages) { return {Kind::kPages, 0, 0, std::move(pages)}; }
  bool operator==(const PageRange&) const = default;
};

struct PrintSettings {
  PaperSize paper_size;
  Orientation orientation = Orientation::kPortrait;
  double margin_top = 20.0;  // millimetres
  double margin_bottom = 20.0;
  double margin_left = 20.0;
  double margin_right = 20.0;
  double scale = 1.0;  // applied to every page picture
  // Carried from the dialog only: the browser's own print window asks for
  // the number of copies again.
  std::uint32_t copies = 1;
  PageRange page_range;
  bool operator==(const PrintSettings&) const = default;
};

}  // namespace platform

#endif  // PLATFORM_PRINT_PRINT_SETTINGS_H_
