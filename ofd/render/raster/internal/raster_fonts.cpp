#include "ofd/render/raster/internal/raster_fonts.h"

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
std::shared_ptr<const Typeface> wrap(FaceOwner* owner, std::shared_ptr<const SystemFace> system = nullptr) {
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
  return std::make_shared<const Typeface>(std::move(impl), std::move(system));
}

// Opens the file of a system face for Cairo.
std::shared_ptr<const Typeface> load_file(const std::shared_ptr<const SystemFace>& system) {
  auto* owner = new FaceOwner;
  {
    std::lock_guard lock(internal::freetype_mutex());
    FT_Library lib = internal::freetype_library();
    if (!lib || FT_New_Face(lib, system->file().c_str(), system->index(), &owner->face) != 0) {
      delete owner;
      return nullptr;
    }
  }
  return wrap(owner, system);
}

}  // namespace

Typeface::Typeface(std::unique_ptr<Impl> impl, std::shared_ptr<const SystemFace> system)
    : impl_(std::move(impl)), system_(std::move(system)) {}
Typeface::~Typeface() = default;

bool Typeface::has_glyph(char32_t c) const {
  // The system face answers from its table, without the lock.
  if (system_) return system_->has_glyph(c);
  std::lock_guard lock(internal::freetype_mutex());
  return FT_Get_Char_Index(impl_->face, c) != 0;
}

bool Typeface::is_bold() const { return (impl_->face->style_flags & FT_STYLE_FLAG_BOLD) != 0; }

bool Typeface::is_italic() const { return (impl_->face->style_flags & FT_STYLE_FLAG_ITALIC) != 0; }

std::uint32_t Typeface::glyph_count() const { return static_cast<std::uint32_t>(impl_->face->num_glyphs); }

std::string Typeface::family() const {
  return impl_->face->family_name ? impl_->face->family_name : "";
}

std::shared_ptr<const Typeface> system_typeface(const std::shared_ptr<const SystemFace>& face) {
  if (!face) return nullptr;
  // System faces live as long as the process, and there are only as many
  // as the system has installed: each is opened for Cairo once.
  // Never destroyed: a typeface released at exit would take FreeType's
  // lock, which may be gone by then.
  static std::mutex mutex;
  static auto& typefaces = *new std::map<const SystemFace*, std::shared_ptr<const Typeface>>;
  std::lock_guard lock(mutex);
  auto it = typefaces.find(face.get());
  if (it == typefaces.end()) it = typefaces.emplace(face.get(), load_file(face)).first;
  return it->second;
}

std::shared_ptr<const Typeface> match_system_typeface(std::string_view family, bool bold, bool italic) {
  return system_typeface(find_system_font(family, bold, italic).face);
}

std::shared_ptr<const Typeface> fallback_typeface() { return system_typeface(fallback_system_face()); }

std::shared_ptr<const Typeface> fallback_typeface(char32_t c) { return system_typeface(fallback_face_for(c)); }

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
