// RuntimeCore: the scheduler, the mounted tree and the dispatch of page
// messages behind ui::Runtime.
//
// Flow of one update: writes mark computations dirty (graph.h) and queue
// them here; after the handler, effect or task step that wrote returns,
// flush() recomputes dirty memos by height, re-renders dirty components
// parents first (diff.cpp patches their mounted subtrees and collects
// edits), sends the edits as one batch, then runs the queued effects. Writes
// made by effects start another round.
#ifndef UI_INTERNAL_CORE_H_
#define UI_INTERNAL_CORE_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ui/host.h"
#include "ui/internal/graph.h"
#include "ui/internal/scope.h"
#include "ui/internal/worker_pool.h"
#include "ui/node.h"

namespace ui::internal {

class RuntimeCore;
struct MNode;

class ComponentInstance : public Computation {
 public:
  ComponentInstance(RuntimeCore* rt, Scope* parent_scope, const ComponentDef& def)
      : rt(rt), scope(rt, parent_scope, def.name), def(def) {}
  RuntimeCore* rt;
  Scope scope;
  ComponentDef def;
  MNode* mnode = nullptr;

 protected:
  void schedule() override;
};

class EffectNode : public Computation {
 public:
  EffectNode(RuntimeCore* rt, Scope* scope, std::function<void()> fn)
      : rt(rt), scope(scope), fn(std::move(fn)) {}
  void run();
  RuntimeCore* rt;
  Scope* scope;
  std::function<void()> fn;
  bool disposed = false;

 protected:
  void schedule() override;
};

// A node of the mounted tree: what was rendered last, with its DOM id.
struct MNode {
  VKind kind = VKind::kEmpty;
  Node vnode;           // the last rendered description
  NodeId dom = 0;       // element or text node
  MNode* parent = nullptr;
  Scope* owner = nullptr;  // the component that rendered this node
  std::vector<std::unique_ptr<MNode>> children;  // component: its output
  std::shared_ptr<ComponentInstance> instance;
};

class RuntimeCore {
 public:
  RuntimeCore(Host& host, EventLoop& loop, int workers);
  ~RuntimeCore();

  Host& host() { return host_; }
  EventLoop& loop() { return loop_; }
  WorkerPool& pool() { return pool_; }
  Scope& root_scope() { return root_scope_; }
  // Life token of the runtime itself: tasks posted to the loop check it.
  std::weak_ptr<void> life() const { return life_; }

  void mount(Node root);
  void unmount_all();

  // Scheduling.
  void queue_memo(std::weak_ptr<Computation> memo);
  void queue_component(std::weak_ptr<ComponentInstance> c);
  void queue_effect(std::weak_ptr<EffectNode> e);
  void flush();
  // Runs `fn` as one step (handler, task step, timer): re-renders follow it.
  void run_step(Scope* scope, const std::function<void()>& fn);
  bool in_step() const { return step_depth_ > 0; }

  // Page messages.
  void receive(PageMessage message);
  // Asks the page for a chosen file; `done` runs as a step of `scope`.
  void read_file(Scope* scope, NodeId input, std::uint64_t token, std::uint32_t index,
                 std::function<void(std::optional<std::string>)> done);

  // Runs `fn` later on the UI thread as a step of `scope`, unless the scope
  // or the runtime is gone by then.
  void post_step(Scope* scope, std::function<void()> fn);
  void post_step_after(Scope* scope, std::chrono::milliseconds delay, std::function<void()> fn,
                       std::shared_ptr<bool> cancelled);

  // Diff (diff.cpp).
  std::unique_ptr<MNode> mount_node(const Node& v, MNode* parent, Scope* scope, NodeId dom_parent,
                                    NodeId before);
  void patch(MNode& m, const Node& v, NodeId dom_parent, NodeId anchor, Scope* scope);
  void render_component(ComponentInstance& c);
  void unmount_node(MNode& m, bool remove_dom);

  std::vector<Edit>& edits() { return edits_; }
  const std::unordered_map<NodeId, MNode*>& nodes() const { return nodes_; }

 private:
  friend class ComponentInstance;
  void replace(std::unique_ptr<MNode>& slot, const Node& v, NodeId dom_parent, NodeId anchor,
               Scope* scope);
  void patch_element(MNode& m, const Node& v, Scope* scope);
  void reconcile(MNode& container, const std::vector<Node>& next, NodeId dom_parent,
                 NodeId anchor, Scope* scope);
  void mount_children(MNode& m, const std::vector<Node>& children, Scope* scope, NodeId dom_parent,
                      NodeId before);
  void insert_dom(MNode& m, NodeId dom_parent, NodeId before);
  void collect_top_dom(const MNode& m, std::vector<NodeId>& out) const;
  NodeId first_dom(const MNode& m) const;
  NodeId anchor_after(const MNode& m) const;
  NodeId dom_parent_of(const MNode& m) const;
  void dispose_subtree(MNode& m);
  void send_edits();
  void dispatch_event(const EventMessage& ev);
  void file_arrived(FileDataMessage msg);
  void schedule_flush();

  Host& host_;
  EventLoop& loop_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  Scope root_scope_;
  std::unique_ptr<MNode> root_;
  std::unordered_map<NodeId, MNode*> nodes_;
  NodeId next_id_ = 1;
  std::vector<Edit> edits_;
  std::uint64_t seq_ = 0;

  std::vector<std::weak_ptr<Computation>> memo_queue_;
  std::vector<std::weak_ptr<ComponentInstance>> component_queue_;
  std::vector<std::weak_ptr<EffectNode>> effect_queue_;
  bool flushing_ = false;
  bool flush_posted_ = false;
  int step_depth_ = 0;

  struct PendingRead {
    std::weak_ptr<void> owner;
    Scope* scope;
    std::function<void(std::optional<std::string>)> done;
  };
  std::unordered_map<std::uint64_t, PendingRead> reads_;
  std::uint64_t next_read_ = 1;

  WorkerPool pool_;  // last: joined first, before the rest goes
};

// The runtime of the running render, handler, effect or task step.
RuntimeCore& require_runtime(const char* what);

}  // namespace ui::internal

#endif  // UI_INTERNAL_CORE_H_
