/*
 * Checks each backend type by its outcome: the SVG and raster types must give a backend of the
 * right kind, the others an error with its exact text. Stdout is captured around the calls in both
 * loops, since the notice is part of the behaviour.
 */
#include <gtest/gtest.h>

#include "ofd/render/backends/backend_factory.h"

namespace ofd {
namespace {

TEST(BackendFactoryTest, ChoosesOrRefuses) {
  RenderConfig config;
  auto svg = create_backend(BackendType::kSvg, config);
  ASSERT_TRUE(svg);
  EXPECT_FALSE((*svg)->is_raster());
  for (BackendType t : {BackendType::kSkia, BackendType::kBitmap}) {
    ::testing::internal::CaptureStdout();
    auto b = create_backend(t, config);
    // Reading the capture also ends it, so this comes before the ASSERT, whose early return would
    // leave stdout redirected.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "使用Skia后端\n");
    ASSERT_TRUE(b);
    EXPECT_TRUE((*b)->is_raster());
  }
  struct Case {
    BackendType type;
    const char* display;
  } cases[] = {
      {BackendType::kCairo, "Unsupported backend: Cairo - Cairo后端尚未实现"},
      {BackendType::kPdf, "Unsupported backend: PDF - PDF后端尚未实现"},
      {BackendType::kWebGpu, "Unsupported backend: WebGPU - WebGPU后端尚未实现"},
      {BackendType::kCustom, "Unsupported backend: Custom - 自定义后端需要手动实现"},
  };
  for (const auto& c : cases) {
    ::testing::internal::CaptureStdout();
    auto b = create_backend(c.type, config);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    // Stops the test here, as error() may be read only when there is no value.
    ASSERT_FALSE(b);
    EXPECT_EQ(b.error().kind(), OfdError::Kind::kUnsupportedBackend);
    EXPECT_EQ(b.error().display(), c.display);
  }
}

}  // namespace
}  // namespace ofd
