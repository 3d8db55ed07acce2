/*
 * Draws a trigger button and, while open, a dropdown with theme colours, recent colours, a custom
 * entry and an optional "no fill". Two pieces of state decide whether it is open: the picker's own
 * `is_open` records the request, and an effect carries it into the `open_dropdown` key of the
 * shared UI state. The dropdown is drawn only while that key is this picker's, so another dropdown
 * that writes its own key takes this one off the screen. A chosen colour goes to the caller's
 * signal first and then to the optional callback.
 */
#include "app/components/style/color_picker.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "app/components/style/picker_key.h"
#include "app/lang/language_pack.h"
#include "app/state/app_state.h"
#include "ui/event.h"
#include "ui/hooks.h"

namespace app {
namespace {

// What both custom inputs show until the user changes it.
constexpr std::string_view kDefaultCustomColor = "#3B82F6";

// Changes only A to Z, whatever the locale. The unsigned char parameter keeps bytes above 127 from
// turning negative.
std::string ascii_lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return out;
}

// Everything a swatch or button click needs, copied into its handler.
struct Chooser {
  ui::Signal<std::string> value;
  std::optional<ui::Callback<std::string>> on_change;
  ui::Signal<bool> is_open;
  ui::Signal<UiState> ui_state;

  // The value is set before the callback runs, so a callback that reads the signal finds the new
  // colour. The shared key is cleared here directly instead of being left to the effect.
  void choose(const std::string& color) const {
    value.set(color);
    if (on_change) (*on_change)(color);
    is_open.set(false);
    ui_state.update([](UiState& s) { s.open_dropdown.clear(); });
  }
};

// The selected mark needs an exact match, letter case included. The handler copies the colour
// because `entry` belongs to a list that may be gone by the time of the click.
ui::Node swatch(const ColorEntry& entry, const std::string& current, const Chooser& chooser,
               const LanguagePack& lang) {
  return ui::h("button")
      .cls(entry.value == current ? "color-option selected" : "color-option")
      .style("--color-option", entry.value)
      .attr("title", lang.text(entry.name))
      .on("click", [chooser, color = entry.value](const ui::Event&) { chooser.choose(color); });
}

// Serves the theme and the recent colours alike; only the title, the entries and the grid class
// differ.
ui::Node section(std::string_view cls, std::string_view title, std::string_view grid_cls,
                 const std::vector<ColorEntry>& entries, const std::string& current,
                 const Chooser& chooser, const LanguagePack& lang) {
  std::vector<ui::Node> swatches;
  swatches.reserve(entries.size());
  for (const ColorEntry& e : entries) swatches.push_back(swatch(e, current, chooser, lang));
  return ui::h("div")
      .cls(std::string(cls))
      .child(ui::h("div").cls("color-section-title").text(std::string(title)))
      .child(ui::h("div").cls(std::string(grid_cls)).children(std::move(swatches)));
}

}  // namespace

// Goes by length and the leading '#' alone. "12AB34" becomes "#12AB34", "#12AB34" stays as it is,
// and a shorter text such as "12A" is returned as typed, so that the user can go on typing. Eight
// bytes or more give nullopt.
std::optional<std::string> custom_color_from_input(std::string_view typed) {
  if (typed.starts_with('#') && typed.size() == 7) return std::string(typed);
  if (typed.size() == 6 && !typed.starts_with('#')) return "#" + std::string(typed);
  if (typed.size() <= 7) return std::string(typed);
  return std::nullopt;
}

std::vector<ColorEntry> add_recent_color(std::vector<ColorEntry> recent, const std::string& color,
                                         std::string_view name) {
  // Compared in lower case, so "#3b82f6" counts as known when "#3B82F6" is listed. A known colour
  // leaves the list as it was and is not moved to the front.
  std::string lower = ascii_lower(color);
  bool known = std::any_of(recent.begin(), recent.end(),
                           [&](const ColorEntry& e) { return ascii_lower(e.value) == lower; });
  if (known) return recent;
  // The size is read before the insertion: with two entries present the new one is numbered 3. The
  // newest stands first, so pop_back drops the oldest once the limit is passed.
  recent.insert(recent.begin(), ColorEntry{color, fmt::format("{} {}", name, recent.size() + 1)});
  if (recent.size() > kMaxRecentColors) recent.pop_back();
  return recent;
}

// The hooks are all called above the early return for the closed state, so the same ones run in
// the same order whether or not the dropdown is drawn.
ui::Node AdvancedColorPicker(const AdvancedColorPickerProps& props) {
  auto& app = ui::use_context<AppState>();
  ui::Signal<UiState> ui_state = app.ui_state;
  // Through a memo, so that only a change of language renders the picker
  // again, not every write of the UI state.
  auto language = ui::use_memo<std::string>(
      [ui_state] { return ui_state.with([](const UiState& s) { return s.language; }); });
  const LanguagePack& lang = pack_for_language(language.get());
  auto is_open = ui::use_signal(false);
  auto recent_colors = ui::use_signal(std::vector<ColorEntry>{});
  auto custom_color = ui::use_signal(std::string(kDefaultCustomColor));
  auto open_key =
      ui::use_memo<std::string>([ui_state] { return ui_state.with([](const UiState& s) { return s.open_dropdown; }); });
  // The key has to stay the same across renders, since it is compared with the shared one to tell
  // whether this picker is open.
  auto picker_key = ui::use_signal_with<std::string>([] { return new_picker_key("color-picker-"); });
  ui::use_effect([is_open, picker_key, ui_state] {
    std::string key = picker_key.get();
    if (is_open.get()) {
      // Overwrites the key of whichever dropdown held it, which then no longer finds its own.
      ui_state.update([&](UiState& s) { s.open_dropdown = key; });
      return;
    }
    // Only our own key is cleared. The effect also runs while this picker is closed, and clearing
    // without the test would then shut a dropdown opened elsewhere.
    bool holds_ours = ui_state.with([&](const UiState& s) { return s.open_dropdown == key; });
    if (holds_ours) ui_state.update([](UiState& s) { s.open_dropdown.clear(); });
  });

  std::string v = props.value.get();
  std::vector<ColorEntry> recent = recent_colors.get();
  // Taken from the shared key and not from `is_open`, which can still be true after another
  // dropdown has taken over.
  bool open = open_key.get() == picker_key.get();
  Chooser chooser{props.value, props.on_change, is_open, ui_state};

  bool transparent = v == kTransparent;
  ui::Node trigger =
      ui::h("button")
          .cls(transparent ? "color-picker-trigger transparent-bg" : "color-picker-trigger")
          .attr("title", props.label)
          .on("click", [is_open](const ui::Event&) { is_open.update([](bool& o) { o = !o; }); });
  // A transparent value gets no colour property; the class set above stands for it.
  if (!transparent) trigger.style("--picker-color", v);

  ui::Node container = ui::h("div").cls("color-picker-container").child(std::move(trigger));
  if (!open) return container;

  ui::Node dropdown = ui::h("div").cls("color-dropdown").child(
      section("color-section", lang.text("theme_colors"), "color-grid", props.colors, v, chooser,
              lang));
  if (!recent.empty()) {
    dropdown.child(section("color-section", lang.text("recent_colors"), "color-grid custom-colors",
                           recent, v, chooser, lang));
  }
  std::string custom = custom_color.get();
  // Reads the signals at the click, not at render, so it takes the latest custom colour and list.
  // The list is updated before the colour is handed on.
  auto add = [chooser, custom_color, recent_colors, name = lang.text("custom_color")](const ui::Event&) {
    std::string c = custom_color.peek();
    recent_colors.set(add_recent_color(recent_colors.peek(), c, name));
    chooser.value.set(c);
    if (chooser.on_change) (*chooser.on_change)(c);
    // The key itself is released by the open-sync effect.
    chooser.is_open.set(false);
  };
  // Both inputs show and write `custom_color`, so a change in one appears in the other.
  dropdown.child(
      ui::h("div")
          .cls("color-custom-section")
          .child(ui::h("div").cls("color-section-title").text(lang.text("custom_color")))
          .child(ui::h("div")
                     .cls("color-custom-controls")
                     .child(ui::h("input")
                                .attr("type", "color")
                                .cls("color-hex-input")
                                .value(custom)
                                .on("input",
                                    [custom_color](const ui::Event& e) { custom_color.set(e.data.value); }))
                     .child(ui::h("input")
                                .attr("type", "text")
                                .cls("color-text-input")
                                .attr("placeholder", "#RRGGBB")
                                .value(custom)
                                .on("input",
                                    [custom_color](const ui::Event& e) {
                                      // A text that is too long leaves the last accepted colour in
                                      // place.
                                      if (auto c = custom_color_from_input(e.data.value)) custom_color.set(*c);
                                    }))
                     .child(ui::h("button").cls("color-add-btn").text(lang.text("add")).on("click", add))));
  // Goes through the same choose() as a swatch, with kTransparent as the colour.
  if (props.show_transparent) {
    dropdown.child(ui::h("div").cls("color-transparent-section").child(
        ui::h("button")
            .cls("color-transparent-btn")
            .text(lang.text("no_fill"))
            .on("click", [chooser](const ui::Event&) { chooser.choose(std::string(kTransparent)); })));
  }
  // A click on the overlay only withdraws the request; the effect then releases the key, and the
  // dropdown goes with the next render.
  container.child(ui::h("div").cls("color-dropdown-overlay").on("click", [is_open](const ui::Event&) {
    is_open.set(false);
  }));
  container.child(std::move(dropdown));
  return container;
}

}  // namespace app
