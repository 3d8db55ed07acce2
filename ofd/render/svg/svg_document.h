// The page documents of one SVG render run: the page list with each page's
// SVG text, the element counter that numbers page and element ids, the
// element writer, and the combined document of a multi-page run. Attribute
// values and element text are always XML-escaped here; the only unescaped
// input is markup that the backend itself assembled from escaped pieces.
#ifndef OFD_RENDER_SVG_SVG_DOCUMENT_H_
#define OFD_RENDER_SVG_SVG_DOCUMENT_H_

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ofd::svg {

inline constexpr std::string_view kSvgNamespace = "http://www.w3.org/2000/svg";
inline constexpr std::string_view kXlinkNamespace = "http://www.w3.org/1999/xlink";

struct Attribute {
  std::string_view name;
  std::string value;  // unescaped; escaped when written
};

// Appends ` name="value"` with the value escaped.
void append_attribute(std::string& out, std::string_view name, std::string_view value);

struct SvgPage {
  std::string id;
  std::string svg;
  double width = 0;   // page box, millimetres
  double height = 0;
};

class SvgDocument {
 public:
  // Forgets the pages and restarts the counter (a new run).
  void reset();

  // Advances the counter and returns its new value.
  std::uint32_t next_id() { return ++counter_; }

  // Starts a new current page: header, root start tag sized `dpi` / 25.4
  // pixels per millimetre, and the background rectangle when
  // `background_css` is given. Takes the page id from the counter.
  void begin_page(double width_mm, double height_mm, double dpi,
                  const std::optional<std::string>& background_css);

  bool has_page() const { return !pages_.empty(); }
  const std::vector<SvgPage>& pages() const { return pages_; }

  // Writes `<name attrs/>` or `<name attrs>text</name>` and a line feed to
  // the current page; attributes with empty values are left out. Dropped
  // when there is no page.
  void write_element(std::string_view name, std::initializer_list<Attribute> attributes,
                     std::optional<std::string_view> text = std::nullopt);

  // Appends markup assembled by the backend from escaped pieces. Dropped
  // when there is no page.
  void write_markup(std::string_view markup);

  // The current page's text, for markup the backend appends in place from
  // escaped pieces (a large data URI goes straight into it rather than
  // through a string of its own); null when there is no page.
  std::string* page_text() { return pages_.empty() ? nullptr : &pages_.back().svg; }

  // Returns whether the current page's text contains `needle`.
  bool page_contains(std::string_view needle) const;

  // The run's result: nothing without pages, the page itself for one page,
  // and one document with a translated group per page for more.
  std::string combined() const;

 private:
  std::vector<SvgPage> pages_;
  std::uint32_t counter_ = 0;
};

}  // namespace ofd::svg

#endif  // OFD_RENDER_SVG_SVG_DOCUMENT_H_
