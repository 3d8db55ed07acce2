#include "ofd/package/zip_reader.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "ofd/package/internal/entry_name.h"
#include "ofd/package/internal/stream_decoder.h"

namespace ofd {
namespace {

constexpr std::uint16_t kMethodZstd = 93;
constexpr std::size_t kChunk = 64 * 1024;
constexpr std::uint64_t kMaxPresize = std::uint64_t{32} << 20;

struct ArchiveCloser {
  void operator()(zip_t* za) const { zip_discard(za); }
};
struct FileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;
using ZipFile = std::unique_ptr<zip_file_t, FileCloser>;

OfdError zip_failure(const zip_error_t* err, std::string_view what) {
  const int code = zip_error_code_zip(err);
  zip_error_t copy;
  zip_error_init(&copy);
  zip_error_set(&copy, code, zip_error_code_system(err));
  std::string msg = std::string(what) + zip_error_strerror(&copy);
  zip_error_fini(&copy);
  return OfdError::zip(LibraryError{"zip", code, std::move(msg)});
}

OfdError entry_io(std::string_view name, std::string_view message, int code = 0) {
  return OfdError::io(
      LibraryError{"zip", code, fmt::format("entry {}: {}", quote_path(name), message)});
}

// Tracks the bytes produced for one entry against its declared size and the
// entry and total bounds. The declared size is the tightest of them: an
// entry that inflates past it is already broken, so a bomb that lies about
// its size stops within one buffer of what it declared, long before it can
// fill memory.
class Budget {
 public:
  Budget(const ZipLimits& limits, std::uint64_t used_before, std::optional<std::uint64_t> declared)
      : limits_(limits), used_before_(used_before), declared_(declared) {}

  // Returns an error naming the entry when `size` bytes pass a bound.
  [[nodiscard]] Status check(std::string_view name, std::uint64_t size) const {
    if (size > limits_.max_entry_size) {
      return std::unexpected(entry_io(
          name, fmt::format("larger than the limit of {} bytes per entry", limits_.max_entry_size)));
    }
    if (used_before_ + size > limits_.max_total_size) {
      return std::unexpected(entry_io(
          name, fmt::format("takes the archive past the limit of {} bytes in all",
                            limits_.max_total_size)));
    }
    if (declared_ && size > *declared_) {
      return std::unexpected(
          entry_io(name, fmt::format("inflates past its declared size of {} bytes", *declared_)));
    }
    return ok();
  }

 private:
  const ZipLimits& limits_;
  std::uint64_t used_before_;
  std::optional<std::uint64_t> declared_;
};

// Pre-sizes the buffer to the declared size, which the budget has already
// accepted: an honest entry is then read without copying. A lying size costs
// nothing lasting: the pages of a reservation are touched only as bytes
// arrive, and a size mismatch fails the read.
void reserve_for(std::vector<std::uint8_t>& out, const zip_stat_t& st) {
  if (st.valid & ZIP_STAT_SIZE) out.reserve(static_cast<std::size_t>(st.size));
}

// Reads an entry that libzip decompresses itself (stored, bzip2 and the
// rarer methods it knows).
[[nodiscard]] Result<std::vector<std::uint8_t>> read_plain(zip_t* za, zip_uint64_t index,
                                                           const zip_stat_t& st,
                                                           std::string_view name,
                                                           const Budget& budget) {
  ZipFile file(zip_fopen_index(za, index, 0));
  if (!file) {
    zip_error_t* err = zip_get_error(za);
    return std::unexpected(entry_io(name, zip_error_strerror(err), zip_error_code_zip(err)));
  }
  std::vector<std::uint8_t> out;
  reserve_for(out, st);
  std::vector<std::uint8_t> chunk;
  for (;;) {
    // Fill the reservation exactly; past it (the end, or a size that lies
    // low) read into the chunk so that an honest entry is never copied.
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
    if (n < 0) {
      zip_error_t* err = zip_file_get_error(file.get());
      return std::unexpected(entry_io(name, zip_error_strerror(err), zip_error_code_zip(err)));
    }
    const auto got = static_cast<std::size_t>(n);
    if (room > 0) {
      out.resize(at + got);
    } else {
      out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
    }
    if (n == 0) break;
    OFD_RETURN_IF_ERROR(budget.check(name, out.size()));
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
                                                             const zip_stat_t& st,
                                                             std::string_view name,
                                                             const Budget& budget,
                                                             internal::StreamDecoder& decoder) {
  if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
    return std::unexpected(entry_io(name, "encrypted entries are not supported"));
  }
  ZipFile file(zip_fopen_index(za, index, ZIP_FL_COMPRESSED));
  if (!file) {
    zip_error_t* err = zip_get_error(za);
    return std::unexpected(entry_io(name, zip_error_strerror(err), zip_error_code_zip(err)));
  }
  // An honest entry up to kMaxPresize fills the first buffer exactly. The
  // buffer is zero-filled, so a size that lies high costs at most that much.
  std::vector<std::uint8_t> out(static_cast<std::size_t>(
      (st.valid & ZIP_STAT_SIZE) ? std::min<std::uint64_t>(st.size, kMaxPresize) : kChunk));
  std::size_t filled = 0;
  std::vector<std::uint8_t> in(kChunk);
  std::size_t in_pos = 0, in_len = 0;
  bool input_done = false;
  bool complete = false;
  for (;;) {
    if (in_pos == in_len && !input_done) {
      const zip_int64_t n = zip_fread(file.get(), in.data(), in.size());
      if (n < 0) {
        zip_error_t* err = zip_file_get_error(file.get());
        return std::unexpected(entry_io(name, zip_error_strerror(err), zip_error_code_zip(err)));
      }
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
    if (!step.error.empty()) return std::unexpected(entry_io(name, step.error));
    in_pos += step.consumed;
    filled += step.produced;
    complete = step.complete;
    OFD_RETURN_IF_ERROR(budget.check(name, filled));
    if (complete && decoder.stops_at_end()) break;
    // No progress with room to write in: the decoder waits for input that
    // will not come (or, defensively, is stuck); either way the end.
    const bool stalled = step.consumed == 0 && step.produced == 0 && filled < out.size();
    if (stalled && (input_done || in_pos < in_len)) break;
  }
  if (!complete) return std::unexpected(entry_io(name, "truncated compressed data"));
  out.resize(filled);
  if (out.capacity() - out.size() > out.size() / 8) out.shrink_to_fit();
  return out;
}

// Verifies what was read against the sizes and CRC-32 the directory declares.
[[nodiscard]] Status verify(const std::vector<std::uint8_t>& data, const zip_stat_t& st,
                            std::string_view name) {
  if ((st.valid & ZIP_STAT_SIZE) && data.size() != st.size) {
    return std::unexpected(entry_io(
        name, fmt::format("declared size {} but {} bytes were read", st.size, data.size())));
  }
  if (st.valid & ZIP_STAT_CRC) {
    uLong crc = crc32(0L, Z_NULL, 0);
    std::size_t at = 0;
    while (at < data.size()) {
      const std::size_t n = std::min<std::size_t>(data.size() - at, 1u << 30);
      crc = crc32(crc, data.data() + at, static_cast<uInt>(n));
      at += n;
    }
    if (crc != st.crc) return std::unexpected(entry_io(name, "CRC error", ZIP_ER_CRC));
  }
  return ok();
}

}  // namespace

Result<ZipEntries> read_zip_entries(std::span<const std::uint8_t> bytes, const ZipLimits& limits) {
  // libzip takes an empty file for an empty archive; it is no archive at all.
  if (bytes.empty()) {
    return std::unexpected(OfdError::zip(LibraryError{"zip", ZIP_ER_NOZIP, "Not a zip archive"}));
  }
  zip_error_t err;
  zip_error_init(&err);
  // libzip may free the buffer it was given however it was created, so it
  // gets a malloc'ed copy it owns.
  void* copy = std::malloc(bytes.size());
  if (!copy) return std::unexpected(OfdError::zip(LibraryError{"zip", ZIP_ER_MEMORY, "Malloc failure"}));
  std::memcpy(copy, bytes.data(), bytes.size());
  zip_source_t* src = zip_source_buffer_create(copy, bytes.size(), 1, &err);
  if (!src) {
    std::free(copy);
    OfdError e = zip_failure(&err, "");
    zip_error_fini(&err);
    return std::unexpected(std::move(e));
  }
  Archive za(zip_open_from_source(src, ZIP_RDONLY, &err));
  if (!za) {
    zip_source_free(src);
    OfdError e = zip_failure(&err, "");
    zip_error_fini(&err);
    return std::unexpected(std::move(e));
  }
  zip_error_fini(&err);

  const zip_int64_t count = zip_get_num_entries(za.get(), 0);
  if (count < 0) {
    return std::unexpected(zip_failure(zip_get_error(za.get()), ""));
  }
  if (static_cast<std::uint64_t>(count) > limits.max_entries) {
    return std::unexpected(OfdError::io(LibraryError{
        "zip", 0,
        fmt::format("archive lists {} entries, more than the limit of {}", count,
                    limits.max_entries)}));
  }

  // Entries cannot inflate past their declared sizes (see Budget), so their
  // sum bounds the whole archive: refuse it before inflating anything.
  std::uint64_t declared_total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &st) != 0) {
      return std::unexpected(zip_failure(zip_get_error(za.get()), ""));
    }
    if (!(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_NAME)) continue;
    const std::string_view raw_name(st.name);
    if (raw_name.ends_with('/')) continue;
    declared_total += std::min<std::uint64_t>(st.size, limits.max_total_size + 1);
    if (declared_total > limits.max_total_size) {
      const std::string name = internal::decode_entry_name(raw_name).value_or(std::string(raw_name));
      return std::unexpected(entry_io(
          name, fmt::format("takes the archive past the limit of {} bytes in all",
                            limits.max_total_size)));
    }
  }

  ZipEntries entries;
  entries.reserve(static_cast<std::size_t>(count));
  std::uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const char* raw = zip_get_name(za.get(), index, ZIP_FL_ENC_RAW);
    if (!raw) return std::unexpected(zip_failure(zip_get_error(za.get()), ""));
    std::optional<std::string> name = internal::decode_entry_name(raw);
    if (!name) {
      return std::unexpected(OfdError::zip(LibraryError{
          "zip", ZIP_ER_INVAL,
          fmt::format("entry {} has a name that is neither UTF-8 nor GB18030", i)}));
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za.get(), index, 0, &st) != 0) {
      return std::unexpected(zip_failure(zip_get_error(za.get()), ""));
    }

    ZipEntry entry{std::move(*name), {}};
    if (!entry.name.empty() && entry.name.back() == '/') {
      entries.push_back(std::move(entry));
      continue;
    }
    const Budget budget(limits, total,
                        (st.valid & ZIP_STAT_SIZE) ? std::optional<std::uint64_t>(st.size)
                                                   : std::nullopt);
    // Refuse early what declares itself too big; the reads below enforce the
    // same bounds on what really comes out.
    if (st.valid & ZIP_STAT_SIZE) OFD_RETURN_IF_ERROR(budget.check(entry.name, st.size));

    const int method = (st.valid & ZIP_STAT_COMP_METHOD) ? st.comp_method : -1;
    std::unique_ptr<internal::StreamDecoder> decoder =
        method == ZIP_CM_DEFLATE ? internal::make_inflate_decoder()
        : method == kMethodZstd  ? internal::make_zstd_decoder()
                                 : nullptr;
    Result<std::vector<std::uint8_t>> data =
        decoder ? read_decoded(za.get(), index, st, entry.name, budget, *decoder)
                : read_plain(za.get(), index, st, entry.name, budget);
    if (!data) return std::unexpected(std::move(data).error());
    OFD_RETURN_IF_ERROR(verify(*data, st, entry.name));
    total += data->size();
    entry.data = std::move(*data);
    entries.push_back(std::move(entry));
  }
  return entries;
}

const ZipEntry* find_zip_entry(const ZipEntries& entries, std::string_view name) {
  for (const ZipEntry& e : entries) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

}  // namespace ofd
