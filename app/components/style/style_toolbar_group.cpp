/*
 * Lays out the style controls and connects them to the ribbon's signals. Stroke colour, line width
 * and font size go straight to their pickers. Fill and font cannot, because the pickers work on a
 * plain text and on a value-label pair, so each has a local choice signal, seeded from the
 * ribbon's signal, and an effect that carries the choice back. The pickers write the choice, the
 * effect converts it, and the ribbon sees only its own types.
 */
#include "app/components/style/style_toolbar_group.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "app/actions/view_actions.h"
#include "app/components/style/color_picker.h"
#include "app/components/style/dropdown_picker.h"
#include "app/components/style/style_lists.h"
#include "app/state/app_state.h"
#include "ofd/base/number_text.h"
#include "ui/event.h"
#include "ui/hooks.h"

namespace app {
namespace {

// Gives the text key, not the translation; the picker looks it up itself.
std::string font_label(const FontOption& font) { return font.label; }

// Expects a caption that is already translated, as it goes into the page unchanged.
ui::Node labelled(std::string label, ui::Node control, std::string cls = "style-item") {
  return ui::h("div")
      .cls(std::move(cls))
      .child(ui::h("span").cls("style-label").text(std::move(label)))
      .child(std::move(control));
}

ui::Node divider() { return ui::h("div").cls("style-divider"); }

// Turns a stored family name into the pair the font picker needs. The match is exact, and a family
// that is not listed gives the first entry, "Microsoft YaHei".
FontOption font_choice_for(const std::string& family) {
  const auto& fonts = font_options();
  auto it = std::find_if(fonts.begin(), fonts.end(),
                         [&](const FontOption& f) { return f.value == family; });
  return it != fonts.end() ? *it : fonts.front();
}

}  // namespace

std::int32_t opacity_percent(double opacity) {
  double p = std::round(opacity * 100.0);
  // NaN must be caught before the clamp, which would let it through to a cast with undefined
  // behaviour.
  if (std::isnan(p)) return 0;
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  // Both int32 limits are exact as doubles, so the cast is in range after the clamp. For example,
  // 0.125 gives 12.5 and then 13, and infinity gives 2147483647.
  return static_cast<std::int32_t>(std::clamp(p, kMin, kMax));
}

// Takes a reference because `format_label` is a pointer to a function of `const T&`.
std::string line_width_label(const double& width) { return fmt::format("{:.1f}", width); }

std::string font_size_label(const double& size) { return fmt::format("{:.0f}", size); }

ui::Node StyleToolbarGroup(const StyleToolbarGroupProps& props) {
  auto& app = ui::use_context<AppState>();
  const LanguagePack& lang = current_language(app);
  ui::Signal<UiState> ui_state = app.ui_state;
  // The memo reduces the tool to yes or no, so a switch between two tools other than text leaves
  // the value read here unchanged.
  auto is_text_tool = ui::use_memo<bool>([ui_state] {
    return ui_state.with([](const UiState& s) { return s.current_tool == DrawTool::kText; });
  });
  // An absent fill becomes the text "transparent", which the picker can show and mark in its
  // palette.
  auto fill_choice = ui::use_signal_with<std::string>(
      [&] { return props.fill_color.peek().value_or(std::string(kTransparent)); });
  // Reads both signals and writes only when they disagree, so its own write does not start another
  // round. With "transparent" chosen and "#FEE2E2" stored, the fill becomes absent; with "#FEE2E2"
  // chosen and no fill stored, the comparison with the empty optional is unequal and the colour is
  // written.
  ui::use_effect([fill_choice, fill = props.fill_color] {
    std::string choice = fill_choice.get();
    std::optional<std::string> current = fill.get();
    if (choice == kTransparent) {
      if (current) fill.set(std::nullopt);
    } else if (current != choice) {
      fill.set(std::move(choice));
    }
  });
  auto font_choice =
      ui::use_signal_with<FontOption>([&] { return font_choice_for(props.font_family.peek()); });
  // Only the family is carried back; the label stays local. If the stored family was not in the
  // list, this writes the fallback's name over it.
  ui::use_effect([font_choice, family = props.font_family] {
    FontOption choice = font_choice.get();
    if (family.get() != choice.value) family.set(std::move(choice.value));
  });
  // The picker has already written the same colour to its value signal when it calls back, so this
  // and the fill callback repeat that write.
  auto on_stroke = ui::use_callback<std::string>(
      [stroke = props.stroke_color](std::string c) { stroke.set(std::move(c)); });
  auto on_fill = ui::use_callback<std::string>(
      [fill_choice](std::string c) { fill_choice.set(std::move(c)); });

  ui::Node group = ui::h("div").cls("style-toolbar-group");
  group.child(labelled(lang.text("stroke"), ui::component(AdvancedColorPicker,
                                             AdvancedColorPickerProps{
                                                 stroke_palette(),
                                                 props.stroke_color,
                                                 lang.text("stroke_color"),
                                                 false,
                                                 on_stroke,
                                             })));
  // The picker gets the local choice, not the ribbon's optional; the effect above does the
  // conversion.
  group.child(labelled(lang.text("fill"), ui::component(AdvancedColorPicker,
                                             AdvancedColorPickerProps{
                                                 fill_palette(),
                                                 fill_choice,
                                                 lang.text("fill_color"),
                                                 true,
                                                 on_fill,
                                             })));
  group.child(divider());
  group.child(labelled(lang.text("line_width"), ui::component(&DropdownPicker<double>,
                                             DropdownPickerProps<double>{
                                                 line_width_options(),
                                                 props.stroke_width,
                                                 &line_width_label,
                                             })));
  group.child(divider());
  // The font signal and its effect are set up above this test, so the hooks run in the same order
  // for each tool and the font choice survives a change of tool.
  if (is_text_tool.get()) {
    group.child(labelled(lang.text("font"), ui::component(&DropdownPicker<FontOption>,
                                               DropdownPickerProps<FontOption>{
                                                   font_options(),
                                                   font_choice,
                                                   &font_label,
                                               })));
    group.child(labelled(lang.text("font_size"), ui::component(&DropdownPicker<double>,
                                               DropdownPickerProps<double>{
                                                   font_size_options(),
                                                   props.font_size,
                                                   &font_size_label,
                                               })));
    group.child(divider());
  }

  // The slider and the text beside it share this rounded number. An opacity of 0.125 shows as 13,
  // while the signal keeps 0.125 until the slider reports an input.
  std::int32_t percent = opacity_percent(props.opacity.get());
  ui::Node slider =
      ui::h("input")
          .attr("type", "range")
          .cls("opacity-slider")
          .attr("min", "0")
          .attr("max", "100")
          .attr("step", "1")
          .value(std::to_string(percent))
          .on("input", [opacity = props.opacity](const ui::Event& e) {
            // Turns the percent back into a fraction, so "75" stores 0.75. Text that does not
            // parse as a number leaves the opacity as it was.
            if (auto v = ofd::parse_f64(e.data.value)) opacity.set(*v / 100.0);
          });
  group.child(ui::h("div")
                  .cls("style-item opacity-item")
                  .attr("style", "display: none;")
                  .child(ui::h("span").cls("style-label").text(lang.text("opacity")))
                  .child(std::move(slider))
                  .child(ui::h("span").cls("opacity-value").text(fmt::format("{}%", percent))));
  return group;
}

}  // namespace app
