#include "ofd/base/base64.h"

#include <bit>
#include <cstring>

namespace ofd {

namespace {

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The two Base64 characters of every 12-bit value: half of a 3-byte group
// per lookup instead of a quarter.
struct Base64Pairs {
  char pair[4096][2];
};

constexpr Base64Pairs make_base64_pairs() {
  Base64Pairs table{};
  for (int v = 0; v < 4096; ++v) {
    table.pair[v][0] = kBase64Alphabet[v >> 6];
    table.pair[v][1] = kBase64Alphabet[v & 63];
  }
  return table;
}

constexpr Base64Pairs kBase64Pairs = make_base64_pairs();

}  // namespace

void append_base64(std::string& out, std::span<const std::uint8_t> bytes) {
  // Sized once and filled through a pointer, without zeroing first:
  // appending character by character costs a capacity check per byte on
  // multi-megabyte images.
  const std::size_t start = out.size();
  const std::uint8_t* in = bytes.data();
  const std::size_t n = bytes.size();
  const std::size_t total = start + (n + 2) / 3 * 4;
  // The length is the one asked for, not the size the callback is handed:
  // this standard library hands over the grown capacity, and returning that
  // would leave uninitialised bytes at the end.
  out.resize_and_overwrite(total, [&](char* data, std::size_t) {
    char* p = data + start;
    std::size_t i = 0;
    // Six bytes (four 12-bit halves) per step from one 8-byte load while
    // eight bytes remain to be read; the rest three at a time.
    for (; i + 8 <= n; i += 6) {
      std::uint64_t word;
      std::memcpy(&word, in + i, 8);
      if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
      std::memcpy(p, kBase64Pairs.pair[(word >> 52) & 4095], 2);
      std::memcpy(p + 2, kBase64Pairs.pair[(word >> 40) & 4095], 2);
      std::memcpy(p + 4, kBase64Pairs.pair[(word >> 28) & 4095], 2);
      std::memcpy(p + 6, kBase64Pairs.pair[(word >> 16) & 4095], 2);
      p += 8;
    }
    for (; i + 3 <= n; i += 3) {
      const std::uint32_t v = (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8) | in[i + 2];
      std::memcpy(p, kBase64Pairs.pair[v >> 12], 2);
      std::memcpy(p + 2, kBase64Pairs.pair[v & 4095], 2);
      p += 4;
    }
    const std::size_t rest = n - i;
    if (rest > 0) {
      std::uint32_t v = std::uint32_t{in[i]} << 16;
      if (rest == 2) v |= std::uint32_t{in[i + 1]} << 8;
      *p++ = kBase64Alphabet[(v >> 18) & 63];
      *p++ = kBase64Alphabet[(v >> 12) & 63];
      *p++ = rest == 2 ? kBase64Alphabet[(v >> 6) & 63] : '=';
      *p++ = '=';
    }
    return total;
  });
}

std::string base64_encode(std::span<const std::uint8_t> bytes) {
  std::string out;
  append_base64(out, bytes);
  return out;
}

}  // namespace ofd
