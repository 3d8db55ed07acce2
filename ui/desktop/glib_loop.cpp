#include "ui/desktop/glib_loop.h"

#include <glib.h>

#include <atomic>
#include <utility>

namespace ui::desktop {

// Lives as long as any source still pending, so a source firing after the
// loop is gone finds `alive` false instead of a dangling gate.
struct GlibLoop::Shared {
  std::atomic<bool> alive{true};
  DispatchGate* gate = nullptr;
};

namespace {

struct Pending {
  std::shared_ptr<void> keep;
  std::atomic<bool>* alive;
  DispatchGate* gate;
  std::function<void()> work;
};

gboolean fire(gpointer data) {
  auto* pending = static_cast<Pending*>(data);
  if (pending->alive->load()) {
    pending->gate->submit(std::move(pending->work));
  }
  return G_SOURCE_REMOVE;
}

void drop(gpointer data) { delete static_cast<Pending*>(data); }

}  // namespace

GlibLoop::GlibLoop(DispatchGate& gate)
    : gate_(gate), shared_(std::make_shared<Shared>()),
      context_(g_main_context_ref_thread_default()) {
  shared_->gate = &gate_;
}

GlibLoop::~GlibLoop() {
  shared_->alive = false;
  g_main_context_unref(context_);
}

void GlibLoop::post(Work work) { attach(0, std::move(work)); }

void GlibLoop::post_after(std::chrono::milliseconds delay, Work work) {
  const auto ms = delay.count() < 0 ? 0 : delay.count();
  attach(static_cast<unsigned>(ms), std::move(work));
}

void GlibLoop::attach(unsigned delay_ms, Work work) {
  auto* pending = new Pending{shared_, &shared_->alive, shared_->gate, std::move(work)};
  // An idle source at default priority keeps post order (sources of equal
  // priority dispatch in attach order) and is not starved by redraws.
  GSource* source = delay_ms == 0 ? g_idle_source_new() : g_timeout_source_new(delay_ms);
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(source, fire, pending, drop);
  g_source_attach(source, context_);
  g_source_unref(source);
}

}  // namespace ui::desktop
