#include "ofd/render/system_font.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "ofd/render/cjk_family_style.h"
#include "ofd/render/postscript_font_name.h"
#include "ofd/render/internal/freetype_library.h"

#include FT_ADVANCES_H

namespace ofd {

// Glyph lookups come once per drawn character from both backends: the
// answers for the Basic Multilingual Plane are kept in a table read without
// a lock (0 not asked yet, -1 no glyph, else the advance in font units + 1).
struct SystemFace::Impl {
  std::string file;
  int index = 0;
  std::string family;
  FT_Face face = nullptr;
  double units_per_em = 0;
  std::unique_ptr<std::atomic<std::int32_t>[]> bmp;

  ~Impl() {
    if (face == nullptr) return;
    std::lock_guard lock(internal::freetype_mutex());
    FT_Done_Face(face);
  }

  std::int32_t lookup(char32_t c) const {
    std::lock_guard lock(internal::freetype_mutex());
    const FT_UInt glyph = FT_Get_Char_Index(face, c);
    if (glyph == 0) return -1;
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) != 0) advance = 0;
    return static_cast<std::int32_t>(std::clamp<FT_Fixed>(advance, 0, 0x7FFFFFF0)) + 1;
  }

  std::int32_t metric(char32_t c) const {
    if (c > 0x10FFFF) return -1;
    if (c >= 0x10000) return lookup(c);
    std::int32_t known = bmp[c].load(std::memory_order_relaxed);
    if (known == 0) {
      known = lookup(c);
      bmp[c].store(known, std::memory_order_relaxed);
    }
    return known;
  }
};

SystemFace::SystemFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SystemFace::~SystemFace() = default;

const std::string& SystemFace::file() const { return impl_->file; }
int SystemFace::index() const { return impl_->index; }
const std::string& SystemFace::family() const { return impl_->family; }

bool SystemFace::has_glyph(char32_t c) const { return impl_->metric(c) > 0; }

double SystemFace::advance(char32_t c) const {
  const std::int32_t m = impl_->metric(c);
  if (m <= 0 || impl_->units_per_em <= 0) return 0;
  return (m - 1) / impl_->units_per_em;
}

namespace {

// Family names compared as fontconfig compares them: ASCII case and blanks
// do not count.
bool same_family(std::string_view a, std::string_view b) {
  auto next = [](std::string_view s, std::size_t& i) -> int {
    while (i < s.size() && s[i] == ' ') ++i;
    if (i == s.size()) return -1;
    const char c = s[i++];
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : static_cast<unsigned char>(c);
  };
  std::size_t i = 0, j = 0;
  for (;;) {
    const int x = next(a, i);
    const int y = next(b, j);
    if (x != y) return false;
    if (x < 0) return true;
  }
}

// What fontconfig chose for a pattern.
struct Match {
  std::string file;
  int index = 0;
  std::vector<std::string> families;  // every family name the face states

  bool same_face(const Match& other) const { return file == other.file && index == other.index; }
  bool names(std::string_view family) const {
    return std::any_of(families.begin(), families.end(), [&](const std::string& f) { return same_family(f, family); });
  }
};

// The face a pattern fontconfig gave names; none without a file.
std::optional<Match> match_of(FcPattern* found) {
  std::optional<Match> m;
  FcChar8* file = nullptr;
  if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
    m.emplace();
    m->file = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(found, FC_INDEX, 0, &m->index);
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
      m->families.emplace_back(reinterpret_cast<const char*>(family));
    }
  }
  return m;
}

// The face fontconfig gives the first of `families` it can (fontconfig's
// defaults without any), optionally preferring faces that cover Simplified
// Chinese.
std::optional<Match> match(std::initializer_list<std::string_view> families, bool chinese, bool bold, bool italic) {
  if (!FcInit()) return std::nullopt;
  FcPattern* pat = FcPatternCreate();
  for (std::string_view family : families) {
    const std::string name(family);
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  }
  if (chinese) FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
  FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (found == nullptr) return std::nullopt;
  std::optional<Match> m = match_of(found);
  FcPatternDestroy(found);
  return m;
}

// The face of a match, opened once per file and index for the process
// (there are only as many as the system has installed).
std::shared_ptr<const SystemFace> face_of(const std::optional<Match>& m) {
  if (!m) return nullptr;
  // Never destroyed: a face released at exit would take FreeType's lock,
  // which may be gone by then.
  static std::mutex mutex;
  static auto& faces = *new std::map<std::pair<std::string, int>, std::shared_ptr<const SystemFace>>;
  std::lock_guard lock(mutex);
  auto key = std::make_pair(m->file, m->index);
  if (auto it = faces.find(key); it != faces.end()) return it->second;
  auto impl = std::make_unique<SystemFace::Impl>();
  {
    std::lock_guard ft_lock(internal::freetype_mutex());
    FT_Library lib = internal::freetype_library();
    if (!lib || FT_New_Face(lib, m->file.c_str(), m->index, &impl->face) != 0) impl->face = nullptr;
  }
  std::shared_ptr<const SystemFace> face;
  if (impl->face != nullptr) {
    impl->file = m->file;
    impl->index = m->index;
    impl->family = m->families.empty() ? std::string() : m->families.front();
    impl->units_per_em = FT_IS_SCALABLE(impl->face) ? impl->face->units_per_EM : 0;
    impl->bmp = std::make_unique<std::atomic<std::int32_t>[]>(0x10000);
    face = std::make_shared<const SystemFace>(std::move(impl));
  }
  return faces.emplace(std::move(key), std::move(face)).first->second;
}

// Whether the system has a face of `family` (listing does not run
// fontconfig's substitution rules: a fraction of a match's cost).
bool installed(std::string_view family) {
  if (family.empty() || !FcInit()) return false;
  const std::string name(family);
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pat, objects);
  const bool found = fonts != nullptr && fonts->nfont > 0;
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pat);
  return found;
}

// The kinds of face that families without a face of their own share.
enum SharedKind { kPlainDefault, kChineseSerif, kChineseSans, kMono, kSharedKinds };

// match(...) of the faces every family of one kind shares, matched once per
// kind and style.
const std::optional<Match>& shared_match(SharedKind kind, bool bold, bool italic) {
  static std::once_flag once[kSharedKinds][2][2];
  static std::optional<Match> found[kSharedKinds][2][2];
  std::call_once(once[kind][bold][italic], [&] {
    std::optional<Match>& m = found[kind][bold][italic];
    switch (kind) {
      case kPlainDefault: m = match({}, false, bold, italic); break;  // fontconfig's plain default
      case kChineseSerif: m = match({"Noto Serif CJK SC", "serif"}, true, bold, italic); break;
      case kChineseSans: m = match({"Noto Sans CJK SC", "sans-serif"}, true, bold, italic); break;
      // Its Latin letters and digits are as wide as each other, and it has
      // the Chinese a fixed-width font in these documents may also hold.
      case kMono: m = match({"Noto Sans Mono CJK SC", "monospace"}, true, bold, italic); break;
      case kSharedKinds: break;
    }
  });
  return found[kind][bold][italic];
}

// The family's own face, when the system has it.
std::optional<Match> own_face(std::string_view family, bool bold, bool italic) {
  if (!installed(family)) return std::nullopt;
  std::optional<Match> own = match({family}, false, bold, italic);
  if (own && own->names(family)) return own;
  return std::nullopt;
}

SystemFont choose(std::string_view asked, bool bold, bool italic, FaceTraits traits) {
  if (auto own = own_face(asked, bold, italic)) return {face_of(own), false};
  // A PostScript name stands for its family in the style it names.
  std::string_view family = asked;
  const std::optional<PostScriptFontName> postscript = postscript_font_name(asked);
  if (postscript) {
    family = postscript->family;
    bold = bold || postscript->bold;
    italic = italic || postscript->italic;
    if (auto own = own_face(family, bold, italic)) return {face_of(own), false};
  }
  switch (cjk_family_style(family)) {
    case CjkFamilyStyle::kSerif: return {face_of(shared_match(kChineseSerif, bold, italic)), true};
    case CjkFamilyStyle::kSans: return {face_of(shared_match(kChineseSans, bold, italic)), true};
    case CjkFamilyStyle::kUnknown: break;
  }
  if (family.empty()) return {face_of(match({}, true, bold, italic)), true};
  // A face fontconfig's configuration names for the family (a metric
  // alias) is the stand-in meant for it; its plain default is not.
  std::optional<Match> configured = match({family}, false, bold, italic);
  if (configured) {
    const std::optional<Match>& plain = shared_match(kPlainDefault, bold, italic);
    if (!plain || !configured->same_face(*plain)) return {face_of(configured), true};
  }
  // A name the system knows nothing of: the font's own word on its kind,
  // else a face that covers Chinese, which Chinese documents are better
  // served by.
  if (traits.fixed_width) return {face_of(shared_match(kMono, bold, italic)), true};
  if (traits.serif) return {face_of(shared_match(kChineseSerif, bold, italic)), true};
  return {face_of(match({family}, true, bold, italic)), true};
}

// Every installed face in fontconfig's order for sans-serif text, with the
// characters it has: the order in which a character a text's faces lack
// finds its face, as other fontconfig clients (the window's web view) find
// it. Sorted once for the process; looking a character up costs a search
// of each face's character set, and each answer is remembered.
class CharacterFallbacks {
 public:
  static CharacterFallbacks& instance() {
    static auto& fallbacks = *new CharacterFallbacks;  // never destroyed, as the faces
    return fallbacks;
  }

  std::shared_ptr<const SystemFace> face_for(char32_t c) {
    std::lock_guard lock(mutex_);
    if (auto it = known_.find(c); it != known_.end()) return it->second;
    std::shared_ptr<const SystemFace> face;
    for (FcPattern* font : sorted_) {
      FcCharSet* chars = nullptr;
      if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch || !FcCharSetHasChar(chars, c)) continue;
      face = face_of(match_of(font));
      if (face && face->has_glyph(c)) break;
      face = nullptr;
    }
    // Documents choose the characters; past this many the answers are not
    // kept (each costs microseconds).
    constexpr std::size_t kMaxRemembered = 1 << 16;
    if (known_.size() < kMaxRemembered) known_.emplace(c, face);
    return face;
  }

 private:
  CharacterFallbacks() {
    if (!FcInit()) return;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    set_ = FcFontSort(nullptr, pat, FcFalse, nullptr, &result);
    FcPatternDestroy(pat);
    if (set_ != nullptr) sorted_.assign(set_->fonts, set_->fonts + set_->nfont);
  }

  std::mutex mutex_;
  FcFontSet* set_ = nullptr;  // kept for the process: sorted_ points into it
  std::vector<FcPattern*> sorted_;
  std::unordered_map<char32_t, std::shared_ptr<const SystemFace>> known_;
};

}  // namespace

SystemFont find_system_font(std::string_view family, bool bold, bool italic, FaceTraits traits) {
  // Matching through fontconfig costs milliseconds and every page gets a new
  // backend: the process remembers each family's face in each style.
  static std::mutex mutex;
  static auto& fonts = *new std::map<std::string, SystemFont, std::less<>>;  // never destroyed, as the faces
  std::string key(family);
  key += bold ? (italic ? "\n:bi" : "\n:b") : (italic ? "\n:i" : "");
  if (traits.fixed_width) key += "\n:fixed";
  if (traits.serif) key += "\n:serif";
  {
    std::lock_guard lock(mutex);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
  }
  SystemFont font = choose(family, bold, italic, traits);
  if (!font.face) font = {fallback_system_face(), true};
  std::lock_guard lock(mutex);
  // Documents choose the names; past this many the choices are not kept.
  constexpr std::size_t kMaxRemembered = 256;
  if (fonts.size() >= kMaxRemembered) return font;
  return fonts.emplace(std::move(key), std::move(font)).first->second;
}

const std::shared_ptr<const SystemFace>& fallback_system_face() {
  static const auto& face = *new std::shared_ptr<const SystemFace>(face_of(match({"sans-serif"}, true, false, false)));
  return face;
}

std::shared_ptr<const SystemFace> fallback_face_for(char32_t c) {
  if (const auto& fallback = fallback_system_face(); fallback && fallback->has_glyph(c)) return fallback;
  if (c == 0 || c > 0x10FFFF) return nullptr;
  return CharacterFallbacks::instance().face_for(c);
}

DrawingFace face_drawing(char32_t c, const SystemFont& font) {
  if (font.face && font.face->has_glyph(c)) return {font.face.get(), font.substitute};
  if (const auto fallback = fallback_face_for(c)) return {fallback.get(), fallback != font.face || font.substitute};
  return {font.face.get(), font.substitute};
}

}  // namespace ofd
