// FontMetrics: the renderer's per-font metrics record that every font
// resource carries in memory (never in XML).
#ifndef OFD_MODEL_FONT_METRICS_H_
#define OFD_MODEL_FONT_METRICS_H_

#include <map>
#include <string>

namespace ofd {

struct FontMetrics {
  std::string name;                           // family name
  std::map<std::string, double> char_widths;  // one character (UTF-8) → advance
  double ascent = 0;
  double descent = 0;
  double line_gap = 0;
  double size = 0;
  double em_size = 0;

  // The metrics of family `name` at `size`: no widths, ascent 0.8 × size,
  // descent and line gap 0.2 × size, size and em_size = size.
  static FontMetrics create(std::string name, double size);

  bool operator==(const FontMetrics&) const = default;
};

}  // namespace ofd

#endif  // OFD_MODEL_FONT_METRICS_H_
