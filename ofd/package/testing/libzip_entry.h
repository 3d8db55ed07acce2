// Test helper: entries made and read by libzip itself, for what a test
// cannot write by hand with confidence: encrypted entries as real tools
// write them (a traditional PKWARE header checked against the time, with a
// data descriptor; WinZip AES with its extra field), and their text read
// back with the password. Header-only so that nothing of it reaches the
// library.
#ifndef OFD_PACKAGE_TESTING_LIBZIP_ENTRY_H_
#define OFD_PACKAGE_TESTING_LIBZIP_ENTRY_H_

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ofd/package/testing/sample_file.h"

namespace ofd::testing {

// Returns `archive` (empty for a new one) with an entry `name` holding
// `text` added by libzip, deflated and encrypted with `method`
// (ZIP_EM_TRAD_PKWARE, ZIP_EM_AES_256, ...) under `password`. Fails the
// test and returns nothing when libzip cannot.
inline std::vector<std::uint8_t> with_encrypted_entry(std::span<const std::uint8_t> archive, const std::string& name,
                                                      std::string_view text, std::uint16_t method,
                                                      const char* password) {
  std::string path = (std::filesystem::temp_directory_path() / "libzip_entry.XXXXXX").string();
  const int fd = ::mkstemp(path.data());
  if (fd < 0) {
    ADD_FAILURE() << "no temporary file";
    return {};
  }
  ::close(fd);
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
  int error = 0;
  zip_t* za = zip_open(path.c_str(), archive.empty() ? ZIP_CREATE | ZIP_TRUNCATE : 0, &error);
  std::vector<std::uint8_t> out;
  if (za == nullptr) {
    ADD_FAILURE() << "libzip cannot open the archive: " << error;
  } else {
    zip_source_t* source = zip_source_buffer(za, text.data(), text.size(), 0);
    const zip_int64_t index = zip_file_add(za, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0 || zip_file_set_encryption(za, static_cast<zip_uint64_t>(index), method, password) != 0) {
      ADD_FAILURE() << "libzip cannot add the entry: " << zip_strerror(za);
      zip_discard(za);
    } else if (zip_close(za) != 0) {
      ADD_FAILURE() << "libzip cannot write the archive: " << zip_strerror(za);
      zip_discard(za);
    } else {
      out = read_file_bytes(path);
    }
  }
  std::filesystem::remove(path);
  return out;
}

// Returns the text of entry `name` of `archive` as libzip reads it, opened
// with its consistency checks and decrypted with `password` (null: not
// encrypted); none, with the reason in `why`, when it cannot.
inline std::optional<std::string> libzip_text(std::span<const std::uint8_t> archive, const std::string& name,
                                              const char* password, std::string* why = nullptr) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  zip_t* za = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
  auto fail = [&](std::string text) -> std::optional<std::string> {
    if (why) *why = std::move(text);
    return std::nullopt;
  };
  if (za == nullptr) {
    std::string text = std::string("open: ") + zip_error_strerror(&error);
    if (source) zip_source_free(source);
    zip_error_fini(&error);
    return fail(std::move(text));
  }
  zip_error_fini(&error);
  zip_file_t* file = zip_fopen_encrypted(za, name.c_str(), 0, password);
  if (file == nullptr) {
    std::string text = std::string("entry: ") + zip_strerror(za);
    zip_discard(za);
    return fail(std::move(text));
  }
  std::string out;
  char buffer[4096];
  zip_int64_t n = 0;
  while ((n = zip_fread(file, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
  std::string text = n < 0 ? std::string("read: ") + zip_file_strerror(file) : std::string();
  zip_fclose(file);
  zip_discard(za);
  if (n < 0) return fail(std::move(text));
  return out;
}

}  // namespace ofd::testing

#endif  // OFD_PACKAGE_TESTING_LIBZIP_ENTRY_H_
