// The line width a new path gets: the drawn shape's own width when it is
// usable, else the style's, else the default style's. A width that is not a
// finite positive number never reaches a document.
#ifndef APP_COMPONENTS_DRAWING_LINE_WIDTH_H_
#define APP_COMPONENTS_DRAWING_LINE_WIDTH_H_

namespace app {

// Returns `preferred` when it is finite and greater than 0, else
// `fallback` when that is, else 1.5 (the initial style's width).
double usable_line_width(double preferred, double fallback);

// The stroke width written into the canvas markup: `width` when it is a
// finite number of at least 0 (0 draws no stroke), else 1.5.
double markup_stroke_width(double width);

}  // namespace app

#endif  // APP_COMPONENTS_DRAWING_LINE_WIDTH_H_
