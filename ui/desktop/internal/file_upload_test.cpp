/*
 * Checks both upload helpers with tables of cases: which method and path pairs yield a request
 * number, and that a stream comes back byte for byte whatever length was stated.
 */
#include "ui/desktop/internal/file_upload.h"

#include <gtest/gtest.h>

#include <string>

namespace ui::desktop {
namespace {

TEST(UploadRequest, OnlyAPostToTheFilePathWithAPlainNumber) {
  struct Case {
    const char* method;
    const char* path;
    std::optional<std::uint64_t> want;
  };
  // The two long numbers are the largest value 64 bits hold and the one above it, so overflow must
  // give nullopt and not a wrapped number.
  const Case cases[] = {
      {"POST", "/file/7", 7},
      {"POST", "/file/0", 0},
      {"POST", "/file/18446744073709551615", 18446744073709551615ull},
      {"POST", "/file/18446744073709551616", std::nullopt},
      {"GET", "/file/7", std::nullopt},
      {"post", "/file/7", std::nullopt},
      {"POST", "/file/", std::nullopt},
      {"POST", "/file/07", std::nullopt},
      {"POST", "/file/+7", std::nullopt},
      {"POST", "/file/-7", std::nullopt},
      {"POST", "/file/7/", std::nullopt},
      {"POST", "/file/7?x", std::nullopt},
      {"POST", "/file/7a", std::nullopt},
      {"POST", "/files/7", std::nullopt},
      {"POST", "/other/file/7", std::nullopt},
      {"POST", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.path);
    EXPECT_EQ(upload_request(c.method, c.path), c.want);
  }
}

TEST(ReadUpload, ReadsTheWholeStreamWhateverItsStatedLength) {
  // 3145745 bytes: with no stated length the read needs four steps of 1 MiB, the last one short.
  std::string big(3 * (1 << 20) + 17, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  struct Case {
    std::string bytes;
    std::size_t expected;
  };
  // The stated length is missing, exact, too small or too large. For "abc" with 1 stated, the
  // first step reads "ab" and the second "c".
  const Case cases[] = {
      {"", 0}, {"", 5}, {"abc", 0}, {"abc", 3}, {"abc", 1}, {"abc", 100},
      {big, 0}, {big, big.size()}, {big, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bytes.size()) + " bytes, " + std::to_string(c.expected) + " stated");
    // The stream reads straight from c.bytes without copying or freeing it, so the case must
    // outlive the stream.
    GInputStream* stream = g_memory_input_stream_new_from_data(c.bytes.data(),
                                                               static_cast<gssize>(c.bytes.size()), nullptr);
    const auto read = read_upload(stream, c.expected);
    g_object_unref(stream);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, c.bytes);
  }
  EXPECT_EQ(read_upload(nullptr, 0), "");
}

}  // namespace
}  // namespace ui::desktop
