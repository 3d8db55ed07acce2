/*
 * Loads a font from memory with FreeType and turns its glyphs into compact SVG path text on
 * request. load() makes the face under the library-wide lock and hands it to the constructor,
 * which reads the em size and style flags. outline() loads a glyph unscaled and lets FreeType walk
 * its contours through four callbacks, which append to one OutlineText passed as the user pointer.
 * Glyph lookups are serialised by the object's own mutex, while making and releasing faces takes
 * freetype_mutex().
 */
#include "ofd/render/internal/font_outlines.h"

#include <ft2build.h>
#include FT_OUTLINE_H

#include <charconv>
#include <cstdio>

#include "ofd/render/internal/freetype_library.h"

namespace ofd::internal {
namespace {

// SVG path data in relative coordinates, each command letter written only
// when it changes and no space before a minus sign: outlines of detailed
// fonts run to kilobytes a glyph, and pages carry one per glyph they draw.
struct OutlineText {
  std::string d;
  char last = 0;
  bool open = false;
  FT_Pos x = 0, y = 0;              // the current point
  FT_Pos start_x = 0, start_y = 0;  // where the open contour began

  void command(char letter) {
    if (letter != last) d += letter;
    last = letter;
  }
  // A command letter or a minus sign already separates numbers, so only a non-negative number
  // after another number needs a space: 10, -5, 3 after `l` give "l10-5 3".
  void number(FT_Pos v) {
    if (!d.empty() && d.back() != last && v >= 0) d += ' ';
    char text[24];
    d.append(text, std::to_chars(text, text + sizeof text, v).ptr);
  }
  // Writes `to` relative to the current point (which stays: all points of
  // a segment are relative to where it starts).
  void point(const FT_Vector* to) {
    number(to->x - x);
    number(to->y - y);
  }
  void move(const FT_Vector* to) {
    x = to->x;
    y = to->y;
  }
  // After `z` the SVG current point is back at the contour's start, so x and y must follow or the
  // next relative move would be misplaced.
  void close() {
    if (!open) return;
    command('z');
    x = start_x;
    y = start_y;
    open = false;
  }
};

// FreeType reports no end of contour, so each move closes the one before; outline() closes the
// last.
int move_to(const FT_Vector* to, void* user) {
  auto* t = static_cast<OutlineText*>(user);
  t->close();
  t->last = 0;  // a move is always written
  t->command('m');
  t->point(to);
  t->move(to);
  t->start_x = to->x;
  t->start_y = to->y;
  t->open = true;
  return 0;
}

int line_to(const FT_Vector* to, void* user) {
  auto* t = static_cast<OutlineText*>(user);
  t->command('l');
  t->point(to);
  t->move(to);
  return 0;
}

int conic_to(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto* t = static_cast<OutlineText*>(user);
  t->command('q');
  t->point(control);
  t->point(to);
  t->move(to);
  return 0;
}

int cubic_to(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* t = static_cast<OutlineText*>(user);
  t->command('c');
  t->point(c1);
  t->point(c2);
  t->point(to);
  t->move(to);
  return 0;
}

}  // namespace

struct FontOutlines::Face {
  FT_Face face = nullptr;
  ~Face() {
    std::lock_guard lock(freetype_mutex());
    FT_Done_Face(face);
  }
};

FontOutlines::FontOutlines(std::unique_ptr<std::vector<std::uint8_t>> bytes, std::unique_ptr<Face> face)
    : bytes_(std::move(bytes)), face_(std::move(face)) {
  units_per_em_ = face_->face->units_per_EM;
  bold_ = (face_->face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
  italic_ = (face_->face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
}

// Members are destroyed in reverse order of declaration, so face_ goes before bytes_, the memory
// it reads from.
FontOutlines::~FontOutlines() = default;

std::shared_ptr<const FontOutlines> FontOutlines::load(std::span<const std::uint8_t> data) {
  if (data.empty()) return nullptr;
  auto bytes = std::make_unique<std::vector<std::uint8_t>>(data.begin(), data.end());
  auto face = std::make_unique<Face>();
  {
    // This block releases the lock before `face` is destroyed on the failure return; ~Face takes
    // the same non-recursive mutex.
    std::lock_guard lock(freetype_mutex());
    FT_Library lib = freetype_library();
    if (lib == nullptr ||
        FT_New_Memory_Face(lib, bytes->data(), static_cast<FT_Long>(bytes->size()), 0, &face->face) != 0) {
      face->face = nullptr;
      return nullptr;
    }
  }
  if (!FT_IS_SCALABLE(face->face) || face->face->units_per_EM == 0) return nullptr;
  return std::shared_ptr<const FontOutlines>(new FontOutlines(std::move(bytes), std::move(face)));
}

std::uint32_t FontOutlines::glyph_for(char32_t c) const {
  std::lock_guard lock(mutex_);
  return FT_Get_Char_Index(face_->face, c);
}

const FontOutlines::Outline* FontOutlines::outline(std::uint32_t id) const {
  std::lock_guard lock(mutex_);
  if (auto it = outlines_.find(id); it != outlines_.end()) return &it->second;
  FT_Face face = face_->face;
  if (id >= static_cast<std::uint32_t>(face->num_glyphs)) return nullptr;
  if (FT_Load_Glyph(face, id, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return nullptr;
  Outline made;
  made.advance = static_cast<double>(face->glyph->advance.x);
  // A glyph in another format, or one that fails to decompose, is still kept, with its advance and
  // an empty path.
  if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    static const FT_Outline_Funcs kFuncs{&move_to, &line_to, &conic_to, &cubic_to, 0, 0};
    OutlineText text;
    if (FT_Outline_Decompose(&face->glyph->outline, &kFuncs, &text) == 0) {
      text.close();
      made.path_data = std::move(text.d);
    }
  }
  // Map nodes do not move, so pointers handed out earlier stay valid as glyphs are added.
  return &outlines_.emplace(id, std::move(made)).first->second;
}

}  // namespace ofd::internal
