// Messages between the page and the runtime other than edit batches.
//
// Page -> host (JSON text posted by the page script; parse_page_message):
//
//   {"type":"ready"}
//       The page script is loaded; the host sends the current tree.
//
//   {"type":"event","event":"mousedown","target":12,"listeners":[12,5],
//    "data":{...EventData...}}
//       A DOM event reached elements that listen for it. The page walks from
//       the event target up to the mount point; at every element with a
//       listener for the event it evaluates the listener's policy: "prevent"
//       holding calls preventDefault(), "stop" holding calls
//       stopPropagation() and ends the walk after this element. "listeners"
//       lists, target first, the elements whose handlers the runtime must
//       call, in that order. "target" is the nearest runtime node at or
//       above the DOM target (0 when none). Events that do not bubble in the
//       DOM (focus, blur, mouseenter, mouseleave, scroll, load) are listened
//       for on the element itself and list only it.
//
//   {"type":"file_data","request":7,"ok":true,"data":"<base64>"}
//   {"type":"file_data","request":7,"ok":false,"error":"text"}
//       The answer to a read_file request. A host may take the bytes of a
//       successful answer another way (the desktop host: the body of a
//       request to the page's own address) and hand the runtime the same
//       FileDataMessage.
//
// EventData ("data" above); every field is always present:
//   "offset_x","offset_y"  position relative to the target element's padding
//                          edge (MouseEvent.offsetX/Y), CSS px; 0 for events
//                          without a position
//   "client_x","client_y"  position in the viewport (clientX/Y), CSS px
//   "ctrl","shift","alt","meta"  modifier keys
//   "button"               trigger button or -1 when the event has none:
//                          0 primary, 1 secondary, 2 middle, 3 back,
//                          4 forward (note: DOM numbers secondary 2 and
//                          middle 1; the page maps them). Events without a
//                          trigger button (mousemove, keys, wheel) send -1.
//   "buttons"              held buttons, DOM bit mask (1 primary,
//                          2 secondary, 4 middle, 8 back, 16 forward)
//   "delta_x","delta_y","delta_z"  wheel deltas (0 for other events)
//   "delta_mode"           0 pixel, 1 line, 2 page
//   "key"                  KeyboardEvent.key ("" for other events)
//   "composing"            a key event that belongs to an input method's
//                          composition (isComposing, or keyCode 229 that
//                          some engines send for the key ending one);
//                          optional when parsing, absent reads as false
//   "editable"             the DOM target is an input, textarea, select or
//                          contenteditable element
//   "value"                the DOM target's value property ("" when none)
//   "checked"              the DOM target's checked property (false when none)
//   "files"                for a change or input event on <input type=file>:
//                          [{"name":..,"size":..,"type":..}, ...], else []
//   "files_token"          the page keeps the File objects of this event
//                          under this number for read_file requests
//                          (0 when there are none)
//   "scroll_top","scroll_left"      for a scroll event: the scrolled
//   "scroll_height","scroll_width"  element's scrollTop/scrollLeft,
//   "client_height","client_width"  scrollHeight/scrollWidth and
//                          clientHeight/clientWidth, CSS px, read when the
//                          event is dispatched; 0 for other events.
//                          Optional when parsing, absent reads as 0. The
//                          engine fires at most one scroll event per element
//                          and animation frame, so the page posts no more.
//
// Host -> page (JSON text handed to the page script):
//
//   {"type":"batch",...}   see edit.h
//   {"type":"read_file","request":7,"token":3,"index":0,"node":12}
//       Read file `index` of the files kept under `token` as bytes
//       (FileReader / arrayBuffer) and answer with file_data. After the
//       answer the page resets the input element `node` (value = "") so
//       that choosing the same file again fires a change event; the page
//       may then forget the token.
#ifndef UI_PROTOCOL_MESSAGES_H_
#define UI_PROTOCOL_MESSAGES_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ui/protocol/edit.h"

namespace ui {

struct FileInfo {
  std::string name;
  std::uint64_t size = 0;
  std::string type;

  friend bool operator==(const FileInfo&, const FileInfo&) = default;
};

// Trigger button numbers of EventData::button.
inline constexpr int kButtonPrimary = 0;
inline constexpr int kButtonSecondary = 1;
inline constexpr int kButtonMiddle = 2;
// Held-button bits of EventData::buttons.
inline constexpr int kHeldPrimary = 1;
inline constexpr int kHeldSecondary = 2;
inline constexpr int kHeldMiddle = 4;

enum class DeltaMode : std::uint8_t { kPixel = 0, kLine = 1, kPage = 2 };

struct EventData {
  double offset_x = 0, offset_y = 0;
  double client_x = 0, client_y = 0;
  bool ctrl = false, shift = false, alt = false, meta = false;
  std::optional<int> button;  // absent: the event has no trigger button
  int buttons = 0;
  double delta_x = 0, delta_y = 0, delta_z = 0;
  DeltaMode delta_mode = DeltaMode::kPixel;
  std::string key;
  bool composing = false;  // the key goes to an input method's composition
  bool editable = false;
  std::string value;
  bool checked = false;
  std::vector<FileInfo> files;
  std::uint64_t files_token = 0;
  // Where a scrolled element stands (scroll events only).
  double scroll_top = 0, scroll_left = 0;
  double scroll_height = 0, scroll_width = 0;
  double client_height = 0, client_width = 0;

  friend bool operator==(const EventData&, const EventData&) = default;
};

struct EventMessage {
  std::string event;  // DOM event name without "on"
  NodeId target = 0;
  std::vector<NodeId> listeners;
  EventData data;
};

struct FileDataMessage {
  std::uint64_t request = 0;
  bool ok = false;
  std::string data;   // decoded bytes when ok
  std::string error;  // when !ok
};

struct ReadyMessage {};

using PageMessage = std::variant<ReadyMessage, EventMessage, FileDataMessage>;

struct ReadFileRequest {
  std::uint64_t request = 0;
  std::uint64_t token = 0;
  std::uint32_t index = 0;
  NodeId node = 0;
};

// The message parsed from the page's JSON text, or nullopt when the text is
// not a well-formed message (unknown type, missing or mistyped field, bad
// base64). The host drops such messages.
std::optional<PageMessage> parse_page_message(std::string_view json);

// JSON texts of the page-side messages (used by the test host and tests).
std::string serialise_event_message(const EventMessage& msg);
std::string serialise_file_data(const FileDataMessage& msg);
// JSON text of a read_file request.
std::string serialise_read_file(const ReadFileRequest& req);

}  // namespace ui

#endif  // UI_PROTOCOL_MESSAGES_H_
