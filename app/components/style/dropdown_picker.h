// DropdownPicker: the list control of the style toolbar. A trigger shows the
// current value; its menu lists fixed options and choosing one writes the
// value signal. Made for numbers (line width, font size) and for font
// choices (value and label).
//
// The menu is open exactly while the UI state's `open_dropdown` holds the
// picker's own key; the picker has no open flag of its own. There is no
// layer behind the menu, so a click elsewhere leaves it open.
#ifndef APP_COMPONENTS_STYLE_DROPDOWN_PICKER_H_
#define APP_COMPONENTS_STYLE_DROPDOWN_PICKER_H_

#include <string>
#include <vector>

#include "app/components/style/style_lists.h"
#include "ui/node.h"
#include "ui/signal.h"

namespace app {

template <class T>
struct DropdownPickerProps {
  std::vector<T> options;
  ui::Signal<T> value;
  // A plain function, compared by identity with the props; what it gives
  // is shown through the language pack (a number or a name without an
  // entry shows as it is).
  std::string (*format_label)(const T&) = nullptr;
  bool operator==(const DropdownPickerProps&) const = default;
};

// Made for T = double (numbers compare numerically, so NaN matches no
// entry) and T = FontOption (both texts compared byte for byte).
template <class T>
ui::Node DropdownPicker(const DropdownPickerProps<T>& props);

extern template ui::Node DropdownPicker<double>(const DropdownPickerProps<double>&);
extern template ui::Node DropdownPicker<FontOption>(const DropdownPickerProps<FontOption>&);

}  // namespace app

#endif  // APP_COMPONENTS_STYLE_DROPDOWN_PICKER_H_
