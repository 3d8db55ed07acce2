// Lookups and additions on the tables of a resource part (fonts, media,
// colour spaces, drawing parameters), and the resolution of a drawing
// parameter's colours and line width through its @Relative chain.
#ifndef OFD_DOCUMENT_RESOURCE_TABLES_H_
#define OFD_DOCUMENT_RESOURCE_TABLES_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ofd/model/resources.h"
#include "ofd/types/color.h"
#include "ofd/model/color_value.h"

namespace ofd {

// The first font with that @ID, or null (also when the part has no fonts).
const RFont* find_font(const Res& res, std::string_view id);
RFont* find_font(Res& res, std::string_view id);

// The first media entry with that @ID, or null.
const MultiMedia* find_multimedia(const Res& res, std::string_view id);
MultiMedia* find_multimedia(Res& res, std::string_view id);

// A copy of the first colour space with that @ID, or none.
std::optional<ColorSpace> find_color_space(const Res& res, std::string_view id);

// The @ID of the first font whose family and font name both match exactly;
// none when no font does.
std::optional<std::string> font_id_for(const Res& res, std::string_view family,
                                       std::string_view font_name);

// The @ID a new font (media entry) gets: "1" when the table is absent, else the
// first number from count + 1 upward that no entry uses.
std::string next_font_id(const Res& res);
std::string next_multimedia_id(const Res& res);

// Returns the @ID to use for a font: an existing one when font_id_for finds
// one (nothing is added), else the @ID of a new entry appended to the table:
// `new_id` when given, else next_font_id.
std::string add_font(Res& res, std::string family, std::string font_name, std::string font_file,
                     std::optional<std::vector<std::uint8_t>> data,
                     std::optional<std::string> new_id = std::nullopt);

// Appends an "Image" media entry with the @ID `new_id` (when absent,
// next_multimedia_id) and returns that @ID.
std::string add_multimedia(Res& res, std::string format, std::string media_file,
                           std::vector<std::uint8_t> data, std::optional<std::string> new_id = std::nullopt);

// The fill (stroke) colour of drawing parameter `id`: its own colour when its
// colour space is listed, else that of its @Relative parent; none when no
// parameter in the chain has one. A chain that loops ends with none.
std::optional<Color> resolve_fill_color(const Res& res, std::uint32_t id);
std::optional<Color> resolve_stroke_color(const Res& res, std::uint32_t id);

// The line width of drawing parameter `id` through its @Relative chain; 0.2
// when no parameter of the chain has one, or the chain loops.
double resolve_line_width(const Res& res, std::uint32_t id);

}  // namespace ofd

#endif  // OFD_DOCUMENT_RESOURCE_TABLES_H_
