// A page stacks every template it names: Background and Body templates
// under its own layers, Foreground ones over them, each rank in the order
// the page names them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ofd/document/testing/package_fixture.h"
#include "ofd/render/testing/both_backends.h"
#include "ofd/xml/ofd_xml.h"

namespace ofd {
namespace {

// A filled bar from x0 to x1 millimetres over the whole 50 mm height.
std::string bar(int id, int x0, int x1, const std::string& rgb) {
  const std::string w = std::to_string(x1 - x0);
  return "<ofd:PathObject ID=\"" + std::to_string(id) + "\" Boundary=\"" + std::to_string(x0) + " 0 " + w +
         " 50\" Stroke=\"false\" Fill=\"true\"><ofd:FillColor Value=\"" + rgb +
         "\"/><ofd:AbbreviatedData>M 0 0 L " + w + " 0 L " + w + " 50 L 0 50 C</ofd:AbbreviatedData></ofd:PathObject>";
}

Page template_page(const std::string& objects) {
  auto page = from_ofd_xml<Page>(
      testing::ofd_part("Page", "<ofd:Content><ofd:Layer ID=\"1\">" + objects + "</ofd:Layer></ofd:Content>"));
  EXPECT_TRUE(page) << page.error().display();
  return page ? *page : Page{};
}

TEST(TemplateStackRenderTest, TemplatesStackByZOrderThenByTheirOrderOnThePage) {
  // Each bar is narrower than the one drawn before it, so every one shows
  // its own stripe only when it lies over the ones before it. The page
  // names the foreground first and the background after the first body.
  OfdDocument doc = testing::one_page_document(bar(10, 30, 50, "0 0 0"));
  Page& page = doc.document.pages.loaded_pages.at(0);
  const std::vector<std::pair<std::string, std::string>> refs = {
      {"F", "Foreground"}, {"A", "Body"}, {"BG", ""}, {"B", "Body"}, {"gone", "Foreground"}};
  for (const auto& [id, z] : refs) {
    Template ref{id, z, {}};
    if (!page.template_ref) page.template_ref = ref;
    else page.more_templates.push_back(ref);
  }
  doc.template_pages["BG"] = template_page(bar(20, 0, 80, "255 0 0"));
  doc.template_pages["A"] = template_page(bar(21, 10, 70, "0 255 0"));
  doc.template_pages["B"] = template_page(bar(22, 20, 60, "0 0 255"));
  doc.template_pages["F"] = template_page(bar(23, 35, 45, "255 255 0"));

  testing::RenderedPage out;
  testing::render_both(doc, 0, out, "template stack");
  const struct {
    double x;
    std::uint32_t rgb;
    const char* what;
  } expected[] = {
      {5, 0xFF0000, "background alone"},     {15, 0x00FF00, "first body over the background"},
      {25, 0x0000FF, "second body over the first"}, {32, 0x000000, "the page over the bodies"},
      {40, 0xFFFF00, "foreground over the page"},   {90, 0xFFFFFF, "no template"},
  };
  for (const auto& e : expected) EXPECT_TRUE(testing::near(out.at(e.x, 25), e.rgb, 0)) << e.what;

  // The SVG paints them in the same order.
  std::vector<std::string> fills;
  for (const pugi::xpath_node& n : out.svg.select_nodes("//path[@fill]")) fills.push_back(n.node().attribute("fill").value());
  EXPECT_EQ(fills, (std::vector<std::string>{"#FF0000", "#00FF00", "#0000FF", "#000000", "#FFFF00"}))
      << out.svg_text;
}

}  // namespace
}  // namespace ofd
