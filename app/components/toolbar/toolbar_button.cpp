/*
 * Turns a button's props and the current theme into its class string and its nodes. Optional props
 * are replaced by their defaults here, so callers set just what differs, and the class string is
 * built by a plain function that can be checked without rendering.
 */
#include "app/components/toolbar/toolbar_button.h"

#include <fmt/format.h>

#include "app/state/app_state.h"
#include "ui/hooks.h"

namespace app {
namespace {

std::string_view size_class(std::optional<ButtonSize> size) {
  switch (size.value_or(ButtonSize::kMedium)) {
    case ButtonSize::kSmall:
      return "btn-sm";
    case ButtonSize::kLarge:
      return "btn-lg";
    // Medium leaves the switch for the shared return below, which also gives a value outside the
    // enumeration a size class.
    case ButtonSize::kMedium:
      break;
  }
  return "btn-md";
}

// The order of the checks decides which class wins: an active primary button stays "btn-primary",
// while an active ghost button becomes "btn-active" and loses "btn-ghost".
std::string_view variant_class(std::optional<ButtonVariant> variant, bool active) {
  ButtonVariant v = variant.value_or(ButtonVariant::kDefault);
  if (v == ButtonVariant::kPrimary) return "btn-primary";
  if (active) return "btn-active";
  return v == ButtonVariant::kGhost ? "btn-ghost" : "btn-default";
}

}  // namespace

std::string_view button_theme_class(std::uint8_t theme) {
  return theme == 1 ? "theme-dark" : "theme-light";
}

std::string toolbar_button_class(const ToolbarButtonProps& props, std::uint8_t theme) {
  bool disabled = props.disabled.value_or(false);
  // With every option absent and theme 2 this gives "toolbar-btn btn-md btn-default theme-light ",
  // the last space coming from the empty disabled part.
  return fmt::format("toolbar-btn {} {} {} {}", size_class(props.size),
                     variant_class(props.variant, props.active.value_or(false)),
                     button_theme_class(theme), disabled ? "btn-disabled" : "");
}

ui::Node ToolbarButton(const ToolbarButtonProps& props) {
  auto& state = ui::use_context<AppState>();
  std::uint8_t theme = state.ui_state.with([](const UiState& s) { return s.theme; });
  bool disabled = props.disabled.value_or(false);

  ui::Node button = ui::h("button")
                        .cls(toolbar_button_class(props, theme))
                        .attr("title", props.tooltip.value_or(""))
                        .flag("disabled", disabled)
                        .on("click", [onclick = props.onclick, disabled](const ui::Event& e) {
                          // A disabled button gets no clicks in the page; this
                          // holds the same for any other way of dispatching.
                          if (!disabled) onclick(e);
                        });
  // The icon span is added even for an empty icon, unlike the label's.
  button.child(ui::h("span").cls("btn-icon").text(props.icon));
  if (!props.label.empty()) button.child(ui::h("span").cls("btn-label").text(props.label));
  return ui::h("div").cls("toolbar-btn-wrapper").child(std::move(button));
}

}  // namespace app
