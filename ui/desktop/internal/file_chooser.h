// Answers the page's <input type=file> with the native GTK chooser, filtered
// by the input's `accept` and modal to the window. While it is open the
// host's events and loop wake-ups wait (the dispatch gate is held).
#ifndef UI_DESKTOP_INTERNAL_FILE_CHOOSER_H_
#define UI_DESKTOP_INTERNAL_FILE_CHOOSER_H_

#include "ui/desktop/dispatch_gate.h"
#include "ui/desktop/internal/web_window.h"

namespace ui::desktop {

// Connects the chooser to `window`'s web view. `window` and `gate` must
// outlive every chooser it opens (both live as long as the host).
void attach_file_chooser(WebWindow& window, DispatchGate& gate);

}  // namespace ui::desktop

#endif  // UI_DESKTOP_INTERNAL_FILE_CHOOSER_H_
