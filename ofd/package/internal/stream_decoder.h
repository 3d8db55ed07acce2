// Streaming decoders for the compressed payload of ZIP entries that the
// reader inflates itself (deflate and zstd), so that output can be written
// straight into the entry's buffer and checked against the bounds as it
// grows.
#ifndef OFD_PACKAGE_INTERNAL_STREAM_DECODER_H_
#define OFD_PACKAGE_INTERNAL_STREAM_DECODER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace ofd::internal {

struct DecodeStep {
  std::size_t consumed = 0;  // input bytes used
  std::size_t produced = 0;  // output bytes written
  bool complete = false;     // the data decoded so far ends a whole stream
  std::string error;         // non-empty: the data is corrupt
};

class StreamDecoder {
 public:
  virtual ~StreamDecoder() = default;
  // Decodes what it can of `in` into `out`.
  virtual DecodeStep step(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) = 0;
  // Whether input after a complete stream is ignored (deflate) rather than
  // read as a further stream (zstd frames).
  virtual bool stops_at_end() const = 0;
};

// Raw deflate (no zlib header), as ZIP method 8 stores it.
std::unique_ptr<StreamDecoder> make_inflate_decoder();
// One or more zstd frames, with or without a content size.
std::unique_ptr<StreamDecoder> make_zstd_decoder();

}  // namespace ofd::internal

#endif  // OFD_PACKAGE_INTERNAL_STREAM_DECODER_H_
