// The callbacks the interaction layer gives the drawing canvas and the text
// box: they turn a finished drawing or a typed text into a new object or a
// new path annotation of the current page. On the ribbon tab "home" a shape
// becomes page content (an image from a file for the stamp and image tools,
// a text box for the text tool, a path object otherwise); on any other tab
// it becomes a path annotation. The document changes only through the
// add-object and add-annotation actions, which record an undo step.
#ifndef APP_COMPONENTS_DRAWING_INSERTION_H_
#define APP_COMPONENTS_DRAWING_INSERTION_H_

#include <memory>
#include <optional>
#include <string>

#include "app/components/drawing/path_data.h"
#include "app/state/app_state.h"
#include "ofd/types/boundary.h"
#include "platform/file_dialog.h"
#include "ui/signal.h"

namespace app {

// What the callbacks work on: the shared state, the interaction layer's
// pending text box (millimetres; present while the text box is shown) and
// the dialogs that pick an image file (null: the desktop dialogs).
struct InsertContext {
  AppState state;
  ui::Signal<std::optional<ofd::Boundary>> pending_text_box;
  std::shared_ptr<platform::FileDialogProvider> dialogs;
};

// The canvas's completion callback: prints "add_path_annotation
// add_page_object {tab}", then inserts content on the tab "home" and adds a
// path annotation on any other tab.
void finish_drawn_path(const InsertContext& context, const PathData& shape);

// Inserts what the current tool makes of the shape: an image chosen in an
// open dialog (stamp, image), a text box at the shape's box (text), or a
// path object (any other tool). The tool ends afterwards, except for free
// drawing, and while the image dialog was cancelled, its file was unreadable
// or no image, or the edit was refused (the last three put up a notice).
void insert_drawn_content(const InsertContext& context, const PathData& shape);

// Builds the shape's path annotation with the current style and user,
// adds it to the current page and opens the annotation panel; returns the
// identifier the document gave it, or nothing when no annotation was built
// or the edit was refused (its notice says why). The note the context menu
// kept for the shape's tool (UiState::annotation_note) gives its text as
// remark and its link as the "URI" parameter, and is used up.
// The tool stays chosen.
std::optional<std::string> add_path_annotation(const AppState& state, const PathData& shape);

// The text box's save callback: prints "Saved: {text}", then insert_text.
void save_text_box(const InsertContext& context, const std::string& id, const std::string& text);

// The text box's cancel callback: closes the box and ends the tool.
void cancel_text_box(const InsertContext& context);

// Inserts a text object holding `text` at the pending text box (a 4 x 3 mm
// box at the page origin when none is pending) and ends the tool; the box
// stays open. An empty text only closes the box; a refused edit (its notice
// says why) keeps the tool.
void insert_text(const InsertContext& context, const std::string& text);

}  // namespace app

#endif  // APP_COMPONENTS_DRAWING_INSERTION_H_
