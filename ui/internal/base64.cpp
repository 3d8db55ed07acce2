/*
 * Converts bytes to padded base64 and back, taking three bytes to four characters through a 24-bit
 * integer. Encoding indexes the alphabet, while decoding uses the reverse table built from it at
 * compile time and answers bad input with nullopt.
 */
#include "ui/internal/base64.h"

#include <array>
#include <cstdint>

namespace ui::internal {
namespace {

constexpr char kAlphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps a byte to its 6-bit index, or to -1 outside the alphabet. '=' also maps to -1, so padding
// in a wrong place fails like any bad character.
constexpr std::array<std::int8_t, 256> make_table() {
  std::array<std::int8_t, 256> t{};
  for (auto& v : t) v = -1;
  for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  return t;
}
constexpr auto kTable = make_table();

}  // namespace

std::string base64_encode(std::string_view bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    std::uint32_t n = (static_cast<unsigned char>(bytes[i]) << 16) |
                      (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                      static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  size_t rest = bytes.size() - i;
  if (rest > 0) {
    // A single leftover byte 'M' (77) gives indexes 19 and 16, hence "TQ==".
    std::uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::string> base64_decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  if (text.empty()) return std::string();
  // Only the last group may end in one or two '='.
  const std::size_t pad = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
  // For "TQ==" this is 4 / 4 * 3 - 2 = 1 byte.
  std::string out(text.size() / 4 * 3 - pad, '\0');
  const auto value = [&](std::size_t i) { return kTable[static_cast<unsigned char>(text[i])]; };
  std::size_t o = 0;
  const std::size_t full = text.size() - 4;  // every group but the last
  for (std::size_t i = 0; i < full; i += 4) {
    const int a = value(i), b = value(i + 1), c = value(i + 2), d = value(i + 3);
    // A -1 among the four makes the OR negative, so one test covers the group.
    if ((a | b | c | d) < 0) return std::nullopt;
    const std::uint32_t n = (std::uint32_t(a) << 18) | (std::uint32_t(b) << 12) | (std::uint32_t(c) << 6) |
                            std::uint32_t(d);
    out[o++] = static_cast<char>(n >> 16);
    out[o++] = static_cast<char>(n >> 8);
    out[o++] = static_cast<char>(n);
  }
  std::uint32_t n = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    // Padding shifts in zero bits, so the real bytes end up at the same positions as in a full
    // group.
    if (k >= 4 - pad) {
      n <<= 6;
      continue;
    }
    const int v = value(full + k);
    if (v < 0) return std::nullopt;
    n = (n << 6) | static_cast<std::uint32_t>(v);
  }
  out[o++] = static_cast<char>(n >> 16);
  if (pad < 2) out[o++] = static_cast<char>(n >> 8);
  if (pad < 1) out[o++] = static_cast<char>(n);
  return out;
}

}  // namespace ui::internal
