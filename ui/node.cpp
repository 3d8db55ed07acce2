/*
 * Builds the element tree by filling VNode records behind shared handles. The free functions each
 * start a record of one kind; the setters then change it and return the same Node, so that calls
 * can be chained. Every setter reaches the record through mutable_vnode(), directly or by way of
 * another setter, so a record that a second handle also holds is copied before it changes.
 */
#include "ui/node.h"

namespace ui {
namespace {

// Replaces in place, so a name keeps its first position: setting width, height, then width again
// leaves two entries, width first.
template <class V>
void set_pair(std::vector<std::pair<std::string, V>>& v, std::string name, V value) {
  for (auto& [k, val] : v) {
    if (k == name) {
      val = std::move(value);
      return;
    }
  }
  v.emplace_back(std::move(name), std::move(value));
}

std::shared_ptr<internal::VNode> make(internal::VKind kind) {
  auto v = std::make_shared<internal::VNode>();
  v->kind = kind;
  return v;
}

}  // namespace

Node::Node() : v_(make(internal::VKind::kEmpty)) {}

// The copy is shallow: child handles, markup and props stay shared, and a child is copied only
// when it is changed itself. A moved-from Node holds no record and must not come here.
internal::VNode& Node::mutable_vnode() {
  // Copy on write: a description already handed to the runtime stays as it
  // was rendered.
  if (v_.use_count() > 1) v_ = std::make_shared<internal::VNode>(*v_);
  return *v_;
}

Node& Node::attr(std::string name, std::string value) {
  set_pair(mutable_vnode().attrs, std::move(name), std::move(value));
  return *this;
}

Node& Node::flag(std::string name, bool on) {
  auto& attrs = mutable_vnode().attrs;
  if (on) {
    // An empty value still counts as present in HTML, so switching off has to erase the entry.
    set_pair(attrs, std::move(name), std::string());
  } else {
    std::erase_if(attrs, [&](const auto& p) { return p.first == name; });
  }
  return *this;
}

Node& Node::style(std::string name, std::string value) {
  set_pair(mutable_vnode().styles, std::move(name), std::move(value));
  return *this;
}

Node& Node::value(std::string value) {
  set_pair(mutable_vnode().props, std::string("value"), PropValue(std::move(value)));
  return *this;
}

Node& Node::checked(bool on) {
  set_pair(mutable_vnode().props, std::string("checked"), PropValue(on));
  return *this;
}

Node& Node::on(std::string event, Handler handler, Policy policy) {
  auto& ls = mutable_vnode().listeners;
  for (auto& l : ls) {
    if (l.event == event) {
      l.handler = std::move(handler);
      l.policy = std::move(policy);
      return *this;
    }
  }
  ls.push_back({std::move(event), std::move(handler), std::move(policy)});
  return *this;
}

Node& Node::inner_html(std::string markup) {
  return inner_html(std::make_shared<const std::string>(std::move(markup)));
}

Node& Node::inner_html(std::shared_ptr<const std::string> markup) {
  auto& v = mutable_vnode();
  // Null in the record means that children are used, so null markup is stored as an empty string.
  v.inner_html = markup ? std::move(markup) : std::make_shared<const std::string>();
  v.children.clear();
  return *this;
}

Node& Node::child(Node node) {
  mutable_vnode().children.push_back(std::move(node));
  return *this;
}

Node& Node::children(std::vector<Node> nodes) {
  auto& c = mutable_vnode().children;
  for (auto& n : nodes) c.push_back(std::move(n));
  return *this;
}

// The qualifier is needed: plain text would name this member, not the free function.
Node& Node::text(std::string content) { return child(ui::text(std::move(content))); }

Node& Node::key(std::string key) {
  mutable_vnode().key = std::move(key);
  return *this;
}

Node h(std::string tag) {
  auto v = make(internal::VKind::kElement);
  v->tag = std::move(tag);
  return Node(std::move(v));
}

Node svg(std::string tag) {
  auto v = make(internal::VKind::kElement);
  v->tag = std::move(tag);
  v->ns = Namespace::kSvg;
  return Node(std::move(v));
}

Node text(std::string content) {
  auto v = make(internal::VKind::kText);
  v->tag = std::move(content);
  return Node(std::move(v));
}

Node fragment(std::vector<Node> nodes) {
  auto v = make(internal::VKind::kFragment);
  v->children = std::move(nodes);
  return Node(std::move(v));
}

Node component(Node (*fn)()) {
  auto v = make(internal::VKind::kComponent);
  auto& c = v->component;
  // The function pointer is kept as an integer so that one record type fits different signatures;
  // render must cast it back to exactly this type.
  c.fn = reinterpret_cast<std::uintptr_t>(fn);
  c.props_type = typeid(void);
  c.equal = nullptr;
  c.render = [](std::uintptr_t f, const void*) { return reinterpret_cast<Node (*)()>(f)(); };
  c.name = "component";
  return Node(std::move(v));
}

}  // namespace ui
