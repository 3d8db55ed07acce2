// JBIG2 images through jbig2dec: whole JBIG2 files (the images of real
// invoices) and, when the document names the format, embedded streams
// without the file header. Memory is bounded by an allocator that refuses
// to go past kMaxImageBytes, and the page size is checked before pixels
// are made.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ofd/render/internal/image_decoders.h"

// Last: the header defines `inline` away when it is not a macro, which it
// never is in C++.
#include <jbig2.h>
#undef inline

namespace ofd::internal {
namespace {

constexpr unsigned char kFileSignature[] = {0x97, 0x4A, 0x42, 0x32, 0x0D, 0x0A, 0x1A, 0x0A};

// A malloc-based allocator that keeps a running total of what is held and
// refuses any request past the limit. Each block carries its size in front.
struct BoundedAllocator {
  Jbig2Allocator base;  // first, so that a Jbig2Allocator* is a BoundedAllocator*
  std::size_t held = 0;
  std::size_t limit = 0;

  static constexpr std::size_t kHeader = alignof(std::max_align_t);

  static void* alloc(Jbig2Allocator* a, std::size_t size) {
    auto* self = reinterpret_cast<BoundedAllocator*>(a);
    if (size > self->limit - self->held) return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (block == nullptr) return nullptr;
    std::memcpy(block, &size, sizeof size);
    self->held += size;
    return block + kHeader;
  }
  static void free(Jbig2Allocator* a, void* p) {
    if (p == nullptr) return;
    auto* self = reinterpret_cast<BoundedAllocator*>(a);
    unsigned char* block = static_cast<unsigned char*>(p) - kHeader;
    std::size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    self->held -= size;
    std::free(block);
  }
  static void* realloc(Jbig2Allocator* a, void* p, std::size_t size) {
    if (p == nullptr) return alloc(a, size);
    auto* self = reinterpret_cast<BoundedAllocator*>(a);
    unsigned char* block = static_cast<unsigned char*>(p) - kHeader;
    std::size_t old = 0;
    std::memcpy(&old, block, sizeof old);
    if (size > old && size - old > self->limit - self->held) return nullptr;
    auto* grown = static_cast<unsigned char*>(std::realloc(block, size + kHeader));
    if (grown == nullptr) return nullptr;
    std::memcpy(grown, &size, sizeof size);
    self->held = self->held - old + size;
    return grown + kHeader;
  }
};

// The first fatal message of the decoder, for the failure text.
void keep_error(void* data, const char* msg, Jbig2Severity severity, uint32_t) {
  auto* first = static_cast<std::string*>(data);
  if (severity == JBIG2_SEVERITY_FATAL && first->empty() && msg != nullptr) *first = msg;
}

}  // namespace

bool has_jbig2_signature(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= sizeof kFileSignature && std::memcmp(bytes.data(), kFileSignature, sizeof kFileSignature) == 0;
}

Result<RgbaImage> decode_jbig2(std::span<const std::uint8_t> bytes) {
  BoundedAllocator allocator{{&BoundedAllocator::alloc, &BoundedAllocator::free, &BoundedAllocator::realloc},
                             0,
                             static_cast<std::size_t>(kMaxImageBytes)};
  std::string error;
  const Jbig2Options options = has_jbig2_signature(bytes) ? Jbig2Options{} : JBIG2_OPTIONS_EMBEDDED;
  Jbig2Ctx* ctx = jbig2_ctx_new(&allocator.base, options, nullptr, keep_error, &error);
  if (ctx == nullptr) return std::unexpected(OfdError::conversion("JBIG2 decoder could not start"));
  Jbig2Image* page = nullptr;
  if (jbig2_data_in(ctx, bytes.data(), bytes.size()) >= 0) {
    (void)jbig2_complete_page(ctx);  // a stream without its end-of-page segment
    page = jbig2_page_out(ctx);
  }
  Result<RgbaImage> out = std::unexpected(OfdError::conversion(error.empty() ? "JBIG2 data holds no page" : error));
  if (page != nullptr) {
    if (!image_size_allowed(page->width, page->height)) {
      out = std::unexpected(image_too_large(page->width, page->height));
    } else {
      // 1 is black, 0 is the white of the paper.
      RgbaImage rgba{page->width, page->height, {}};
      rgba.pixels.resize(std::size_t{page->width} * page->height * 4);
      std::uint8_t* px = rgba.pixels.data();
      for (std::uint32_t y = 0; y < page->height; ++y) {
        const std::uint8_t* row = page->data + std::size_t{y} * page->stride;
        for (std::uint32_t x = 0; x < page->width; ++x, px += 4) {
          const bool black = (row[x >> 3] >> (7 - (x & 7))) & 1;
          const std::uint8_t v = black ? 0 : 255;
          px[0] = px[1] = px[2] = v;
          px[3] = 255;
        }
      }
      out = std::move(rgba);
    }
    jbig2_release_page(ctx, page);
  }
  jbig2_ctx_free(ctx);
  return out;
}

}  // namespace ofd::internal
