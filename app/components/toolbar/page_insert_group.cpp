/*
 * Assembles the home tab from the values of one ribbon render. Page commands become small buttons
 * whose disabled flags follow from the page index and the page count, while the insert buttons are
 * tool toggles. The finished props are then moved into the tree, so they must be complete before
 * it is built.
 */
#include "app/components/toolbar/page_insert_group.h"

#include "app/actions/edit_actions.h"
#include "app/components/page_indicator.h"
#include "app/components/toolbar/toolbar_commands.h"

namespace app {
namespace {

// Leaves everything but the size to command_props; an empty label key therefore gives a button
// with only an icon.
ToolbarButtonProps small_button(const RibbonInputs& in, std::string icon,
                                std::string_view label_key, std::string_view tooltip_key,
                                std::function<void(const AppState&)> fn) {
  ToolbarButtonProps props =
      command_props(in, std::move(icon), label_key, tooltip_key, std::move(fn));
  props.size = ButtonSize::kSmall;
  return props;
}

}  // namespace

ui::Node page_insert_group(const RibbonInputs& in) {
  ToolbarButtonProps previous =
      small_button(in, "\u25C0", "", "prev_page_tooltip", go_to_previous_page);
  // Page indexes start at 0, so this is the first page.
  previous.disabled = in.current_page == 0;
  ToolbarButtonProps next = small_button(in, "\u25B6", "", "next_page_tooltip", go_to_next_page);
  // Adding on the left avoids total_pages - 1, which would wrap around for an unsigned 0. With
  // three pages, index 2 gives 3 >= 3 and disables the button; with none, 1 >= 0 does too.
  next.disabled = in.current_page + 1 >= in.total_pages;
  ToolbarButtonProps add = small_button(in, "\U0001F4C4", "add_page", "add_page_tooltip", add_page);
  ToolbarButtonProps remove = small_button(in, "\U0001F5D1\uFE0F", "delete_page",
                                           "delete_page_tooltip", delete_current_page);
  // Deleting needs a second page, so the last one cannot be removed from here.
  remove.disabled = in.total_pages < 2;

  // The page navigation stays in the tree but out of sight: the status bar
  // steps through pages.
  ui::Node navigation = ui::h("div")
                            .style("display", "none")
                            .child(toolbar_button(std::move(previous)))
                            .child(ui::h("div")
                                       .cls("page-indicator-display")
                                       .text(page_indicator_text(in.current_page, in.total_pages)))
                            .child(toolbar_button(std::move(next)));

  constexpr auto kSmall = ButtonSize::kSmall;
  // The text, image and free drawing buttons choose a tool instead of running a command at once,
  // and show as active while theirs is the current one.
  return ui::h("div")
      .cls("toolbar-tab-content tab-home")
      .child(style_toolbar(in.style))
      .child(ui::h("div")
                 .cls("toolbar-group page-nav-group")
                 .child(std::move(navigation))
                 .child(toolbar_button(std::move(add)))
                 .child(tool_button(in, DrawTool::kText, "\U0001F4DD", "insert_text", "insert_text",
                                    kSmall))
                 .child(tool_button(in, DrawTool::kImage, "\U0001F5BC\uFE0F", "insert_image",
                                    "insert_image", kSmall))
                 .child(tool_button(in, DrawTool::kFreeDraw, "\u270D\uFE0F", "free_draw",
                                    "insert_path", kSmall))
                 .child(toolbar_button(std::move(remove))));
}

}  // namespace app
