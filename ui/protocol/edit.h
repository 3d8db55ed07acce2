// The edit list: what the runtime sends to a host after each render pass.
//
// A render pass turns the difference between the previous and the new element
// tree into one EditBatch. A host applies the edits in order to its DOM (the
// web view through the page script, or the in-memory test DOM). Nodes are
// named by NodeId numbers that the runtime hands out and never reuses; the
// host's mount point (the element the whole tree hangs under) is node 0.
//
// JSON form of a batch (serialise_batch), one array per edit, the op first:
//
//   {"type":"batch","seq":N,"edits":[ [op, args...], ... ]}
//
//   ["create", id, tag, ns]         new detached element; ns 0 = HTML,
//                                   1 = SVG (createElementNS with the SVG
//                                   namespace)
//   ["text", id, text]              new detached text node (text is plain
//                                   text: the host sets it as textContent /
//                                   createTextNode, never parses it)
//   ["insert", parent, id, before]  insert (or move) node id as a child of
//                                   parent, before sibling `before`;
//                                   before 0 = append as last child
//   ["remove", id]                  detach node id and forget it and every
//                                   node below it (their ids are dead)
//   ["set_text", id, text]          new content of a text node
//   ["attr", id, name, value]       setAttribute(name, value)
//   ["rm_attr", id, name]           removeAttribute(name)
//   ["style", id, name, value]      element.style.setProperty(name, value)
//   ["rm_style", id, name]          element.style.removeProperty(name)
//   ["prop", id, name, value]       DOM property: "value" (string) or
//                                   "checked" (bool). The host skips the
//                                   write when the property already holds
//                                   the value, so a caret is not moved.
//   ["html", id, markup]            element.innerHTML = markup (raw markup:
//                                   the page SVG, canvas shapes). The
//                                   runtime never sends children for such
//                                   an element.
//   ["listen", id, event, policy]   the element now handles `event` (DOM
//                                   name without "on", e.g. "mousedown");
//                                   policy: see policy.h. Sent again when
//                                   only the policy changes.
//   ["unlisten", id, event]         the element no longer handles `event`
//
// Autofocus: the runtime sends an "attr" edit "autofocus" = ""; after
// applying a batch the host focuses the last element inserted by that batch
// that carries the attribute (the element itself or an element below it).
//
// Reveal: an "attr" edit setting "data-reveal" (any value) asks the host to
// scroll that element into view with the least scrolling that shows it
// (scrollIntoView, block and inline "nearest") once the batch is applied;
// when several elements gain the attribute in one batch, each is scrolled
// to, in the order of the edits. An element that keeps the attribute is not
// scrolled again.
#ifndef UI_PROTOCOL_EDIT_H_
#define UI_PROTOCOL_EDIT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ui/protocol/policy.h"

namespace ui {

using NodeId = std::uint64_t;

// The host's mount point: the element under which the root nodes are placed.
inline constexpr NodeId kRootNode = 0;

// The attribute that asks the host to scroll its element into view.
inline constexpr std::string_view kRevealAttribute = "data-reveal";

enum class Namespace : std::uint8_t { kHtml = 0, kSvg = 1 };

enum class EditOp : std::uint8_t {
  kCreate,
  kText,
  kInsert,
  kRemove,
  kSetText,
  kAttr,
  kRemoveAttr,
  kStyle,
  kRemoveStyle,
  kProp,
  kHtml,
  kListen,
  kUnlisten,
};

// The op name used in JSON ("create", "text", ...).
const char* edit_op_name(EditOp op);

// A DOM property value: text for "value", a flag for "checked".
using PropValue = std::variant<std::string, bool>;

// One edit. Which fields are used depends on `op` (see the table above):
//   kCreate: id, name (tag), ns      kText/kSetText/kHtml: id, value
//   kInsert: parent, id, before      kRemove: id
//   kAttr/kStyle: id, name, value    kRemoveAttr/kRemoveStyle: id, name
//   kProp: id, name, prop            kListen: id, name (event), policy
//   kUnlisten: id, name (event)
struct Edit {
  EditOp op = EditOp::kCreate;
  NodeId id = 0;
  NodeId parent = 0;
  NodeId before = 0;
  Namespace ns = Namespace::kHtml;
  std::string name;
  std::string value;
  PropValue prop;
  Policy policy;

  static Edit create(NodeId id, std::string tag, Namespace ns);
  static Edit text(NodeId id, std::string text);
  static Edit insert(NodeId parent, NodeId id, NodeId before);
  static Edit remove(NodeId id);
  static Edit set_text(NodeId id, std::string text);
  static Edit attr(NodeId id, std::string name, std::string value);
  static Edit remove_attr(NodeId id, std::string name);
  static Edit style(NodeId id, std::string name, std::string value);
  static Edit remove_style(NodeId id, std::string name);
  static Edit set_prop(NodeId id, std::string name, PropValue value);
  static Edit html(NodeId id, std::string markup);
  static Edit listen(NodeId id, std::string event, Policy policy);
  static Edit unlisten(NodeId id, std::string event);

  friend bool operator==(const Edit&, const Edit&) = default;
};

// The edits of one render pass, applied in order.
struct EditBatch {
  std::uint64_t seq = 0;  // increases by one per batch sent
  std::vector<Edit> edits;
};

// The JSON text of a batch (see the file comment).
std::string serialise_batch(const EditBatch& batch);

// Appends `s` as a JSON string literal (quotes, escapes; bytes that are not
// UTF-8 become U+FFFD).
void append_json_string(std::string& out, std::string_view s);

// A short readable line per edit, e.g. `attr 5 class "a b"`, used by tests
// to compare operation logs.
std::string describe_edit(const Edit& edit);

}  // namespace ui

#endif  // UI_PROTOCOL_EDIT_H_
