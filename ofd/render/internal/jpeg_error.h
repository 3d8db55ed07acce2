// libjpeg's error manager for the JPEG reader and writer: a fatal error
// formats its message and jumps back to the setjmp of the call that failed,
// instead of libjpeg's default of ending the process.
#ifndef OFD_RENDER_INTERNAL_JPEG_ERROR_H_
#define OFD_RENDER_INTERNAL_JPEG_ERROR_H_

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace ofd::internal {

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

inline void jpeg_fail(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

}  // namespace ofd::internal

#endif  // OFD_RENDER_INTERNAL_JPEG_ERROR_H_
