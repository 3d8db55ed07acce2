#include "ofd/package/zip_writer.h"

#include <zip.h>

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace ofd {
namespace {

OfdError zip_error_of(zip_error_t* err, std::string_view what) {
  return OfdError::zip(
      LibraryError{"zip", zip_error_code_zip(err), fmt::format("{}{}", what, zip_error_strerror(err))});
}

OfdError refused(std::string_view name, std::string_view why) {
  return OfdError::zip(
      LibraryError{"zip", ZIP_ER_INVAL, fmt::format("entry name {} {}", quote_path(name), why)});
}

// The DOS date and time fields of `t` read as UTC, clamped to the years the
// format can hold (1980 to 2107).
std::pair<zip_uint16_t, zip_uint16_t> dos_time_of(std::time_t t) {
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
  const auto time = static_cast<zip_uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
  const auto date =
      static_cast<zip_uint16_t>(((year - 1980) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
  return {time, date};
}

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

Status write_zip_file(const std::filesystem::path& target, const ZipEntries& entries,
                      std::optional<std::time_t> modified) {
  // Names first: a refused name must fail before anything touches the disk.
  std::vector<std::string> names;
  std::vector<const ZipEntry*> sources;
  std::unordered_map<std::string, std::size_t> position;
  for (const ZipEntry& e : entries) {
    OFD_ASSIGN_OR_RETURN(std::string name, normalize_entry_name(e.name));
    const auto [it, inserted] = position.try_emplace(name, names.size());
    if (inserted) {
      names.push_back(std::move(name));
      sources.push_back(&e);
    } else {
      sources[it->second] = &e;
    }
  }
  // libzip deletes the target when an archive is closed with no entries.
  if (names.empty()) {
    return std::unexpected(OfdError::zip(LibraryError{"zip", ZIP_ER_INVAL, "no entries to write"}));
  }

  int code = 0;
  // ZIP_TRUNCATE leaves the old file alone until zip_close, which writes a
  // temporary file beside it and renames that over it only on success.
  zip_t* raw = zip_open(target.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!raw) {
    zip_error_t err;
    zip_error_init_with_code(&err, code);
    OfdError e = OfdError::io(LibraryError{
        "zip", code, fmt::format("{}: {}", quote_path(target.native()), zip_error_strerror(&err))});
    zip_error_fini(&err);
    return std::unexpected(std::move(e));
  }
  std::unique_ptr<zip_t, void (*)(zip_t*)> za(raw, zip_discard);

  const auto [dos_time, dos_date] = dos_time_of(modified.value_or(std::time(nullptr)));
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::vector<std::uint8_t>& data = sources[i]->data;
    // The buffer is read at zip_close; `entries` outlives it.
    zip_source_t* src = zip_source_buffer(za.get(), data.data(), data.size(), 0);
    if (!src) return std::unexpected(zip_error_of(zip_get_error(za.get()), ""));
    const zip_int64_t index = zip_file_add(za.get(), names[i].c_str(), src, 0);
    if (index < 0) {
      zip_source_free(src);
      return std::unexpected(
          zip_error_of(zip_get_error(za.get()), fmt::format("entry {}: ", quote_path(names[i]))));
    }
    const auto idx = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(za.get(), idx, ZIP_CM_DEFLATE, 0) != 0 ||
        zip_file_set_dostime(za.get(), idx, dos_time, dos_date, 0) != 0) {
      return std::unexpected(
          zip_error_of(zip_get_error(za.get()), fmt::format("entry {}: ", quote_path(names[i]))));
    }
  }
  if (zip_close(za.get()) != 0) {
    return std::unexpected(
        zip_error_of(zip_get_error(za.get()), fmt::format("{}: ", quote_path(target.native()))));
  }
  za.release();  // zip_close freed it
  return ok();
}

}  // namespace ofd
