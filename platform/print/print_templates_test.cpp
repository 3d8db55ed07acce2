/*
 * Checks page selection, the page blocks and both HTML documents, mostly by splitting the output
 * into lines and comparing them with their exact indentation. Expected policy hashes are computed
 * here with GLib from the script or handler text, so a change to only one side of a script and
 * hash pair fails. Several tests address lines by index, so adding or removing a template line
 * means updating those indexes and the line counts.
 */
#include "platform/print/print_templates.h"

#include <glib.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Splits at each line feed and keeps empty pieces, so "a\n" gives "a" and "". The result has at
// least one entry, even for empty text.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (true) {
    std::size_t nl = text.find('\n', pos);
    // On the last piece nl is npos; the length is then huge and substr cuts it to the rest of the
    // text.
    out.push_back(text.substr(pos, nl - pos));
    if (nl == std::string::npos) break;
    pos = nl + 1;
  }
  return out;
}

std::string sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// The SHA-256 source hashes a policy allows, computed here apart from the
// templates' own code.
std::string csp_hash(const std::string& script) {
  GChecksum* sum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(sum, reinterpret_cast<const guchar*>(script.data()), static_cast<gssize>(script.size()));
  guint8 digest[32];
  // GLib reads len as the room in the buffer and writes back the digest length, 32 for SHA-256;
  // the encoder below uses the written value.
  gsize len = sizeof digest;
  g_checksum_get_digest(sum, digest, &len);
  g_checksum_free(sum);
  // The encoder returns newly allocated memory, which is why it is copied into a string and then
  // released with g_free.
  gchar* b64 = g_base64_encode(digest, len);
  // The single quotes belong to the CSP source expression, so they are part of the compared text.
  std::string out = "'sha256-" + std::string(b64) + "'";
  g_free(b64);
  return out;
}

// The text of the last script element of `html`, exactly as a browser hashes it.
std::string print_script_text(const std::string& html) {
  // Searches from the end because the content may hold script elements of its own, and the
  // template places its script after the content.
  const std::size_t open = html.rfind("<script>");
  if (open == std::string::npos) return "";
  const std::size_t begin = open + std::string_view("<script>").size();
  // The text keeps its leading line break and trailing blanks, since a browser hashes all
  // characters between the tags.
  return html.substr(begin, html.find("</script>", begin) - begin);
}

// Each picture carries its own 1-based number, so a wrongly selected page shows in the output.
std::vector<std::string> ten_pages() {
  std::vector<std::string> pages;
  for (int i = 1; i <= 10; ++i) pages.push_back("<svg>p" + std::to_string(i) + "</svg>");
  return pages;
}

// The header lines ("第 n 页 / 共 N 页") of the page blocks in `html`.
std::vector<std::string> headers(const std::string& html) {
  std::vector<std::string> out;
  for (const std::string& line : lines_of(html)) {
    // Drops the 24 blanks of template indentation, so the cases can list the bare element.
    if (line.find("page-header") != std::string::npos) out.push_back(line.substr(24));
  }
  return out;
}

TEST(PrintTemplatesTest, PageSelectionOfEachRange) {
  struct Case {
    const char* name;
    PageRange range;
    std::size_t current;
    std::size_t begin, end;  // equal: nothing
  };
  // All cases run against a list of ten pages. "current past the end" uses position 10, one beyond
  // the last valid position 9. "0, 3" shows that a list starting with 0 selects nothing, as a
  // range from 0 does.
  const Case cases[] = {
      {"current", PageRange::current(), 2, 2, 3},
      {"current past the end", PageRange::current(), 10, 0, 0},
      {"all", PageRange::all(), 0, 0, 10},
      {"3 to 5", PageRange::range(3, 5), 0, 2, 5},
      {"5 to 3", PageRange::range(5, 3), 0, 0, 0},
      {"0 to 4", PageRange::range(0, 4), 0, 0, 0},
      {"11 to 12", PageRange::range(11, 12), 0, 0, 0},
      {"9 to 20", PageRange::range(9, 20), 0, 8, 10},
      {"2, 7, 4", PageRange::list({2, 7, 4}), 0, 1, 4},
      {"0, 3", PageRange::list({0, 3}), 0, 0, 0},
      {"empty list", PageRange::list({}), 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageSpan s = select_pages(10, c.range, c.current);
    // Equal bounds in a case stand for an empty selection; its exact position is not compared.
    if (c.begin == c.end) {
      EXPECT_TRUE(s.empty());
    } else {
      EXPECT_EQ(s.begin, c.begin);
      EXPECT_EQ(s.end, c.end);
    }
  }
  // With no pages, both kinds have their end cut to 0, so even current page 0 selects nothing.
  EXPECT_TRUE(select_pages(0, PageRange::all(), 0).empty());
  EXPECT_TRUE(select_pages(0, PageRange::current(), 0).empty());
}

TEST(PrintTemplatesTest, PageBlocksCarryNumberTotalPictureAndOneTime) {
  PrintSettings s;
  s.page_range = PageRange::all();
  const std::vector<std::string> pages{"<svg>a</svg>", "<svg>b</svg>", "<svg>c</svg>"};
  std::string html = render_page_divs(pages, s, 0, "2025-03-07 09:05:01");
  // The closing tag and the next opening tag share one line, which proves that nothing is put
  // between blocks.
  EXPECT_THAT(lines_of(html),
              ElementsAre("<div class=\"page\">",
                          sp(24) + "<div class=\"page-header\">第 1 页 / 共 3 页</div>",
                          sp(24) + "<svg>a</svg>",
                          sp(24) + "<div class=\"page-footer\">打印时间: 2025-03-07 09:05:01</div>",
                          sp(20) + "</div><div class=\"page\">",
                          sp(24) + "<div class=\"page-header\">第 2 页 / 共 3 页</div>",
                          sp(24) + "<svg>b</svg>",
                          sp(24) + "<div class=\"page-footer\">打印时间: 2025-03-07 09:05:01</div>",
                          sp(20) + "</div><div class=\"page\">",
                          sp(24) + "<div class=\"page-header\">第 3 页 / 共 3 页</div>",
                          sp(24) + "<svg>c</svg>",
                          sp(24) + "<div class=\"page-footer\">打印时间: 2025-03-07 09:05:01</div>",
                          sp(20) + "</div>"));
}

TEST(PrintTemplatesTest, PageBlocksOfRangesOverTenPages) {
  const std::vector<std::string> pages = ten_pages();
  struct Case {
    PageRange range;
    std::size_t current;
    std::vector<std::string> headers;
  };
  // The total stays 10 in each header although fewer pages are printed, as it counts the whole
  // list and not the selection.
  const Case cases[] = {
      {PageRange::range(3, 5), 0, {"<div class=\"page-header\">第 3 页 / 共 10 页</div>",
                                   "<div class=\"page-header\">第 4 页 / 共 10 页</div>",
                                   "<div class=\"page-header\">第 5 页 / 共 10 页</div>"}},
      {PageRange::range(9, 20), 0, {"<div class=\"page-header\">第 9 页 / 共 10 页</div>",
                                    "<div class=\"page-header\">第 10 页 / 共 10 页</div>"}},
      {PageRange::list({2, 7, 4}), 0, {"<div class=\"page-header\">第 2 页 / 共 10 页</div>",
                                       "<div class=\"page-header\">第 3 页 / 共 10 页</div>",
                                       "<div class=\"page-header\">第 4 页 / 共 10 页</div>"}},
      // The current page keeps its place in the document.
      {PageRange::current(), 2, {"<div class=\"page-header\">第 3 页 / 共 10 页</div>"}},
  };
  for (const Case& c : cases) {
    PrintSettings s;
    s.page_range = c.range;
    std::string html = render_page_divs(pages, s, c.current, "t");
    EXPECT_EQ(headers(html), c.headers);
  }
  // An empty selection gives an empty string, with no wrapper or leftover header.
  for (PageRange none : {PageRange::range(5, 3), PageRange::range(0, 4), PageRange::range(11, 12)}) {
    PrintSettings s;
    s.page_range = none;
    EXPECT_EQ(render_page_divs(pages, s, 0, "t"), "");
  }
}

TEST(PrintTemplatesTest, PrintDocumentWithDefaultSettingsLineByLine) {
  std::string html = render_print_document("<b>x</b>", PrintSettings{}, "OFD Document");
  // The default document in full. Lines that look blank in the style block hold 20 blanks, hence
  // the bare sp(20) entries. The policy hash is taken from the script found in the same output,
  // while the script's wording is fixed by its own lines near the end of the list.
  const std::vector<std::string> expected = {
      "<!DOCTYPE html>",
      sp(12) + "<html>",
      sp(12) + "<head>",
      sp(16) + "<meta charset=\"UTF-8\">",
      sp(16) + "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
               "style-src 'unsafe-inline'; img-src data:; font-src data:; script-src " +
          csp_hash(print_script_text(html)) + "\">",
      sp(16) + "<title>OFD Document</title>",
      sp(16) + "<style>",
      sp(20) + "* { margin: 0; padding: 0; box-sizing: border-box; }",
      sp(20),
      sp(20) + "@page {",
      sp(24) + "size: A4 portrait;",
      sp(24) + "margin: 20mm 20mm 20mm 20mm;",
      sp(20) + "}",
      sp(20),
      sp(20) + "@media print {",
      sp(24) + "body { margin: 0; padding: 0; }",
      sp(24) + ".page { page-break-after: always; break-after: page; }",
      sp(24) + ".page:last-child { page-break-after: auto; }",
      sp(24) + "svg { max-width: 100%; height: auto; display: block; }",
      sp(20) + "}",
      sp(20),
      sp(20) + "body {",
      sp(24) + "font-family: -apple-system, BlinkMacSystemFont, \"Segoe UI\", Roboto, sans-serif;",
      sp(24) + "padding: 20px;",
      sp(24) + "background: #e5e5e5;",
      sp(20) + "}",
      sp(20),
      sp(20) + ".print-container {",
      sp(24) + "max-width: 210mm;",
      sp(24) + "margin: 0 auto;",
      sp(20) + "}",
      sp(20),
      sp(20) + ".page {",
      sp(24) + "background: white;",
      sp(24) + "box-shadow: 0 2px 8px rgba(0,0,0,0.1);",
      sp(24) + "margin-bottom: 20px;",
      sp(24) + "padding: 10px;",
      sp(24) + "border-radius: 4px;",
      sp(20) + "}",
      sp(20),
      sp(20) + ".page-header {",
      sp(24) + "text-align: center;",
      sp(24) + "font-size: 12px;",
      sp(24) + "color: #666;",
      sp(24) + "padding: 8px;",
      sp(24) + "border-bottom: 1px solid #eee;",
      sp(24) + "margin-bottom: 10px;",
      sp(20) + "}",
      sp(20),
      sp(20) + ".page-footer {",
      sp(24) + "text-align: center;",
      sp(24) + "font-size: 12px;",
      sp(24) + "color: #666;",
      sp(24) + "padding: 8px;",
      sp(24) + "border-top: 1px solid #eee;",
      sp(24) + "margin-top: 10px;",
      sp(20) + "}",
      sp(20),
      sp(20) + "svg {",
      sp(24) + "width: 100%;",
      sp(24) + "height: auto;",
      sp(24) + "display: block;",
      sp(24) + "margin: 0 auto;",
      sp(24) + "transform: scale(1);",
      sp(24) + "transform-origin: top left;",
      sp(20) + "}",
      sp(16) + "</style>",
      sp(12) + "</head>",
      sp(12) + "<body>",
      sp(16) + "<div class=\"print-container\"><b>x</b></div>",
      sp(16) + "<script>",
      sp(20) + "window.onload = function() {",
      sp(24) + "setTimeout(function() {",
      sp(28) + "window.print();",
      sp(24) + "}, 100);",
      sp(20) + "};",
      sp(16) + "</script>",
      sp(12) + "</body>",
      sp(12) + "</html>",
  };
  EXPECT_EQ(lines_of(html), expected);
}

// The print document runs one script, the print call, and its policy
// allows exactly that script's text: no 'unsafe-inline' for scripts, no
// handler, and the document's content never reaches the script.
TEST(PrintTemplatesTest, PrintDocumentPolicyAllowsExactlyItsPrintScript) {
  // The content brings both a harmless text equal to the print call and a script element of its
  // own, so the checks below can tell the template's script from supplied markup.
  const std::string content = "<svg><text>window.print()</text></svg><script>alert(1)</script>";
  const std::string html = render_print_document(content, PrintSettings{}, "t");
  std::size_t scripts = 0;
  // Restarting one character after each hit makes the loop move on and count each opening tag
  // once.
  for (std::size_t at = html.find("<script>"); at != std::string::npos; at = html.find("<script>", at + 1)) {
    ++scripts;
  }
  EXPECT_EQ(scripts, 2u);  // the content's own, which the policy refuses, and ours
  const std::string script = print_script_text(html);
  EXPECT_THAT(script, HasSubstr("window.print();"));
  EXPECT_THAT(script, Not(HasSubstr("alert")));
  // The first content attribute in the document is the policy's, since the charset element before
  // it has none.
  const std::string policy_start = "content=\"";
  const std::size_t at = html.find(policy_start);
  // Reading up to the next double quote takes the whole policy, because its keywords and hashes
  // use single quotes only.
  const std::string policy = html.substr(at + policy_start.size(),
                                         html.find('"', at + policy_start.size()) - at - policy_start.size());
  EXPECT_THAT(policy, HasSubstr("script-src " + csp_hash(script)));
  // Equal first and last positions mean the directive occurs exactly once. A browser ignores a
  // repeated directive, so a second one would have no effect.
  EXPECT_EQ(policy.find("script-src"), policy.rfind("script-src"));
  const std::string scripts_rule = policy.substr(policy.find("script-src"));
  // Compares everything from script-src to the end of the policy, so an added source such as
  // 'unsafe-inline' after the hash would fail here.
  EXPECT_EQ(scripts_rule, "script-src " + csp_hash(script));
  // A script differing by one space would not run.
  EXPECT_NE(csp_hash(script + " "), csp_hash(script));
}

TEST(PrintTemplatesTest, SettingsReachTheirLines) {
  struct Case {
    const char* name;
    PrintSettings settings;
    std::string size, margin, width, scale;
  };
  // Starts from default settings and applies one change, so each case names only what differs from
  // A4 portrait, 20 mm margins and scale 1.
  auto with = [](auto change) {
    PrintSettings s;
    change(s);
    return s;
  };
  // Each case lists all four affected lines, not just the changed one, so a setting that leaks
  // into another line is caught. The four different margins 10, 15, 20 and 25 would reveal swapped
  // sides, and -3 shows that a negative margin passes through unclamped.
  const Case cases[] = {
      {"A3", with([](PrintSettings& s) { s.paper_size = PaperSize{PaperSize::Kind::kA3}; }),
       "size: A3 portrait;", "margin: 20mm 20mm 20mm 20mm;", "max-width: 297mm;", "transform: scale(1);"},
      {"A5", with([](PrintSettings& s) { s.paper_size = PaperSize{PaperSize::Kind::kA5}; }),
       "size: A5 portrait;", "margin: 20mm 20mm 20mm 20mm;", "max-width: 148mm;", "transform: scale(1);"},
      {"Letter landscape",
       with([](PrintSettings& s) {
         s.paper_size = PaperSize{PaperSize::Kind::kLetter};
         s.orientation = Orientation::kLandscape;
       }),
       "size: Letter landscape;", "margin: 20mm 20mm 20mm 20mm;", "max-width: 215.9mm;", "transform: scale(1);"},
      {"Legal", with([](PrintSettings& s) { s.paper_size = PaperSize{PaperSize::Kind::kLegal}; }),
       "size: Legal portrait;", "margin: 20mm 20mm 20mm 20mm;", "max-width: 215.9mm;", "transform: scale(1);"},
      // Landscape keeps the portrait width of the container.
      {"A4 landscape", with([](PrintSettings& s) { s.orientation = Orientation::kLandscape; }),
       "size: A4 landscape;", "margin: 20mm 20mm 20mm 20mm;", "max-width: 210mm;", "transform: scale(1);"},
      {"custom", with([](PrintSettings& s) { s.paper_size = PaperSize::custom(100.0, 150.0); }),
       "size: auto portrait;", "margin: 20mm 20mm 20mm 20mm;", "max-width: 100mm;", "transform: scale(1);"},
      {"margins in shorthand order",
       with([](PrintSettings& s) {
         s.margin_top = 10;
         s.margin_right = 15;
         s.margin_bottom = 20;
         s.margin_left = 25;
       }),
       "size: A4 portrait;", "margin: 10mm 15mm 20mm 25mm;", "max-width: 210mm;", "transform: scale(1);"},
      {"fractional and negative margins",
       with([](PrintSettings& s) {
         s.margin_top = 12.5;
         s.margin_left = -3;
       }),
       "size: A4 portrait;", "margin: 12.5mm 20mm 20mm -3mm;", "max-width: 210mm;", "transform: scale(1);"},
      {"scale", with([](PrintSettings& s) { s.scale = 0.75; }), "size: A4 portrait;",
       "margin: 20mm 20mm 20mm 20mm;", "max-width: 210mm;", "transform: scale(0.75);"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empty content and a one-letter title add no line breaks, so the line positions depend on the
    // template alone.
    auto lines = lines_of(render_print_document("", c.settings, "t"));
    ASSERT_EQ(lines.size(), 79u);
    EXPECT_EQ(lines[10], sp(24) + c.size);
    EXPECT_EQ(lines[11], sp(24) + c.margin);
    EXPECT_EQ(lines[28], sp(24) + c.width);
    EXPECT_EQ(lines[63], sp(24) + c.scale);
  }
}

TEST(PrintTemplatesTest, HostileTitleAndTimeAreEscaped) {
  // The title tries to close its element and open a script; the expected text shows all five
  // special characters replaced, with the apostrophe as &apos;.
  std::string html =
      render_print_document("", PrintSettings{}, "</title><script>alert('x')</script>&\"");
  EXPECT_THAT(html, HasSubstr("<title>&lt;/title&gt;&lt;script&gt;alert(&apos;x&apos;)&lt;/script&gt;"
                              "&amp;&quot;</title>"));
  // The first and last match are the same place, so there is exactly one script element.
  EXPECT_EQ(html.find("<script"), html.rfind("<script"));  // only the print script

  PrintSettings s;
  s.page_range = PageRange::all();
  std::vector<std::string> pages{"<svg/>"};
  // The footer time is an argument like any other text, so it is escaped too, while the picture
  // beside it is embedded unchanged.
  EXPECT_THAT(render_page_divs(pages, s, 0, "<img src=x>"), HasSubstr("打印时间: &lt;img src=x&gt;</div>"));
  EXPECT_EQ(escape_html("a<b>&\"'"), "a&lt;b&gt;&amp;&quot;&apos;");
}

TEST(PrintTemplatesTest, PreviewDocumentLinesAndItsPolicyAllowsOnlyItsTwoHandlers) {
  // The content is one line, so the count of 41 and the indexes below depend on the template
  // alone.
  auto lines = lines_of(render_preview_document("<div class=\"page\">x</div>"));
  ASSERT_EQ(lines.size(), 41u);
  EXPECT_EQ(lines[0], "<!DOCTYPE html>");
  EXPECT_EQ(lines[5], sp(16) + "<title>打印预览</title>");
  EXPECT_EQ(lines[35], sp(20) + "<button onclick=\"window.print()\">🖨️ 打印</button>");
  EXPECT_EQ(lines[36], sp(20) + "<button onclick=\"window.close()\">✖️ 关闭</button>");
  EXPECT_EQ(lines[38], sp(16) + "<div class=\"preview-content\"><div class=\"page\">x</div></div>");
  EXPECT_EQ(lines[40], sp(12) + "</html>");
  // The hashes stored as text in the preview policy are compared with ones computed from the
  // handler texts, in the order print, then close. Together with the button lines checked above,
  // this ties each handler to its hash.
  EXPECT_EQ(lines[4], sp(16) + "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                               "style-src 'unsafe-inline'; img-src data:; font-src data:; script-src "
                               "'unsafe-hashes' " + csp_hash("window.print()") + " " +
                          csp_hash("window.close()") + "\">");
}

}  // namespace
}  // namespace platform
