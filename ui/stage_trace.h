// Stage lines for finding where the time and memory of a long operation go
// (opening a large document: the file's bytes crossing from the page, the
// document opened, the first render sent and applied). Off unless the
// environment variable OFD_TRACE_LOAD is set; then each stage writes one
// line to standard error with the milliseconds since the process started,
// the resident memory and its peak so far.
#ifndef UI_STAGE_TRACE_H_
#define UI_STAGE_TRACE_H_

#include <string_view>

namespace ui {

// Whether OFD_TRACE_LOAD is set (read once).
bool stage_trace_on();

// Writes "[stage] <ms> ms rss <MB> peak <MB>: <what>" when tracing is on.
void trace_stage(std::string_view what);

}  // namespace ui

#endif  // UI_STAGE_TRACE_H_
