/*
 * Renders a floating editor as two sibling roots, the box itself and a full-window backdrop behind
 * it. Signals hold the text, the id and a saving flag. Typing updates the text and reports each
 * change; the save button and Ctrl+Enter run the same save, while the cancel button and the
 * backdrop run the same close. The editor does not remove itself: on_close asks its owner to do
 * so.
 */
#include "app/components/text_input/text_input_area.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "ofd/base/number_text.h"
#include "ui/event.h"
#include "ui/hooks.h"

namespace app {
namespace {

// The text area shows the typed text at `font_px` and is at least one line
// of it tall (line height 1.6, padding and border 18 px), never under 80 px.
std::string textarea_style(double font_px) {
  // At 14 px one line needs ceil(22.4 + 18) = 41, so the floor of 80 applies; at 40 px it needs 64
  // + 18 = 82, which wins.
  const double min_height = std::max(80.0, std::ceil(font_px * 1.6 + 18));
  return fmt::format(
      "width: 100%;\n"
      "min-height: {}px;\n"
      "padding: 8px 12px;\n"
      "border: 1px solid #d1d5db;\n"
      "border-radius: 6px;\n"
      "font-size: {}px;\n"
      "line-height: 1.6;\n"
      "resize: vertical;\n"
      "outline: none;\n"
      "box-sizing: border-box;\n"
      "font-family: inherit;",
      ofd::format_f64(min_height), ofd::format_f64(font_px));
}

// The lower corner radii repeat the box's 8 px, since the footer paints its own background over
// those corners.
constexpr std::string_view kFooterStyle =
    "display: flex;\n"
    "gap: 8px;\n"
    "justify-content: flex-end;\n"
    "padding: 8px 12px;\n"
    "border-top: 1px solid #e5e7eb;\n"
    "background: #fafafa;\n"
    "border-radius: 0 0 8px 8px;";

constexpr std::string_view kCancelStyle =
    "padding: 6px 14px;\n"
    "background: #f3f4f6;\n"
    "border: 1px solid #d1d5db;\n"
    "border-radius: 6px;\n"
    "font-size: 13px;\n"
    "cursor: pointer;";

constexpr std::string_view kSaveStyle =
    "padding: 6px 14px;\n"
    "background: #3b82f6;\n"
    "color: white;\n"
    "border: none;\n"
    "border-radius: 6px;\n"
    "font-size: 13px;\n"
    "cursor: pointer;";

// One z-index step below the editor's 1000: clicks in the box stay there, and clicks elsewhere
// land on the backdrop.
constexpr std::string_view kBackdropStyle =
    "position: fixed;\n"
    "top: 0;\n"
    "left: 0;\n"
    "right: 0;\n"
    "bottom: 0;\n"
    "z-index: 999;";

// The tests compare this string character by character, including the line break and the
// indentation. The min-width wins over a smaller width, so a box 100 px wide still shows at 280
// px.
std::string editor_style(const TextInputAreaProps& p) {
  return fmt::format(
      "position: fixed; left: {}px; top: {}px;width: {}px; min-height: {}px; z-index: 1000;\n"
      "                 background: white; border-radius: 8px;\n"
      "                 box-shadow: 0 4px 20px rgba(0,0,0,0.15);\n"
      "                 min-width: 280px;",
      ofd::format_f64(p.x), ofd::format_f64(p.y), ofd::format_f64(p.width),
      ofd::format_f64(p.height));
}

}  // namespace

ui::Node TextInputArea(const TextInputAreaProps& props) {
  auto text = ui::use_signal(props.value);
  auto box_id = ui::use_signal(props.id);
  auto saving = ui::use_signal(false);

  // The callbacks are copied into the lambda, so the handlers do not depend on the `props`
  // reference after the render.
  auto save = [text, box_id, saving, on_change = props.on_change, on_submit = props.on_submit,
               on_close = props.on_close] {
    std::string t = text.peek();
    // The check is needed here as well as on the button, because Ctrl+Enter comes from the text
    // area and bypasses the button's disabled flag.
    if (t.empty() || saving.peek()) return;
    // Set before the callbacks run and not cleared afterwards, so one mounted editor submits at
    // most once.
    saving.set(true);
    std::string id = box_id.peek();
    // The order matters to the owner: it has the final text before the submit, and the close comes
    // last.
    on_change(id, t);
    on_submit(id, t);
    on_close();
  };
  auto close = [on_close = props.on_close](const ui::Event&) { on_close(); };

  // Read with get rather than peek, so that typing and saving render the text and the save button
  // anew.
  std::string current = text.get();
  bool busy = saving.get();
  ui::Node textarea =
      ui::h("textarea")
          .attr("style", textarea_style(props.font_px))
          .value(current)
          .on("input",
              [text, box_id, on_change = props.on_change](const ui::Event& e) {
                text.set(e.data.value);
                // Emptying the field is reported too, unlike a save, which ignores empty text.
                on_change(box_id.peek(), e.data.value);
              })
          .on("keydown",
              [save, on_close = props.on_close](const ui::Event& e) {
                // The Enter that ends an input method's composition belongs
                // to the composition, not to the editor.
                if (e.data.key == "Enter" && e.data.ctrl && !e.data.composing) {
                  save();
                } else if (e.data.key == "Escape") {
                  on_close();
                }
              })
          .attr("placeholder", props.placeholder.value_or(std::string(kTextInputPlaceholder)))
          .autofocus();

  // The hint's automatic right margin takes up the free space, which keeps it at the left and the
  // buttons at the right.
  ui::Node footer =
      ui::h("div")
          .attr("style", std::string(kFooterStyle))
          .child(ui::h("span")
                     .attr("style", "font-size: 11px; color: #9ca3af; margin-right: auto;")
                     .text("Ctrl+Enter 保存 · Esc 取消"))
          .child(ui::h("button").attr("style", std::string(kCancelStyle)).text("取消").on("click", close))
          .child(ui::h("button")
                     .attr("style", std::string(kSaveStyle))
                     .flag("disabled", current.empty() || busy)
                     .text(busy ? "保存中..." : "保存")
                     .on("click", [save](const ui::Event&) { save(); }));

  return ui::fragment({
      ui::h("div")
          .cls("text-input-area")
          .attr("style", editor_style(props))
          .child(ui::h("div").attr("style", "padding: 12px;").child(std::move(textarea)))
          .child(std::move(footer)),
      ui::h("div").attr("style", std::string(kBackdropStyle)).on("click", close),
  });
}

}  // namespace app
