// OfdError: the error type of the document core. The XML layer, the package
// reader and writer, the renderer and the print service return either their
// result or one OfdError; callers report it through display().
#ifndef OFD_BASE_ERROR_H_
#define OFD_BASE_ERROR_H_

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace ofd {

// An error reported by an underlying library or the operating system, kept
// whole: which library or error class it came from, its numeric code and its
// own message.
struct LibraryError {
  std::string kind;     // e.g. "NotFound", "zip", "pugixml status 4"
  int code = 0;         // errno, libzip's ZIP_ER_*, pugixml's status, ...
  std::string message;  // the library's own text; this is what is displayed

  bool operator==(const LibraryError&) const = default;
};

class OfdError {
 public:
  // Declaration order is part of the contract (keep in sync with display()).
  enum class Kind {
    kIo,
    kZip,
    kXml,
    kUnsupportedVersion,
    kInvalidStructure,
    kStorage,
    kNotSupported,
    kFileNotFound,
    kMissingField,
    kPageOutOfBounds,
    kValidation,
    kUnsupported,
    kCustom,
    kUnsupportedBackend,
    kRenderError,
    kFeatureNotEnabled,
    kConversion,
    kOther,
    kInvalidColor,
    kJson,
    kNoDocumentPath,
    kResourceNotFound,
  };
  static constexpr int kKindCount = 22;

  static OfdError io(LibraryError e);
  // An I/O error from an errno value, with `what` in front of strerror's text.
  static OfdError io_errno(int err, std::string_view what);
  static OfdError zip(LibraryError e);
  static OfdError xml(LibraryError e);
  static OfdError json(LibraryError e);
  static OfdError unsupported_version(std::string text);
  static OfdError invalid_structure(std::string text);
  static OfdError storage(std::string text);
  static OfdError not_supported();
  static OfdError file_not_found(std::filesystem::path path);
  static OfdError missing_field(std::string text);
  static OfdError page_out_of_bounds(std::uint64_t index, std::uint64_t total);
  static OfdError validation(std::string text);
  static OfdError unsupported(std::string text);
  static OfdError custom(std::string text);
  static OfdError unsupported_backend(std::string backend, std::string message);
  static OfdError render_error(std::string text);
  static OfdError feature_not_enabled(std::string feature, std::string message);
  static OfdError conversion(std::string text);
  static OfdError other(std::string text);
  static OfdError invalid_color(std::string text);
  static OfdError no_document_path();
  static OfdError resource_not_found(std::string text);

  Kind kind() const { return kind_; }
  // The carried text (first named text for the two-text variants).
  const std::string& text() const { return text_; }
  // The second named text of UnsupportedBackend / FeatureNotEnabled.
  const std::string& message() const { return message_; }
  const LibraryError& library_error() const { return library_; }
  const std::filesystem::path& path() const { return path_; }
  std::uint64_t index() const { return index_; }
  std::uint64_t total() const { return total_; }

  // The display text, e.g. "I/O error: ...", "Conversion:...".
  std::string display() const;

  bool operator==(const OfdError&) const = default;

 private:
  explicit OfdError(Kind kind) : kind_(kind) {}

  Kind kind_;
  std::string text_;
  std::string message_;
  LibraryError library_;
  std::filesystem::path path_;
  std::uint64_t index_ = 0;
  std::uint64_t total_ = 0;
};

// The quoted form of a path: its text in double quotes with backslash, quote
// and control characters escaped, letters of any script kept as they are.
std::string quote_path(std::string_view path_text);

}  // namespace ofd

#endif  // OFD_BASE_ERROR_H_
