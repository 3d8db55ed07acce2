// A small component tree that exercises every kind of node and event the
// runtime supports; used by the runtime's tests and by the desktop host's
// end-to-end test (mount it in a real window).
//
// Layout (ids and classes are stable: tests find elements by them):
//   div.demo-app
//     button#counter-inc "+"    span#counter-value "N"  (click increments)
//     input#name-input (value from a signal; typing updates it)
//     span#name-echo "<typed text>" (escaped)
//     ul#list > li.item (key = item text) ...  button#list-rotate, button#list-add
//     div#svg-holder (raw inner HTML: an <svg> with rect#raw-rect)
//     svg#overlay (SVG namespace) > rect#marker (x follows the counter)
//     input#file-input type=file   span#file-status "none" / "<name>: <n> bytes"
//     span#key-status: the last key pressed in the app (Ctrl+S is prevented)
#ifndef UI_TESTING_DEMO_APP_H_
#define UI_TESTING_DEMO_APP_H_

#include "ui/node.h"

namespace ui::testing {

// The root node of the demonstration tree.
Node demo_app();

}  // namespace ui::testing

#endif  // UI_TESTING_DEMO_APP_H_
