#include "ofd/package/zip_archive.h"

#include <libdeflate.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "ofd/package/crc32.h"
#include "ofd/package/internal/central_directory.h"
#include "ofd/package/internal/entry_name.h"
#include "ofd/package/internal/stream_decoder.h"

namespace ofd {
namespace {

constexpr std::uint16_t kMethodZstd = 93;
constexpr std::uint16_t kMethodWinZipAes = 99;
constexpr std::size_t kChunk = 64 * 1024;
constexpr std::uint64_t kMaxPresize = std::uint64_t{32} << 20;
constexpr std::uint64_t kRawPiece = std::uint64_t{256} << 10;

struct FileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using ZipFile = std::unique_ptr<zip_file_t, FileCloser>;

OfdError zip_failure(const zip_error_t* err) {
  const int code = zip_error_code_zip(err);
  zip_error_t copy;
  zip_error_init(&copy);
  zip_error_set(&copy, code, zip_error_code_system(err));
  std::string msg = zip_error_strerror(&copy);
  zip_error_fini(&copy);
  return OfdError::zip(LibraryError{"zip", code, std::move(msg)});
}

OfdError entry_io(std::string_view name, std::string_view message, int code = 0) {
  return OfdError::io(
      LibraryError{"zip", code, fmt::format("entry {}: {}", quote_path(name), message)});
}

// Tracks the bytes produced for one entry against its declared size and the
// entry bound (the archive's total was bounded at open through the declared
// sizes). The declared size is the tightest of them: an entry that inflates
// past it is already broken, so a bomb that lies about its size stops within
// one buffer of what it declared, long before it can fill memory.
class Budget {
 public:
  Budget(const ZipLimits& limits, std::uint64_t declared) : limits_(limits), declared_(declared) {}

  // Returns an error naming the entry when `size` bytes pass a bound.
  [[nodiscard]] Status check(std::string_view name, std::uint64_t size) const {
    if (size > limits_.max_entry_size) {
      return std::unexpected(entry_io(
          name, fmt::format("larger than the limit of {} bytes per entry", limits_.max_entry_size)));
    }
    if (size > limits_.max_total_size) {
      return std::unexpected(entry_io(
          name, fmt::format("takes the archive past the limit of {} bytes in all",
                            limits_.max_total_size)));
    }
    if (size > declared_) {
      return std::unexpected(
          entry_io(name, fmt::format("inflates past its declared size of {} bytes", declared_)));
    }
    return ok();
  }

 private:
  const ZipLimits& limits_;
  std::uint64_t declared_;
};

OfdError file_error(zip_file_t* file, std::string_view name) {
  zip_error_t* err = zip_file_get_error(file);
  return entry_io(name, zip_error_strerror(err), zip_error_code_zip(err));
}

// Reads an entry that libzip decompresses itself (stored, bzip2 and the
// rarer methods it knows). The reservation is the declared size, which the
// budget has already accepted: an honest entry is read without copying, and
// a size that lies low is read on in chunks until the budget stops it.
[[nodiscard]] Result<std::vector<std::uint8_t>> read_plain(zip_t* za, zip_uint64_t index,
                                                           const ZipEntryInfo& info,
                                                           const Budget& budget) {
  ZipFile file(zip_fopen_index(za, index, 0));
  if (!file) {
    zip_error_t* err = zip_get_error(za);
    return std::unexpected(entry_io(info.name, zip_error_strerror(err), zip_error_code_zip(err)));
  }
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(info.size));
  std::vector<std::uint8_t> chunk;
  for (;;) {
    const std::size_t at = out.size();
    const std::size_t room = out.capacity() - at;
    std::uint8_t* dest = nullptr;
    std::size_t want = kChunk;
    if (room > 0) {
      want = std::min(room, kChunk);
      out.resize(at + want);
      dest = out.data() + at;
    } else {
      chunk.resize(kChunk);
      dest = chunk.data();
    }
    const zip_int64_t n = zip_fread(file.get(), dest, want);
    if (n < 0) return std::unexpected(file_error(file.get(), info.name));
    const auto got = static_cast<std::size_t>(n);
    if (room > 0) {
      out.resize(at + got);
    } else {
      out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
    }
    if (n == 0) break;
    OFD_RETURN_IF_ERROR(budget.check(info.name, out.size()));
  }
  if (out.capacity() - out.size() > out.size() / 8) out.shrink_to_fit();
  return out;
}

// Reads an entry's compressed payload raw and decodes it here: zstd because
// libzip of this generation does not know method 93, deflate because going
// straight into the entry's buffer is much faster than libzip's layered
// sources. The output grows only as bytes come and is checked against the
// budget on the way, so a lying size field gains an attacker nothing.
[[nodiscard]] Result<std::vector<std::uint8_t>> read_decoded(zip_t* za, zip_uint64_t index,
                                                             const ZipEntryInfo& info,
                                                             const Budget& budget,
                                                             internal::StreamDecoder& decoder) {
  ZipFile file(zip_fopen_index(za, index, ZIP_FL_COMPRESSED));
  if (!file) {
    zip_error_t* err = zip_get_error(za);
    return std::unexpected(entry_io(info.name, zip_error_strerror(err), zip_error_code_zip(err)));
  }
  // An honest entry up to kMaxPresize fills the first buffer exactly. The
  // buffer is zero-filled, so a size that lies high costs at most that much.
  std::vector<std::uint8_t> out(static_cast<std::size_t>(std::min<std::uint64_t>(info.size, kMaxPresize)));
  std::size_t filled = 0;
  std::vector<std::uint8_t> in(static_cast<std::size_t>(std::clamp<std::uint64_t>(info.compressed_size, 1, kChunk)));
  std::size_t in_pos = 0, in_len = 0;
  bool input_done = false;
  bool complete = false;
  for (;;) {
    if (in_pos == in_len && !input_done) {
      const zip_int64_t n = zip_fread(file.get(), in.data(), in.size());
      if (n < 0) return std::unexpected(file_error(file.get(), info.name));
      in_pos = 0;
      in_len = static_cast<std::size_t>(n);
      input_done = n == 0;
    }
    if (filled == out.size()) {
      // Nothing more can come: keep the buffer as it is, exactly full.
      if (complete && input_done && in_pos == in_len) break;
      out.resize(std::max(out.size() * 2, kChunk));
    }
    const internal::DecodeStep step = decoder.step(
        std::span<const std::uint8_t>(in.data() + in_pos, in_len - in_pos),
        std::span<std::uint8_t>(out.data() + filled, out.size() - filled));
    if (!step.error.empty()) return std::unexpected(entry_io(info.name, step.error));
    in_pos += step.consumed;
    filled += step.produced;
    complete = step.complete;
    OFD_RETURN_IF_ERROR(budget.check(info.name, filled));
    if (complete && decoder.stops_at_end()) break;
    // No progress with room to write in: the decoder waits for input that
    // will not come (or, defensively, is stuck); either way the end.
    const bool stalled = step.consumed == 0 && step.produced == 0 && filled < out.size();
    if (stalled && (input_done || in_pos < in_len)) break;
  }
  if (!complete) return std::unexpected(entry_io(info.name, "truncated compressed data"));
  out.resize(filled);
  if (out.capacity() - out.size() > out.size() / 8) out.shrink_to_fit();
  return out;
}

// Verifies what was read against the size and CRC-32 the directory declares.
[[nodiscard]] Status verify(const std::vector<std::uint8_t>& data, const ZipEntryInfo& info) {
  if (data.size() != info.size) {
    return std::unexpected(entry_io(
        info.name, fmt::format("declared size {} but {} bytes were read", info.size, data.size())));
  }
  if (crc32_of(data) != info.crc) return std::unexpected(entry_io(info.name, "CRC error", ZIP_ER_CRC));
  return ok();
}

// The central directory as read here, when it lists exactly what libzip
// listed (same count, and each entry with the same method, sizes and CRC);
// empty otherwise, and every copy then goes through libzip.
std::vector<internal::StoredEntry> stored_entries_as_listed(std::span<const std::uint8_t> bytes,
                                                            const std::vector<ZipEntryInfo>& listed) {
  std::optional<std::vector<internal::StoredEntry>> stored = internal::read_central_directory(bytes);
  if (!stored || stored->size() != listed.size()) return {};
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const internal::StoredEntry& s = (*stored)[i];
    const ZipEntryInfo& l = listed[i];
    // libzip lists a WinZip AES entry under the method its AES field names.
    const bool same_method = s.method == l.method || s.method == kMethodWinZipAes;
    if (!same_method || s.compressed_size != l.compressed_size || s.size != l.size || s.crc != l.crc) {
      return {};
    }
  }
  return std::move(*stored);
}

}  // namespace

// libzip's archive is not safe for concurrent reads: every read takes the
// lock, so pages drawn on worker threads may inflate their parts side by side
// with the UI thread.
struct ZipArchive::Impl {
  zip_t* za = nullptr;
  ZipLimits limits;
  std::mutex mutex;
  // The archive's bytes (libzip's copy, or the caller's read in place) and where each entry's stored bytes
  // begin, by entry index; empty when the directory did not read as libzip
  // read it. Never changed after open, so read without the lock.
  std::span<const std::uint8_t> bytes;
  std::vector<internal::StoredEntry> stored;
  ~Impl() {
    if (za) zip_discard(za);
  }
};

Result<ZipArchive> ZipArchive::open(std::span<const std::uint8_t> bytes, const ZipLimits& limits) {
  return open_over(bytes, limits, true);
}

Result<ZipArchive> ZipArchive::open_in_place(std::span<const std::uint8_t> bytes, const ZipLimits& limits) {
  return open_over(bytes, limits, false);
}

Result<ZipArchive> ZipArchive::open_over(std::span<const std::uint8_t> bytes, const ZipLimits& limits, bool copy_bytes) {
  // libzip takes an empty file for an empty archive; it is no archive at all.
  if (bytes.empty()) {
    return std::unexpected(OfdError::zip(LibraryError{"zip", ZIP_ER_NOZIP, "Not a zip archive"}));
  }
  zip_error_t err;
  zip_error_init(&err);
  // libzip may free the buffer it was given however it was created, so it
  // gets a malloc'ed copy it owns; bytes read in place are never freed.
  void* copy = const_cast<std::uint8_t*>(bytes.data());
  if (copy_bytes) {
    copy = std::malloc(bytes.size());
    if (!copy) return std::unexpected(OfdError::zip(LibraryError{"zip", ZIP_ER_MEMORY, "Malloc failure"}));
    std::memcpy(copy, bytes.data(), bytes.size());
  }
  zip_source_t* src = zip_source_buffer_create(copy, bytes.size(), copy_bytes ? 1 : 0, &err);
  if (!src) {
    if (copy_bytes) std::free(copy);
    OfdError e = zip_failure(&err);
    zip_error_fini(&err);
    return std::unexpected(std::move(e));
  }
  auto impl = std::make_shared<Impl>();
  impl->limits = limits;
  impl->za = zip_open_from_source(src, ZIP_RDONLY, &err);
  if (!impl->za) {
    zip_source_free(src);
    OfdError e = zip_failure(&err);
    zip_error_fini(&err);
    return std::unexpected(std::move(e));
  }
  zip_error_fini(&err);
  zip_t* za = impl->za;

  const zip_int64_t count = zip_get_num_entries(za, 0);
  if (count < 0) return std::unexpected(zip_failure(zip_get_error(za)));
  if (static_cast<std::uint64_t>(count) > limits.max_entries) {
    return std::unexpected(OfdError::io(LibraryError{
        "zip", 0,
        fmt::format("archive lists {} entries, more than the limit of {}", count,
                    limits.max_entries)}));
  }

  // Entries cannot inflate past their declared sizes (see Budget), so their
  // sum bounds the whole archive: refuse it before inflating anything.
  ZipArchive archive;
  archive.entries_.reserve(static_cast<std::size_t>(count));
  std::uint64_t declared_total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, index, ZIP_FL_ENC_RAW, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
      return std::unexpected(zip_failure(zip_get_error(za)));
    }
    internal::ReadEntryName name = internal::read_entry_name(st.name);
    ZipEntryInfo info;
    info.name = std::move(name.name);
    info.name_decoded = name.decoded;
    info.is_directory = !info.name.empty() && info.name.back() == '/';
    info.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    info.compressed_size = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
    info.crc = (st.valid & ZIP_STAT_CRC) ? st.crc : 0;
    info.method = (st.valid & ZIP_STAT_COMP_METHOD) ? st.comp_method : 0;
    if (!info.is_directory) {
      if (info.size > limits.max_entry_size) {
        return std::unexpected(entry_io(
            info.name, fmt::format("larger than the limit of {} bytes per entry", limits.max_entry_size)));
      }
      declared_total += info.size;
      if (declared_total > limits.max_total_size) {
        return std::unexpected(entry_io(
            info.name, fmt::format("takes the archive past the limit of {} bytes in all",
                                   limits.max_total_size)));
      }
    }
    archive.entries_.push_back(std::move(info));
  }
  impl->bytes = std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(copy), bytes.size());
  impl->stored = stored_entries_as_listed(impl->bytes, archive.entries_);
  // Directory records that point at one local entry make one stored entry
  // read (and saved) once per record: a small archive would stand for one
  // many times its size. No writer makes such an archive; it is refused.
  std::unordered_map<std::uint64_t, std::size_t> record_at;
  record_at.reserve(impl->stored.size());
  for (std::size_t i = 0; i < impl->stored.size(); ++i) {
    if (archive.entries_[i].is_directory) continue;
    const auto [first, added] = record_at.try_emplace(impl->stored[i].local_header_offset, i);
    if (!added) {
      return std::unexpected(OfdError::zip(LibraryError{
          "zip", ZIP_ER_INCONS,
          fmt::format("entries {} and {} share the data at offset {}", first->second, i,
                      impl->stored[i].local_header_offset)}));
    }
  }
  archive.impl_ = std::move(impl);
  return archive;
}

std::optional<std::span<const std::uint8_t>> ZipArchive::stored_bytes(std::size_t index) const {
  if (index >= impl_->stored.size()) return std::nullopt;
  return internal::stored_bytes(impl_->bytes, impl_->stored[index]);
}

const internal::StoredEntry* ZipArchive::stored_record(std::size_t index) const {
  return index < impl_->stored.size() ? &impl_->stored[index] : nullptr;
}

std::optional<std::span<const std::uint8_t>> ZipArchive::stored_data(std::size_t index) const {
  if (index >= impl_->stored.size()) return std::nullopt;
  return internal::stored_data(impl_->bytes, impl_->stored[index]);
}

void ZipArchive::prefetch_stored(std::size_t index) const {
  if (index >= impl_->stored.size()) return;
  const std::uint64_t at = impl_->stored[index].local_header_offset;
  if (at < impl_->bytes.size()) __builtin_prefetch(impl_->bytes.data() + at);
}

Result<std::vector<std::uint8_t>> ZipArchive::read(std::size_t index) const {
  const ZipEntryInfo& info = entries_.at(index);
  if (info.is_directory) return std::vector<std::uint8_t>();
  if (auto data = inflate_in_place(index)) {
    OFD_RETURN_IF_ERROR(verify(*data, info));
    return std::move(*data);
  }
  std::lock_guard lock(impl_->mutex);
  zip_t* za = impl_->za;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(za, index, 0, &st) != 0) return std::unexpected(zip_failure(zip_get_error(za)));
  if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE &&
      (info.method == ZIP_CM_DEFLATE || info.method == kMethodZstd)) {
    return std::unexpected(entry_io(info.name, "encrypted entries are not supported"));
  }
  const Budget budget(impl_->limits, info.size);
  std::unique_ptr<internal::StreamDecoder> decoder =
      info.method == ZIP_CM_DEFLATE ? internal::make_inflate_decoder()
      : info.method == kMethodZstd  ? internal::make_zstd_decoder()
                                    : nullptr;
  Result<std::vector<std::uint8_t>> data =
      decoder ? read_decoded(za, index, info, budget, *decoder) : read_plain(za, index, info, budget);
  if (!data) return data;
  OFD_RETURN_IF_ERROR(verify(*data, info));
  return data;
}

Result<std::vector<std::uint8_t>> ZipArchive::read_prefix(std::size_t index, std::size_t count) const {
  const ZipEntryInfo& info = entries_.at(index);
  if (info.is_directory || count == 0) return std::vector<std::uint8_t>();
  if (info.method != kMethodZstd) {
    std::lock_guard lock(impl_->mutex);
    ZipFile file(zip_fopen_index(impl_->za, index, 0));
    if (file) {
      std::vector<std::uint8_t> out(static_cast<std::size_t>(std::min<std::uint64_t>(count, info.size)));
      std::size_t got = 0;
      while (got < out.size()) {
        const zip_int64_t n = zip_fread(file.get(), out.data() + got, out.size() - got);
        if (n < 0) return std::unexpected(file_error(file.get(), info.name));
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
      }
      out.resize(got);
      return out;
    }
  }
  // What libzip cannot open (zstd, and the faults read names) goes the
  // whole way, bounded as ever.
  OFD_ASSIGN_OR_RETURN(std::vector<std::uint8_t> all, read(index));
  if (all.size() > count) all.resize(count);
  return all;
}

// A deflated entry whose stored bytes lie exactly where the directory says
// is inflated in one call straight from the archive's bytes into a buffer of
// its declared size: no lock, no layered reads, about twice the speed of the
// streaming decoder. The buffer is what the streaming path would reserve
// (entries up to kMaxPresize only), and a stream that would inflate past it
// stops there. Anything else, a damaged stream included, is left to the
// streaming path, which names the fault; so is a stream that ends short,
// whose size check then fails the same way.
std::optional<std::vector<std::uint8_t>> ZipArchive::inflate_in_place(std::size_t index) const {
  const ZipEntryInfo& info = entries_[index];
  if (info.method != ZIP_CM_DEFLATE || info.size > kMaxPresize || info.size == 0) return std::nullopt;
  const std::optional<std::span<const std::uint8_t>> stored = stored_bytes(index);
  if (!stored) return std::nullopt;
  thread_local std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> decompressor(
      libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
  if (!decompressor) return std::nullopt;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(info.size));
  std::size_t produced = 0;
  const libdeflate_result result = libdeflate_deflate_decompress(
      decompressor.get(), stored->data(), stored->size(), out.data(), out.size(), &produced);
  if (result != LIBDEFLATE_SUCCESS || produced != out.size()) return std::nullopt;
  return out;
}

Status ZipArchive::read_raw_to(std::size_t index, const RawSink& sink) const {
  const ZipEntryInfo& info = entries_.at(index);
  std::lock_guard lock(impl_->mutex);
  zip_t* za = impl_->za;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(za, index, 0, &st) != 0) return std::unexpected(zip_failure(zip_get_error(za)));
  if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
    return std::unexpected(entry_io(info.name, "encrypted entries are not supported"));
  }
  if (info.compressed_size == 0) return ok();
  ZipFile file(zip_fopen_index(za, index, ZIP_FL_COMPRESSED));
  if (!file) {
    zip_error_t* err = zip_get_error(za);
    return std::unexpected(entry_io(info.name, zip_error_strerror(err), zip_error_code_zip(err)));
  }
  // A piece at a time: an image of megabytes is never held whole.
  std::vector<std::uint8_t> piece(static_cast<std::size_t>(std::min<std::uint64_t>(info.compressed_size, kRawPiece)));
  std::uint64_t passed = 0;
  while (passed < info.compressed_size) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(info.compressed_size - passed, piece.size()));
    const zip_int64_t n = zip_fread(file.get(), piece.data(), want);
    if (n < 0) return std::unexpected(file_error(file.get(), info.name));
    if (n == 0) break;
    OFD_RETURN_IF_ERROR(sink(std::span<const std::uint8_t>(piece.data(), static_cast<std::size_t>(n))));
    passed += static_cast<std::uint64_t>(n);
  }
  if (passed != info.compressed_size) return std::unexpected(entry_io(info.name, "truncated compressed data"));
  return ok();
}

Result<ZipRawEntry> ZipArchive::read_raw(std::size_t index) const {
  const ZipEntryInfo& info = entries_.at(index);
  ZipRawEntry raw{info.method, info.crc, info.size, {}};
  raw.compressed.reserve(static_cast<std::size_t>(std::min(info.compressed_size, kMaxPresize)));
  OFD_RETURN_IF_ERROR(read_raw_to(index, [&](std::span<const std::uint8_t> piece) -> Status {
    raw.compressed.insert(raw.compressed.end(), piece.begin(), piece.end());
    return ok();
  }));
  return raw;
}

}  // namespace ofd
