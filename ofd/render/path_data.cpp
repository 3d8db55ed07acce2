/*
 * Turns path text into PathSink calls in one pass over the tokens. A command token is checked for
 * operands and remembered; an operand token makes the remembered command consume one group and
 * send its segment. The command stays current until the next one, which is how further groups
 * repeat it. Segments go out as they are read, so when parsing fails the sink has already received
 * the earlier ones.
 */
#include "ofd/render/path_data.h"

#include <array>
#include <cstdio>
#include <optional>

#include <fmt/core.h>

#include "ofd/base/unicode_space.h"
#include "ofd/render/internal/number_parse.h"

namespace ofd {
namespace {

using internal::parse_double;
using internal::saturating_int;

constexpr std::string_view kInvalidFloat = "invalid float literal";

// Only a token of exactly one letter counts: `M0` without a space is taken as an operand.
bool is_command(std::string_view tok) {
  return tok.size() == 1 && std::string_view("MSLCBQAZmslcbqaz").find(tok[0]) != std::string_view::npos;
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Keeps the data as a view and the sink by reference, so both must outlive the parser.
class Parser {
 public:
  Parser(std::string_view data, const PathTransform& t, PathSink& sink)
      : data_(data), tokens_(tokenize_path_data(data)), t_(t), sink_(sink) {}

  Status run() {
    const std::size_t n = tokens_.size();
    std::size_t i = 0;
    // A blank stands for no command yet; operands met in that state reach the default case below
    // and are skipped with a warning.
    char cmd = ' ';
    while (i < n) {
      const std::string_view tok = tokens_[i];
      if (is_command(tok)) {
        cmd = tok[0];
        // Counts every token left, later commands included, so the checks here are coarse. `B 1 2
        // L 3 4 5` has 6 left and passes, then fails in read() when `L` is not a number.
        const std::size_t remaining = n - i - 1;
        switch (upper(cmd)) {
          case 'Z':
            // Closes here only without operands. With operands the case further down closes once
            // for each, and closing here too would send one more.
            if (remaining == 0 || is_command(tokens_[i + 1])) OFD_RETURN_IF_ERROR(sink_.close_path());
            break;
          case 'C':
            // The standard's own meaning of C is "close the subpath": a C that
            // ends the data or stands before the next command closes. Only a C
            // followed by operands is read as a cubic curve.
            if (remaining == 0 || is_command(tokens_[i + 1])) {
              OFD_RETURN_IF_ERROR(sink_.close_path());
              break;
            }
            [[fallthrough]];
          case 'B':
            if (remaining < 6) {
              // The subpath is closed before the failure is returned; the tests expect this last
              // call.
              OFD_RETURN_IF_ERROR(sink_.close_path());
              return fail(fmt::format("C or B 命令缺少坐标: {}", data_));
            }
            break;
          default:
            if (remaining < 1) return fail(fmt::format("{} 命令缺少坐标: {}", cmd, data_));
            break;
        }
        ++i;
        continue;
      }
      switch (upper(cmd)) {
        // S starts a subpath exactly as M does; the format's own files use it.
        case 'S':
        // Unlike in SVG, further pairs after M are further move_to calls, not lines.
        case 'M': {
          if (i + 1 >= n) return fail(fmt::format("M 命令缺少坐标: {}", data_));
          auto x = parse_double(tokens_[i]);
          if (!x) return fail(fmt::format("解析 M x 坐标失败: {}, token: {}", kInvalidFloat, tokens_[i]));
          auto y = parse_double(tokens_[i + 1]);
          if (!y) {
            return fail(fmt::format("解析 M y 坐标失败: {}, token: {}", kInvalidFloat, tokens_[i + 1]));
          }
          OFD_RETURN_IF_ERROR(sink_.move_to(tx(*x, *y), ty(*x, *y)));
          i += 2;
          break;
        }
        case 'L': {
          if (i + 1 >= n) return fail("L 命令缺少坐标");
          std::array<double, 2> v{};
          OFD_RETURN_IF_ERROR(read(i, {"解析 L x 坐标失败: {}", "解析 L y 坐标失败: {}"}, v));
          OFD_RETURN_IF_ERROR(sink_.line_to(tx(v[0], v[1]), ty(v[0], v[1])));
          i += 2;
          break;
        }
        case 'C':
        case 'B': {
          // A short group ends the whole parse with success. In `M 0 0 C 1 1 2 2 3 3 4 4` the
          // first group is drawn, then `4 4` stops it. The warning goes to stderr for B and to
          // stdout for C, and the tests check both streams.
          if (i + 5 >= n) {
            if (upper(cmd) == 'B') {
              fmt::print(stderr, "B 命令坐标不足，跳过\n");
            } else {
              fmt::print("C 命令坐标不足，跳过\n");
            }
            return ok();
          }
          std::array<double, 6> v{};
          OFD_RETURN_IF_ERROR(read(i,
                                   {"解析 C x1 失败: {}", "解析 C y1 失败: {}", "解析 C x2 失败: {}",
                                    "解析 C y2 失败: {}", "解析 C x 失败: {}", "解析 C y 失败: {}"},
                                   v));
          OFD_RETURN_IF_ERROR(sink_.cubic_to(tx(v[0], v[1]), ty(v[0], v[1]), tx(v[2], v[3]),
                                             ty(v[2], v[3]), tx(v[4], v[5]), ty(v[4], v[5])));
          i += 6;
          break;
        }
        case 'Q': {
          if (i + 3 >= n) return fail("Q 命令缺少坐标");
          std::array<double, 4> v{};
          OFD_RETURN_IF_ERROR(read(
              i, {"解析 Q x1 失败: {}", "解析 Q y1 失败: {}", "解析 Q x 失败: {}", "解析 Q y 失败: {}"},
              v));
          OFD_RETURN_IF_ERROR(
              sink_.quad_to(tx(v[0], v[1]), ty(v[0], v[1]), tx(v[2], v[3]), ty(v[2], v[3])));
          i += 4;
          break;
        }
        case 'A': {
          if (i + 6 >= n) return fail("A 命令缺少参数");
          std::array<double, 7> v{};
          OFD_RETURN_IF_ERROR(read(i,
                                   {"解析 A rx 失败: {}", "解析 A ry 失败: {}", "解析 A x_rot 失败: {}",
                                    "解析 A large_flag 失败: {}", "解析 A sweep_flag 失败: {}",
                                    "解析 A x 失败: {}", "解析 A y 失败: {}"},
                                   v));
          // Only the end point is mapped. The flags are truncated to int: 1.9 is sent as 1, -0.5
          // and NaN as 0.
          OFD_RETURN_IF_ERROR(sink_.arc_to(v[0], v[1], v[2], saturating_int(v[3]),
                                           saturating_int(v[4]), tx(v[5], v[6]), ty(v[5], v[6])));
          i += 7;
          break;
        }
        case 'Z':
          // Reached once per operand after Z, so `Z 7 8` closes twice; the value itself is not
          // parsed.
          OFD_RETURN_IF_ERROR(sink_.close_path());
          ++i;
          break;
        default:
          fmt::print(stderr, "警告：未知命令 {}\n", cmd);
          // The token must be stepped over, or the loop would never end.
          ++i;
          break;
      }
    }
    return ok();
  }

 private:
  static Status fail(std::string text) { return std::unexpected(OfdError::render_error(std::move(text))); }

  // Reads tokens i.. into `out`, failing with the message of the first
  // operand that is not a number.
  template <std::size_t N>
  Status read(std::size_t i, const std::array<std::string_view, N>& messages,
              std::array<double, N>& out) {
    // There is no bounds check here: callers make sure that N tokens exist from `i` on. On failure
    // `out` may be partly filled.
    for (std::size_t k = 0; k < N; ++k) {
      auto v = parse_double(tokens_[i + k]);
      // The pattern is picked at run time, so fmt::runtime is needed to bypass fmt's compile-time
      // check.
      if (!v) return fail(fmt::format(fmt::runtime(messages[k]), kInvalidFloat));
      out[k] = *v;
    }
    return ok();
  }

  // Both coordinates of a point feed each result. With {2, 0, 0, 3, 10, 20} the point (1, 1) maps
  // to 2 + 10 = 12 and 3 + 20 = 23.
  double tx(double x, double y) const { return t_.a * x + t_.c * y + t_.e; }
  double ty(double x, double y) const { return t_.b * x + t_.d * y + t_.f; }

  std::string_view data_;
  std::vector<std::string_view> tokens_;
  PathTransform t_;
  PathSink& sink_;
};

}  // namespace

std::vector<std::string_view> tokenize_path_data(std::string_view data) {
  return split_unicode_space(data);
}

Status parse_path_data(std::string_view data, const PathTransform& t, PathSink& sink) {
  return Parser(data, t, sink).run();
}

}  // namespace ofd
