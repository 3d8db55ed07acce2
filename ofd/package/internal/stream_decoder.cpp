/*
 * Wraps zlib and zstd behind one step interface. Each call hands the library the given input and
 * output spans and reports how much of both was used, so the caller advances its own positions and
 * calls again with the rest. The library's stream state lives in the decoder between calls, which
 * ties one decoder to one entry's data.
 */
#include "ofd/package/internal/stream_decoder.h"

#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <limits>

namespace ofd::internal {
namespace {

// zlib counts in 32-bit units.
constexpr std::size_t kMaxZlibSpan = std::numeric_limits<uInt>::max();

class InflateDecoder final : public StreamDecoder {
 public:
  // Negative window bits tell zlib to expect raw deflate, without header or checksum.
  InflateDecoder() { ok_ = inflateInit2(&zs_, -MAX_WBITS) == Z_OK; }
  ~InflateDecoder() override {
    if (ok_) inflateEnd(&zs_);
  }

  DecodeStep step(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) override {
    DecodeStep s;
    if (!ok_) {
      s.error = "deflate: cannot start the decoder";
      return s;
    }
    // Input after the end is reported as consumed though it is dropped, so a caller's loop still
    // moves forward.
    if (done_) {
      s.complete = true;
      s.consumed = in.size();
      return s;
    }
    zs_.next_in = const_cast<Bytef*>(in.data());
    // A longer span is cut to what zlib can count; the remainder shows up as input not consumed.
    zs_.avail_in = static_cast<uInt>(std::min(in.size(), kMaxZlibSpan));
    zs_.next_out = out.data();
    zs_.avail_out = static_cast<uInt>(std::min(out.size(), kMaxZlibSpan));
    const uInt in_before = zs_.avail_in;
    const uInt out_before = zs_.avail_out;
    const int rc = inflate(&zs_, Z_NO_FLUSH);
    s.consumed = in_before - zs_.avail_in;
    s.produced = out_before - zs_.avail_out;
    if (rc == Z_STREAM_END) {
      done_ = true;
      s.complete = true;
    } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
      s.error = std::string("deflate: ") + (zs_.msg ? zs_.msg : "corrupt data");
    }
    return s;
  }

  bool stops_at_end() const override { return true; }

 private:
  z_stream zs_{};
  bool ok_ = false;
  bool done_ = false;
};

class ZstdDecoder final : public StreamDecoder {
 public:
  ZstdDecoder() : ds_(ZSTD_createDStream()) {
    if (ds_) ZSTD_initDStream(ds_);
  }
  ~ZstdDecoder() override { ZSTD_freeDStream(ds_); }

  DecodeStep step(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) override {
    DecodeStep s;
    if (!ds_) {
      s.error = "zstd: cannot start the decoder";
      return s;
    }
    ZSTD_inBuffer input{in.data(), in.size(), 0};
    ZSTD_outBuffer output{out.data(), out.size(), 0};
    const std::size_t rc = ZSTD_decompressStream(ds_, &output, &input);
    s.consumed = input.pos;
    s.produced = output.pos;
    if (ZSTD_isError(rc)) {
      s.error = std::string("zstd: ") + ZSTD_getErrorName(rc);
      return s;
    }
    // 0 means a frame was just finished and fully flushed.
    if (rc == 0) pending_ = false;
    else if (s.consumed > 0 || s.produced > 0) pending_ = true;
    // A call that moves no bytes leaves the flag as it was, so an empty call between two frames
    // still reports complete, while one inside a frame does not.
    s.complete = !pending_;
    return s;
  }

  bool stops_at_end() const override { return false; }

 private:
  ZSTD_DStream* ds_;
  bool pending_ = false;
};

}  // namespace

std::unique_ptr<StreamDecoder> make_inflate_decoder() { return std::make_unique<InflateDecoder>(); }
std::unique_ptr<StreamDecoder> make_zstd_decoder() { return std::make_unique<ZstdDecoder>(); }

}  // namespace ofd::internal
