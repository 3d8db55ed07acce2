// PointerPad: the part of the demonstration window that exercises pointer
// input the way the page view does: a box shown at a CSS scale that Ctrl+
// wheel changes, a drag whose offsets must come back in the box's own
// (unscaled) pixels, and a right click that opens the program's own menu.
//
//   div#pad-frame (transform: scale(zoom/100))
//     div#pad (200 x 100 px; mousedown/move/up, wheel, contextmenu)
//   span#zoom-status "zoom N"   span#drag-status "x1,y1 -> x2,y2"
//   div#pad-menu "menu at x,y" (only while the program's menu is open)
#ifndef UI_DESKTOP_DEMO_POINTER_PAD_H_
#define UI_DESKTOP_DEMO_POINTER_PAD_H_

#include "ui/node.h"

namespace ui::desktop::demo {

Node pointer_pad();

}  // namespace ui::desktop::demo

#endif  // UI_DESKTOP_DEMO_POINTER_PAD_H_
