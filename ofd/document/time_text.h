// Time texts of the package: the RFC 3339 stamp of annotations and the date
// that a save of an edited document writes into its modification date.
#ifndef OFD_DOCUMENT_TIME_TEXT_H_
#define OFD_DOCUMENT_TIME_TEXT_H_

#include <chrono>
#include <string>

namespace ofd {

// Returns the UTC time as RFC 3339 text: date, "T", time, fractional seconds
// only when not zero (3, 6 or 9 digits, the fewest that hold them exactly),
// and the offset "+00:00" (never "Z"), e.g. 2024-05-01T14:03:09.120+00:00.
std::string rfc3339_utc(std::chrono::system_clock::time_point when);

// Returns the UTC date in the form the standard gives document dates
// (xs:date), e.g. 2024-05-01.
std::string date_utc(std::chrono::system_clock::time_point when);

}  // namespace ofd

#endif  // OFD_DOCUMENT_TIME_TEXT_H_
