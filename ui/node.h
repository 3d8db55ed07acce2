// Node: the element tree that a component returns from one render.
//
// A Node is a cheap handle (shared, immutable once returned) to one of:
// an HTML or SVG element, a text, a fragment (several nodes in a row),
// a component with its properties, or nothing. The diff (internal/diff.h)
// compares the tree of one render with the mounted tree of the previous one
// and sends only the differences.
//
//   ui::h("div").cls("page-viewer")
//       .style("width", "10px")
//       .on("click", [count](const ui::Event&) { count.update([](int& n) { ++n; }); })
//       .child(ui::text(label))
//       .child(ui::component(Thumb, ThumbProps{page}).key(page_id));
//
// Text is always escaped (it becomes a DOM text node); only inner_html()
// places raw markup, and it is meant for markup the program made itself.
#ifndef UI_NODE_H_
#define UI_NODE_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "ui/protocol/edit.h"
#include "ui/protocol/policy.h"

namespace ui {

struct Event;
using Handler = std::function<void(const Event&)>;

class Node;

namespace internal {

enum class VKind : std::uint8_t { kEmpty, kElement, kText, kFragment, kComponent };

struct Listener {
  std::string event;
  Handler handler;
  Policy policy;
};

// Type-erased component: identity of the render function and its props.
struct ComponentDef {
  std::uintptr_t fn = 0;          // identity of the render function
  std::type_index props_type = typeid(void);
  std::shared_ptr<const void> props;
  bool (*equal)(const void*, const void*) = nullptr;  // null: always equal
  Node (*render)(std::uintptr_t fn, const void* props) = nullptr;
  const char* name = "";
};

struct VNode {
  VKind kind = VKind::kEmpty;
  std::string tag;                 // element tag; text content for kText
  Namespace ns = Namespace::kHtml;
  std::optional<std::string> key;
  std::vector<std::pair<std::string, std::string>> attrs;
  std::vector<std::pair<std::string, std::string>> styles;
  std::vector<std::pair<std::string, PropValue>> props;
  std::vector<Listener> listeners;
  std::shared_ptr<const std::string> inner_html;  // null: children instead
  std::vector<Node> children;
  ComponentDef component;
};

}  // namespace internal

class Node {
 public:
  Node();  // nothing

  // Element setters; each replaces an earlier value of the same name.
  Node& attr(std::string name, std::string value);
  Node& cls(std::string value) { return attr("class", std::move(value)); }
  Node& id(std::string value) { return attr("id", std::move(value)); }
  // Sets attribute `name` when `on`, leaves it out otherwise (disabled,
  // selected, hidden ...).
  Node& flag(std::string name, bool on);
  Node& style(std::string name, std::string value);
  // DOM properties, not attributes: a re-render that does not change them
  // sends nothing, so text typed into a focused input is kept.
  Node& value(std::string value);
  Node& checked(bool on);
  Node& autofocus() { return attr("autofocus", ""); }
  // The page scrolls the element into view (the least scrolling that shows
  // it) when it gains the mark: a re-render that keeps the mark on the same
  // element scrolls nothing, so the user's own scrolling is left alone.
  Node& reveal() { return attr(std::string(kRevealAttribute), ""); }
  Node& on(std::string event, Handler handler, Policy policy = {});
  Node& inner_html(std::string markup);
  // Shares the markup instead of copying it: a large page SVG rendered again
  // unchanged costs a pointer comparison.
  Node& inner_html(std::shared_ptr<const std::string> markup);
  Node& child(Node node);
  Node& children(std::vector<Node> nodes);
  Node& text(std::string text);  // appends a text child
  // Keys an element or a component among its siblings; a changed key
  // replaces the element or remounts the component with fresh state.
  Node& key(std::string key);

  const internal::VNode& vnode() const { return *v_; }
  internal::VNode& mutable_vnode();

  explicit Node(std::shared_ptr<internal::VNode> v) : v_(std::move(v)) {}

 private:
  std::shared_ptr<internal::VNode> v_;
};

// An HTML element.
Node h(std::string tag);
// An element in the SVG namespace.
Node svg(std::string tag);
// A text node (escaped: shown as the characters it holds).
Node text(std::string text);
Node fragment(std::vector<Node> nodes);
inline Node none() { return Node(); }

// A component with properties; it renders again when its props differ from
// those of its last render (operator== of P) or when a signal it read
// changes.
template <class P>
Node component(Node (*fn)(const P&), P props) {
  auto v = std::make_shared<internal::VNode>();
  v->kind = internal::VKind::kComponent;
  auto& c = v->component;
  c.fn = reinterpret_cast<std::uintptr_t>(fn);
  c.props_type = typeid(P);
  c.props = std::make_shared<const P>(std::move(props));
  c.equal = [](const void* a, const void* b) {
    return *static_cast<const P*>(a) == *static_cast<const P*>(b);
  };
  c.render = [](std::uintptr_t f, const void* p) {
    return reinterpret_cast<Node (*)(const P&)>(f)(*static_cast<const P*>(p));
  };
  c.name = typeid(P).name();
  return Node(std::move(v));
}

// A component without properties: two renders of its parent always compare
// equal, so only its own signals re-render it.
Node component(Node (*fn)());

}  // namespace ui

#endif  // UI_NODE_H_
