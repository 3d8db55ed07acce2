// The print dialog: page range, paper size, orientation, scale, margins and
// copies. It keeps the options in its own signals (fresh on every opening)
// and hands them to its host when the user presses 打印; it never closes
// itself and never prints.
#ifndef APP_COMPONENTS_DIALOGS_PRINT_DIALOG_H_
#define APP_COMPONENTS_DIALOGS_PRINT_DIALOG_H_

#include <cstddef>

#include "platform/print/print_settings.h"
#include "ui/callback.h"
#include "ui/node.h"

namespace app {

struct PrintDialogProps {
  ui::Callback<platform::PrintSettings> on_confirm;
  ui::Callback<> on_close;  // 取消 and a click on the dimmed area
  std::size_t total_pages = 0;
  std::size_t current_page = 0;  // 0-based
  bool operator==(const PrintDialogProps&) const = default;
};

// The modal box ("print-dialog" inside "print-dialog-overlay").
ui::Node PrintDialog(const PrintDialogProps& props);

// The scale label: the scale in percent, rounded to a whole number ("115%").
std::string scale_label(double scale);

}  // namespace app

#endif  // APP_COMPONENTS_DIALOGS_PRINT_DIALOG_H_
