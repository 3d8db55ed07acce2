// Font sizes in points. The style toolbar offers the sizes every word
// processor shows (8 to 72, 12 by default), which are points; a document
// counts a text's size in millimetres. The content builder writes the
// millimetres, and the text box shows the typed text at that size.
#ifndef APP_COMPONENTS_DRAWING_FONT_POINTS_H_
#define APP_COMPONENTS_DRAWING_FONT_POINTS_H_

namespace app {

// Returns the millimetres of `points` (1 pt = 25.4 / 72 mm) to four
// decimals, so that the size a document holds reads as plainly as the one
// chosen: 12 pt gives 4.2333, 72 pt 25.4.
double font_points_to_mm(double points);

}  // namespace app

#endif  // APP_COMPONENTS_DRAWING_FONT_POINTS_H_
