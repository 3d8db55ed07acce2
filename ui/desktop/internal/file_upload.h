// The way a chosen file's bytes reach the host without becoming text: the
// bridge posts them as the body of a request to the page's own address
// (kFileUploadPrefix followed by the read request's number), which the
// window answers itself. Script messages carry only JSON-like values, so a
// 44 MB file would otherwise cross as 58 MB of Base64 inside JSON, copied
// and converted on both sides (a second and 200 MB of this process).
#ifndef UI_DESKTOP_INTERNAL_FILE_UPLOAD_H_
#define UI_DESKTOP_INTERNAL_FILE_UPLOAD_H_

#include <gio/gio.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ui::desktop {

// The path the bridge posts file bytes under, on the page's own address.
inline constexpr std::string_view kFileUploadPath = "/file/";

// The read request number of an upload: `method` POST and `path`
// kFileUploadPath followed by a decimal number without sign or leading
// zero that fits 64 bits. nullopt for anything else.
std::optional<std::uint64_t> upload_request(std::string_view method, std::string_view path);

// Every byte of `stream` (read to its end; none for a null stream), or
// nullopt when reading fails. `expected` (the request's stated length, 0
// when unknown) sizes the buffer at once.
std::optional<std::string> read_upload(GInputStream* stream, std::size_t expected);

}  // namespace ui::desktop

#endif  // UI_DESKTOP_INTERNAL_FILE_UPLOAD_H_
