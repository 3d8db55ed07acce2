/*
 * One table ties each named sheet size to its portrait millimetres and its word, and the lookups
 * in both directions read it, so dimensions, CSS word and dialog option stay in step. A kind
 * without a row is treated as a custom size.
 */
#include "platform/print/print_settings.h"

#include <array>

namespace platform {
namespace {

struct NamedPaper {
  PaperSize::Kind kind;
  std::string_view word;
  PaperDimensions dims;
};

// Keep in sync with PaperSize::Kind (the custom size is not named here).
constexpr std::array<NamedPaper, 5> kNamedPapers{{
    {PaperSize::Kind::kA4, "A4", {210, 297}},
    {PaperSize::Kind::kA3, "A3", {297, 420}},
    {PaperSize::Kind::kA5, "A5", {148, 210}},
    {PaperSize::Kind::kLetter, "Letter", {215.9, 279.4}},
    {PaperSize::Kind::kLegal, "Legal", {215.9, 355.6}},
}};
// Works because kCustom is the last enumerator: its value equals the number of named kinds, 5. A
// kind added before it without a table row stops the build.
static_assert(kNamedPapers.size() == static_cast<std::size_t>(PaperSize::Kind::kCustom));

// The result points into the constant table; null means a custom size.
const NamedPaper* named(PaperSize::Kind kind) {
  for (const NamedPaper& p : kNamedPapers) {
    if (p.kind == kind) return &p;
  }
  return nullptr;
}

}  // namespace

PaperDimensions paper_dimensions(const PaperSize& size) {
  if (const NamedPaper* p = named(size.kind)) return p->dims;
  return {size.custom_width, size.custom_height};
}

std::string_view css_page_size(const PaperSize& size) {
  if (const NamedPaper* p = named(size.kind)) return p->word;
  return "auto";
}

std::string_view paper_option_value(const PaperSize& size) {
  if (const NamedPaper* p = named(size.kind)) return p->word;
  return "Custom";
}

PaperSize paper_size_from_option(std::string_view value) {
  for (const NamedPaper& p : kNamedPapers) {
    if (p.word == value) return PaperSize{p.kind};
  }
  return PaperSize{};
}

std::string_view css_orientation(Orientation orientation) {
  return orientation == Orientation::kLandscape ? "landscape" : "portrait";
}

}  // namespace platform
