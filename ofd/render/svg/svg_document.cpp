/*
 * Builds SVG pages as plain strings, one per page, by appending markup in the order it arrives.
 * begin_page starts a string with the XML header, an open root element and an optional background;
 * from then on the write calls append to the last page, so an earlier page can no longer be added
 * to through them. Without a page they do nothing. combined() joins the pages into one document.
 */
#include "ofd/render/svg/svg_document.h"

#include "ofd/render/svg/svg_markup.h"

namespace ofd::svg {
namespace {

constexpr std::string_view kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
    "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n";

}  // namespace

// Only the value is escaped; the name goes out as given, so it must already be a valid attribute
// name.
void append_attribute(std::string& out, std::string_view name, std::string_view value) {
  out += ' ';
  out += name;
  out += "=\"";
  append_escaped_xml(out, value);
  out += '"';
}

void SvgDocument::reset() {
  pages_.clear();
  counter_ = 0;
}

void SvgDocument::begin_page(double width_mm, double height_mm, double dpi,
                             const std::optional<std::string>& background_css) {
  const std::string id = "page" + std::to_string(next_id());
  // Width and height are in pixels while the viewBox stays in millimetres, so content is written
  // in millimetres at any dpi: 210 mm at 96 dpi gives a width of about 793.7.
  const double k = dpi / 25.4;
  std::string svg(kHeader);
  svg += "<svg";
  append_attribute(svg, "xmlns", kSvgNamespace);
  append_attribute(svg, "xmlns:xlink", kXlinkNamespace);
  append_attribute(svg, "version", "1.1");
  append_attribute(svg, "width", plain_number(k * width_mm));
  append_attribute(svg, "height", plain_number(k * height_mm));
  append_attribute(svg, "viewBox", "0 0 " + plain_number(width_mm) + " " + plain_number(height_mm));
  append_attribute(svg, "id", id);
  svg += ">\n";
  if (background_css) {
    svg += "<rect";
    append_attribute(svg, "x", "0");
    append_attribute(svg, "y", "0");
    append_attribute(svg, "width", plain_number(width_mm));
    append_attribute(svg, "height", plain_number(height_mm));
    append_attribute(svg, "fill", *background_css);
    svg += "/>\n";
  }
  pages_.push_back(SvgPage{id, std::move(svg), width_mm, height_mm});
}

void SvgDocument::write_element(std::string_view name, std::initializer_list<Attribute> attributes,
                                std::optional<std::string_view> text) {
  if (pages_.empty()) return;
  std::string& out = pages_.back().svg;
  out += '<';
  out += name;
  for (const Attribute& a : attributes) {
    // An empty value drops the attribute, so callers can list optional ones unconditionally.
    if (!a.value.empty()) append_attribute(out, a.name, a.value);
  }
  // Empty text still gives a start and end tag; only absent text gives a self-closing element.
  if (text) {
    out += '>';
    append_escaped_xml(out, *text);
    out += "</";
    out += name;
    out += '>';
  } else {
    out += "/>";
  }
  out += '\n';
}

// Appended without escaping, so the caller must pass well-formed markup.
void SvgDocument::write_markup(std::string_view markup) {
  if (!pages_.empty()) pages_.back().svg += markup;
}

bool SvgDocument::page_contains(std::string_view needle) const {
  return !pages_.empty() && pages_.back().svg.find(needle) != std::string::npos;
}

std::string SvgDocument::combined() const {
  if (pages_.empty()) return {};
  if (pages_.size() == 1) return pages_.front().svg;
  std::string out(kHeader);
  out += "<svg";
  append_attribute(out, "xmlns", kSvgNamespace);
  append_attribute(out, "xmlns:xlink", kXlinkNamespace);
  append_attribute(out, "version", "1.1");
  out += ">\n";
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    const SvgPage& p = pages_[i];
    out += "<!-- Page " + std::to_string(i + 1) + " -->\n";
    out += "<g";
    append_attribute(out, "id", p.id);
    append_attribute(out, "transform",
                     "translate(0, " + plain_number(static_cast<double>(i) * (p.height + 20)) + ")");
    out += ">\n";
    // An XML declaration and DOCTYPE may not occur inside an element, so each page is copied from
    // its root tag on; "<!DOCTYPE svg" does not match the search.
    const auto root = p.svg.find("<svg");
    out.append(p.svg, root == std::string::npos ? 0 : root);
    out += "</g>\n";
  }
  out += "</svg>";
  return out;
}

}  // namespace ofd::svg
