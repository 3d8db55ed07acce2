// The document a fuzz input holds, as the document-level targets open it.
#ifndef OFD_FUZZ_FUZZ_INPUT_H_
#define OFD_FUZZ_FUZZ_INPUT_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "fuzz/fuzz_limits.h"
#include "ofd/document/ofd_document.h"
#include "ofd/document/open_package.h"

namespace ofd::fuzz {

// The opened document, or nothing where the input is past kLimits or does
// not open. A refusal's message is still formatted, so that its code runs
// under the sanitizers too.
inline std::optional<OfdDocument> open_fuzz_input(const std::uint8_t* data, std::size_t size) {
  if (!within_limits(data, size)) return std::nullopt;
  auto doc = open_package(std::vector<std::uint8_t>(data, data + size));
  if (!doc) {
    (void)doc.error().display();
    return std::nullopt;
  }
  return std::move(*doc);
}

}  // namespace ofd::fuzz

#endif  // OFD_FUZZ_FUZZ_INPUT_H_
