// The HTML of printing: one block per printed page (header, page picture,
// footer), the print document that carries the page rule, margins and
// scale of a PrintSettings record, and the preview document.
//
// Both documents are opened by the user's web browser from a file, so they
// must stay inert whatever a page holds: the title and every text are
// escaped here, the page pictures are SVG documents of the page renderer
// (which escapes everything a document supplies), and each document carries
// a content security policy that loads nothing from outside and runs no
// script but its own fixed ones, allowed by their hashes: the print
// document's one script opens the print window after the page has loaded,
// the preview allows exactly the handlers of its two buttons.
#ifndef PLATFORM_PRINT_PRINT_TEMPLATES_H_
#define PLATFORM_PRINT_PRINT_TEMPLATES_H_

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "platform/print/print_settings.h"

namespace platform {

// The positions [begin, end) of the pages that `range` selects in a list of
// `count` pages; `current_page` (0-based) is the page of a Current range.
// A start at or past the end selects nothing (begin == end).
struct PageSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool empty() const { return begin >= end; }
};
PageSpan select_pages(std::size_t count, const PageRange& range, std::size_t current_page);

// The local time now as "%Y-%m-%d %H:%M:%S", the print time of page footers.
std::string print_time_text();

// The blocks of the pages that the settings' range selects, in page order,
// joined with nothing between them; each block is headed "第 n 页 / 共 N
// 页" (N = the length of the whole list) and footed "打印时间: " and
// `printed_at`. Pictures are embedded as they are. Empty when nothing is
// selected.
std::string render_page_divs(std::span<const std::string> pages, const PrintSettings& settings,
                             std::size_t current_page, std::string_view printed_at);

// The print document around `content` (page blocks or other HTML made by
// this program), titled with `title` (escaped). Its script calls
// window.print() 100 ms after the page's load event; its policy allows that
// script by its hash and no other.
std::string render_print_document(std::string_view content, const PrintSettings& settings,
                                  std::string_view title);

// The preview document around `content` (page blocks): a toolbar with a
// print and a close button above the pages.
std::string render_preview_document(std::string_view content);

// The text escaped for HTML text and attribute values: & < > " '.
std::string escape_html(std::string_view text);

}  // namespace platform

#endif  // PLATFORM_PRINT_PRINT_TEMPLATES_H_
