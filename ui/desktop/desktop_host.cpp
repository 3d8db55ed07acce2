/*
 * Connects a web window to the runtime: batches and file requests go out over the bridge, while
 * messages, file data and close requests come back as work submitted to a gate. create() installs
 * the window's callbacks once, and they hold shared pointers to function objects. The setters
 * replace only the function inside, so the callbacks see the change without being installed again,
 * and an empty function is allowed.
 */
#include "ui/desktop/desktop_host.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "ui/desktop/glib_loop.h"
#include "ui/desktop/internal/bridge_script.h"
#include "ui/desktop/internal/file_chooser.h"
#include "ui/desktop/internal/web_window.h"
#include "ui/protocol/messages.h"
#include "ui/stage_trace.h"

namespace ui::desktop {

namespace {

constexpr std::string_view kAutomationFlag = "--automation";
constexpr std::size_t kTracedBatchBytes = 64 * 1024;

}  // namespace

LaunchOptions take_launch_flags(std::vector<std::string>& args) {
  LaunchOptions options;
  // args[0] is the program path and never a flag.
  auto first = args.empty() ? args.end() : args.begin() + 1;
  // The kept arguments move up in order: "ui_demo --automation --bench 20" becomes "ui_demo
  // --bench 20", so the caller finds --bench at args[1].
  auto end = std::remove_if(first, args.end(), [&](const std::string& arg) {
    if (arg == kAutomationFlag) {
      options.automation = true;
      return true;
    }
    return false;
  });
  args.erase(end, args.end());
  return options;
}

std::expected<std::unique_ptr<DesktopHost>, std::string> DesktopHost::create(
    const WindowSettings& settings, const LaunchOptions& launch) {
  WebWindowOptions options;
  options.automation = launch.automation;
  options.bridge_script = std::string(kBridgeScript);
  auto window = WebWindow::create(settings, std::move(options));
  if (!window) return std::unexpected(window.error());

  std::unique_ptr<DesktopHost> host(new DesktopHost());
  host->window_ = std::move(*window);
  host->loop_ = std::make_unique<GlibLoop>(host->gate_);
  host->receiver_ = std::make_shared<std::function<void(std::string_view)>>();
  host->observer_ = std::make_shared<std::function<void(std::uint64_t)>>();
  host->file_receiver_ = std::make_shared<std::function<void(FileDataMessage)>>();
  host->close_guard_ = std::make_shared<std::function<bool()>>();

  // The gate is a member of the heap-allocated host, so its address stays the same when the
  // unique_ptr is returned.
  DispatchGate* gate = &host->gate_;
  auto receiver = host->receiver_;
  host->window_->set_message_handler([gate, receiver](std::string message) {
    gate->submit([receiver, message = std::move(message)] {
      // The function is looked up when the work runs, not when the message arrives, and copied so
      // that set_receiver() may replace it during the call.
      if (auto fn = *receiver) fn(message);
    });
  });
  auto file_receiver = host->file_receiver_;
  host->window_->set_file_handler([gate, receiver, file_receiver](FileDataMessage message) {
    // Shared: the gate's work is copyable, the bytes are not copied.
    auto shared = std::make_shared<FileDataMessage>(std::move(message));
    gate->submit([receiver, file_receiver, shared] {
      // A file receiver takes the bytes by move, so this work can deliver them only once. Without
      // one they go to the text receiver in serialised form, and with neither they are dropped.
      if (auto fn = *file_receiver) {
        fn(std::move(*shared));
      } else if (auto text = *receiver) {
        text(serialise_file_data(*shared));
      }
    });
  });
  // A close request waits its turn like a click: the guard may show a
  // dialog, and must not run inside other work's nested loop.
  WebWindow* window_ptr = host->window_.get();
  auto close_guard = host->close_guard_;
  host->window_->set_close_request_handler([gate, close_guard, window_ptr] {
    gate->submit([close_guard, window_ptr] {
      std::function<bool()> guard = *close_guard;
      if (!guard || guard()) window_ptr->close();
    });
  });
  attach_file_chooser(*host->window_, host->gate_);
  return host;
}

DesktopHost::~DesktopHost() {
  // The window goes first: its callbacks reach the loop and the gate.
  window_.reset();
  // The loop was built on gate_, which as a member is destroyed only after this body.
  loop_.reset();
}

EventLoop& DesktopHost::loop() { return *loop_; }

void DesktopHost::set_receiver(std::function<void(std::string_view)> receiver) {
  *receiver_ = std::move(receiver);
}

void DesktopHost::set_file_receiver(std::function<void(FileDataMessage)> receiver) {
  *file_receiver_ = std::move(receiver);
}

void DesktopHost::set_batch_observer(std::function<void(std::uint64_t)> observer) {
  *observer_ = std::move(observer);
}

void DesktopHost::set_close_guard(std::function<bool()> guard) { *close_guard_ = std::move(guard); }

void DesktopHost::apply(const EditBatch& batch) {
  // The callback may run after this call has returned, so it captures the number and the shared
  // observer, not `batch` or the host.
  const std::uint64_t seq = batch.seq;
  auto observer = observer_;
  std::string text = serialise_batch(batch);
  // Only the large batches: scrolling sends many small ones.
  const bool traced = stage_trace_on() && text.size() >= kTracedBatchBytes;
  if (traced) {
    trace_stage("batch " + std::to_string(seq) + " sent: " + std::to_string(batch.edits.size()) +
                " edits, " + std::to_string(text.size()) + " bytes");
  }
  window_->send_to_bridge(std::move(text), [observer, seq, traced](bool ok) {
    if (traced) trace_stage("batch " + std::to_string(seq) + " applied by the page");
    // A failed batch is reported here and still passed on to the observer, which gets the number
    // but not the outcome.
    if (!ok) std::fprintf(stderr, "edit batch %llu was not applied\n",
                          static_cast<unsigned long long>(seq));
    // A copy: the observer may replace itself while it runs.
    if (auto fn = *observer) fn(seq);
  });
}

void DesktopHost::read_file(const ReadFileRequest& request) {
  window_->send_to_bridge(serialise_read_file(request));
}

void DesktopHost::run() { window_->run(); }

// Closes without asking close_guard_, which is consulted only in the close-request handler.
void DesktopHost::close() { window_->close(); }

}  // namespace ui::desktop
