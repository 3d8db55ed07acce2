/*
 * Builds one list item from its props alone and keeps no state. The props choose the preview,
 * which the item then wraps together with two text lines. The texts count pages from 1, while the
 * click handler reports the 0-based index.
 */
#include "app/components/sidebar/thumbnail.h"

#include <fmt/format.h>

#include <utility>

#include "ui/event.h"

namespace app {

ui::Node Thumbnail(const ThumbnailProps& p) {
  const LanguagePack& lang = *p.lang;
  ui::Node preview = ui::h("div");
  // Markup is tested first, so a page that has some shows it even when `unavailable` is set.
  if (p.markup) {
    preview.cls("thumbnail-preview").inner_html(*p.markup);
  } else if (p.unavailable) {
    preview.cls("thumbnail-preview placeholder unavailable")
        .child(ui::h("span").text(lang.text("page_unavailable")));
  } else {
    preview.cls("thumbnail-preview placeholder").child(ui::h("span").text(lang.text("loading")));
  }
  const std::uint64_t n = p.index + 1;
  ui::Node item = ui::h("div");
  // The handler copies the callback and the index, because `p` is a reference that need not live
  // until the click.
  item.cls(p.selected ? "thumbnail-item selected" : "thumbnail-item")
      .on("click", [select = p.on_select, index = p.index](const ui::Event&) { select(index); })
      .child(std::move(preview))
      .child(ui::h("div")
                 .cls("thumbnail-info")
                 .child(ui::h("div")
                            .cls("thumbnail-title")
                            .text(fmt::format("{} {}/ {}", lang.text("page"), n, p.total)))
                 .child(ui::h("div")
                            .cls("thumbnail-page")
                            .attr("style", "display: none;")
                            .text(fmt::format("{} {} / {}", lang.text("page_count"), n, p.total))));
  if (p.selected) item.reveal();
  return item;
}

}  // namespace app
