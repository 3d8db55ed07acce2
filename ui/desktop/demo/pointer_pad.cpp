/*
 * Turns mouse events on a scaled box into a zoom level, a drag report and a menu. The handlers
 * write four signals of the component, and the render reads them back to build the tree. A drag
 * lasts while drag_start holds a point, from a primary press to a primary release on the pad; the
 * menu is shown while its own signal holds one.
 */
#include "ui/desktop/demo/pointer_pad.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "ui/event.h"
#include "ui/hooks.h"

namespace ui::desktop::demo {
namespace {

struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

std::string text_of(Point p) { return fmt::format("{},{}", p.x, p.y); }

Node PointerPad() {
  auto zoom = use_signal(100);
  auto drag_start = use_signal(std::optional<Point>());
  auto drag_status = use_signal(std::string());
  auto menu = use_signal(std::optional<Point>());

  Match with_ctrl;
  with_ctrl.ctrl = true;
  Match primary;
  primary.button = kButtonPrimary;

  const int z = zoom.get();
  const bool dragging = drag_start.get().has_value();
  Node pad = h("div").id("pad")
      .style("width", "200px").style("height", "100px").style("background", "#dbeafe")
      .attr("data-busy", dragging ? "1" : "0")
      .on("mousedown",
          [drag_start, drag_status, menu](const Event& e) {
            if (e.data.button != kButtonPrimary) return;
            menu.set(std::nullopt);
            drag_start.set(Point{e.data.offset_x, e.data.offset_y});
            drag_status.set(text_of({e.data.offset_x, e.data.offset_y}));
          },
          Policy{Condition::when(primary), {}})
      .on("mouseup",
          [drag_start, drag_status](const Event& e) {
            const auto start = drag_start.peek();
            // A release without a press before it is ignored, and letting go of another button
            // leaves the drag running.
            if (!start || e.data.button != kButtonPrimary) return;
            drag_start.set(std::nullopt);
            drag_status.set(text_of(*start) + " -> " + text_of({e.data.offset_x, e.data.offset_y}));
          })
      .on("wheel",
          [zoom](const Event& e) {
            // A delta of 0 must stop here, since the choice below would take it for zooming out. A
            // negative delta moves 100 to 110; the clamp holds the value at 10 and 400.
            if (!e.data.ctrl || e.data.delta_y == 0) return;
            zoom.update([&](int& v) { v = std::clamp(v + (e.data.delta_y < 0 ? 10 : -10), 10, 400); });
          },
          Policy{Condition::when(with_ctrl), {}})
      .on("contextmenu",
          [menu](const Event& e) { menu.set(Point{e.data.offset_x, e.data.offset_y}); },
          Policy::prevent_default());

  const auto open_menu = menu.get();
  // A transform does not change the frame's layout height of 100 px, so the margin makes room for
  // the scaled pad: zoom 200 draws it 200 px high and adds 300 px, while zoom 40 gives -20, cut to
  // 0.
  return h("div").id("pointer-pad").style("margin", "16px 0")
      .child(h("div").id("pad-frame")
                 .style("transform", fmt::format("scale({})", z / 100.0))
                 .style("transform-origin", "0 0")
                 .style("width", "200px").style("height", "100px")
                 .style("margin-bottom", fmt::format("{}px", std::max(0, 2 * z - 100)))
                 .child(std::move(pad)))
      .child(h("span").id("zoom-status").text(fmt::format("zoom {}", z)))
      .child(h("span").id("drag-status").style("margin-left", "12px").text(drag_status.get()))
      .child(open_menu ? h("div").id("pad-menu").cls("demo-menu").text("menu at " + text_of(*open_menu))
                       : none());
}

}  // namespace

Node pointer_pad() { return component(PointerPad); }

}  // namespace ui::desktop::demo
