/*
 * Builds the review, view and tools tabs from the values of one ribbon render. Review buttons come
 * from tables of drawing tools, while the other tabs use labelled command buttons whose tooltip
 * keys derive from their label keys. The tabs hold no state: clicks act on the app state or start
 * a task, and active marks and icons are worked out anew from the inputs.
 */
#include "app/components/toolbar/ribbon_tabs.h"

#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>

#include "app/actions/view_actions.h"
#include "app/components/toolbar/toolbar_commands.h"
#include "app/components/toolbar/toolbar_tasks.h"
#include "ui/task.h"

namespace app {
namespace {

// One row of a tool table. The tooltip key is written out because it need not follow from the
// label key: "stamp" goes with "stamp_tool_tooltip".
struct ToolEntry {
  DrawTool tool;
  const char* icon;
  const char* key;
  const char* tooltip_key;
};

// The buttons appear in table order, with their size left unset, unlike the small ones of the home
// tab.
ui::Node tool_group(const RibbonInputs& in, const char* cls, std::span<const ToolEntry> tools) {
  ui::Node group = ui::h("div").cls(cls);
  for (const ToolEntry& t : tools) {
    group.child(tool_button(in, t.tool, t.icon, t.key, t.tooltip_key));
  }
  return group;
}

// A labelled button of the view and tools tabs, its tooltip key the label
// key followed by "_tooltip".
ToolbarButtonProps labelled(const RibbonInputs& in, std::string icon, std::string_view key,
                            std::function<void(const AppState&)> fn) {
  // The key "toggle_theme" gives "toggle_theme_tooltip". The formatted string is a temporary that
  // lives until command_props returns, which is long enough because the text is looked up during
  // that call.
  return command_props(in, std::move(icon), key, fmt::format("{}_tooltip", key), std::move(fn));
}

// Has no label, so there is no key to derive the tooltip from and the caller passes it in full.
ToolbarButtonProps zoom_button(const RibbonInputs& in, std::string icon,
                               std::string_view tooltip_key,
                               std::function<void(const AppState&)> fn) {
  ToolbarButtonProps props = command_props(in, std::move(icon), "", tooltip_key, std::move(fn));
  props.size = ButtonSize::kSmall;
  return props;
}

ui::Node view_mode_button(const RibbonInputs& in, std::string icon, std::string_view key,
                          std::uint8_t mode) {
  // The same `mode` is used for the click and for the active mark, so a button lights up for
  // exactly the mode it sets.
  ToolbarButtonProps props =
      labelled(in, std::move(icon), key, [mode](const AppState& s) { set_view_mode(s, mode); });
  props.active = in.view_mode == mode;
  return toolbar_button(std::move(props));
}

}  // namespace

ui::Node review_tab(const RibbonInputs& in) {
  static constexpr ToolEntry kAnnotations[] = {
      {DrawTool::kUnderline, "\U0001F4CF", "underline", "underline_tooltip"},
      {DrawTool::kStrikeout, "\u274C", "strikeout", "strikeout_tooltip"},
      {DrawTool::kSquiggly, "\u3030\uFE0F", "squiggly", "squiggly_tooltip"},
  };
  // Free drawing is also on the home tab; both buttons compare with the same current tool, so they
  // are active together.
  static constexpr ToolEntry kShapes[] = {
      {DrawTool::kRectangle, "\u25AD", "rectangle", "rectangle_tooltip"},
      {DrawTool::kEllipse, "\u2B2D", "ellipse", "ellipse_tooltip"},
      {DrawTool::kPolygon, "\U0001F537", "polygon", "polygon_tooltip"},
      {DrawTool::kArrow, "\u27A1\uFE0F", "arrow", "arrow_tooltip"},
      {DrawTool::kFreeDraw, "\u270D\uFE0F", "free_draw", "free_draw_tooltip"},
  };
  static constexpr ToolEntry kMisc[] = {
      {DrawTool::kLink, "\U0001F517", "link", "link_tooltip"},
      {DrawTool::kStamp, "\U0001F4CE", "stamp", "stamp_tool_tooltip"},
      {DrawTool::kWatermark, "\U0001F4A7", "watermark", "watermark_tooltip"},
  };
  return ui::h("div")
      .cls("toolbar-tab-content tab-review")
      .child(style_toolbar(in.style))
      .child(tool_group(in, "toolbar-group annotation-group", kAnnotations))
      .child(tool_group(in, "toolbar-group shapes-group", kShapes))
      .child(tool_group(in, "toolbar-group misc-group", kMisc));
}

ui::Node view_tab(const RibbonInputs& in) {
  // Hidden but kept in the tree. The zoom is printed as it is, without scaling: 100 shows "100%"
  // and 87.6 shows "88%".
  ui::Node zoom_group =
      ui::h("div")
          .cls("toolbar-group zoom-group")
          .style("display", "none")
          .child(toolbar_button(zoom_button(in, "\u2212", "zoom_out_tooltip", zoom_out)))
          .child(ui::h("button")
                     .cls("zoom-reset-btn")
                     .on("click", [state = in.state](const ui::Event&) { reset_zoom(state); })
                     .text(fmt::format("{:.0f}%", in.zoom)))
          .child(toolbar_button(zoom_button(in, "+", "zoom_in_tooltip", zoom_in)));

  ui::Node layout_group =
      ui::h("div")
          .cls("toolbar-group layout-group")
          .child(toolbar_button(labelled(in, "\U0001F4D1", "toggle_sidebar", toggle_thumbnail_sidebar)))
          .child(toolbar_button(
              labelled(in, "\U0001F5BC\uFE0F", "fullscreen", [](const AppState&) {})));

  // Modes 0, 1 and 2 exclude each other, since each button compares its number with the one view
  // mode. The comment button shares the group but toggles a panel, and its active mark is not set
  // here.
  ui::Node mode_group =
      ui::h("div")
          .cls("toolbar-group view-mode-group")
          .child(view_mode_button(in, "\U0001F4C4", "single_page", 0))
          .child(view_mode_button(in, "\U0001F4CB", "double_page", 1))
          .child(view_mode_button(in, "\U0001F5BC\uFE0F", "thumbnails", 2))
          .child(toolbar_button(labelled(in, "\U0001F4AC", "comment", toggle_annotation_panel)));

  return ui::h("div")
      .cls("toolbar-tab-content tab-view")
      .child(std::move(zoom_group))
      .child(std::move(layout_group))
      .child(std::move(mode_group));
}

ui::Node tools_tab(const RibbonInputs& in) {
  // Theme 1 shows the sun and every other value the moon.
  const char* theme_icon = in.theme == 1 ? "\u2600\uFE0F" : "\U0001F319";
  // The theme and language buttons pass their action directly, while the export is started through
  // ui::spawn from a handler that ignores the app state it is given.
  return ui::h("div")
      .cls("toolbar-tab-content tab-tools")
      .child(
          ui::h("div")
              .cls("toolbar-group settings-group")
              .child(toolbar_button(labelled(in, theme_icon, "toggle_theme", toggle_theme)))
              .child(toolbar_button(
                  labelled(in, "\U0001F4E4", "export_pdf",
                           [](const AppState&) { ui::spawn([] { run_export_task(); }); })))
              .child(toolbar_button(labelled(in, "\U0001F310", "lang_switch", toggle_language))));
}

}  // namespace app
