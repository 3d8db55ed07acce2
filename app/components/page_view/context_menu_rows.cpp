/*
 * Turns two fixed tables into nodes for the page's menu: colour swatches and tool rows. Both
 * functions build their lists afresh on each call and keep no state. Input leaves through the
 * handlers: a swatch writes its colour to the caller's signal, a row passes its table entry to the
 * caller's callback. The border is settled while building, so a new choice shows once the caller
 * builds the swatches again.
 */
#include "app/components/page_view/context_menu_rows.h"

#include <fmt/format.h>

#include "ui/event.h"

namespace app {

std::vector<ui::Node> swatch_buttons(const std::string& selected,
                                     const ui::Signal<std::string>& selected_color) {
  std::vector<ui::Node> buttons;
  // The match is case-sensitive: "#ffff00" would leave the swatch "#FFFF00" grey.
  for (const SwatchColor& swatch : kSwatchColors) {
    // The table's values are fixed "#RRGGBB" texts, safe inside the style.
    std::string style = fmt::format(
        "width: 24px; height: 24px; background: {}; border-radius: 4px; cursor: pointer; "
        "border: 2px solid {}; transition: all 0.15s;",
        swatch.value, swatch.value == selected ? "#3b82f6" : "#d1d5db");
    buttons.push_back(ui::h("button")
                          .attr("style", std::move(style))
                          .attr("title", std::string(swatch.name))
                          .on("click", [selected_color, value = std::string(swatch.value)](
                                           const ui::Event&) { selected_color.set(value); }));
  }
  return buttons;
}

std::vector<ui::Node> menu_item_rows(const std::function<void(const ContextMenuItem&)>& choose) {
  std::vector<ui::Node> rows;
  for (const ContextMenuItem& item : kContextMenuItems) {
    // The click handler runs long after this loop, so it owns a copy of `choose`. It may hold
    // `item` by reference because the table has static storage.
    ui::Node row =
        ui::h("div")
            .cls("menu-item")
            .attr("style",
                  "padding: 10px 16px; cursor: pointer; display: flex; align-items: center; gap: "
                  "10px; transition: background 0.15s;")
            .on("mouseenter", [](const ui::Event&) {}, ui::Policy::prevent_default())
            .on("mouseleave", [](const ui::Event&) {}, ui::Policy::prevent_default())
            .on("click", [choose, &item](const ui::Event&) { choose(item); })
            .child(ui::h("span")
                       .attr("style", "font-size: 18px; width: 24px; text-align: center;")
                       .text(std::string(item.icon)))
            .child(ui::h("span")
                       .attr("style", "font-size: 13px; color: #374151;")
                       .text(std::string(item.label)));
    // The mark is a third child, and its automatic left margin pushes it to the row's right end.
    if (item.needs_text) {
      row.child(ui::h("span")
                    .attr("style", "margin-left: auto; font-size: 11px; color: #9ca3af;")
                    .text("📝"));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace app
