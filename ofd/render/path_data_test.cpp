#include "ofd/render/path_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <fmt/core.h>

namespace ofd {
namespace {

using ::testing::ElementsAre;

// Writes every call as one short line so that tests compare whole sequences.
class RecordingSink : public PathSink {
 public:
  std::vector<std::string> calls;
  Status move_to(double x, double y) override { return add(fmt::format("M {} {}", x, y)); }
  Status line_to(double x, double y) override { return add(fmt::format("L {} {}", x, y)); }
  Status cubic_to(double x1, double y1, double x2, double y2, double x, double y) override {
    return add(fmt::format("C {} {} {} {} {} {}", x1, y1, x2, y2, x, y));
  }
  Status quad_to(double x1, double y1, double x, double y) override {
    return add(fmt::format("Q {} {} {} {}", x1, y1, x, y));
  }
  Status arc_to(double rx, double ry, double rot, int large, int sweep, double x,
                double y) override {
    return add(fmt::format("A {} {} {} {} {} {} {}", rx, ry, rot, large, sweep, x, y));
  }
  Status close_path() override { return add("Z"); }

 private:
  Status add(std::string s) {
    calls.push_back(std::move(s));
    return ok();
  }
};

struct ParseRun {
  Status status;
  std::vector<std::string> calls;
};

ParseRun run(std::string_view data, PathTransform t = {}) {
  RecordingSink sink;
  Status s = parse_path_data(data, t, sink);
  return {s, sink.calls};
}

TEST(PathDataTest, SegmentsAreSentInOrder) {
  struct Case {
    std::string data;
    std::vector<std::string> calls;
  } cases[] = {
      {"M 0 0 L 10 0 L 10 10 Z", {"M 0 0", "L 10 0", "L 10 10", "Z"}},
      // The current command repeats over further operand groups.
      {"M 0 0 10 10", {"M 0 0", "M 10 10"}},
      {"L 1 1 2 2", {"L 1 1", "L 2 2"}},
      // Lower case is not relative.
      {"m 1 1 l 2 2", {"M 1 1", "L 2 2"}},
      {"M 0 0 B 1 2 3 4 5 6 c 1 1 2 2 3 3", {"M 0 0", "C 1 2 3 4 5 6", "C 1 1 2 2 3 3"}},
      {"M 0 0 Q 5 5 10 0 Z", {"M 0 0", "Q 5 5 10 0", "Z"}},
      // Flags truncate toward zero; radii and rotation pass through.
      {"A 5 6 30 1.9 -0.5 10 20", {"A 5 6 30 1 0 10 20"}},
      {"A 5 6 30 nan 1e300 10 20", {"A 5 6 30 0 2147483647 10 20"}},
      // Z followed by operands closes once per operand and skips it.
      {"M 0 0 Z 7 8 L 1 1", {"M 0 0", "Z", "Z", "L 1 1"}},
      {"Z Z", {"Z", "Z"}},
      {"", {}},
      // Any Unicode white space separates; signs, exponents and words parse.
      {"M\t+1\u30002e1\nL\u00A0-.5 1.", {"M 1 20", "L -0.5 1"}},
      // A leading operand has no command: it is skipped with a warning.
      {"5 M 0 0", {"M 0 0"}},
      // C alone (at the end or before a command) closes, as real files write it.
      {"M 0 0 L 5 5 C", {"M 0 0", "L 5 5", "Z"}},
      {"M 0 0 L 1 0 C M 5 5 L 6 5 c", {"M 0 0", "L 1 0", "Z", "M 5 5", "L 6 5", "Z"}},
      // A short last group of a cubic ends parsing without failure.
      {"M 0 0 C 1 1 2 2 3 3 4 4", {"M 0 0", "C 1 1 2 2 3 3"}},
      // S starts a subpath like M (the rules of real vertical-text pages).
      {"S 0.0 0.0 L 156.0 0.0 C", {"M 0 0", "L 156 0", "Z"}},
      {"s 1 2 3 4 L 5 6", {"M 1 2", "M 3 4", "L 5 6"}},
  };
  for (const auto& c : cases) {
    ParseRun r = run(c.data);
    EXPECT_TRUE(r.status) << c.data << ": " << r.status.error().display();
    EXPECT_EQ(r.calls, c.calls) << c.data;
  }
}

TEST(PathDataTest, PointsAreMappedThroughTheTransform) {
  PathTransform t{2, 0, 0, 3, 10, 20};
  ParseRun r = run("M 1 1 C 1 0 0 1 2 2 A 4 5 0 0 1 1 1", t);
  ASSERT_TRUE(r.status);
  EXPECT_THAT(r.calls, ElementsAre("M 12 23", "C 12 20 10 23 14 26", "A 4 5 0 0 1 12 23"));
}

TEST(PathDataTest, FailuresCarryTheirTexts) {
  struct Case {
    std::string data;
    std::string text;
    std::vector<std::string> calls;
  } cases[] = {
      {"M 0 0 L 5 5 C 1 2", "C or B 命令缺少坐标: M 0 0 L 5 5 C 1 2", {"M 0 0", "L 5 5", "Z"}},
      {"M 0 0 B 1 2 3", "C or B 命令缺少坐标: M 0 0 B 1 2 3", {"M 0 0", "Z"}},
      {"M 10", "M 命令缺少坐标: M 10", {}},
      {"M", "M 命令缺少坐标: M", {}},
      {"M 0 0 l", "l 命令缺少坐标: M 0 0 l", {"M 0 0"}},
      {"S 1", "M 命令缺少坐标: S 1", {}},
      {"M 0 0 L 10,10 0", "解析 L x 坐标失败: invalid float literal", {"M 0 0"}},
      {"M 0 0 L 1", "L 命令缺少坐标", {"M 0 0"}},
      {"M x 0", "解析 M x 坐标失败: invalid float literal, token: x", {}},
      {"M 0 0x", "解析 M y 坐标失败: invalid float literal, token: 0x", {}},
      {"A 5 5 0 1 0 10", "A 命令缺少参数", {}},
      {"A 5 5 0 1 no 10 10", "解析 A sweep_flag 失败: invalid float literal", {}},
      {"Q 1 2 3", "Q 命令缺少坐标", {}},
      {"Q 1 2 3 nan(1)", "解析 Q y 失败: invalid float literal", {}},
      {"C 1 2 3 4 5 ++6", "解析 C y 失败: invalid float literal", {}},
  };
  for (const auto& c : cases) {
    ParseRun r = run(c.data);
    ASSERT_FALSE(r.status) << c.data;
    EXPECT_EQ(r.status.error().kind(), OfdError::Kind::kRenderError);
    EXPECT_EQ(r.status.error().text(), c.text) << c.data;
    EXPECT_EQ(r.calls, c.calls) << c.data;
  }
}

TEST(PathDataTest, WarningLinesGoToTheirStreams) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(run("M 0 0 C 1 1 2 2 3 3 4 4").status);
  ASSERT_TRUE(run("M 0 0 B 1 1 2 2 3 3 4 4").status);
  ASSERT_TRUE(run("5 M 0 0").status);
  std::string err = ::testing::internal::GetCapturedStderr();
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "C 命令坐标不足，跳过\n");
  EXPECT_EQ(err, "B 命令坐标不足，跳过\n警告：未知命令  \n");
}

TEST(PathDataTest, HugeAndTinyNumbersSaturate) {
  // Radii are not mapped, so they show the parsed values themselves.
  ParseRun r = run("A 1e400 -1e-400 Infinity 0 0 0 0");
  ASSERT_TRUE(r.status);
  ASSERT_EQ(r.calls.size(), 1u);
  EXPECT_EQ(r.calls[0], "A inf -0 inf 0 0 0 0");
}

}  // namespace
}  // namespace ofd
