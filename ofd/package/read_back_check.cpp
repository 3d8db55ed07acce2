#include "ofd/package/read_back_check.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "ofd/package/internal/entry_name.h"
#include "ofd/package/zip_archive.h"

namespace ofd {
namespace {

constexpr int kInconsistent = 21;  // the reader's code for an archive that contradicts itself
constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint64_t kLocalHeaderSize = 30;
constexpr std::uint16_t kDataDescriptor = 1u << 3;  // sizes and CRC-32 follow the data instead
constexpr std::uint16_t kMethodWinZipAes = 99;

OfdError would_not_open(std::string why, int code = 0) {
  return OfdError::zip(LibraryError{"zip", code, fmt::format("the saved package would not open: {}", why)});
}

OfdError not_as_written(std::string_view name, std::string_view what) {
  return would_not_open(fmt::format("entry {} {}", quote_path(name), what), kInconsistent);
}

bool is_directory(const internal::StoredEntry& e) { return !e.name.empty() && e.name.back() == '/'; }

// The reader's limits, counted as the reader counts them (declared sizes,
// directories holding nothing), so that the message names the limit
// instead of the entry at which the reader would stop.
[[nodiscard]] Status check_limits(std::span<const internal::StoredEntry> written, const ZipLimits& limits) {
  if (written.size() > limits.max_entries) {
    return std::unexpected(would_not_open(
        fmt::format("it would hold {} entries, more than the limit of {}", written.size(), limits.max_entries)));
  }
  std::uint64_t total = 0;
  for (const internal::StoredEntry& e : written) {
    if (is_directory(e)) continue;
    if (e.size > limits.max_entry_size) {
      return std::unexpected(
          would_not_open(fmt::format("entry {} would hold {} bytes, more than the limit of {} bytes per entry",
                                     quote_path(e.name), e.size, limits.max_entry_size)));
    }
    total += e.size;
  }
  if (total > limits.max_total_size) {
    return std::unexpected(would_not_open(fmt::format(
        "its entries would hold {} bytes in all, more than the limit of {} bytes", total, limits.max_total_size)));
  }
  return ok();
}

std::uint16_t u16(std::span<const std::uint8_t> b, std::uint64_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t u32(std::span<const std::uint8_t> b, std::uint64_t at) {
  return static_cast<std::uint32_t>(u16(b, at)) | (static_cast<std::uint32_t>(u16(b, at + 2)) << 16);
}

// A 32-bit size field agrees with `value`, or holds the marker that sends
// the reader to a ZIP64 field.
bool size_field_agrees(std::uint32_t field, std::uint64_t value) { return field == value || field == 0xFFFFFFFFu; }

OfdError read_error(int err) {
  return OfdError::io(
      LibraryError{"zip", 5, fmt::format("the saved package cannot be read back: {}", std::strerror(err))});
}

// The archive's bytes at given offsets: from memory, or read from the file
// a window at a time. Touching a mapped page for every local header costs
// a page fault each, which for ten thousand small entries is more than
// reading the windows that hold them.
class ArchiveBytes {
 public:
  explicit ArchiveBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes), size_(bytes.size()) {}
  ArchiveBytes(int fd, std::uint64_t size) : fd_(fd), size_(size) {}

  std::uint64_t size() const { return size_; }

  // Returns the `n` bytes from `at`, fewer where the archive ends first.
  [[nodiscard]] Result<std::span<const std::uint8_t>> read(std::uint64_t at, std::size_t n) {
    if (at >= size_) return std::span<const std::uint8_t>();
    n = static_cast<std::size_t>(std::min<std::uint64_t>(n, size_ - at));
    if (fd_ < 0) return bytes_.subspan(static_cast<std::size_t>(at), n);
    if (at < window_at_ || at + n > window_at_ + window_.size()) {
      window_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(std::max(n, kWindow), size_ - at)));
      std::size_t got = 0;
      while (got < window_.size()) {
        const ssize_t r = ::pread(fd_, window_.data() + got, window_.size() - got, static_cast<off_t>(at + got));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
          window_.clear();
          return std::unexpected(read_error(r < 0 ? errno : EIO));
        }
        got += static_cast<std::size_t>(r);
      }
      window_at_ = at;
    }
    return std::span<const std::uint8_t>(window_).subspan(static_cast<std::size_t>(at - window_at_), n);
  }

 private:
  static constexpr std::size_t kWindow = std::size_t{64} << 10;
  std::span<const std::uint8_t> bytes_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
  std::vector<std::uint8_t> window_;
  std::uint64_t window_at_ = 0;
};

// Checks the local header of `e` and returns where its stored bytes end.
[[nodiscard]] Result<std::uint64_t> check_local_header(ArchiveBytes& bytes, const internal::StoredEntry& e) {
  const std::uint64_t at = e.local_header_offset;
  OFD_ASSIGN_OR_RETURN(const std::span<const std::uint8_t> h, bytes.read(at, kLocalHeaderSize + e.name.size()));
  if (h.size() < kLocalHeaderSize || u32(h, 0) != kLocalHeader) {
    return std::unexpected(not_as_written(e.name, fmt::format("has no local header at offset {}", at)));
  }
  const std::uint64_t name_size = u16(h, 26);
  const std::uint64_t extra_size = u16(h, 28);
  const std::string_view name(reinterpret_cast<const char*>(h.data()) + kLocalHeaderSize, h.size() - kLocalHeaderSize);
  if (name_size != e.name.size() || name != e.name) {
    return std::unexpected(not_as_written(e.name, "has a local header of another name"));
  }
  const std::uint16_t flags = u16(h, 6);
  bool agrees = flags == e.flags && u16(h, 8) == e.method;
  if (agrees && !(flags & kDataDescriptor)) {
    agrees = u32(h, 14) == e.crc && size_field_agrees(u32(h, 18), e.compressed_size) &&
             size_field_agrees(u32(h, 22), e.size);
  }
  if (!agrees) return std::unexpected(not_as_written(e.name, "has a local header that disagrees with the directory"));
  const std::uint64_t data = at + kLocalHeaderSize + name_size + extra_size;
  if (data > bytes.size() || bytes.size() - data < e.compressed_size) {
    return std::unexpected(not_as_written(e.name, "runs past the end of the archive"));
  }
  return data + e.compressed_size;
}

// What our own reading of the central directory finds is what was written,
// field for field, the raw name bytes included.
[[nodiscard]] Status check_directory(std::span<const std::uint8_t> bytes,
                                     std::span<const internal::StoredEntry> written) {
  const std::optional<std::vector<internal::StoredEntry>> listed = internal::read_central_directory(bytes);
  if (!listed) return std::unexpected(would_not_open("its central directory cannot be read", kInconsistent));
  if (listed->size() != written.size()) {
    return std::unexpected(would_not_open(
        fmt::format("its directory lists {} entries where {} were written", listed->size(), written.size()),
        kInconsistent));
  }
  for (std::size_t i = 0; i < written.size(); ++i) {
    const internal::StoredEntry& w = written[i];
    const internal::StoredEntry& l = (*listed)[i];
    if (l.name != w.name) return std::unexpected(not_as_written(w.name, "is listed under another name"));
    if (l.flags != w.flags || l.method != w.method || l.crc != w.crc || l.size != w.size ||
        l.compressed_size != w.compressed_size || l.local_header_offset != w.local_header_offset) {
      return std::unexpected(not_as_written(w.name, "is listed otherwise than it was written"));
    }
  }
  return ok();
}

// Every entry's local header agrees with the directory, and no entry's
// stored bytes run into another's.
[[nodiscard]] Status check_local_headers(ArchiveBytes& bytes, std::span<const internal::StoredEntry> written) {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;  // [header, end of stored bytes)
  spans.reserve(written.size());
  for (const internal::StoredEntry& e : written) {
    OFD_ASSIGN_OR_RETURN(const std::uint64_t end, check_local_header(bytes, e));
    spans.emplace_back(e.local_header_offset, end);
  }
  // Written one after another, the spans are nearly always in order already.
  if (!std::is_sorted(spans.begin(), spans.end())) std::sort(spans.begin(), spans.end());
  for (std::size_t i = 1; i < spans.size(); ++i) {
    if (spans[i].first < spans[i - 1].second) {
      return std::unexpected(
          would_not_open(fmt::format("two entries share the bytes at offset {}", spans[i].first), kInconsistent));
    }
  }
  return ok();
}

// The reader lists the entries as they were written: names decode to what
// the written bytes mean, and methods, sizes and CRC-32s are the same.
[[nodiscard]] Status check_listing(const ZipArchive& archive, std::span<const internal::StoredEntry> written) {
  const std::vector<ZipEntryInfo>& listed = archive.entries();
  if (listed.size() != written.size()) {
    return std::unexpected(
        would_not_open(fmt::format("the reader lists {} entries where {} were written", listed.size(), written.size()),
                       kInconsistent));
  }
  for (std::size_t i = 0; i < written.size(); ++i) {
    const internal::StoredEntry& w = written[i];
    const ZipEntryInfo& l = listed[i];
    // The reader's library hands names over with each NUL byte made a
    // space: so the reader sees them, here as in the package the entry was
    // copied from.
    std::string raw(w.name);
    std::replace(raw.begin(), raw.end(), '\0', ' ');
    if (l.name != internal::read_entry_name(raw).name) {
      return std::unexpected(not_as_written(w.name, fmt::format("reads back as {}", quote_path(l.name))));
    }
    // A WinZip AES entry (method 99, copied with its record) is listed under
    // the method its AES field names.
    const bool same_method = l.method == w.method || w.method == kMethodWinZipAes;
    if (!same_method || l.crc != w.crc || l.size != w.size || l.compressed_size != w.compressed_size) {
      return std::unexpected(not_as_written(w.name, "reads back with other sizes, CRC-32 or method"));
    }
  }
  return ok();
}

// The whole check: `bytes` for the reader and the directory, `headers`
// (the same archive) for the local headers.
[[nodiscard]] Status check(std::span<const std::uint8_t> bytes, ArchiveBytes& headers,
                           std::span<const internal::StoredEntry> written, const ZipLimits& limits) {
  OFD_RETURN_IF_ERROR(check_limits(written, limits));
  Result<ZipArchive> archive = ZipArchive::open_in_place(bytes, limits);
  if (!archive) return std::unexpected(would_not_open(archive.error().display(), kInconsistent));
  OFD_RETURN_IF_ERROR(check_listing(*archive, written));
  OFD_RETURN_IF_ERROR(check_directory(bytes, written));
  return check_local_headers(headers, written);
}

}  // namespace

Status check_read_back(std::span<const std::uint8_t> bytes, std::span<const internal::StoredEntry> written,
                       const ZipLimits& limits) {
  ArchiveBytes headers(bytes);
  return check(bytes, headers, written, limits);
}

Status check_read_back_file(const std::filesystem::path& path, std::span<const internal::StoredEntry> written,
                            const ZipLimits& limits) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::unexpected(read_error(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return std::unexpected(read_error(err));
  }
  const auto size = static_cast<std::size_t>(st.st_size);
  // The reader touches only the end of the mapping (the directory); the
  // local headers are read from the file.
  void* mapped = size == 0 ? MAP_FAILED : ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
  if (mapped != MAP_FAILED) {
    ArchiveBytes headers(fd, size);
    Status checked = check({static_cast<const std::uint8_t*>(mapped), size}, headers, written, limits);
    ::munmap(mapped, size);
    ::close(fd);
    return checked;
  }
  // An empty file, or a file system that cannot map files: read the plain way.
  ArchiveBytes file(fd, size);
  Result<std::span<const std::uint8_t>> all = file.read(0, size);
  ::close(fd);
  if (!all) return std::unexpected(std::move(all).error());
  return check_read_back(*all, written, limits);
}

}  // namespace ofd
