/*
 * Renders the annotation menu and turns a choice in it into a change of the shared UI state. A row
 * either applies its tool at once or opens a panel, and then the tool waits in a signal until the
 * typed text is added or cancelled. Applying writes the tool and note to the UI state and then
 * calls on_close. The handlers hold copies of the component's signals and work together through
 * them.
 */
#include "app/components/page_view/context_menu.h"

#include <fmt/format.h>

#include "app/components/page_view/context_menu_rows.h"
#include "ofd/base/number_text.h"
#include "ui/event.h"
#include "ui/hooks.h"

namespace app {
namespace {

// CSS rejects a sum or difference of a length and a bare number, so the unit is needed inside calc
// and clamp.
std::string px(double value) { return ofd::format_f64(value) + "px"; }

// Moves the menu, fixed at (x, y), back inside the window by as much as it
// would cross the right or bottom edge (its own size is the translation's
// 100 %), never past the left or top edge.
std::string kept_inside_window(double x, double y) {
  // In a window 1000px wide, a menu 200px wide at x 900 gets 1000 - 900 - 200 = -100 and moves
  // left by 100px; at x 100 the result is 700, and the upper bound of 0 leaves it in place. For a
  // negative x the lower bound -x lies above 0 and wins in clamp, which brings the corner back to
  // 0.
  return fmt::format(
      "transform: translate(clamp({}, calc(100vw - {} - 100%), 0px), clamp({}, calc(100vh - {} - 100%), 0px));",
      px(-x), px(x), px(-y), px(y));
}

constexpr const char* kPanelStyle =
    "padding: 12px; border-top: 1px solid #e5e7eb; background: #fafafa;";
constexpr const char* kPanelLabelStyle =
    "display: block; font-size: 12px; color: #4b5563; margin-bottom: 6px;";
constexpr const char* kPanelButtonsStyle =
    "display: flex; gap: 8px; justify-content: flex-end; margin-top: 10px;";
constexpr const char* kCancelButtonStyle =
    "padding: 6px 14px; border: 1px solid #d1d5db; border-radius: 4px; background: white; "
    "color: #4b5563; font-size: 12px; cursor: pointer;";
constexpr const char* kAddButtonStyle =
    "padding: 6px 14px; border: none; border-radius: 4px; background: #3b82f6; color: white; "
    "font-size: 12px; cursor: pointer;";

// The parts in which the note and link panels differ. The label is a bare pointer and must stay
// valid while the panel is built; string literals do.
struct InputPanel {
  const char* label;
  ui::Node field;
  ui::Handler on_cancel;
  ui::Handler on_add;
};

// The panel's field: shows `text`, takes the focus, and keeps what is typed.
ui::Node text_field(ui::Node field, const char* style, const char* placeholder,
                    ui::Signal<std::string> text) {
  // The field shows the signal's value and writes each input back to it, so clearing the signal
  // also empties the field.
  return field.attr("style", style)
      .attr("placeholder", placeholder)
      .value(text.get())
      .autofocus()
      .on("input", [text](const ui::Event& e) { text.set(e.data.value); });
}

ui::Node input_panel(InputPanel panel) {
  return ui::h("div")
      .attr("style", kPanelStyle)
      .child(ui::h("label").attr("style", kPanelLabelStyle).text(panel.label))
      .child(std::move(panel.field))
      .child(ui::h("div")
                 .attr("style", kPanelButtonsStyle)
                 .child(ui::h("button")
                            .attr("style", kCancelButtonStyle)
                            .text("取消")
                            .on("click", std::move(panel.on_cancel)))
                 .child(ui::h("button")
                            .attr("style", kAddButtonStyle)
                            .text("添加")
                            .on("click", std::move(panel.on_add))));
}

}  // namespace

void apply_annotation_request(const AppState& state, AnnotationRequest request) {
  // The lambda refers to the local request and moves text and link out of it, so it has to run
  // before this function returns, and just once.
  state.ui_state.update([&](UiState& ui) {
    ui.current_tool = request.tool;
    ui.active_tab = "review";
    // The link is tested for presence, not content: a request with an empty address still stores a
    // note.
    if (request.text.empty() && !request.link) {
      ui.annotation_note.reset();
    } else {
      ui.annotation_note = AnnotationNote{request.tool, std::move(request.text), std::move(request.link)};
    }
  });
}

ui::Node ContextMenu(const ContextMenuProps& props) {
  // The hooks are called on every render in the same order, ahead of the conditional panels; keep
  // new ones up here.
  AppState state = ui::use_context<AppState>();
  auto note_panel_open = ui::use_signal(false);
  auto note_text = ui::use_signal(std::string());
  auto selected_color = ui::use_signal(std::string("#FFFF00"));
  auto pending_tool = ui::use_signal(std::optional<DrawTool>());
  auto link_panel_open = ui::use_signal(false);
  auto link_text = ui::use_signal(std::string());
  // Copied because the handlers run after this call, when the props reference may no longer be
  // valid.
  ui::Callback<> on_close = props.on_close;

  auto apply = [state, on_close](AnnotationRequest request) {
    apply_annotation_request(state, std::move(request));
    on_close();
  };
  auto choose_item = [=](const ContextMenuItem& item) {
    selected_color.set(std::string(item.color));
    pending_tool.set(item.tool);
    if (item.needs_text) {
      (item.tool == DrawTool::kLink ? link_panel_open : note_panel_open).set(true);
      return;
    }
    apply(AnnotationRequest{.text = "", .tool = item.tool, .link = std::nullopt});
  };
  // A panel's "添加": applies the request made of what was typed (nothing
  // when the field is empty) and closes the panel.
  auto submit = [=](ui::Signal<bool> panel_open, ui::Signal<std::string> typed, auto request_of) {
    return [=](const ui::Event&) {
      std::string value = typed.peek();
      // An empty field skips apply and with it on_close, so the menu stays open while the panel
      // goes; blanks alone count as text. After an add, the resets below run once on_close has
      // been called, so the signals must still be usable then.
      if (auto tool = pending_tool.peek(); !value.empty() && tool) apply(request_of(*tool, std::move(value)));
      panel_open.set(false);
      typed.set("");
      pending_tool.set(std::nullopt);
    };
  };
  auto submit_note = submit(note_panel_open, note_text, [](DrawTool tool, std::string text) {
    return AnnotationRequest{.text = std::move(text), .tool = tool, .link = std::nullopt};
  });
  // The typed text becomes the link while the note is fixed: #page=2 gives the text "链接" and the
  // link #page=2.
  auto submit_link = submit(link_panel_open, link_text, [](DrawTool tool, std::string link) {
    return AnnotationRequest{.text = "链接", .tool = tool, .link = std::move(link)};
  });
  auto cancel_input = [=](const ui::Event&) {
    note_panel_open.set(false);
    link_panel_open.set(false);
    note_text.set("");
    link_text.set("");
    pending_tool.set(std::nullopt);
  };

  // The corner goes to x, y and the transform corrects it, since the menu's size is not known
  // here. A div takes the focus only with a tabindex; -1 keeps it out of the Tab order.
  ui::Node box =
      ui::h("div")
          .cls("context-menu")
          .attr("style",
                fmt::format("position: fixed; left: {}px; top: {}px; background: white; "
                            "border-radius: 8px; box-shadow: 0 4px 12px rgba(0,0,0,0.15); "
                            "z-index: 1000; min-width: 200px; max-width: 280px; overflow: hidden; "
                            "outline: none; {}",
                            ofd::format_f64(props.x), ofd::format_f64(props.y),
                            kept_inside_window(props.x, props.y)))
          // Focused when it opens, so that Escape closes it.
          .attr("tabindex", "-1")
          .autofocus()
          .on("keydown", [on_close](const ui::Event& e) {
            if (e.data.key == "Escape") on_close();
          })
          .child(ui::h("div")
                     .attr("style",
                           "padding: 10px 16px; background: #f9fafb; border-bottom: 1px solid "
                           "#e5e7eb; font-size: 13px; font-weight: 500; color: #374151;")
                     .text("添加批注"))
          .child(ui::h("div")
                     .attr("style", "padding: 8px 12px; border-bottom: 1px solid #e5e7eb;")
                     .child(ui::h("div")
                                .attr("style", "font-size: 11px; color: #6b7280; margin-bottom: 6px;")
                                .text("选择颜色"))
                     .child(ui::h("div")
                                .attr("style", "display: flex; gap: 6px; flex-wrap: wrap;")
                                .children(swatch_buttons(selected_color.get(), selected_color))))
          .child(ui::h("div")
                     .attr("style", "max-height: 300px; overflow-y: auto;")
                     .children(menu_item_rows(choose_item)));
  // Children are appended to box in place, so these statements set the order on screen: rows, open
  // panel, close button. InputPanel is filled by position, and its two handlers share a type, so
  // swapping them would still compile.
  if (note_panel_open.get()) {
    box.child(input_panel({"输入批注内容",
                           text_field(ui::h("textarea"),
                                      "width: 100%; padding: 8px; border: 1px solid #d1d5db; "
                                      "border-radius: 4px; font-size: 13px; resize: vertical; "
                                      "min-height: 60px; box-sizing: border-box;",
                                      "请输入批注内容...", note_text),
                           cancel_input, submit_note}));
  }
  if (link_panel_open.get()) {
    box.child(input_panel({"输入链接地址",
                           text_field(ui::h("input").attr("type", "text"),
                                      "width: 100%; padding: 8px; border: 1px solid #d1d5db; "
                                      "border-radius: 4px; font-size: 13px; box-sizing: border-box;",
                                      "https:// 或 #page=2", link_text),
                           cancel_input, submit_link}));
  }
  box.child(ui::h("div")
                .attr("style", "padding: 8px 16px; border-top: 1px solid #e5e7eb; background: #fafafa;")
                .child(ui::h("button")
                           .attr("style",
                                 "width: 100%; padding: 6px; border: 1px solid #d1d5db; "
                                 "border-radius: 4px; background: white; color: #6b7280; "
                                 "font-size: 12px; cursor: pointer;")
                           .text("关闭")
                           .on("click", [on_close](const ui::Event&) { on_close(); })));

  // The click layer, one z-index below the box, is its sibling and not its parent, so a click
  // inside the menu does not bubble to the layer's closing handler.
  return ui::h("div")
      .child(ui::h("div")
                 .attr("style", "position: fixed; top: 0; left: 0; right: 0; bottom: 0; z-index: 999;")
                 .on("click", [on_close](const ui::Event&) { on_close(); }))
      .child(std::move(box));
}

}  // namespace app
