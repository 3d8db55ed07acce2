/*
 * Keeps a page as a map from id to node, with parent and child links stored as ids. A JSON batch
 * is applied edit by edit; focus and reveals are settled after the last one, when the final tree
 * is known. Nodes are created detached, and an insert links them in. Removing a node drops its
 * whole subtree and frees the ids. Searches by id, class and tag walk down from the root, while
 * dispatch climbs from the target and collects the listening elements into one message.
 */
#include "ui/testing/test_dom.h"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "ui/protocol/json.h"

namespace ui::testing {
namespace {

const std::set<std::string, std::less<>> kNonBubbling = {"focus", "blur", "mouseenter",
                                                         "mouseleave", "scroll", "load"};

// Works character by character, so the ampersands it writes are not escaped again. Quotes are
// replaced only in attribute values, which they would otherwise end.
std::string escape(std::string_view s, bool attr) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += attr ? "&quot;" : "\""; break;
      default: out += c;
    }
  }
  return out;
}

template <class V>
const V* find_pair(const std::vector<std::pair<std::string, V>>& v, std::string_view name) {
  for (const auto& [k, val] : v) {
    if (k == name) return &val;
  }
  return nullptr;
}

// Overwrites in place, so a name occurs once and keeps its first position, which is the order
// outer_html prints.
template <class V>
void set_pair(std::vector<std::pair<std::string, V>>& v, const std::string& name, V value) {
  for (auto& [k, val] : v) {
    if (k == name) {
      val = std::move(value);
      return;
    }
  }
  v.emplace_back(name, std::move(value));
}

}  // namespace

TestDom::TestDom() {
  DomNode root;
  root.id = kRootNode;
  root.tag = "div";
  root.attached = true;
  nodes_[kRootNode] = root;
}

bool TestDom::apply_json(std::string_view json) {
  auto j = nlohmann::json::parse(json, nullptr, false);
  if (!j.is_object() || j.value("type", "") != "batch" || !j.contains("edits") ||
      !j["edits"].is_array()) {
    error_ = "not a batch";
    return false;
  }
  autofocus_candidate_.reset();
  reveal_candidates_.clear();
  for (const auto& ej : j["edits"]) {
    auto e = edit_from_json(ej);
    if (!e) {
      error_ = "malformed edit " + ej.dump();
      return false;
    }
    // Edits before the failing one stay applied and logged, and the focus and reveal steps below
    // are skipped.
    if (!apply(*e)) return false;
    log_.push_back(describe_edit(*e));
  }
  // A marked node may sit under a detached parent or have been removed by a later edit, so only
  // the final tree decides. Without a valid candidate the focus stays where it was.
  if (autofocus_candidate_ && in_document(*autofocus_candidate_)) focused_ = autofocus_candidate_;
  for (NodeId id : reveal_candidates_) {
    if (in_document(id)) revealed_.push_back(id);
  }
  return true;
}

bool TestDom::apply(const Edit& e) {
  auto fail = [&](const std::string& why) {
    error_ = why + ": " + describe_edit(e);
    return false;
  };
  if (e.op == EditOp::kCreate || e.op == EditOp::kText) {
    if (nodes_.count(e.id)) return fail("id in use");
    DomNode n;
    n.id = e.id;
    n.is_text = e.op == EditOp::kText;
    if (n.is_text) {
      n.text = e.value;
    } else {
      n.tag = e.name;
      n.ns = e.ns;
    }
    nodes_[e.id] = std::move(n);
    return true;
  }
  auto it = nodes_.find(e.id);
  if (it == nodes_.end()) return fail("unknown node");
  DomNode& n = it->second;
  switch (e.op) {
    case EditOp::kInsert: {
      auto p = nodes_.find(e.parent);
      if (p == nodes_.end() || p->second.is_text) return fail("bad parent");
      // Climbs from the new parent and refuses if it meets the node itself. With 7 a child of 5,
      // inserting 5 under 7 visits 7, then 5, and fails. The climb ends at the root or at a
      // detached node, whose stored parent is stale or unset.
      for (NodeId a = e.parent;; a = nodes_[a].parent) {
        if (a == e.id) return fail("cycle");
        if (a == kRootNode || !nodes_[a].attached) break;
      }
      // Unlinks first so that a move leaves no second entry: with children 1, 2, 3, inserting 3
      // before 1 searches 1, 2 and gives 3, 1, 2. A before of 0 appends.
      detach(e.id);
      auto& siblings = p->second.children;
      auto pos = siblings.end();
      if (e.before != 0) {
        pos = std::find(siblings.begin(), siblings.end(), e.before);
        if (pos == siblings.end()) return fail("before is not a child");
      }
      siblings.insert(pos, e.id);
      n.parent = e.parent;
      n.attached = true;
      mark_autofocus(e.id);
      return true;
    }
    case EditOp::kRemove:
      // Unlink before forgetting: forget erases the node, and detach needs its parent link to
      // clean the parent's child list.
      detach(e.id);
      forget(e.id);
      return true;
    case EditOp::kSetText:
      if (!n.is_text) return fail("not a text node");
      n.text = e.value;
      return true;
    case EditOp::kAttr:
      set_pair(n.attrs, e.name, e.value);
      if (e.name == kRevealAttribute) reveal_candidates_.push_back(e.id);
      return true;
    case EditOp::kRemoveAttr:
      std::erase_if(n.attrs, [&](const auto& p) { return p.first == e.name; });
      return true;
    case EditOp::kStyle:
      set_pair(n.styles, e.name, e.value);
      return true;
    case EditOp::kRemoveStyle:
      std::erase_if(n.styles, [&](const auto& p) { return p.first == e.name; });
      return true;
    case EditOp::kProp:
      n.props[e.name] = e.prop;
      return true;
    case EditOp::kHtml:
      // Loops over a copy because detach shortens n.children.
      for (NodeId c : std::vector<NodeId>(n.children)) {
        detach(c);
        forget(c);
      }
      n.inner_html = e.value;
      return true;
    case EditOp::kListen:
      n.listeners[e.name] = e.policy;
      return true;
    case EditOp::kUnlisten:
      n.listeners.erase(e.name);
      return true;
    default:
      return fail("unexpected op");
  }
}

void TestDom::detach(NodeId id) {
  DomNode& n = nodes_[id];
  if (!n.attached) return;
  auto& siblings = nodes_[n.parent].children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), id), siblings.end());
  n.attached = false;
}

// Erases the subtree from the leaves up and drops the focus if it was on an erased node. A move
// uses only detach, so it keeps the focus.
void TestDom::forget(NodeId id) {
  auto it = nodes_.find(id);
  if (it == nodes_.end()) return;
  for (NodeId c : it->second.children) forget(c);
  if (focused_ == id) focused_.reset();
  nodes_.erase(id);
}

// Takes the last marked node in the inserted subtree, and a later insert that holds one replaces
// it. The attribute counts only if it is present when the node or an ancestor is inserted.
void TestDom::mark_autofocus(NodeId id) {
  std::vector<NodeId> found;
  collect(id, [](const DomNode& n) { return find_pair(n.attrs, "autofocus") != nullptr; }, found);
  if (!found.empty()) autofocus_candidate_ = found.back();
}

// A detached node keeps its old parent id, so attached is tested before the parent is followed.
bool TestDom::in_document(NodeId id) const {
  for (auto it = nodes_.find(id); it != nodes_.end(); it = nodes_.find(it->second.parent)) {
    if (it->first == kRootNode) return true;
    if (!it->second.attached) return false;
  }
  return false;
}

// Visits a node before its children, so results come in document order and find_id can return the
// first.
void TestDom::collect(NodeId id, const std::function<bool(const DomNode&)>& pred,
                      std::vector<NodeId>& out) const {
  const DomNode& n = nodes_.at(id);
  if (pred(n)) out.push_back(id);
  for (NodeId c : n.children) collect(c, pred, out);
}

std::optional<NodeId> TestDom::find_id(std::string_view id) const {
  std::vector<NodeId> out;
  collect(kRootNode, [&](const DomNode& n) {
    const std::string* v = find_pair(n.attrs, "id");
    return v && *v == id;
  }, out);
  if (out.empty()) return std::nullopt;
  return out.front();
}

std::vector<NodeId> TestDom::find_class(std::string_view cls) const {
  std::vector<NodeId> out;
  collect(kRootNode, [&](const DomNode& n) {
    const std::string* v = find_pair(n.attrs, "class");
    if (!v) return false;
    std::istringstream words(*v);
    std::string w;
    while (words >> w) {
      if (w == cls) return true;
    }
    return false;
  }, out);
  return out;
}

std::vector<NodeId> TestDom::find_tag(std::string_view tag) const {
  std::vector<NodeId> out;
  collect(kRootNode, [&](const DomNode& n) { return !n.is_text && n.tag == tag; }, out);
  return out;
}

std::optional<std::string> TestDom::attr(NodeId id, std::string_view name) const {
  const std::string* v = find_pair(node(id).attrs, name);
  return v ? std::optional<std::string>(*v) : std::nullopt;
}

std::optional<std::string> TestDom::style(NodeId id, std::string_view name) const {
  const std::string* v = find_pair(node(id).styles, name);
  return v ? std::optional<std::string>(*v) : std::nullopt;
}

std::string TestDom::value(NodeId id) const {
  const auto& props = node(id).props;
  auto it = props.find("value");
  if (it == props.end()) return "";
  const auto* s = std::get_if<std::string>(&it->second);
  return s ? *s : "";
}

std::string TestDom::text(NodeId id) const {
  const DomNode& n = node(id);
  if (n.is_text) return n.text;
  std::string out;
  for (NodeId c : n.children) out += text(c);
  return out;
}

std::string TestDom::outer_html(NodeId id) const {
  const DomNode& n = node(id);
  if (n.is_text) return escape(n.text, false);
  std::string out = "<" + n.tag;
  for (const auto& [k, v] : n.attrs) out += " " + k + "=\"" + escape(v, true) + "\"";
  if (!n.styles.empty()) {
    out += " style=\"";
    for (const auto& [k, v] : n.styles) out += escape(k + ": " + v + ";", true);
    out += "\"";
  }
  out += ">";
  // Raw HTML is written unescaped and in place of any children.
  if (n.inner_html) {
    out += *n.inner_html;
  } else {
    for (NodeId c : n.children) out += outer_html(c);
  }
  return out + "</" + n.tag + ">";
}

void TestDom::set_value(NodeId id, std::string value) { nodes_.at(id).props["value"] = std::move(value); }

DispatchResult TestDom::dispatch(NodeId target, const std::string& type, EventData data) const {
  DispatchResult result;
  const DomNode& t = node(target);
  auto tag_is = [&](const char* name) { return !t.is_text && t.tag == name; };
  data.editable = tag_is("input") || tag_is("textarea") || tag_is("select") ||
                  find_pair(t.attrs, "contenteditable") != nullptr;
  // Fills in only an empty value, so one given by the caller wins; checked is overwritten below
  // whenever the property is a bool.
  if (auto it = t.props.find("value"); it != t.props.end() && data.value.empty()) {
    if (const auto* s = std::get_if<std::string>(&it->second)) data.value = *s;
  }
  if (auto it = t.props.find("checked"); it != t.props.end()) {
    if (const auto* b = std::get_if<bool>(&it->second)) data.checked = *b;
  }
  EventMessage msg;
  msg.event = type;
  msg.target = target;
  const bool bubbles = !kNonBubbling.count(type);
  for (NodeId at = target;;) {
    const DomNode& n = node(at);
    if (auto l = n.listeners.find(type); l != n.listeners.end()) {
      // Facts are rebuilt for each listening element, because self and the data- lookup depend on
      // it, while the rest describes the event.
      PolicyFacts facts;
      facts.key = data.key;
      facts.ctrl = data.ctrl;
      facts.shift = data.shift;
      facts.alt = data.alt;
      facts.meta = data.meta;
      facts.button = data.button;
      facts.buttons = data.buttons;
      facts.editable = data.editable;
      facts.self = at == target;
      facts.data = [&n](const std::string& name) -> std::optional<std::string> {
        const std::string* v = find_pair(n.attrs, "data-" + name);
        return v ? std::optional<std::string>(*v) : std::nullopt;
      };
      if (evaluate(l->second.prevent, facts)) result.prevented = true;
      msg.listeners.push_back(at);
      // The stopping element is already in the message; only its ancestors are left out. A click
      // on 9 inside 4, with 9 stopping, lists 9 alone.
      if (evaluate(l->second.stop, facts)) {
        result.stopped = true;
        break;
      }
    }
    // The root is marked attached too, so it needs its own test to end the climb.
    if (!bubbles || at == kRootNode || !n.attached) break;
    at = n.parent;
  }
  msg.data = std::move(data);
  if (!msg.listeners.empty()) result.message = std::move(msg);
  return result;
}

}  // namespace ui::testing
