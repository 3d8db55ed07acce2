/*
 * Renders a trigger and, while the shared `open_dropdown` holds this picker's key, the menu below
 * it. Clicks do not touch the page: they write the UI state or the value signal, and the reads
 * made here bring about the next render. Opening, closing and being closed by another picker thus
 * all take the same path.
 */
#include "app/components/style/dropdown_picker.h"

#include <utility>

#include "app/components/style/picker_key.h"
#include "app/lang/language_pack.h"
#include "app/state/app_state.h"
#include "ui/event.h"
#include "ui/hooks.h"

namespace app {

template <class T>
ui::Node DropdownPicker(const DropdownPickerProps<T>& props) {
  auto& app = ui::use_context<AppState>();
  ui::Signal<UiState> ui_state = app.ui_state;
  // Through a memo, so that only a change of language renders the picker
  // again, not every write of the UI state.
  auto language = ui::use_memo<std::string>(
      [ui_state] { return ui_state.with([](const UiState& s) { return s.language; }); });
  const LanguagePack& lang = pack_for_language(language.get());
  auto open_key = ui::use_memo<std::string>(
      [ui_state] { return ui_state.with([](const UiState& s) { return s.open_dropdown; }); });
  // The key has to outlive a render. A fresh one each time would never equal the key stored by an
  // earlier click, and the menu could not show.
  auto picker_key = ui::use_signal_with<std::string>([] { return new_picker_key("dropdown-"); });

  std::string key = picker_key.get();
  bool open = open_key.get() == key;
  T current = props.value.get();

  ui::Node trigger =
      ui::h("button")
          .cls("dropdown-trigger")
          .on("click",
              [ui_state, key](const ui::Event&) {
                // The comparison uses the state at the time of the click. Another picker's key is
                // simply replaced, which closes that picker's menu.
                ui_state.update([&](UiState& s) {
                  s.open_dropdown = s.open_dropdown == key ? std::string() : key;
                });
              })
          .child(ui::h("span").cls("dropdown-selected").text(lang.text(props.format_label(current))))
          .child(ui::h("span").cls(open ? "dropdown-arrow open" : "dropdown-arrow ").text("▼"));
  ui::Node container = ui::h("div").cls("dropdown-container").child(std::move(trigger));
  // All hooks have run by this point, so their order is the same whether the menu is open or
  // closed.
  if (!open) return container;

  std::vector<ui::Node> items;
  items.reserve(props.options.size());
  for (const T& option : props.options) {
    items.push_back(ui::h("div")
                        .cls(option == current ? "dropdown-item selected" : "dropdown-item")
                        .text(lang.text(props.format_label(option)))
                        .on("click", [value = props.value, ui_state, option](const ui::Event&) {
                          // The handler holds its own copy of the option, since the loop variable
                          // is gone when the click comes.
                          value.set(option);
                          ui_state.update([](UiState& s) { s.open_dropdown.clear(); });
                        }));
  }
  container.child(ui::h("div").cls("dropdown-menu").children(std::move(items)));
  return container;
}

// The template's body is visible only in this file, so each type needs an instantiation here and a
// matching `extern template` in the header.
template ui::Node DropdownPicker<double>(const DropdownPickerProps<double>&);
template ui::Node DropdownPicker<FontOption>(const DropdownPickerProps<FontOption>&);

}  // namespace app
