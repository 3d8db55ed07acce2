#include "app/components/page_view/selection_frames.h"

#include <fmt/format.h>

#include "app/components/page_view/page_metrics.h"
#include "ofd/base/number_text.h"

namespace app {
namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
// How far above the frame's top edge the rotate handle sits, in px.
constexpr double kRotateHandleGap = 15;

std::string px(double value) { return fmt::format("{:.2f}px", value); }

// Primary presses on handles are theirs alone: the layer below must not
// start a marquee or hit test under them, and the page must not start a
// text selection. Other buttons pass on to the layer (a right press there
// is the start of a context-menu click). Releases are left alone so the
// layer commits the drag wherever the pointer comes up.
ui::Policy press_policy() {
  ui::Match primary;
  primary.button = 0;
  return {ui::Condition::when(primary), ui::Condition::when(primary)};
}

// The frame takes no pointer events of its own (it inherits none from the
// overlay): presses and right-clicks inside it reach the interaction layer,
// whose hit test reads positions relative to the page. The layer starts the
// move of a selected item pressed there.
ui::Node frame_node(const SelectionFrame& f, ResizeHandle active) {
  return ui::h("div")
      .cls("selection-rect-container")
      .style("position", "absolute")
      .style("left", px(f.left))
      .style("top", px(f.top))
      .style("width", px(f.width))
      .style("height", px(f.height))
      .style("cursor", std::string(cursor_for_mode(static_cast<std::uint8_t>(active))))
      .style("transform", fmt::format("rotate({:.2f}deg)", f.item.rotation * kDegreesPerRadian))
      .child(ui::h("div")
                 .cls("selection-rect")
                 .style("position", "absolute")
                 .style("top", "0")
                 .style("left", "0")
                 .style("width", "100%")
                 .style("height", "100%")
                 .style("background", "rgba(59, 130, 246, 0.15)")
                 .style("border", "2px dashed #3b82f6")
                 .style("border-radius", "2px"))
      .child(ui::h("div")
                 .cls("selection-pulse")
                 .style("position", "absolute")
                 .style("top", "-2px")
                 .style("left", "-2px")
                 .style("right", "-2px")
                 .style("bottom", "-2px")
                 .style("border", "2px solid #3b82f6")
                 .style("border-radius", "2px")
                 .style("animation", "selection-pulse 1.5s ease-in-out infinite")
                 .style("pointer-events", "none"));
}

// A handle: a primary press starts its drag; a right-click on it opens the
// context menu of its frame's item, as one inside the frame does (the
// handle's own position says nothing about where on the page it is).
ui::Node handle_node(const std::string& cls, double left, double top, double size,
                     std::string_view radius, std::string_view cursor, ResizeHandle kind,
                     const SelectionItem& item, const HandleInput& input) {
  return ui::h("div")
      .cls(cls)
      .style("position", "absolute")
      .style("left", px(left))
      .style("top", px(top))
      .style("width", fmt::format("{}px", size))
      .style("height", fmt::format("{}px", size))
      .style("background", "white")
      .style("border", "2px solid #3b82f6")
      .style("border-radius", std::string(radius))
      .style("transform", "translate(-50%, -50%)")
      .style("cursor", std::string(cursor))
      .style("pointer-events", "auto")
      .style("z-index", "101")
      .on("mousedown",
          [press = input.press, kind, item](const ui::Event& e) {
            if (e.data.button == 0) press(kind, item, e);
          },
          press_policy())
      .on("contextmenu",
          [menu = input.context_menu, item](const ui::Event& e) { menu(item, e); },
          ui::Policy::prevent_and_stop());
}

void append_handles(const SelectionFrame& f, const HandleInput& input, std::vector<ui::Node>& out) {
  double handle_top = f.top - kRotateHandleGap;
  out.push_back(handle_node("rotate-handle", f.center_x, handle_top, 12, "50%", "grab",
                            ResizeHandle::kRoate, f.item, input));
  out.push_back(ui::h("div")
                    .cls("rotate-guide")
                    .style("position", "absolute")
                    .style("left", px(f.center_x))
                    .style("top", px(handle_top))
                    .style("width", "1px")
                    .style("height", px(f.center_y - handle_top))
                    .style("background", "#3b82f6")
                    .style("transform", "translateX(-50%)")
                    .style("opacity", "0"));
  for (const HandlePoint& p :
       handle_points(f.base_left, f.base_top, f.base_width, f.base_height, 1.0, 0, 0)) {
    out.push_back(handle_node("resize-handle", p.x, p.y, 8, "2px", handle_cursor(p.handle), p.handle,
                              f.item, input));
  }
}

}  // namespace

std::vector<SelectionFrame> build_selection_frames(const std::vector<SelectionItem>& items,
                                                   const ofd::Boundary& delta, double scale) {
  std::vector<SelectionFrame> frames;
  frames.reserve(items.size());
  for (const SelectionItem& item : items) {
    ofd::Boundary box = item.boundary.add(delta);
    SelectionFrame f;
    f.item = item;
    f.base_left = box.x * kPxPerMm;
    f.base_top = box.y * kPxPerMm;
    f.base_width = box.width * kPxPerMm;
    f.base_height = box.height * kPxPerMm;
    f.left = f.base_left * scale;
    f.top = f.base_top * scale;
    f.width = f.base_width * scale;
    f.height = f.base_height * scale;
    f.center_x = f.left + f.width * 0.5;
    f.center_y = f.top + f.height * 0.5;
    frames.push_back(std::move(f));
  }
  return frames;
}

std::string selection_item_debug_text(const SelectionItem& item) {
  std::string escaped;
  for (char c : item.id) {
    if (c == '"' || c == '\\') escaped.push_back('\\');
    escaped.push_back(c);
  }
  return fmt::format(
      "SelectionItem {{ id: \"{}\", type_: {}, boundary: {}, rotation: {}, page_index: {}, "
      "transform: {} }}",
      escaped, selection_item_type_name(item.type_), item.boundary.debug_string(),
      ofd::debug_number(item.rotation), item.page_index,
      item.transform ? fmt::format("Some({})", item.transform->debug_string()) : "None");
}

std::vector<ui::Node> selection_frame_nodes(const std::vector<SelectionFrame>& frames,
                                            ResizeHandle active, const HandleInput& input) {
  std::vector<ui::Node> nodes;
  for (const SelectionFrame& f : frames) {
    nodes.push_back(frame_node(f, active));
    if (f.item.type_ != SelectionItemType::kAnnotation) append_handles(f, input, nodes);
  }
  return nodes;
}

}  // namespace app
