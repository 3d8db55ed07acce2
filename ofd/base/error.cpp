/*
 * Builds OfdError values and turns them into display text. The factories each fix a Kind and fill
 * just the fields that kind uses; the rest keep their defaults, so the defaulted equality compares
 * kind and payload alone. The text is put together only when display() runs, which switches on the
 * kind and reads the same fields the factory filled. A path goes through quote_path on the way, so
 * control characters and broken UTF-8 in a file name show up as escapes.
 */
#include "ofd/base/error.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fmt/format.h>

#include "ofd/base/utf8_decode.h"

namespace ofd {
namespace {

bool is_printable(long cp) {
  if (cp < 0x20 || cp == 0x7F) return false;
  if (cp >= 0x80 && cp < 0xA0) return false;                  // C1 controls
  if (cp == 0xAD || (cp >= 0x200B && cp <= 0x200F)) return false;  // format chars
  // Line and paragraph separators and the bidirectional controls, which could break or reorder the
  // displayed line.
  if (cp >= 0x2028 && cp <= 0x202E) return false;
  if (cp >= 0xE000 && cp <= 0xF8FF) return false;             // private use
  // The mask matches the last two code points of every plane: 0x1FFFE and 0x1FFFF both give
  // 0xFFFE.
  if ((cp & 0xFFFE) == 0xFFFE || (cp >= 0xFDD0 && cp <= 0xFDEF)) return false;  // non-characters
  if (cp == 0xFEFF) return false;
  return true;
}

}  // namespace

std::string quote_path(std::string_view s) {
  std::string out = "\"";
  size_t i = 0;
  while (i < s.size()) {
    // i moves past the character before it is written, so start keeps where its bytes begin.
    const size_t start = i;
    const Utf8Char c = decode_utf8_at(s, i);
    i += c.length;
    if (!c.valid) {
      // Bytes that don't decode are kept visible one by one, so a lone 0xFF becomes \xFF. The cast
      // makes each byte format as 0 to 255 where char is signed.
      for (size_t k = start; k < i; ++k) out += fmt::format("\\x{:02X}", static_cast<unsigned char>(s[k]));
      continue;
    }
    const long cp = static_cast<long>(c.cp);
    switch (cp) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case 0: out += "\\0"; break;
      default:
        if (is_printable(cp)) {
          // Copies the original bytes, so nothing needs encoding again.
          out.append(s.substr(start, i - start));
        } else {
          out += fmt::format("\\u{{{:x}}}", cp);
        }
    }
  }
  out += '"';
  return out;
}

// Defines a whole factory for a kind whose only payload is one text.
#define OFD_TEXT_CTOR_(fn, kind_name)          \
  OfdError OfdError::fn(std::string text) {    \
    OfdError e(Kind::kind_name);               \
    e.text_ = std::move(text);                 \
    return e;                                  \
  }
#define OFD_LIB_CTOR_(fn, kind_name)           \
  OfdError OfdError::fn(LibraryError lib) {    \
    OfdError e(Kind::kind_name);               \
    e.library_ = std::move(lib);               \
    return e;                                  \
  }

// A new kind needs its enumerator and factory declaration in the header, a definition here or
// below, and a case in display().
OFD_LIB_CTOR_(io, kIo)
OFD_LIB_CTOR_(zip, kZip)
OFD_LIB_CTOR_(xml, kXml)
OFD_LIB_CTOR_(json, kJson)
OFD_TEXT_CTOR_(unsupported_version, kUnsupportedVersion)
OFD_TEXT_CTOR_(invalid_structure, kInvalidStructure)
OFD_TEXT_CTOR_(storage, kStorage)
OFD_TEXT_CTOR_(missing_field, kMissingField)
OFD_TEXT_CTOR_(validation, kValidation)
OFD_TEXT_CTOR_(unsupported, kUnsupported)
OFD_TEXT_CTOR_(custom, kCustom)
OFD_TEXT_CTOR_(render_error, kRenderError)
OFD_TEXT_CTOR_(conversion, kConversion)
OFD_TEXT_CTOR_(other, kOther)
OFD_TEXT_CTOR_(invalid_color, kInvalidColor)
OFD_TEXT_CTOR_(resource_not_found, kResourceNotFound)

#undef OFD_TEXT_CTOR_
#undef OFD_LIB_CTOR_

OfdError OfdError::io_errno(int err, std::string_view what) {
  // With err 2 and what "open", Linux gives "open: No such file or directory (os error 2)". An
  // empty what drops the colon too. The number stays in LibraryError::code as well, so callers
  // need not parse it out of the text.
  std::string msg(what);
  if (!msg.empty()) msg += ": ";
  msg += std::strerror(err);
  msg += fmt::format(" (os error {})", err);
  return io(LibraryError{"os", err, std::move(msg)});
}

OfdError OfdError::not_supported() { return OfdError(Kind::kNotSupported); }
OfdError OfdError::no_document_path() { return OfdError(Kind::kNoDocumentPath); }

OfdError OfdError::file_not_found(std::filesystem::path path) {
  OfdError e(Kind::kFileNotFound);
  e.path_ = std::move(path);
  return e;
}

OfdError OfdError::page_out_of_bounds(std::uint64_t index, std::uint64_t total) {
  OfdError e(Kind::kPageOutOfBounds);
  e.index_ = index;
  e.total_ = total;
  return e;
}

OfdError OfdError::unsupported_backend(std::string backend, std::string message) {
  OfdError e(Kind::kUnsupportedBackend);
  e.text_ = std::move(backend);
  e.message_ = std::move(message);
  return e;
}

OfdError OfdError::feature_not_enabled(std::string feature, std::string message) {
  OfdError e(Kind::kFeatureNotEnabled);
  e.text_ = std::move(feature);
  e.message_ = std::move(message);
  return e;
}

// There is no default label, so a compiler that warns about unhandled enumerators can point out a
// kind without a text.
std::string OfdError::display() const {
  switch (kind_) {
    case Kind::kIo: return "I/O error: " + library_.message;
    case Kind::kZip: return "ZIP archive error: " + library_.message;
    case Kind::kXml: return "XML parsing error: " + library_.message;
    case Kind::kUnsupportedVersion: return "Unsupported OFD version: " + text_;
    case Kind::kInvalidStructure: return "Invalid OFD structure: " + text_;
    case Kind::kStorage: return "Storage error: " + text_;
    case Kind::kNotSupported: return "Not supported on this platform";
    case Kind::kFileNotFound: return "File not found: " + quote_path(path_.native());
    case Kind::kMissingField: return "Required field missing: " + text_;
    case Kind::kPageOutOfBounds:
      return fmt::format("Page index out of bounds: index={}, total={}", index_, total_);
    case Kind::kValidation: return "Validation error: " + text_;
    case Kind::kUnsupported: return "Unsupported feature: " + text_;
    case Kind::kCustom: return text_;
    case Kind::kUnsupportedBackend: return fmt::format("Unsupported backend: {} - {}", text_, message_);
    // This prefix and those of kConversion, kOther and kInvalidColor have no space after the
    // colon; the tests match them exactly.
    case Kind::kRenderError: return "RenderError:" + text_;
    case Kind::kFeatureNotEnabled:
      return fmt::format("FeatureNotEnabled backend: {} - {}", text_, message_);
    case Kind::kConversion: return "Conversion:" + text_;
    case Kind::kOther: return "Other:" + text_;
    case Kind::kInvalidColor: return "InvalidColor:" + text_;
    case Kind::kJson: return "JSON error: " + library_.message;
    case Kind::kNoDocumentPath: return "No document path provided";
    case Kind::kResourceNotFound: return "Resource not found: " + text_;
  }
  // Reached only if kind_ holds no listed enumerator.
  return {};
}

}  // namespace ofd
