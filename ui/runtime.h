// Runtime: one component tree shown through one Host, driven on the UI
// thread.
//
// The runtime owns the reactive graph, the owner (scope) tree of the mounted
// components, the scheduler that batches writes into one render pass, the
// mounted element tree that the diff compares against, a small worker pool
// for blocking work, and the pending file reads. Everything except the
// worker threads runs on the thread that calls its member functions.
//
//   ui::Runtime rt(host, loop);
//   rt.provide(AppProps{args});          // root contexts, before mount
//   rt.mount(ui::component(App));        // first batch goes to host.apply
//   ... host: rt.receive(json) for each page message ...
#ifndef UI_RUNTIME_H_
#define UI_RUNTIME_H_

#include <any>
#include <memory>
#include <string_view>
#include <typeindex>

#include "ui/host.h"
#include "ui/node.h"
#include "ui/protocol/messages.h"

namespace ui {

namespace internal {
class RuntimeCore;
}

class Runtime {
 public:
  // `worker_threads` serve spawn_blocking; at least one is started.
  Runtime(Host& host, EventLoop& loop, int worker_threads = 2);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Provides `value` as a context of type T to the whole tree. Call before
  // mount.
  template <class T>
  void provide(T value) {
    provide_any(std::type_index(typeid(T)), std::make_shared<T>(std::move(value)));
  }

  // Renders `root` under the host's mount point (node 0) and sends the first
  // batch; effects then run. A second mount replaces the first tree.
  void mount(Node root);

  // Handles one message of the page (JSON text as posted by the page
  // script). Malformed messages are dropped with a line on standard error.
  void receive(std::string_view json);
  void receive(PageMessage message);

  // Runs pending re-renders now (normally they run from a loop task right
  // after the writes' handler, effect or task step).
  void flush();

  // Disposes the whole tree (cleanups run, signals die) and removes its
  // nodes. Called by the destructor when still mounted.
  void unmount();

  internal::RuntimeCore& core() { return *core_; }

 private:
  void provide_any(std::type_index type, std::shared_ptr<void> value);
  std::unique_ptr<internal::RuntimeCore> core_;
};

}  // namespace ui

#endif  // UI_RUNTIME_H_
