// AnnotationPanel: the column at the right of the page view listing the
// annotations of the current page, one AnnotationCard each, while the UI
// state's `annotation_panel_open` is set (otherwise an empty zero-width
// container). It keeps its own copy of the page's annotations, refreshed
// after every change of the document state, also while it is closed.
//
// Cards are keyed by annotation id, so a card's open remark editor stays
// with its annotation when the list changes around it.
#ifndef APP_COMPONENTS_ANNOTATION_PANEL_ANNOTATION_PANEL_H_
#define APP_COMPONENTS_ANNOTATION_PANEL_ANNOTATION_PANEL_H_

#include <string>

#include "app/state/app_state.h"
#include "ui/node.h"

namespace app {

ui::Node AnnotationPanel();

// Deletes one annotation of the current page through the selection, with
// the object selection emptied first so that selected page objects are not
// deleted with it.
void delete_annotation_only(const AppState& state, const std::string& id);

}  // namespace app

#endif  // APP_COMPONENTS_ANNOTATION_PANEL_ANNOTATION_PANEL_H_
