/*
 * Builds the HTML for printing by filling fixed templates in one pass. Page pictures first become
 * page blocks, limited to the pages that the settings select; the caller then passes the joined
 * blocks as content to the print or the preview document. Titles and times are escaped before
 * filling, while pictures and content go in as they are. Each document carries a policy that
 * allows its scripts by hash, so script text, handler text and hashes have to change together.
 */
#include "platform/print/print_templates.h"

#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <utility>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "ofd/base/number_text.h"
#include "ofd/base/xml_escape.h"
#include "platform/print/csp_hash_source.h"

namespace platform {
namespace {

// Templates name their values "${name}"; the values are put in by one pass,
// so a value that holds "${" is never expanded again.
using Values = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// Copies the template up to each "${", looks the name up in the list and appends its value, then
// goes on after the "}". A name missing from the list leaves nothing in its place. Each "${" in a
// template needs a closing "}", and CSS or script text in a template must not use "${" for
// anything else.
std::string fill(std::string_view tmpl, Values values, std::size_t extra) {
  std::string out;
  // The extra size only saves reallocations; a low guess does not change the result.
  out.reserve(tmpl.size() + extra);
  std::size_t pos = 0;
  while (true) {
    std::size_t open = tmpl.find("${", pos);
    if (open == std::string_view::npos) break;
    std::size_t close = tmpl.find('}', open);
    out.append(tmpl.substr(pos, open - pos));
    // For "${top}" with open at 0, close is 5, so the name starts at 2 and has 5 - 0 - 2 = 3
    // characters.
    std::string_view name = tmpl.substr(open + 2, close - open - 2);
    for (const auto& [key, value] : values) {
      if (key == name) {
        out.append(value);
        break;
      }
    }
    pos = close + 1;
  }
  out.append(tmpl.substr(pos));
  return out;
}

// As each name occurs once in the two document templates, template size plus this sum is an upper
// bound for the filled document.
std::size_t total_size(Values values) {
  std::size_t n = 0;
  for (const auto& v : values) n += v.second.size();
  return n;
}

// The print document's one script: it opens the browser's print window
// shortly after the page has loaded. It holds nothing of the document, and
// it is the whole text between its tags, as the policy's hash covers it.
constexpr std::string_view kPrintScript =
    "\n"
    "                    window.onload = function() {\n"
    "                        setTimeout(function() {\n"
    "                            window.print();\n"
    "                        }, 100);\n"
    "                    };\n"
    "                ";

// The policy of the print document: styles inside the document, pictures
// and fonts from data: URIs (as the page renderer writes them), and of
// scripts only the print script, allowed by its hash.
const std::string& print_policy() {
  // Built once, on the first call. The static string outlives each call, so a view of it may be
  // kept in a value list. The text goes unescaped into a double-quoted attribute and so must hold
  // no double quote; the CSP keywords use single ones.
  static const std::string policy =
      "default-src 'none'; style-src 'unsafe-inline'; img-src data:; font-src data:; script-src " +
      csp_hash_source(kPrintScript);
  return policy;
}

// The preview's only script is the two button handlers "window.print()" and
// "window.close()", allowed by their SHA-256 hashes and nothing else.
constexpr std::string_view kPreviewPolicy =
    "default-src 'none'; style-src 'unsafe-inline'; img-src data:; font-src data:; "
    "script-src 'unsafe-hashes' 'sha256-MguIPR6qNR8D3B+eAlK+bIRTZe8t3wkOY4B/56Me9FU=' "
    "'sha256-jqxtvDkBbRAl9Hpqv68WdNOieepg8tJSYu1xIy7zT34='";

// The block ends without a line break, so the next one starts on the same line as the closing tag.
// The indentation is part of the output that the tests compare.
constexpr std::string_view kPageBlock =
    R"html(<div class="page">
                        <div class="page-header">第 ${number} 页 / 共 ${total} 页</div>
                        ${picture}
                        <div class="page-footer">打印时间: ${time}</div>
                    </div>)html";

// The margins follow the CSS shorthand order: top, right, bottom, left. The script value has to
// touch both of its tags, since a single added blank would change the hashed text and the browser
// would refuse to run it. The last page drops the forced break so that no empty sheet follows it.
constexpr std::string_view kPrintDocument =
    R"html(<!DOCTYPE html>
            <html>
            <head>
                <meta charset="UTF-8">
                <meta http-equiv="Content-Security-Policy" content="${policy}">
                <title>${title}</title>
                <style>
                    * { margin: 0; padding: 0; box-sizing: border-box; }
                    
                    @page {
                        size: ${size} ${orient};
                        margin: ${top}mm ${right}mm ${bottom}mm ${left}mm;
                    }
                    
                    @media print {
                        body { margin: 0; padding: 0; }
                        .page { page-break-after: always; break-after: page; }
                        .page:last-child { page-break-after: auto; }
                        svg { max-width: 100%; height: auto; display: block; }
                    }
                    
                    body {
                        font-family: -apple-system, BlinkMacSystemFont, "Segoe UI", Roboto, sans-serif;
                        padding: 20px;
                        background: #e5e5e5;
                    }
                    
                    .print-container {
                        max-width: ${width}mm;
                        margin: 0 auto;
                    }
                    
                    .page {
                        background: white;
                        box-shadow: 0 2px 8px rgba(0,0,0,0.1);
                        margin-bottom: 20px;
                        padding: 10px;
                        border-radius: 4px;
                    }
                    
                    .page-header {
                        text-align: center;
                        font-size: 12px;
                        color: #666;
                        padding: 8px;
                        border-bottom: 1px solid #eee;
                        margin-bottom: 10px;
                    }
                    
                    .page-footer {
                        text-align: center;
                        font-size: 12px;
                        color: #666;
                        padding: 8px;
                        border-top: 1px solid #eee;
                        margin-top: 10px;
                    }
                    
                    svg {
                        width: 100%;
                        height: auto;
                        display: block;
                        margin: 0 auto;
                        transform: scale(${scale});
                        transform-origin: top left;
                    }
                </style>
            </head>
            <body>
                <div class="print-container">${content}</div>
                <script>${script}</script>
            </body>
            </html>)html";

// The two onclick texts are hashed character by character in the preview policy; editing a
// handler, even by a space or semicolon, needs a new hash there.
constexpr std::string_view kPreviewDocument =
    R"html(<!DOCTYPE html>
            <html>
            <head>
                <meta charset="UTF-8">
                <meta http-equiv="Content-Security-Policy" content="${policy}">
                <title>打印预览</title>
                <style>
                    body {
                        font-family: monospace;
                        padding: 20px;
                        background: #f0f0f0;
                    }
                    .preview-toolbar {
                        position: sticky;
                        top: 0;
                        background: white;
                        padding: 10px;
                        margin-bottom: 20px;
                        border-bottom: 1px solid #ccc;
                        display: flex;
                        gap: 10px;
                        z-index: 100;
                    }
                    .preview-content {
                        max-width: 800px;
                        margin: 0 auto;
                    }
                    button {
                        padding: 6px 12px;
                        cursor: pointer;
                    }
                </style>
            </head>
            <body>
                <div class="preview-toolbar">
                    <button onclick="window.print()">🖨️ 打印</button>
                    <button onclick="window.close()">✖️ 关闭</button>
                </div>
                <div class="preview-content">${content}</div>
            </body>
            </html>)html";

}  // namespace

std::string escape_html(std::string_view text) { return ofd::escape_xml(text); }

// Turns 1-based inclusive page numbers into 0-based half-open positions. Only the start loses one,
// because an inclusive 1-based end equals an exclusive 0-based end: pages 3 to 5 become [2, 5).
PageSpan select_pages(std::size_t count, const PageRange& range, std::size_t current_page) {
  std::size_t begin = 0;
  std::size_t end = 0;
  switch (range.kind) {
    case PageRange::Kind::kCurrent:
      begin = current_page;
      end = current_page + 1;
      break;
    case PageRange::Kind::kRange:
      // 32-bit arithmetic: a "from" of 0 wraps to the largest number and so
      // selects nothing.
      begin = static_cast<std::uint32_t>(range.from - 1u);
      end = range.to;
      break;
    case PageRange::Kind::kAll:
      begin = 0;
      end = count;
      break;
    case PageRange::Kind::kPages:
      // front() and back() are undefined on an empty vector, so this check must come first.
      if (range.pages.empty()) return {};
      // Only the first and last entries count, and the pages between them are printed: {2, 7, 4}
      // gives [1, 4), that is pages 2, 3 and 4.
      begin = static_cast<std::uint32_t>(range.pages.front() - 1u);
      end = range.pages.back();
      break;
  }
  // The end is cut before the emptiness test. With 10 pages, 9 to 20 becomes [8, 10), while 11 to
  // 12 becomes begin 10 and end 10 and selects nothing. The same test catches reversed ranges such
  // as 5 to 3.
  if (end > count) end = count;
  if (begin >= end) return {};
  return {begin, end};
}

std::string print_time_text() {
  // Uses the time zone of the running process and whole seconds, for example "2025-03-07
  // 09:05:01".
  return fmt::format("{:%Y-%m-%d %H:%M:%S}", fmt::localtime(std::time(nullptr)));
}

std::string render_page_divs(std::span<const std::string> pages, const PrintSettings& settings,
                             std::size_t current_page, std::string_view printed_at) {
  const PageSpan span = select_pages(pages.size(), settings.page_range, current_page);
  const std::string total = std::to_string(pages.size());
  // Escaped once before the loop, as all blocks of one call show the same time.
  const std::string time = escape_html(printed_at);
  std::string out;
  for (std::size_t i = span.begin; i < span.end; ++i) {
    // The number comes from the position in the whole list, not in the selection, so page 3
    // printed alone still reads 3. It needs a named string because the value list holds only
    // views.
    const std::string number = std::to_string(i + 1);
    out += fill(kPageBlock, {{"number", number}, {"total", total}, {"picture", pages[i]}, {"time", time}},
                pages[i].size() + 64);
  }
  return out;
}

std::string render_print_document(std::string_view content, const PrintSettings& settings,
                                  std::string_view title) {
  // Keeps a title holding "</title>" from ending the element and adding markup of its own.
  const std::string escaped_title = escape_html(title);
  // The formatted numbers are kept in locals because the value list stores views, which must stay
  // valid until fill returns. Whole numbers come out without a fraction: 20.0 gives "20", 12.5
  // gives "12.5".
  const std::string top = ofd::format_f64(settings.margin_top);
  const std::string right = ofd::format_f64(settings.margin_right);
  const std::string bottom = ofd::format_f64(settings.margin_bottom);
  const std::string left = ofd::format_f64(settings.margin_left);
  // The container is one portrait paper width wide in both orientations.
  const std::string width = ofd::format_f64(paper_dimensions(settings.paper_size).width);
  const std::string scale = ofd::format_f64(settings.scale);
  // The paper and orientation words need no locals: they are views of constant text. Content is
  // listed as it is, so the caller must pass finished HTML.
  Values values{{"policy", print_policy()},
                {"script", kPrintScript},
                {"title", escaped_title},
                {"size", css_page_size(settings.paper_size)},
                {"orient", css_orientation(settings.orientation)},
                {"top", top},
                {"right", right},
                {"bottom", bottom},
                {"left", left},
                {"width", width},
                {"scale", scale},
                {"content", content}};
  return fill(kPrintDocument, values, total_size(values));
}

std::string render_preview_document(std::string_view content) {
  Values values{{"policy", kPreviewPolicy}, {"content", content}};
  return fill(kPreviewDocument, values, total_size(values));
}

}  // namespace platform
