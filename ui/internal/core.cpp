/*
 * Keeps the shown tree up to date: changes queue memos, components and effects, and flush()
 * settles them in that order, sending at most one numbered edit batch per round. Event handlers,
 * posted callbacks and file answers run as steps, and step_depth_ holds the flush back until the
 * outermost step returns. Work given to the loop carries weak lifetime tokens, so it does nothing
 * once the runtime or the owning scope is gone.
 */
#include "ui/internal/core.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "ui/event.h"
#include "ui/internal/fatal.h"
#include "ui/stage_trace.h"

namespace ui::internal {
namespace {

// Effects that keep writing what they read would loop for ever; past this
// many rounds in one flush the program stops with a message instead.
constexpr int kMaxFlushRounds = 1000;

}  // namespace

RuntimeCore& require_runtime(const char* what) {
  return *require_scope(what).runtime();
}

// The queue takes a weak_ptr, so a component destroyed before the flush is skipped rather than
// kept alive.
void ComponentInstance::schedule() {
  rt->queue_component(std::static_pointer_cast<ComponentInstance>(shared_from_this()));
}

void EffectNode::schedule() {
  rt->queue_effect(std::static_pointer_cast<EffectNode>(shared_from_this()));
}

void EffectNode::run() {
  // Cleared before fn runs, so a write by fn to something it reads can mark the effect dirty again
  // for another round.
  set_dirty(false);
  if (disposed) return;
  ScopeGuard scope_guard(scope);
  Tracking tracking(this);
  fn();
}

RuntimeCore::RuntimeCore(Host& host, EventLoop& loop, int workers)
    : host_(host), loop_(loop), root_scope_(this, nullptr, "root"), pool_(workers) {}

RuntimeCore::~RuntimeCore() {
  // Expires the token first, which turns callbacks still waiting in the loop into no-ops before
  // the tree is taken down.
  life_.reset();
  if (root_) {
    dispose_subtree(*root_);
    root_.reset();
  }
  root_scope_.dispose();
}

void RuntimeCore::mount(Node root) {
  unmount_all();  // a second mount replaces the first tree
  // The open step keeps writes made during rendering from posting a flush. The first batch then
  // goes out before flush() runs the effects.
  ++step_depth_;
  {
    ScopeGuard guard(&root_scope_);
    root_ = mount_node(root, nullptr, &root_scope_, kRootNode, 0);
  }
  --step_depth_;
  send_edits();
  flush();
}

void RuntimeCore::unmount_all() {
  if (!root_) return;
  unmount_node(*root_, true);
  root_.reset();
  send_edits();
}

void RuntimeCore::queue_memo(std::weak_ptr<Computation> memo) {
  memo_queue_.push_back(std::move(memo));
  schedule_flush();
}

void RuntimeCore::queue_component(std::weak_ptr<ComponentInstance> c) {
  component_queue_.push_back(std::move(c));
  schedule_flush();
}

void RuntimeCore::queue_effect(std::weak_ptr<EffectNode> e) {
  effect_queue_.push_back(std::move(e));
  schedule_flush();
}

void RuntimeCore::schedule_flush() {
  // Inside a step or a flush the re-render follows when it returns; a write
  // from elsewhere (a test, a stray callback) gets a flush from the loop.
  if (step_depth_ > 0 || flushing_ || flush_posted_) return;
  flush_posted_ = true;
  std::weak_ptr<void> life = life_;
  loop_.post([this, life] {
    if (life.expired()) return;
    flush_posted_ = false;
    flush();
  });
}

void RuntimeCore::run_step(Scope* scope, const std::function<void()>& fn) {
  ++step_depth_;
  {
    ScopeGuard guard(scope);
    // Reads inside a step must not subscribe whatever computation happens to be active.
    Untracked untracked;
    fn();
  }
  --step_depth_;
  if (step_depth_ == 0) flush();
}

void RuntimeCore::flush() {
  if (flushing_ || step_depth_ > 0) return;
  flushing_ = true;
  // Timed only for the stage trace: a flush runs for every event.
  const bool traced = stage_trace_on();
  const auto started = traced ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
  for (int round = 0;; ++round) {
    if (round == kMaxFlushRounds) {
      fatal("effects kept writing the signals they read; gave up after 1000 update rounds");
    }
    // Tested again each round, because effects may have written signals and refilled the queues.
    if (memo_queue_.empty() && component_queue_.empty() && effect_queue_.empty()) break;

    // Memos by height, so each recomputes once even in a diamond.
    while (!memo_queue_.empty()) {
      // Expired entries count as height -1, so they come out first and are dropped. The search
      // starts afresh each time because a refresh may queue more memos.
      auto lowest = std::min_element(memo_queue_.begin(), memo_queue_.end(),
                                     [](const auto& a, const auto& b) {
                                       auto sa = a.lock();
                                       auto sb = b.lock();
                                       return (sa ? sa->height() : -1) < (sb ? sb->height() : -1);
                                     });
      auto memo = lowest->lock();
      memo_queue_.erase(lowest);
      if (memo && memo->dirty()) memo->refresh();
    }

    // Components, parents first.
    while (!component_queue_.empty()) {
      // Strong references keep each component valid through the pass, even if a parent's render
      // removes it.
      std::vector<std::shared_ptr<ComponentInstance>> batch;
      for (auto& w : component_queue_) {
        if (auto c = w.lock(); c && c->dirty() && !c->scope.disposed()) batch.push_back(c);
      }
      // Emptied before rendering, so components queued meanwhile are picked up by the next pass of
      // the loop.
      component_queue_.clear();
      std::stable_sort(batch.begin(), batch.end(), [](const auto& a, const auto& b) {
        return a->scope.depth() < b->scope.depth();
      });
      ++step_depth_;
      for (auto& c : batch) {
        // Checked a second time, since rendering a parent may already have updated or disposed
        // this child.
        if (c->dirty() && !c->scope.disposed()) render_component(*c);
      }
      --step_depth_;
    }
    send_edits();

    std::vector<std::weak_ptr<EffectNode>> effects;
    // Swapped out first, so effects queued while these run wait for the next round, after that
    // round's edits are sent.
    effects.swap(effect_queue_);
    ++step_depth_;
    for (auto& w : effects) {
      if (auto e = w.lock(); e && e->dirty() && !e->disposed) e->run();
    }
    --step_depth_;
  }
  flushing_ = false;
  if (traced) {
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
    if (took.count() >= 10) {
      trace_stage("render flushed in " + std::to_string(static_cast<int>(took.count())) + " ms");
    }
  }
}

void RuntimeCore::send_edits() {
  // An update that changes nothing sends no batch and uses up no sequence number.
  if (edits_.empty()) return;
  EditBatch batch;
  batch.seq = ++seq_;
  batch.edits.swap(edits_);
  host_.apply(batch);
}

void RuntimeCore::post_step(Scope* scope, std::function<void()> fn) {
  std::weak_ptr<void> runtime_life = life_;
  std::weak_ptr<void> owner = scope->life();
  loop_.post([this, runtime_life, owner, scope, fn = std::move(fn)] {
    // scope is a raw pointer, so the owner's token has to be checked before the pointer is used.
    if (runtime_life.expired() || owner.expired()) return;
    run_step(scope, fn);
  });
}

void RuntimeCore::post_step_after(Scope* scope, std::chrono::milliseconds delay,
                                  std::function<void()> fn, std::shared_ptr<bool> cancelled) {
  std::weak_ptr<void> runtime_life = life_;
  std::weak_ptr<void> owner = scope->life();
  loop_.post_after(delay, [this, runtime_life, owner, scope, cancelled, fn = std::move(fn)] {
    // The flag is read when the delay ends: cancelling leaves the entry in the loop but makes it
    // do nothing. The pointer must not be null.
    if (runtime_life.expired() || owner.expired() || *cancelled) return;
    run_step(scope, fn);
  });
}

void RuntimeCore::receive(PageMessage message) {
  if (const auto* ev = std::get_if<EventMessage>(&message)) {
    dispatch_event(*ev);
  } else if (auto* file = std::get_if<FileDataMessage>(&message)) {
    file_arrived(std::move(*file));
  }
}

void RuntimeCore::dispatch_event(const EventMessage& msg) {
  // All listeners of one event run before anything re-renders, so a handler
  // that unmounts a component leaves its signals valid for the rest.
  ++step_depth_;
  // Handlers run in the order the page lists the elements; bubbling is not worked out again here.
  for (NodeId id : msg.listeners) {
    auto it = nodes_.find(id);
    if (it == nodes_.end()) continue;  // removed by a batch the page had not seen
    MNode* m = it->second;
    const auto& listeners = m->vnode.vnode().listeners;
    auto l = std::find_if(listeners.begin(), listeners.end(),
                          [&](const Listener& x) { return x.event == msg.event; });
    if (l == listeners.end() || !l->handler) continue;
    Handler handler = l->handler;  // the node may be re-rendered meanwhile
    Event event{msg.event, msg.target, id, msg.data};
    ScopeGuard guard(m->owner);
    Untracked untracked;
    handler(event);
  }
  --step_depth_;
  if (step_depth_ == 0) flush();
}

void RuntimeCore::read_file(Scope* scope, NodeId input, std::uint64_t token, std::uint32_t index,
                            std::function<void(std::optional<std::string>)> done) {
  std::uint64_t request = next_read_++;
  trace_stage("file read asked of the page");
  // Stored before the host is asked, so even an immediate answer finds its entry.
  reads_[request] = PendingRead{scope->life(), scope, std::move(done)};
  host_.read_file(ReadFileRequest{request, token, index, input});
}

void RuntimeCore::file_arrived(FileDataMessage msg) {
  auto it = reads_.find(msg.request);
  if (it == reads_.end()) return;
  // Taken out of the map before done runs, so a repeated answer is ignored and done may start
  // further reads.
  PendingRead pending = std::move(it->second);
  reads_.erase(it);
  if (pending.owner.expired()) return;
  // Stays empty when the page reports a failed read, which is how done learns of it.
  std::optional<std::string> bytes;
  // A file's bytes may be tens of MB: moved, never copied.
  if (msg.ok) bytes = std::move(msg.data);
  trace_stage("file bytes handed to the reader");
  run_step(pending.scope, [&] { pending.done(std::move(bytes)); });
}

}  // namespace ui::internal
