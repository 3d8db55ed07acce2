// GlibLoop: the runtime's event loop on a GLib main context. Work posted
// from any thread runs later on the thread that owns the context, in post
// order, one piece at a time through the host's DispatchGate, so a modal
// dialog or a nested main loop makes it wait instead of re-entering.
#ifndef UI_DESKTOP_GLIB_LOOP_H_
#define UI_DESKTOP_GLIB_LOOP_H_

#include <chrono>
#include <functional>
#include <memory>

#include "ui/desktop/dispatch_gate.h"
#include "ui/host.h"

typedef struct _GMainContext GMainContext;

namespace ui::desktop {

class GlibLoop final : public EventLoop {
 public:
  using Work = std::function<void()>;

  // Posts to the calling thread's default main context. `gate` must outlive
  // the loop.
  explicit GlibLoop(DispatchGate& gate);
  GlibLoop(const GlibLoop&) = delete;
  GlibLoop& operator=(const GlibLoop&) = delete;
  // Work still queued is dropped, also work posted later by other threads.
  ~GlibLoop() override;

  // Runs `work` on the loop's thread after the current work returns. Safe to
  // call from any thread.
  void post(Work work) override;
  // Runs `work` on the loop's thread once `delay` has passed (and the gate is
  // free). Safe to call from any thread.
  void post_after(std::chrono::milliseconds delay, Work work) override;

  DispatchGate& gate() { return gate_; }

 private:
  struct Shared;
  void attach(unsigned delay_ms, Work work);

  DispatchGate& gate_;
  std::shared_ptr<Shared> shared_;
  GMainContext* context_;
};

}  // namespace ui::desktop

#endif  // UI_DESKTOP_GLIB_LOOP_H_
