// A document whose package lies just under the reader's total bound opens
// and saves unedited; an edit that would take it past the bound is refused
// with the reason, and the file it would have replaced stays as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ofd/document/open_package.h"
#include "ofd/document/save_package.h"
#include "ofd/document/testing/package_fixture.h"
#include "ofd/package/testing/sample_file.h"
#include "ofd/package/zip_limits.h"

namespace ofd {
namespace {

namespace fs = std::filesystem;

// `n` zero bytes as one raw deflate stream, made without holding them.
testing::RawZipEntry zeros_entry(std::string name, std::uint64_t n) {
  z_stream zs{};
  // Negative window bits give raw deflate with no zlib header or trailer, the form a ZIP entry
  // stores, so the CRC has to be computed separately below.
  deflateInit2(&zs, 1, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  const std::vector<std::uint8_t> zeros(std::size_t{1} << 20, 0);
  std::vector<std::uint8_t> out;
  std::uint8_t buf[1 << 16];
  uLong crc = crc32(0L, Z_NULL, 0);
  // The exit test sits at the end so that the stream is finished even for n = 0. For n = 1 MiB +
  // 5, the first pass feeds 1048576 bytes with Z_NO_FLUSH and the second feeds 5 with Z_FINISH.
  for (std::uint64_t left = n;;) {
    const auto piece = static_cast<uInt>(std::min<std::uint64_t>(left, zeros.size()));
    left -= piece;
    crc = crc32(crc, zeros.data(), piece);
    zs.next_in = const_cast<Bytef*>(zeros.data());
    zs.avail_in = piece;
    const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    int rc;
    // A full output buffer may mean that more output is pending, and after Z_FINISH the stream is
    // complete only at Z_STREAM_END.
    do {
      zs.next_out = buf;
      zs.avail_out = sizeof buf;
      rc = deflate(&zs, flush);
      out.insert(out.end(), buf, buf + (sizeof buf - zs.avail_out));
    } while (zs.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
    if (left == 0) break;
  }
  deflateEnd(&zs);
  // Method 8 is deflate. The CRC and n describe the uncompressed bytes, and n must fit in 32 bits.
  return testing::RawZipEntry{
      std::move(name), std::move(out), 8, static_cast<std::uint32_t>(crc), static_cast<std::uint32_t>(n), true,
      std::nullopt};
}

TEST(SaveWithinLimits, ATotalJustUnderTheLimitSavesUneditedAndRefusesAnEditPastIt) {
  const ZipLimits limits;
  testing::PackageFixture fx;
  testing::ZipBuilder zip;
  std::uint64_t total = 0;
  for (const auto& [name, text] : fx.parts) {
    zip.add(name, text);
    total += text.size();
  }
  // Attachments nobody reads fill the package up to 16 bytes under the bound.
  const testing::RawZipEntry full = zeros_entry("Doc_0/Attachs/full.bin", limits.max_entry_size);
  // The gigabyte-scale deflating is done once; the copies differ only in name.
  for (int i = 0; i < 3; ++i) {
    testing::RawZipEntry e = full;
    e.name = "Doc_0/Attachs/full_" + std::to_string(i) + ".bin";
    zip.add_raw(std::move(e));
  }
  // All sizes here are uncompressed, so the sum comes to max_total_size - 16. The subtraction is
  // unsigned: the three full entries and the parts must leave at least 16 bytes.
  zip.add_raw(zeros_entry("Doc_0/Attachs/rest.bin", limits.max_total_size - 3 * limits.max_entry_size - total - 16));
  const std::vector<std::uint8_t> bytes = zip.build();

  const fs::path dir = fs::temp_directory_path() / ("ofd_save_within_limits_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path path = dir / "doc.ofd";
  auto doc = open_package(bytes);
  ASSERT_TRUE(doc.has_value()) << doc.error().display();
  auto unedited = save_package(*doc, path);
  ASSERT_TRUE(unedited.has_value()) << unedited.error().display();
  const std::vector<std::uint8_t> saved = testing::read_file_bytes(path);
  auto again = open_package(saved);
  ASSERT_TRUE(again.has_value()) << again.error().display();
  EXPECT_EQ(again->page_count(), 2u);

  // Page index 1 is the fixture's only page with an annotation. The remark's text is 35 bytes, 19
  // more than the 16 left.
  doc->page_annotations(1)->annots[0].remark = "a remark of more than sixteen bytes";
  auto edited = save_package(*doc, path);
  ASSERT_FALSE(edited.has_value());
  // The last two digits stay open because the exact total depends on how the annotation part is
  // written out.
  EXPECT_THAT(edited.error().display(),
              ::testing::MatchesRegex("ZIP archive error: the saved package would not open: its entries would "
                                      "hold 10737418[0-9][0-9] bytes in all, more than the limit of 1073741824 bytes"));
  EXPECT_EQ(testing::read_file_bytes(path), saved);
  // The refused save must not leave a temporary file beside the document either.
  EXPECT_THAT(std::vector<fs::path>(fs::directory_iterator(dir), {}), ::testing::ElementsAre(path));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ofd
