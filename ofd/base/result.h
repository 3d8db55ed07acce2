// Result<T>: the value of a fallible operation of the document library, or
// the OfdError that stopped it. Errors travel as values; no exception leaves
// the library.
#ifndef OFD_BASE_RESULT_H_
#define OFD_BASE_RESULT_H_

#include <expected>
#include <utility>

#include "ofd/base/error.h"

namespace ofd {

template <class T>
using Result = std::expected<T, OfdError>;

// Status of an operation that yields nothing.
using Status = Result<void>;

inline Status ok() { return {}; }

}  // namespace ofd

#define OFD_CONCAT_INNER_(a, b) a##b
#define OFD_CONCAT_(a, b) OFD_CONCAT_INNER_(a, b)

// Evaluates `expr` (a std::expected of any error type) and returns its error
// from the calling function when it holds one.
#define OFD_RETURN_IF_ERROR(expr)                                  \
  do {                                                             \
    auto&& ofd_status_ = (expr);                                   \
    if (!ofd_status_) {                                            \
      return std::unexpected(std::move(ofd_status_).error());      \
    }                                                              \
  } while (false)

// `OFD_ASSIGN_OR_RETURN(auto x, Parse(text));` declares `x` from the value of
// the expected, or returns its error from the calling function.
#define OFD_ASSIGN_OR_RETURN(lhs, expr) \
  OFD_ASSIGN_OR_RETURN_IMPL_(OFD_CONCAT_(ofd_result_, __LINE__), lhs, expr)
#define OFD_ASSIGN_OR_RETURN_IMPL_(tmp, lhs, expr)           \
  auto tmp = (expr);                                         \
  if (!tmp) {                                                \
    return std::unexpected(std::move(tmp).error());          \
  }                                                          \
  lhs = std::move(*tmp)

#endif  // OFD_BASE_RESULT_H_
