// Close requests: the user asks to close the window the tree is shown in
// (the window manager's close button, Alt+F4). A host whose window the user
// can close provides a CloseRequests context before mounting the tree and
// closes the window only when CloseRequests::allow_close() says so; a
// component that must have its say first (unsaved work) registers a guard
// with use_close_guard.
//
//   ui::use_close_guard([state] { return ask_about_unsaved_work(state); });
#ifndef UI_CLOSE_GUARD_H_
#define UI_CLOSE_GUARD_H_

#include <functional>
#include <memory>

namespace ui {

class CloseRequests {
 public:
  CloseRequests();

  // Whether the window may close now: the answer of the guard registered
  // last, run on the UI thread as a step of its component (writes made in it
  // re-render after it), or true when no mounted component has one.
  bool allow_close() const;

  // Shared by the copies of one CloseRequests (the host's and the
  // context's).
  struct Slot;

 private:
  friend void use_close_guard(std::function<bool()> guard);
  std::shared_ptr<Slot> slot_;
};

// While the calling component is mounted, a close request asks `guard` (the
// closure of the component's newest render) whether the window may close.
// Without a CloseRequests context (a test host) it does nothing.
void use_close_guard(std::function<bool()> guard);

}  // namespace ui

#endif  // UI_CLOSE_GUARD_H_
