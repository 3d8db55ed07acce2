// TestDom: an in-memory DOM that applies the runtime's edit batches from
// their JSON text, the way the page script does, and dispatches events the
// way the page does (bubbling, prevent/stop policies, event messages).
//
// Tests find elements by id, class and tag and read attributes, styles,
// DOM properties and text. Raw inner HTML is kept as a string.
#ifndef UI_TESTING_TEST_DOM_H_
#define UI_TESTING_TEST_DOM_H_

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/protocol/edit.h"
#include "ui/protocol/messages.h"
#include "ui/protocol/policy.h"

namespace ui::testing {

struct DomNode {
  NodeId id = 0;
  bool is_text = false;
  std::string tag;  // element tag
  Namespace ns = Namespace::kHtml;
  std::string text;  // text node content
  std::vector<std::pair<std::string, std::string>> attrs;
  std::vector<std::pair<std::string, std::string>> styles;
  std::map<std::string, PropValue> props;
  std::optional<std::string> inner_html;
  std::vector<NodeId> children;
  NodeId parent = 0;
  bool attached = false;  // has a parent
  std::map<std::string, Policy> listeners;
};

struct DispatchResult {
  std::optional<EventMessage> message;  // none when no element listens
  bool prevented = false;
  bool stopped = false;
};

class TestDom {
 public:
  TestDom();

  // Applies a batch given as JSON text. Returns false at the first edit that
  // cannot apply (malformed, unknown node, cycle); later edits are skipped.
  bool apply_json(std::string_view json);
  // describe_edit() of every applied edit, in order.
  const std::vector<std::string>& log() const { return log_; }
  void clear_log() { log_.clear(); }
  const std::string& error() const { return error_; }

  // Queries over the nodes in the document (reachable from node 0).
  std::optional<NodeId> find_id(std::string_view id) const;
  std::vector<NodeId> find_class(std::string_view cls) const;
  std::vector<NodeId> find_tag(std::string_view tag) const;
  bool exists(NodeId id) const { return nodes_.count(id) > 0; }
  bool in_document(NodeId id) const;
  const DomNode& node(NodeId id) const { return nodes_.at(id); }
  std::optional<std::string> attr(NodeId id, std::string_view name) const;
  std::optional<std::string> style(NodeId id, std::string_view name) const;
  // The value property ("" when never set).
  std::string value(NodeId id) const;
  // textContent: the text of every text node below, in order.
  std::string text(NodeId id) const;
  // The markup of the subtree (text escaped), for messages and snapshots.
  std::string outer_html(NodeId id) const;
  std::optional<NodeId> focused() const { return focused_; }
  // The elements scrolled into view (kRevealAttribute), oldest first: those
  // of a batch in the order they gained the mark.
  const std::vector<NodeId>& revealed() const { return revealed_; }

  // What the user does to the page without the runtime: typing changes the
  // value property; choosing nothing resets a file input.
  void set_value(NodeId id, std::string value);

  // Dispatches `type` at `target` with `data` like the page script: fills
  // the target facts (editable, value, checked), walks up through the
  // listening elements evaluating their policies.
  DispatchResult dispatch(NodeId target, const std::string& type, EventData data) const;

 private:
  bool apply(const Edit& e);
  void detach(NodeId id);
  void forget(NodeId id);
  void collect(NodeId id, const std::function<bool(const DomNode&)>& pred,
               std::vector<NodeId>& out) const;
  void mark_autofocus(NodeId id);

  std::map<NodeId, DomNode> nodes_;
  std::vector<std::string> log_;
  std::string error_;
  std::optional<NodeId> focused_;
  std::optional<NodeId> autofocus_candidate_;
  std::vector<NodeId> reveal_candidates_;
  std::vector<NodeId> revealed_;
};

}  // namespace ui::testing

#endif  // UI_TESTING_TEST_DOM_H_
