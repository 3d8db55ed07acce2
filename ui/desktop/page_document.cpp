/*
 * Assembles the page's HTML: the security policy, a style reset and one empty element to mount
 * into.
 */
#include "ui/desktop/page_document.h"

namespace ui::desktop {

std::string page_html() {
  std::string html;
  html += "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n";
  html += "<meta http-equiv=\"Content-Security-Policy\" content=\"";
  // Inserted unescaped into a double-quoted attribute, so the policy must contain no double quote.
  html += kContentSecurityPolicy;
  html += "\">\n";
  html += "<style>html,body{margin:0;padding:0;height:100%}</style>\n";
  html += "</head><body><div id=\"";
  html += kMountId;
  html += "\"></div></body></html>\n";
  return html;
}

}  // namespace ui::desktop
