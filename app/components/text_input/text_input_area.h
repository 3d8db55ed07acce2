// TextInputArea: the small floating editor in which the user types the text
// of a new text object. The page view mounts it at the pending text box and
// decides through the three callbacks what becomes of the text; the editor
// only collects it.
//
// Save: the save button or Ctrl+Enter (not while an input method is still
// composing). Cancel: the cancel button, Escape, or a click anywhere
// outside the editor.
#ifndef APP_COMPONENTS_TEXT_INPUT_TEXT_INPUT_AREA_H_
#define APP_COMPONENTS_TEXT_INPUT_TEXT_INPUT_AREA_H_

#include <optional>
#include <string>

#include "ui/callback.h"
#include "ui/node.h"

namespace app {

inline constexpr std::string_view kTextInputPlaceholder = "请输入...";

struct TextInputAreaProps {
  double x = 0;  // CSS pixels, fixed positioning
  double y = 0;
  double width = 0;
  double height = 0;  // minimum height
  std::string id;     // handed back with every callback
  std::string value;  // initial text
  std::optional<std::string> placeholder;  // absent: "请输入..."
  ui::Callback<> on_close;
  ui::Callback<std::string, std::string> on_change;  // (id, text)
  ui::Callback<std::string, std::string> on_submit;  // (id, text)
  // Size of the typed text in CSS pixels of the unzoomed page: the page
  // view passes the size the text will have on the page, and scales the
  // editor with the page, so it shows the text as it will be at every zoom.
  double font_px = 14;
  bool operator==(const TextInputAreaProps&) const = default;
};

ui::Node TextInputArea(const TextInputAreaProps& props);

}  // namespace app

#endif  // APP_COMPONENTS_TEXT_INPUT_TEXT_INPUT_AREA_H_
