/*
 * Runs is_web_address over a table of accepted and refused addresses.
 */
#include "ui/desktop/external_link.h"

#include <gtest/gtest.h>

namespace ui::desktop {
namespace {

TEST(ExternalLink, OnlyWebAddressesLeaveForTheBrowser) {
  struct Case {
    const char* uri;
    bool web;
  };
  const Case cases[] = {
      {"https://example.com/", true},
      {"http://example.com/a?b=c#d", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"https://", false},
      {"https:///path", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"data:text/html,<b>x</b>", false},
      {"app://index/", false},
      {"mailto:someone@example.com", false},
      {"ftp://example.com/", false},
      {"example.com", false},
      {"", false},
      {"https://exa mple.com/", false},
      {"https://example.com/\n", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_web_address(c.uri), c.web) << c.uri;
  }
}

}  // namespace
}  // namespace ui::desktop
