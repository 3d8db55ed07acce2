// The dialog host: mounts the print dialog while the UI state's
// `print_dialog_open` is set and the search panel while
// `search_dialog_open` is set, both at once when both are. It owns what
// outlives the dialogs: the search hits with the current hit, and the
// print provider; its callbacks search the current page, step through the
// hits (showing the hit's page and selecting its object), close the dialogs
// and start the print task. It also guards the window's close: with unsaved
// changes the user is asked first (unsaved_changes.h).
#ifndef APP_COMPONENTS_DIALOGS_COMMON_DIALOG_H_
#define APP_COMPONENTS_DIALOGS_COMMON_DIALOG_H_

#include <memory>

#include "platform/print/print_provider.h"
#include "ui/node.h"

namespace app {

// The provider the host prints through, when a context above it provides
// one (tests do); otherwise the host makes a desktop provider.
struct PrintService {
  std::shared_ptr<platform::PrintProvider> provider;
};

ui::Node CommonDialog();

}  // namespace app

#endif  // APP_COMPONENTS_DIALOGS_COMMON_DIALOG_H_
