// The keyed tree diff: patches the mounted tree to a new render and records
// the DOM edits that make the page follow.
#include <algorithm>
#include <string>
#include <unordered_map>

#include "ui/internal/core.h"

namespace ui::internal {
namespace {

// Decides whether a mounted node can be patched in place or has to be mounted anew. The key counts
// too, so a changed key discards the state even of the same component. The props type is compared
// because patch hands old and new props as raw pointers to one equal function.
bool same_type(const VNode& a, const VNode& b) {
  if (a.kind != b.kind || a.key != b.key) return false;
  switch (a.kind) {
    case VKind::kElement:
      return a.tag == b.tag && a.ns == b.ns;
    case VKind::kComponent:
      return a.component.fn == b.component.fn &&
             a.component.props_type == b.component.props_type;
    default:
      return true;
  }
}

template <class V>
const V* find_pair(const std::vector<std::pair<std::string, V>>& v, const std::string& name) {
  for (const auto& [k, val] : v) {
    if (k == name) return &val;
  }
  return nullptr;
}

// Indices (into `seq`) of one longest strictly increasing subsequence.
std::vector<size_t> longest_increasing(const std::vector<int>& seq) {
  std::vector<size_t> tails;  // index into seq of the tail of each length
  std::vector<int> prev(seq.size(), -1);
  for (size_t i = 0; i < seq.size(); ++i) {
    // A negative entry is a new child with nothing to reuse, so it takes no part in the run.
    if (seq[i] < 0) continue;
    // tails stays sorted by the values it points at, so a binary search finds the run that seq[i]
    // extends or whose tail it lowers. For {2, 0, 1} tails goes {0}, {1}, {1, 2} and prev[2]
    // becomes 1, giving indices 1 and 2.
    auto it = std::lower_bound(tails.begin(), tails.end(), seq[i],
                               [&](size_t t, int v) { return seq[t] < v; });
    if (it != tails.begin()) prev[i] = static_cast<int>(*(it - 1));
    if (it == tails.end()) {
      tails.push_back(i);
    } else {
      *it = i;
    }
  }
  // tails need not be a run itself, because a later index may have replaced an earlier entry. The
  // real run is read backwards through prev from the last tail.
  std::vector<size_t> out(tails.size());
  int k = tails.empty() ? -1 : static_cast<int>(tails.back());
  for (size_t n = tails.size(); n > 0; --n) {
    out[n - 1] = static_cast<size_t>(k);
    k = prev[static_cast<size_t>(k)];
  }
  return out;
}

// The prefixes keep keys and positions apart: key "0" gives "k0", the first unkeyed child "#0".
// Callers count only unkeyed children, so adding a keyed one does not shift the identity of the
// others.
std::string child_key(const VNode& v, size_t unkeyed_index) {
  if (v.key) return "k" + *v.key;
  return "#" + std::to_string(unkeyed_index);
}

}  // namespace

// Builds the mounted subtree depth first and appends the edits that create it. Empty nodes,
// fragments and components keep dom at 0; the latter two pass dom_parent and before on to their
// content. A before of 0 means the end of the parent.
std::unique_ptr<MNode> RuntimeCore::mount_node(const Node& node, MNode* parent, Scope* scope,
                                               NodeId dom_parent, NodeId before) {
  const VNode& v = node.vnode();
  auto m = std::make_unique<MNode>();
  m->kind = v.kind;
  m->vnode = node;
  m->parent = parent;
  m->owner = scope;
  switch (v.kind) {
    case VKind::kEmpty:
      break;
    case VKind::kText:
      m->dom = next_id_++;
      nodes_[m->dom] = m.get();
      edits_.push_back(Edit::text(m->dom, v.tag));
      edits_.push_back(Edit::insert(dom_parent, m->dom, before));
      break;
    case VKind::kElement: {
      NodeId id = next_id_++;
      m->dom = id;
      nodes_[id] = m.get();
      edits_.push_back(Edit::create(id, v.tag, v.ns));
      for (const auto& [name, value] : v.attrs) edits_.push_back(Edit::attr(id, name, value));
      for (const auto& [name, value] : v.styles) edits_.push_back(Edit::style(id, name, value));
      for (const auto& [name, value] : v.props) edits_.push_back(Edit::set_prop(id, name, value));
      for (const auto& l : v.listeners) edits_.push_back(Edit::listen(id, l.event, l.policy));
      if (v.inner_html) {
        edits_.push_back(Edit::html(id, *v.inner_html));
      } else {
        // The element's own insert is recorded after its children's, so the subtree is complete
        // before it joins its parent.
        mount_children(*m, v.children, scope, id, 0);
      }
      edits_.push_back(Edit::insert(dom_parent, id, before));
      break;
    }
    case VKind::kFragment:
      mount_children(*m, v.children, scope, dom_parent, before);
      break;
    case VKind::kComponent: {
      auto inst = std::make_shared<ComponentInstance>(this, scope, v.component);
      inst->mnode = m.get();
      m->instance = inst;
      // The block below ends both guards before the output is mounted, so nested components render
      // outside this one's tracking and their reads do not subscribe it.
      Node out;
      {
        ScopeGuard guard(&inst->scope);
        inst->scope.begin_render();
        Tracking tracking(inst.get());
        out = v.component.render(v.component.fn, v.component.props.get());
        inst->scope.end_render();
      }
      m->children.push_back(mount_node(out, m.get(), &inst->scope, dom_parent, before));
      break;
    }
  }
  return m;
}

void RuntimeCore::mount_children(MNode& m, const std::vector<Node>& children, Scope* scope,
                                 NodeId dom_parent, NodeId before) {
  m.children.reserve(children.size());
  for (const Node& c : children) {
    m.children.push_back(mount_node(c, &m, scope, dom_parent, before));
  }
}

// Renders a mounted component again and fits the result to its single output child, which
// mount_node must already have put in place.
void RuntimeCore::render_component(ComponentInstance& c) {
  // Cleared before the render, so a write made during it to something already read marks the
  // component dirty again instead of being swallowed.
  c.set_dirty(false);
  const ComponentDef& def = c.def;
  Node out;
  {
    ScopeGuard guard(&c.scope);
    c.scope.begin_render();
    Tracking tracking(&c);
    out = def.render(def.fn, def.props.get());
    c.scope.end_render();
  }
  MNode& m = *c.mnode;
  NodeId dom_parent = dom_parent_of(m);
  NodeId anchor = anchor_after(m);
  std::unique_ptr<MNode>& child = m.children.front();
  if (same_type(child->vnode.vnode(), out.vnode())) {
    patch(*child, out, dom_parent, anchor, &c.scope);
  } else {
    replace(child, out, dom_parent, anchor, &c.scope);
  }
}

void RuntimeCore::replace(std::unique_ptr<MNode>& slot, const Node& v, NodeId dom_parent,
                          NodeId anchor, Scope* scope) {
  // The old node's first DOM id marks the place for the new one, so the mount has to be recorded
  // before the removal. A node without DOM has no such id, and the anchor after it serves instead.
  NodeId before = first_dom(*slot);
  if (before == 0) before = anchor;
  auto fresh = mount_node(v, slot->parent, scope, dom_parent, before);
  unmount_node(*slot, true);
  slot = std::move(fresh);
}

// Expects same_type to hold between m and node: the switch goes by the new kind and takes m.dom or
// m.instance as already set up for it.
void RuntimeCore::patch(MNode& m, const Node& node, NodeId dom_parent, NodeId anchor,
                        Scope* scope) {
  const VNode& v = node.vnode();
  if (&m.vnode.vnode() == &v) return;  // the very same description: nothing changed
  m.owner = scope;
  switch (v.kind) {
    case VKind::kEmpty:
      m.vnode = node;
      break;
    case VKind::kText:
      if (m.vnode.vnode().tag != v.tag) edits_.push_back(Edit::set_text(m.dom, v.tag));
      m.vnode = node;
      break;
    case VKind::kElement:
      patch_element(m, node, scope);
      break;
    case VKind::kFragment:
      m.vnode = node;
      reconcile(m, v.children, dom_parent, anchor, scope);
      break;
    case VKind::kComponent: {
      ComponentInstance& c = *m.instance;
      const ComponentDef& old_def = c.def;
      // A null equal counts as equal props. The comparison has to come before c.def is
      // overwritten, since old_def refers to it. A component with equal props still renders if a
      // source it read has marked it dirty.
      bool equal = v.component.equal == nullptr ||
                   v.component.equal(old_def.props.get(), v.component.props.get());
      c.def = v.component;  // newer callbacks replace the stored ones
      m.vnode = node;
      if (!equal || c.dirty()) render_component(c);
      break;
    }
  }
}

void RuntimeCore::patch_element(MNode& m, const Node& node, Scope* scope) {
  const VNode& old = m.vnode.vnode();
  const VNode& v = node.vnode();
  const NodeId id = m.dom;
  for (const auto& [name, value] : v.attrs) {
    const std::string* before = find_pair(old.attrs, name);
    if (before == nullptr || *before != value) edits_.push_back(Edit::attr(id, name, value));
  }
  for (const auto& [name, value] : old.attrs) {
    if (find_pair(v.attrs, name) == nullptr) edits_.push_back(Edit::remove_attr(id, name));
  }
  for (const auto& [name, value] : v.styles) {
    const std::string* before = find_pair(old.styles, name);
    if (before == nullptr || *before != value) edits_.push_back(Edit::style(id, name, value));
  }
  for (const auto& [name, value] : old.styles) {
    if (find_pair(v.styles, name) == nullptr) edits_.push_back(Edit::remove_style(id, name));
  }
  // Properties are compared with what was rendered last, not with the page:
  // a re-render that keeps the value leaves text being typed alone.
  for (const auto& [name, value] : v.props) {
    const PropValue* before = find_pair(old.props, name);
    if (before == nullptr || *before != value) edits_.push_back(Edit::set_prop(id, name, value));
  }
  // Only a new event or a changed policy needs an edit. A changed handler does not, as handlers
  // are reached through m.vnode.
  for (const auto& l : v.listeners) {
    auto it = std::find_if(old.listeners.begin(), old.listeners.end(),
                           [&](const Listener& o) { return o.event == l.event; });
    if (it == old.listeners.end() || !(it->policy == l.policy)) {
      edits_.push_back(Edit::listen(id, l.event, l.policy));
    }
  }
  for (const auto& l : old.listeners) {
    auto it = std::find_if(v.listeners.begin(), v.listeners.end(),
                           [&](const Listener& n) { return n.event == l.event; });
    if (it == v.listeners.end()) edits_.push_back(Edit::unlisten(id, l.event));
  }
  // old refers to the description held by m.vnode, which the next assignment may release. All
  // other comparisons with old are therefore done above, and the old markup is kept alive by its
  // own pointer.
  std::shared_ptr<const std::string> old_html = old.inner_html;
  m.vnode = node;  // handlers now point at the newest closures
  if (v.inner_html) {
    if (!m.children.empty()) {
      // No remove edits are needed, because the HTML edit below replaces the content. It is sure
      // to be sent: an element that had children had no old markup.
      for (auto& c : m.children) unmount_node(*c, false);
      m.children.clear();
    }
    if (!old_html || (old_html != v.inner_html && *old_html != *v.inner_html)) {
      edits_.push_back(Edit::html(id, *v.inner_html));
    }
    return;
  }
  // Raw markup has no mounted children to reconcile with, so it is cleared and the children are
  // mounted from scratch.
  if (old_html) {
    edits_.push_back(Edit::html(id, ""));
    mount_children(m, v.children, scope, id, 0);
    return;
  }
  reconcile(m, v.children, id, 0, scope);
}

// Matches new children to old ones by key or unkeyed position, unmounts the rest, then patches,
// moves or mounts from right to left. For old A B C and new C A B, reuse is {2, 0, 1}; A and B
// stay, and a single insert puts C before A.
void RuntimeCore::reconcile(MNode& container, const std::vector<Node>& next, NodeId dom_parent,
                            NodeId anchor, Scope* scope) {
  std::vector<std::unique_ptr<MNode>> old = std::move(container.children);
  container.children.clear();

  std::unordered_map<std::string, size_t> old_index;
  size_t unkeyed = 0;
  for (size_t i = 0; i < old.size(); ++i) {
    const VNode& ov = old[i]->vnode.vnode();
    // emplace keeps the first of several old children with the same key; the later ones find no
    // match and are unmounted.
    old_index.emplace(child_key(ov, ov.key ? 0 : unkeyed++), i);
  }
  // For every new child, the old child it reuses (or -1).
  std::vector<int> reuse(next.size(), -1);
  unkeyed = 0;
  for (size_t j = 0; j < next.size(); ++j) {
    const VNode& nv = next[j].vnode();
    auto it = old_index.find(child_key(nv, nv.key ? 0 : unkeyed++));
    if (it != old_index.end() && old[it->second] &&
        same_type(old[it->second]->vnode.vnode(), nv)) {
      reuse[j] = static_cast<int>(it->second);
      old_index.erase(it);  // a duplicate key mounts a fresh node
    }
  }
  std::vector<bool> kept(old.size(), false);
  for (int r : reuse) {
    if (r >= 0) kept[static_cast<size_t>(r)] = true;
  }
  // Dropped children go before any new one is mounted, so their cleanups run ahead of the new
  // components' first renders.
  for (size_t i = 0; i < old.size(); ++i) {
    if (!kept[i]) unmount_node(*old[i], true);
  }

  // Reused children in the longest run that keeps its old order stay put;
  // the others move.
  std::vector<bool> stays(next.size(), false);
  for (size_t j : longest_increasing(reuse)) stays[j] = true;

  container.children.resize(next.size());
  NodeId before = anchor;
  // Going backwards, everything to the right is already in its final place, so before is a valid
  // reference for each insert. The children still to come are null slots meanwhile, which
  // anchor_after has to tolerate.
  for (size_t j = next.size(); j-- > 0;) {
    if (reuse[j] >= 0) {
      container.children[j] = std::move(old[static_cast<size_t>(reuse[j])]);
      MNode& m = *container.children[j];
      patch(m, next[j], dom_parent, before, scope);
      // Moving after the patch takes along top-level nodes that the patch has just added or
      // replaced.
      if (!stays[j]) insert_dom(m, dom_parent, before);
    } else {
      container.children[j] = mount_node(next[j], &container, scope, dom_parent, before);
    }
    // A child without DOM, such as an empty node, leaves the reference at the next sibling that
    // has some.
    NodeId first = first_dom(*container.children[j]);
    if (first != 0) before = first;
  }
}

void RuntimeCore::insert_dom(MNode& m, NodeId dom_parent, NodeId before) {
  std::vector<NodeId> ids;
  collect_top_dom(m, ids);
  // Inserting each id before the same reference keeps their order: 4 then 5 before 9 gives 4, 5,
  // 9.
  for (NodeId id : ids) edits_.push_back(Edit::insert(dom_parent, id, before));
}

void RuntimeCore::collect_top_dom(const MNode& m, std::vector<NodeId>& out) const {
  if (m.dom != 0) {
    out.push_back(m.dom);
    return;
  }
  for (const auto& c : m.children) collect_top_dom(*c, out);
}

NodeId RuntimeCore::first_dom(const MNode& m) const {
  if (m.dom != 0) return m.dom;
  for (const auto& c : m.children) {
    if (NodeId id = first_dom(*c); id != 0) return id;
  }
  return 0;
}

// Finds the DOM node that content of m must precede, climbing through fragments and components
// while no later sibling has DOM. In a fragment of a component, an empty node and text 7, the
// component's anchor is 7. The climb stops at an element, since nodes beyond it have another DOM
// parent.
NodeId RuntimeCore::anchor_after(const MNode& m) const {
  for (const MNode* p = &m; p->parent != nullptr; p = p->parent) {
    const auto& siblings = p->parent->children;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [&](const auto& s) { return s.get() == p; });
    if (it == siblings.end()) return 0;
    for (++it; it != siblings.end(); ++it) {
      if (*it == nullptr) continue;
      if (NodeId id = first_dom(**it); id != 0) return id;
    }
    if (p->parent->dom != 0) return 0;  // last in its element
  }
  return 0;
}

NodeId RuntimeCore::dom_parent_of(const MNode& m) const {
  for (const MNode* p = m.parent; p != nullptr; p = p->parent) {
    if (p->dom != 0) return p->dom;
  }
  return kRootNode;
}

// Only the topmost DOM nodes get remove edits, as their descendants leave with them. Disposal
// still visits the whole subtree.
void RuntimeCore::unmount_node(MNode& m, bool remove_dom) {
  if (remove_dom) {
    std::vector<NodeId> ids;
    collect_top_dom(m, ids);
    for (NodeId id : ids) edits_.push_back(Edit::remove(id));
  }
  dispose_subtree(m);
}

// Children go first, so their cleanups run while the hooks and contexts of enclosing components
// still exist. Erasing the id keeps nodes_ from holding a pointer to a freed node.
void RuntimeCore::dispose_subtree(MNode& m) {
  for (auto& c : m.children) {
    if (c) dispose_subtree(*c);
  }
  if (m.dom != 0) nodes_.erase(m.dom);
  if (m.instance) {
    m.instance->scope.dispose();
    m.instance->unlink_all();
    m.instance->set_dirty(false);
  }
}

}  // namespace ui::internal
