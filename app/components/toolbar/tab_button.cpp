/*
 * Renders one tab of the ribbon as a button whose classes follow the theme and the active flag.
 */
#include "app/components/toolbar/tab_button.h"

#include <fmt/format.h>

#include <cstdint>

#include "app/components/toolbar/toolbar_button.h"
#include "app/state/app_state.h"
#include "ui/hooks.h"

namespace app {

bool TabButtonProps::operator==(const TabButtonProps& other) const {
  // Captions are compared by the address of their node, not by text: two separately built "Home"
  // captions make the props unequal.
  return active == other.active && onclick == other.onclick &&
         &children.vnode() == &other.children.vnode();
}

ui::Node TabButton(const TabButtonProps& props) {
  auto& state = ui::use_context<AppState>();
  std::uint8_t theme = state.ui_state.with([](const UiState& s) { return s.theme; });
  ui::Node tab = ui::h("button")
                     .cls(fmt::format("toolbar-tab {} {}", button_theme_class(theme),
                                      props.active ? "tab-active" : "tab-inactive"))
                     .on("click", [onclick = props.onclick](const ui::Event& e) { onclick(e); })
                     .child(props.children);
  // Added after the caption, so the indicator is the button's last child.
  if (props.active) tab.child(ui::h("div").cls("tab-indicator"));
  return tab;
}

}  // namespace app
