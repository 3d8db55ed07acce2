// The two interfaces between the runtime and whatever shows its tree.
//
// A host (the WebKitGTK window, or the in-memory test DOM) implements Host
// to receive edit batches and file-read requests, and EventLoop to run the
// UI thread's work. In the other direction the host hands every message of
// the page to Runtime::receive (runtime.h) on the UI thread.
//
// Order of a session:
//   1. The host creates its loop and page, then a Runtime over both.
//   2. Runtime::mount renders the root component; the first batch (creating
//      the whole tree under node 0) goes to Host::apply at once. A host whose
//      page is not yet loaded keeps batches and applies them, in order, once
//      the page reports {"type":"ready"} (the runtime ignores "ready").
//   3. Page events and file data go to Runtime::receive; the runtime calls
//      the handlers, re-renders what changed and sends the next batch.
#ifndef UI_HOST_H_
#define UI_HOST_H_

#include <chrono>
#include <functional>

#include "ui/protocol/edit.h"
#include "ui/protocol/messages.h"

namespace ui {

class Host {
 public:
  virtual ~Host() = default;
  // Applies one batch to the page (the desktop host sends
  // serialise_batch(batch) to the page script). Called on the UI thread.
  virtual void apply(const EditBatch& batch) = 0;
  // Asks the page to read one chosen file (serialise_read_file(request));
  // the answer comes back later as a file_data message. UI thread.
  virtual void read_file(const ReadFileRequest& request) = 0;
};

// The UI thread's event loop. Functions run one at a time, in the order
// they become due; functions due at the same time run in posting order.
class EventLoop {
 public:
  virtual ~EventLoop() = default;
  // Runs `fn` on the UI thread soon. Safe to call from any thread.
  virtual void post(std::function<void()> fn) = 0;
  // Runs `fn` on the UI thread once `delay` has passed. Safe to call from
  // any thread.
  virtual void post_after(std::chrono::milliseconds delay,
                          std::function<void()> fn) = 0;
};

}  // namespace ui

#endif  // UI_HOST_H_
