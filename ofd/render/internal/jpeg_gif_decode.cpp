// JPEG through libjpeg-turbo and GIF (first frame) through giflib.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>

#include "ofd/render/internal/cmyk_pixels.h"
#include "ofd/render/internal/image_decoders.h"
#include "ofd/render/internal/jpeg_error.h"

namespace ofd {
namespace internal {
namespace {

void jpeg_quiet(j_common_ptr, int) {}

// The embedded ICC profile of a CMYK JPEG and whether its inks are stored
// inverted, read from the header alone; nothing for any other JPEG.
struct CmykProfile {
  std::vector<std::uint8_t> icc;
  bool inverted = false;
};
std::optional<CmykProfile> cmyk_profile(std::span<const std::uint8_t> bytes) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  JOCTET* volatile icc = nullptr;
  volatile unsigned int icc_size = 0;
  volatile bool inverted = false;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpeg_fail;
  err.mgr.emit_message = jpeg_quiet;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    std::free(icc);
    return std::nullopt;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_save_markers(&cinfo, JPEG_APP0 + 2, 0xFFFF);
  jpeg_read_header(&cinfo, TRUE);
  if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
    inverted = cinfo.saw_Adobe_marker;
    JOCTET* profile = nullptr;
    unsigned int profile_size = 0;
    if (jpeg_read_icc_profile(&cinfo, &profile, &profile_size)) {
      icc = profile;
      icc_size = profile_size;
    }
  }
  jpeg_destroy_decompress(&cinfo);
  if (icc == nullptr) return std::nullopt;
  JOCTET* profile = icc;
  CmykProfile found{std::vector<std::uint8_t>(profile, profile + icc_size), inverted};
  std::free(profile);
  return found;
}

// The pixels of a JPEG; a CMYK image's go through `icc` (its embedded
// profile, read from the header beforehand; empty when it has none).
Result<RgbaImage> decode_jpeg_pixels(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> icc) {
  // Everything that lives across setjmp is set up before it; no C++ object
  // is made or destroyed between setjmp and the last libjpeg call.
  jpeg_decompress_struct cinfo;
  JpegError err;
  RgbaImage out;
  volatile bool too_large = false;
  volatile bool cmyk = false;
  volatile bool inverted = false;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpeg_fail;
  err.mgr.emit_message = jpeg_quiet;
  err.message[0] = '\0';
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return std::unexpected(OfdError::conversion(err.message));
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  if (!image_size_allowed(cinfo.image_width, cinfo.image_height)) {
    too_large = true;
  } else {
    cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    out.width = cinfo.output_width;
    out.height = cinfo.output_height;
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW dst = out.pixels.data() + static_cast<std::size_t>(cinfo.output_scanline) * out.width * 4;
      jpeg_read_scanlines(&cinfo, &dst, 1);
    }
    // Adobe writes CMYK JPEGs inverted; most CMYK JPEGs in the wild are.
    if (cmyk) inverted = cinfo.saw_Adobe_marker;
    jpeg_finish_decompress(&cinfo);
  }
  const std::uint64_t w = cinfo.image_width, h = cinfo.image_height;
  jpeg_destroy_decompress(&cinfo);
  if (too_large) return std::unexpected(image_too_large(w, h));
  if (cmyk) cmyk_to_rgba(out.pixels, out.width, inverted, icc);
  return out;
}

}  // namespace

Result<RgbaImage> decode_jpeg(std::span<const std::uint8_t> bytes) {
  // Making the transform of a CMYK image's profile takes about half as long
  // as decoding the image: made on a thread of its own meanwhile, it is
  // ready (kept with the profile) when the pixels are.
  // The profile is read here once and handed to the pixel decode.
  const std::optional<CmykProfile> profile = cmyk_profile(bytes);
  std::jthread transform_maker;
  if (profile) {
    transform_maker = std::jthread([&profile] { prepare_cmyk_transform(profile->icc, profile->inverted); });
  }
  return decode_jpeg_pixels(bytes, profile ? std::span<const std::uint8_t>(profile->icc) : std::span<const std::uint8_t>());
}

}  // namespace internal

bool is_cmyk_jpeg_with_profile(std::span<const std::uint8_t> bytes) {
  if (sniff_image_kind(bytes) != ImageKind::kJpeg) return false;
  jpeg_decompress_struct cinfo;
  internal::JpegError err;
  volatile bool answer = false;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = internal::jpeg_fail;
  err.mgr.emit_message = internal::jpeg_quiet;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_save_markers(&cinfo, JPEG_APP0 + 2, 0xFFFF);
  jpeg_read_header(&cinfo, TRUE);
  if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m != nullptr; m = m->next) {
      if (m->marker == JPEG_APP0 + 2 && m->data_length >= 12 && std::memcmp(m->data, "ICC_PROFILE", 12) == 0) {
        answer = true;
      }
    }
  }
  jpeg_destroy_decompress(&cinfo);
  return answer;
}

namespace internal {
namespace {

struct GifSource {
  std::span<const std::uint8_t> bytes;
  std::size_t pos = 0;
};

int gif_read(GifFileType* gif, GifByteType* buf, int len) {
  auto* src = static_cast<GifSource*>(gif->UserData);
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(len), src->bytes.size() - src->pos);
  std::memcpy(buf, src->bytes.data() + src->pos, n);
  src->pos += n;
  return static_cast<int>(n);
}

struct GifCloser {
  GifFileType* gif;
  ~GifCloser() {
    int e = 0;
    if (gif) DGifCloseFile(gif, &e);
  }
};

OfdError gif_error(int code) {
  const char* text = GifErrorString(code);
  return OfdError::conversion(text ? text : "GIF decoding failed");
}

}  // namespace

Result<RgbaImage> decode_gif(std::span<const std::uint8_t> bytes) {
  GifSource src{bytes, 0};
  int error = 0;
  GifCloser gif{DGifOpen(&src, gif_read, &error)};
  if (!gif.gif) return std::unexpected(gif_error(error));
  int transparent = -1;
  // Reads records up to the first image only, so a file that declares huge
  // later frames costs nothing.
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif.gif, &type) == GIF_ERROR) return std::unexpected(gif_error(gif.gif->Error));
    if (type == TERMINATE_RECORD_TYPE) return std::unexpected(OfdError::conversion("GIF without image"));
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(gif.gif, &code, &ext) == GIF_ERROR) return std::unexpected(gif_error(gif.gif->Error));
      while (ext != nullptr) {
        if (code == GRAPHICS_EXT_FUNC_CODE && ext[0] >= 4 && (ext[1] & 1)) transparent = ext[4];
        if (DGifGetExtensionNext(gif.gif, &ext) == GIF_ERROR) return std::unexpected(gif_error(gif.gif->Error));
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif.gif) == GIF_ERROR) return std::unexpected(gif_error(gif.gif->Error));
    const GifImageDesc& d = gif.gif->Image;
    if (d.Width <= 0 || d.Height <= 0) return std::unexpected(OfdError::conversion("GIF image without pixels"));
    const auto w = static_cast<std::uint32_t>(d.Width);
    const auto h = static_cast<std::uint32_t>(d.Height);
    if (!image_size_allowed(w, h)) return std::unexpected(image_too_large(w, h));
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif.gif->SColorMap;
    if (map == nullptr) return std::unexpected(OfdError::conversion("GIF without colour map"));
    std::vector<GifPixelType> index(static_cast<std::size_t>(w) * h);
    std::vector<std::uint32_t> rows(h);
    if (d.Interlace) {
      static constexpr std::uint32_t kStart[] = {0, 4, 2, 1};
      static constexpr std::uint32_t kStep[] = {8, 8, 4, 2};
      std::uint32_t k = 0;
      for (int pass = 0; pass < 4; ++pass) {
        for (std::uint32_t y = kStart[pass]; y < h; y += kStep[pass]) rows[k++] = y;
      }
    } else {
      for (std::uint32_t y = 0; y < h; ++y) rows[y] = y;
    }
    for (std::uint32_t k = 0; k < h; ++k) {
      if (DGifGetLine(gif.gif, index.data() + static_cast<std::size_t>(rows[k]) * w, d.Width) == GIF_ERROR) {
        return std::unexpected(gif_error(gif.gif->Error));
      }
    }
    RgbaImage out{w, h, std::vector<std::uint8_t>(index.size() * 4)};
    for (std::size_t i = 0; i < index.size(); ++i) {
      const int v = index[i];
      if (v == transparent || v >= map->ColorCount) continue;  // stays transparent
      const GifColorType& c = map->Colors[v];
      out.pixels[i * 4] = c.Red;
      out.pixels[i * 4 + 1] = c.Green;
      out.pixels[i * 4 + 2] = c.Blue;
      out.pixels[i * 4 + 3] = 255;
    }
    return out;
  }
}

}  // namespace internal
}  // namespace ofd
