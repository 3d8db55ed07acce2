/*
 * Cap, join and blend mode values index tables of string literals, so each table must follow its
 * enumeration's order; the returned views stay valid for the whole run.
 */
#include "ofd/model/style_names.h"

#include <array>
#include <cstddef>

namespace ofd {
namespace {

// Keep in sync with BlendMode.
constexpr std::array<std::string_view, 16> kBlendModeNames = {
    "Normal",    "Multiply",  "Screen",     "Overlay",    "Darken", "Lighten",
    "ColorDodge", "ColorBurn", "HardLight", "SoftLight", "Difference", "Exclusion",
    "Hue",       "Saturation", "Color",     "Luminosity"};
// A mode inserted before kLuminosity without a name stops the build here; two names in swapped
// order would still compile.
static_assert(kBlendModeNames.size() == static_cast<std::size_t>(BlendMode::kLuminosity) + 1);

}  // namespace

std::string_view line_cap_name(LineCap cap) {
  static constexpr std::array<std::string_view, 3> kNames = {"Butt", "Round", "Square"};
  return kNames[static_cast<std::size_t>(cap)];
}

std::string_view line_join_name(LineJoin join) {
  static constexpr std::array<std::string_view, 3> kNames = {"Miter", "Round", "Bevel"};
  return kNames[static_cast<std::size_t>(join)];
}

// Every value other than kEvenOdd gives "NonZero".
std::string_view fill_rule_name(FillRule rule) { return rule == FillRule::kEvenOdd ? "EvenOdd" : "NonZero"; }

std::string_view blend_mode_name(BlendMode mode) { return kBlendModeNames[static_cast<std::size_t>(mode)]; }

}  // namespace ofd
