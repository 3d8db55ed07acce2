// Event: what a handler receives for one DOM event.
//
// `data` holds everything the page reports (positions, modifiers, buttons,
// wheel deltas, key text, input value, chosen files); `current` is the
// element whose handler runs and `target` the element the event started
// at. Whether the page prevented the default action or stopped propagation
// was decided there by the handler's Policy (protocol/policy.h).
#ifndef UI_EVENT_H_
#define UI_EVENT_H_

#include <string>

#include "ui/protocol/messages.h"

namespace ui {

struct Event {
  std::string type;
  NodeId target = 0;
  NodeId current = 0;
  EventData data;

  // Convenience readers of the common fields.
  bool primary_held() const { return (data.buttons & kHeldPrimary) != 0; }
  bool secondary_held() const { return (data.buttons & kHeldSecondary) != 0; }
  bool middle_held() const { return (data.buttons & kHeldMiddle) != 0; }
};

}  // namespace ui

#endif  // UI_EVENT_H_
