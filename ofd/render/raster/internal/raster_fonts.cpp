#include "ofd/render/raster/internal/raster_fonts.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "ofd/render/internal/freetype_library.h"
#include "ofd/render/raster/internal/cairo_impl.h"

namespace ofd::raster {
namespace {

// What the FT_Face needs to outlive: its memory buffer, when it has one.
struct FaceOwner {
  FT_Face face = nullptr;
  std::vector<std::uint8_t> data;
};

const cairo_user_data_key_t kFaceOwnerKey{};

void release_face(void* p) {
  auto* owner = static_cast<FaceOwner*>(p);
  {
    std::lock_guard lock(internal::freetype_mutex());
    FT_Done_Face(owner->face);
  }
  delete owner;
}

// Wraps a loaded FT_Face (and the buffer it reads from) into a Typeface.
std::shared_ptr<const Typeface> wrap(FaceOwner* owner) {
  auto impl = std::make_unique<Typeface::Impl>();
  impl->face = owner->face;
  impl->cairo_face = cairo_ft_font_face_create_for_ft_face(owner->face, 0);
  if (cairo_font_face_status(impl->cairo_face) != CAIRO_STATUS_SUCCESS ||
      cairo_font_face_set_user_data(impl->cairo_face, &kFaceOwnerKey, owner, release_face) !=
          CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(impl->cairo_face);
    impl->cairo_face = nullptr;
    release_face(owner);
    return nullptr;
  }
  return std::make_shared<const Typeface>(std::move(impl));
}

std::shared_ptr<const Typeface> load_file(const std::string& file, int index) {
  auto* owner = new FaceOwner;
  {
    std::lock_guard lock(internal::freetype_mutex());
    FT_Library lib = internal::freetype_library();
    if (!lib || FT_New_Face(lib, file.c_str(), index, &owner->face) != 0) {
      delete owner;
      return nullptr;
    }
  }
  return wrap(owner);
}

std::shared_ptr<const Typeface> match(std::string_view family, bool bold = false, bool italic = false) {
  if (!FcInit()) return nullptr;
  FcPattern* pat = FcPatternCreate();
  const std::string name(family);
  if (!name.empty()) FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  // Without the language, Chinese Windows family names match a Latin-only
  // default face; with it, fontconfig prefers a face that covers Chinese.
  FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
  FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (found == nullptr) return nullptr;
  FcChar8* file = nullptr;
  int index = 0;
  std::shared_ptr<const Typeface> face;
  if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
    FcPatternGetInteger(found, FC_INDEX, 0, &index);
    face = load_file(reinterpret_cast<const char*>(file), index);
  }
  FcPatternDestroy(found);
  return face;
}

}  // namespace

Typeface::Typeface(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Typeface::~Typeface() = default;

bool Typeface::has_glyph(char32_t c) const {
  std::lock_guard lock(internal::freetype_mutex());
  return FT_Get_Char_Index(impl_->face, c) != 0;
}

bool Typeface::is_bold() const { return (impl_->face->style_flags & FT_STYLE_FLAG_BOLD) != 0; }

bool Typeface::is_italic() const { return (impl_->face->style_flags & FT_STYLE_FLAG_ITALIC) != 0; }

std::uint32_t Typeface::glyph_count() const { return static_cast<std::uint32_t>(impl_->face->num_glyphs); }

std::string Typeface::family() const {
  return impl_->face->family_name ? impl_->face->family_name : "";
}

std::shared_ptr<const Typeface> match_system_typeface(std::string_view family, bool bold, bool italic) {
  // Matching through fontconfig costs milliseconds and every page gets a new
  // backend: the process remembers each family's face in each style.
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const Typeface>, std::less<>> faces;
  std::string key(family);
  if (bold || italic) key += bold ? (italic ? "\n:bi" : "\n:b") : "\n:i";
  {
    std::lock_guard lock(mutex);
    if (auto it = faces.find(key); it != faces.end()) return it->second;
  }
  auto face = match(family, bold, italic);
  std::lock_guard lock(mutex);
  // Documents choose the names; past this many the faces are not kept.
  constexpr std::size_t kMaxRemembered = 256;
  if (faces.size() >= kMaxRemembered) return face;
  return faces.emplace(std::move(key), std::move(face)).first->second;
}

std::shared_ptr<const Typeface> fallback_typeface() {
  static const std::shared_ptr<const Typeface> face = match("sans-serif");
  return face;
}

std::shared_ptr<const Typeface> typeface_from_data(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return nullptr;
  auto* owner = new FaceOwner;
  owner->data.assign(bytes.begin(), bytes.end());
  {
    std::lock_guard lock(internal::freetype_mutex());
    FT_Library lib = internal::freetype_library();
    if (!lib ||
        FT_New_Memory_Face(lib, owner->data.data(), static_cast<FT_Long>(owner->data.size()), 0,
                           &owner->face) != 0) {
      delete owner;
      return nullptr;
    }
  }
  return wrap(owner);
}

}  // namespace ofd::raster
