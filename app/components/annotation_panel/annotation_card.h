// AnnotationCard: one annotation of the current page in the annotation
// panel. It shows the icon and name of the tool that stands for the
// annotation's type and subtype, a delete button (and an edit button while
// the annotation is selected), the remark or an inline editor for it, and
// the creator and last-modified date. A click on the card selects it.
//
// The card owns only its edit state; selecting, deleting and storing the
// remark are the panel's handlers. The read-only flag is not consulted.
#ifndef APP_COMPONENTS_ANNOTATION_PANEL_ANNOTATION_CARD_H_
#define APP_COMPONENTS_ANNOTATION_PANEL_ANNOTATION_CARD_H_

#include <string>
#include <vector>

#include "ofd/model/annotation.h"
#include "ui/callback.h"
#include "ui/node.h"

namespace app {

struct AnnotationCardProps {
  ofd::Annotation annotation;
  std::vector<std::string> selected_ids;
  ui::Callback<std::string> on_select;                      // (id)
  ui::Callback<std::string> on_delete;                      // (id)
  ui::Callback<std::string, std::string> on_update_remark;  // (id, remark)
  bool operator==(const AnnotationCardProps&) const = default;
};

ui::Node AnnotationCard(const AnnotationCardProps& props);

}  // namespace app

#endif  // APP_COMPONENTS_ANNOTATION_PANEL_ANNOTATION_CARD_H_
