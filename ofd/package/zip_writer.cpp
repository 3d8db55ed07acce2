#include "ofd/package/zip_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <limits>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "ofd/package/crc32.h"
#include "ofd/package/internal/central_directory.h"
#include "ofd/package/internal/entry_name.h"
#include "ofd/package/internal/kept_record.h"
#include "ofd/package/package_path.h"
#include "ofd/package/read_back_check.h"
#include "ofd/package/save_temp_file.h"

namespace ofd {
namespace fs = std::filesystem;
namespace {

constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint64_t kMax32 = 0xFFFFFFFEu;

OfdError zip_error(std::string text, int code = 0) {
  return OfdError::zip(LibraryError{"zip", code, std::move(text)});
}

OfdError refused(std::string_view name, std::string_view why) {
  return zip_error(fmt::format("entry name {} {}", quote_path(name), why), 18);
}

// The DOS date and time fields of `t` read as UTC, clamped to the years the
// format can hold (1980 to 2107).
std::pair<std::uint16_t, std::uint16_t> dos_time_of(std::time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  int year = tm.tm_year + 1900;
  if (year < 1980) {
    year = 1980;
    tm = std::tm{};
    tm.tm_mon = 0;
    tm.tm_mday = 1;
  } else if (year > 2107) {
    year = 2107;
    tm.tm_mon = 11;
    tm.tm_mday = 31;
    tm.tm_hour = 23;
    tm.tm_min = 59;
    tm.tm_sec = 58;
  }
  const auto time = static_cast<std::uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
  const auto date = static_cast<std::uint16_t>(((year - 1980) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
  return {time, date};
}

// The file a save writes: the target itself, or where the chain of symbolic
// links it starts leads (relative links read from their own folder). A
// chain that does not end in 40 steps is left to fail when written.
fs::path final_target(fs::path path) {
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec)) || ec) return path;
    fs::path next = fs::read_symlink(path, ec);
    if (ec) return path;
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return path;
}

// Little-endian fields and text, appended. The headers of ten thousand
// entries are made here, so a field is one store, not a byte at a time.
class Bytes {
 public:
  Bytes& u16(std::uint16_t v) { return put(v); }
  Bytes& u32(std::uint32_t v) { return put(v); }
  Bytes& u64(std::uint64_t v) { return put(v); }
  Bytes& text(std::string_view s) {
    if (!s.empty()) std::memcpy(grow(s.size()), s.data(), s.size());
    return *this;
  }
  std::span<const std::uint8_t> view() const { return {out_.data(), size_}; }
  void clear() { size_ = 0; }
  void reserve(std::size_t n) {
    if (n > out_.size()) out_.resize(n);
  }

 private:
  template <class T>
  Bytes& put(T v) {
    std::uint8_t* at = grow(sizeof(T));
    for (std::size_t i = 0; i < sizeof(T); ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
    return *this;
  }
  std::uint8_t* grow(std::size_t n) {
    if (out_.size() - size_ < n) out_.resize(std::max(out_.size() * 2, size_ + n));
    std::uint8_t* at = out_.data() + size_;
    size_ += n;
    return at;
  }

  std::vector<std::uint8_t> out_;  // the first size_ bytes are written
  std::size_t size_ = 0;
};

// Returns `bytes` as a raw deflate stream at the default level.
Result<std::vector<std::uint8_t>> deflate_bytes(std::span<const std::uint8_t> bytes) {
  z_stream z{};
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    return std::unexpected(zip_error("Zlib error: deflateInit2 failed", 14));
  }
  std::vector<std::uint8_t> out(deflateBound(&z, static_cast<uLong>(bytes.size())) + 16);
  z.next_in = const_cast<Bytef*>(bytes.data());
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, Z_FINISH);
  const std::size_t produced = z.total_out;
  deflateEnd(&z);
  if (rc != Z_STREAM_END) return std::unexpected(zip_error("Zlib error: deflate failed", 14));
  out.resize(produced);
  return out;
}

class ArchiveWriter {
 public:
  ArchiveWriter(SaveTempFile& file, std::uint16_t dos_time, std::uint16_t dos_date)
      : file_(file), time_(dos_time), date_(dos_date) {}

  [[nodiscard]] Status add_plain(std::string_view name, std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMax32) return std::unexpected(too_large(name));
    OFD_ASSIGN_OR_RETURN(std::vector<std::uint8_t> deflated, deflate_bytes(bytes));
    return add(name, kDeflated, crc32_of(bytes), bytes.size(), deflated);
  }

  // Copies entry `index` of `archive` compressed, from `stored` (its
  // stored_bytes) where they are placed. A zstd or bzip2 entry is
  // decompressed and deflated again, for readers that know deflate only.
  // An encrypted entry, or one in a method that is not decoded here, is
  // copied as stored with its record's flags, time and the extra fields
  // its bytes need (internal/kept_record.h). Returns false, having written
  // nothing, when the entry's stored bytes cannot be read whole.
  [[nodiscard]] Result<bool> add_copy(std::string_view name, const ZipArchive& archive, std::size_t index,
                                      std::optional<std::span<const std::uint8_t>> stored) {
    const ZipEntryInfo& info = archive.entries().at(index);
    const internal::StoredEntry* record = archive.stored_record(index);
    const bool encrypted = record != nullptr && (record->flags & 1u) != 0;
    const bool plain = info.method == kStored || info.method == kDeflated;
    if (!plain && !encrypted) {
      if (auto bytes = archive.read(index)) {
        OFD_RETURN_IF_ERROR(add_plain(name, *bytes));
        return true;
      }
    }
    std::optional<internal::KeptRecord> kept;
    if (!plain || encrypted) {
      if (record != nullptr) {
        kept = internal::kept_record(*record);
        stored = archive.stored_data(index);
      } else {
        kept.emplace();
        kept->dos_time = time_;
        kept->dos_date = date_;
      }
    }
    // Bytes that cannot be placed are read through once before anything is
    // written: an entry whose bytes end early is left out whole.
    const auto skip = [](std::span<const std::uint8_t>) -> Status { return ok(); };
    if (!stored && !archive.read_raw_to(index, skip)) return false;
    // A WinZip AES entry's record says 99, which libzip lists as the method inside.
    const std::uint16_t method = kept && record != nullptr ? record->method : info.method;
    OFD_ASSIGN_OR_RETURN(const std::uint64_t offset,
                         begin(name, method, info.crc, info.size, info.compressed_size, kept));
    if (stored) {
      // Written from where the archive holds them, with no copy on the way.
      OFD_RETURN_IF_ERROR(file_.write_kept(*stored));
    } else {
      // Streamed through as stored: its bytes are never held whole.
      OFD_RETURN_IF_ERROR(
          archive.read_raw_to(index, [&](std::span<const std::uint8_t> piece) { return file_.write(piece); }));
    }
    if (kept && kept->has_descriptor()) {
      const auto descriptor = internal::data_descriptor(info.crc, static_cast<std::uint32_t>(info.compressed_size),
                                                        static_cast<std::uint32_t>(info.size));
      OFD_RETURN_IF_ERROR(file_.write(descriptor));
    }
    end(name, method, info.crc, info.size, info.compressed_size, offset, kept);
    return true;
  }

  // What the central directory holds of each entry written, in order.
  std::span<const internal::StoredEntry> written() const { return written_; }

  [[nodiscard]] Status finish() {
    const std::uint64_t cd_start = file_.offset();
    // The directory is made whole and written at once: it is small beside
    // the entries, and one write is far cheaper than one per entry.
    Bytes h;
    std::size_t cd_bytes = 0;
    for (const internal::StoredEntry& w : written_) cd_bytes += 46 + w.name.size() + w.extra.size();
    h.reserve(cd_bytes + 98);
    for (const internal::StoredEntry& w : written_) {
      h.u32(0x02014b50).u16((3 << 8) | 20).u16(w.version_needed).u16(w.flags).u16(w.method);
      h.u16(w.dos_time).u16(w.dos_date);
      h.u32(w.crc).u32(static_cast<std::uint32_t>(w.compressed_size)).u32(static_cast<std::uint32_t>(w.size));
      h.u16(static_cast<std::uint16_t>(w.name.size())).u16(static_cast<std::uint16_t>(w.extra.size()));
      h.u16(0).u16(0).u16(0);
      h.u32(0100644u << 16).u32(static_cast<std::uint32_t>(w.local_header_offset)).text(w.name).text(w.extra);
    }
    OFD_RETURN_IF_ERROR(file_.write(h.view()));
    const std::uint64_t cd_size = file_.offset() - cd_start;
    const std::uint64_t count = written_.size();
    const bool zip64 = count >= 0xFFFF || cd_start > kMax32 || cd_size > kMax32;
    Bytes end;
    if (zip64) {
      const std::uint64_t record_at = file_.offset();
      end.u32(0x06064b50).u64(44).u16((3 << 8) | 45).u16(45).u32(0).u32(0);
      end.u64(count).u64(count).u64(cd_size).u64(cd_start);
      end.u32(0x07064b50).u32(0).u64(record_at).u32(1);
    }
    end.u32(0x06054b50).u16(0).u16(0);
    end.u16(zip64 ? 0xFFFF : static_cast<std::uint16_t>(count)).u16(zip64 ? 0xFFFF : static_cast<std::uint16_t>(count));
    end.u32(zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(cd_size));
    end.u32(zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(cd_start)).u16(0);
    return file_.write(end.view());
  }

 private:
  static OfdError too_large(std::string_view name) {
    return zip_error(fmt::format("entry {}: too large for the archive", quote_path(name)), 1);
  }

  static std::uint16_t flags_of(std::string_view name) { return internal::entry_name_flags(name); }

  // The record an entry is written with: the writer's own, or the one a
  // copy keeps.
  internal::StoredEntry record_of(std::string_view name, const std::optional<internal::KeptRecord>& kept) {
    internal::StoredEntry r;
    r.name = name;
    r.flags = flags_of(name);
    r.version_needed = 20;
    r.dos_time = time_;
    r.dos_date = date_;
    if (kept) {
      r.flags |= kept->flags;
      r.version_needed = kept->version_needed;
      r.dos_time = kept->dos_time;
      r.dos_date = kept->dos_date;
      r.extra = kept->extra;
    }
    return r;
  }

  // Writes an entry's local header; returns where it starts. The
  // `compressed_size` bytes of the entry follow, then end().
  [[nodiscard]] Result<std::uint64_t> begin(std::string_view name, std::uint16_t method, std::uint32_t crc,
                                            std::uint64_t size, std::uint64_t compressed_size,
                                            const std::optional<internal::KeptRecord>& kept = std::nullopt) {
    const std::uint64_t offset = file_.offset();
    if (offset > kMax32 || size > kMax32 || compressed_size > kMax32 || name.size() > 0xFFFF) {
      return std::unexpected(too_large(name));
    }
    const internal::StoredEntry r = record_of(name, kept);
    Bytes& h = header_;
    h.clear();
    h.u32(0x04034b50).u16(r.version_needed).u16(r.flags).u16(method).u16(r.dos_time).u16(r.dos_date);
    h.u32(crc).u32(static_cast<std::uint32_t>(compressed_size)).u32(static_cast<std::uint32_t>(size));
    h.u16(static_cast<std::uint16_t>(name.size())).u16(static_cast<std::uint16_t>(r.extra.size()));
    h.text(name).text(r.extra);
    OFD_RETURN_IF_ERROR(file_.write(h.view()));
    return offset;
  }

  void end(std::string_view name, std::uint16_t method, std::uint32_t crc, std::uint64_t size,
           std::uint64_t compressed_size, std::uint64_t offset,
           const std::optional<internal::KeptRecord>& kept = std::nullopt) {
    internal::StoredEntry r = record_of(name, kept);
    if (!r.extra.empty()) r.extra = kept_extras_.emplace_back(r.extra);
    r.local_header_offset = offset;
    r.compressed_size = compressed_size;
    r.size = size;
    r.crc = crc;
    r.method = method;
    written_.push_back(r);
  }

  [[nodiscard]] Status add(std::string_view name, std::uint16_t method, std::uint32_t crc, std::uint64_t size,
                           std::span<const std::uint8_t> data) {
    OFD_ASSIGN_OR_RETURN(const std::uint64_t offset, begin(name, method, crc, size, data.size()));
    OFD_RETURN_IF_ERROR(file_.write(data));
    end(name, method, crc, size, data.size(), offset);
    return ok();
  }

  SaveTempFile& file_;
  Bytes header_;  // the local header being written, its buffer kept
  std::uint16_t time_;
  std::uint16_t date_;
  // What the central directory repeats of each entry written; the names
  // are the caller's, which outlive the writer, the extra fields of kept
  // records the writer's own.
  std::vector<internal::StoredEntry> written_;
  std::deque<std::string> kept_extras_;
};

}  // namespace

Result<std::string> normalize_entry_name(std::string_view name) {
  std::vector<std::string_view> segments;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = start;
    while (end < name.size() && name[end] != '/' && name[end] != '\\') ++end;
    const std::string_view segment = name.substr(start, end - start);
    if (segment == "..") {
      if (segments.empty()) return std::unexpected(refused(name, "leaves the package"));
      segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  if (segments.empty()) return std::unexpected(refused(name, "is empty"));
  std::string out;
  for (const std::string_view segment : segments) {
    if (!out.empty()) out += '/';
    out += segment;
  }
  return out;
}

Result<ZipWriteReport> write_zip_entries(const fs::path& given_target, std::span<const ZipEntrySource> entries,
                                         std::optional<std::time_t> modified) {
  // Names first: a refused name must fail before anything touches the disk.
  // A name already normalised (nearly every one) is used where it is.
  std::vector<std::string_view> names;
  std::deque<std::string> normalised;
  std::vector<const ZipEntrySource*> sources;
  std::unordered_map<std::string_view, std::size_t> position;
  position.reserve(entries.size());
  names.reserve(entries.size());
  sources.reserve(entries.size());
  for (const ZipEntrySource& e : entries) {
    std::string_view name = e.name;
    if (!is_normalized_path(name)) {
      OFD_ASSIGN_OR_RETURN(std::string made, normalize_entry_name(e.name));
      name = normalised.emplace_back(std::move(made));
    }
    const auto [it, inserted] = position.try_emplace(name, names.size());
    if (inserted) {
      names.push_back(name);
      sources.push_back(&e);
    } else {
      sources[it->second] = &e;
    }
  }
  if (names.empty()) return std::unexpected(zip_error("no entries to write", 18));

  const fs::path target = final_target(given_target);
  struct stat st {};
  std::optional<mode_t> mode;
  if (::stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      return std::unexpected(OfdError::io(LibraryError{
          "zip", 5, fmt::format("{}: Can't open file: {}", quote_path(target.native()), std::strerror(EISDIR))}));
    }
    // Renaming over a FIFO, a device or a socket would replace it with a
    // file (and what reads from it would get a package); such a target is
    // left as it is.
    if (!S_ISREG(st.st_mode)) {
      return std::unexpected(OfdError::io(LibraryError{
          "zip", 5, fmt::format("{}: Can't open file: not a regular file", quote_path(target.native()))}));
    }
    // The rename needs only the folder's permission, so a file the user may
    // not write would be replaced all the same; like any editor, the save
    // refuses instead and leaves it as it is.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM)) {
      return std::unexpected(OfdError::io_errno(
          errno, fmt::format("{}: the file is write-protected and was left as it is", quote_path(target.native()))));
    }
    mode = st.st_mode;
  } else if (errno != ENOENT) {
    const int err = errno;
    return std::unexpected(OfdError::io(LibraryError{
        "zip", 5, fmt::format("{}: Can't open file: {}", quote_path(target.native()), std::strerror(err))}));
  }
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  remove_stale_save_temps(folder);

  SaveTempFile file;
  OFD_RETURN_IF_ERROR(file.create(folder, mode));
  const auto [dos_time, dos_date] = dos_time_of(modified.value_or(std::time(nullptr)));
  // Where every copied entry's stored bytes lie, found before any entry is
  // written: each needs its local header, somewhere in the archive and
  // rarely in the cache, and asking for the headers a few entries ahead
  // has them fetched together instead of waiting for each in turn.
  std::vector<std::optional<std::span<const std::uint8_t>>> stored(names.size());
  constexpr std::size_t kAhead = 16;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i + kAhead < names.size() && sources[i + kAhead]->archive) {
      sources[i + kAhead]->archive->prefetch_stored(sources[i + kAhead]->index);
    }
    const ZipEntrySource& source = *sources[i];
    if (source.archive && source.index < source.archive->entries().size()) {
      stored[i] = source.archive->stored_bytes(source.index);
    }
  }
  ArchiveWriter writer(file, dos_time, dos_date);
  ZipWriteReport report;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const ZipEntrySource& source = *sources[i];
    if (source.archive) {
      OFD_ASSIGN_OR_RETURN(const bool copied, writer.add_copy(names[i], *source.archive, source.index, stored[i]));
      if (!copied) report.left_out.emplace_back(names[i]);
    } else if (source.produce) {
      OFD_ASSIGN_OR_RETURN(std::vector<std::uint8_t> bytes, source.produce());
      OFD_RETURN_IF_ERROR(writer.add_plain(names[i], bytes));
    } else {
      OFD_RETURN_IF_ERROR(writer.add_plain(names[i], source.bytes));
    }
  }
  OFD_RETURN_IF_ERROR(writer.finish());
  OFD_RETURN_IF_ERROR(file.finish());
  // A package that would not open again never replaces anything.
  OFD_RETURN_IF_ERROR(check_read_back_file(file.path(), writer.written()));
  OFD_RETURN_IF_ERROR(file.replace(target));
  return report;
}

Status write_zip_file(const fs::path& target, const ZipEntries& entries, std::optional<std::time_t> modified) {
  std::vector<ZipEntrySource> sources;
  sources.reserve(entries.size());
  for (const ZipEntry& e : entries) sources.push_back(ZipEntrySource{e.name, e.data, {}, nullptr, 0});
  OFD_RETURN_IF_ERROR(write_zip_entries(target, sources, modified));
  return ok();
}

}  // namespace ofd
