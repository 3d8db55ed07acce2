/*
 * Checks the frame arithmetic directly, then mounts the overlay on a loaded document and inspects
 * the elements it produces. The mounted tests change the selection, the delta or the pointer
 * state, run the loop until idle so that the overlay renders again, and then read the DOM. Events
 * fired at handles are checked the other way round, through the pointer state and the menu signal
 * they write.
 */
#include "app/components/page_view/selection_overlay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>

#include "app/actions/selection_actions.h"
#include "app/components/page_view/page_items.h"
#include "app/components/page_view/selection_frames.h"
#include "app/components/page_view/testing/page_view_fixture.h"

namespace app {
namespace {

using ::testing::HasSubstr;

TEST(SelectionFramesTest, FramesAreTheBoxPlusDeltaInPagePixels) {
  // The box is in mm, with no rotation, on page 0 and without a transform.
  SelectionItem text{"t", SelectionItemType::kText, {10, 20, 30, 40}, 0, 0, {}};
  auto frames = build_selection_frames({text}, {}, 1.0);
  ASSERT_EQ(frames.size(), 1u);
  const SelectionFrame& f = frames[0];
  // Each value is mm * 96 / 25.4, so 10 mm gives 37.80 px and 40 mm gives 151.18 px.
  EXPECT_EQ(fmt::format("{:.2f} {:.2f} {:.2f} {:.2f}", f.left, f.top, f.width, f.height),
            "37.80 75.59 113.39 151.18");
  // The centre is 37.80 + 113.39 / 2 = 94.49. The 15 repeats the gap between the top edge and the
  // rotate handle, which puts that handle at 60.59.
  EXPECT_EQ(fmt::format("{:.2f} {:.2f}", f.center_x, f.top - 15), "94.49 60.59");

  // A dx of 5 mm is 18.90 px, and the size is left as it was.
  auto moved = build_selection_frames({text}, {5, 0, 0, 0}, 1.0)[0];
  EXPECT_EQ(fmt::format("{:.2f}", moved.left - f.left), "18.90");
  // The delta is added before scaling: 10 + 2 = 12 mm gives a base of 45.35 px, and the scale of 2
  // makes it 90.71.
  auto scaled = build_selection_frames({text}, {2, 3, 0, 0}, 2.0)[0];
  EXPECT_DOUBLE_EQ(scaled.base_left, 12 * 3.7795275590551185);
  EXPECT_DOUBLE_EQ(scaled.left, 2 * scaled.base_left);
  EXPECT_TRUE(build_selection_frames({}, {}, 1.0).empty());
}

// Mounts the overlay on page 0 of an invoice, with signals the tests own in place of the
// interaction layer's. Page order is kept in items_, and the helpers depend on it: an object must
// come first and an annotation last.
class SelectionOverlayTest : public testing::PageViewTest {
 protected:
  void SetUp() override {
    load("ofdrw-conv-invoice-example.ofd");
    // Objects of this invoice without an ID share the empty one; the tests
    // pick items that an ID names alone.
    auto all = page_selection_items(doc(), 0);
    for (const auto& i : all) {
      // The item counts itself, so 1 means that no other item has its id. Selecting by a shared id
      // would give several frames and upset the counts below.
      auto same = std::count_if(all.begin(), all.end(), [&](const auto& o) { return o.id == i.id; });
      if (same == 1) items_.push_back(i);
    }
    ASSERT_GT(items_.size(), 2u);
    ::testing::internal::CaptureStdout();
    // The overlay prints on every render, so the capture has to be running before it is mounted.
    mount(SelectionOverlay, SelectionOverlayProps{delta_, menu_});
  }
  void TearDown() override {
    // The capture must end with each test, as gtest allows only one on stdout at a time. The text
    // is shown again only when the test failed.
    std::string out = ::testing::internal::GetCapturedStdout();
    if (HasFailure()) std::fputs(out.c_str(), stdout);
  }

  const SelectionItem& first_object() { return items_.front(); }
  const SelectionItem& annotation() { return items_.back(); }

  // The props hold copies of these signals that share their value, so setting delta_ after
  // mounting still moves the frames.
  ui::Signal<ofd::Boundary> delta_ = ui::Signal<ofd::Boundary>::standalone({});
  ui::Signal<std::optional<ContextMenuState>> menu_ =
      ui::Signal<std::optional<ContextMenuState>>::standalone(std::nullopt);
  std::vector<SelectionItem> items_;
};

TEST_F(SelectionOverlayTest, AnObjectGetsAFrameARotateHandleAndEightResizeHandles) {
  EXPECT_EQ(count("selection-rect-container"), 0u);
  select_object(state_, first_object().id, false);
  // The new selection reaches the DOM only once the loop has run.
  app_.loop().run_until_idle();
  ASSERT_EQ(count("selection-rect-container"), 1u);
  EXPECT_EQ(count("rotate-handle"), 1u);
  EXPECT_EQ(count("rotate-guide"), 1u);
  EXPECT_EQ(count("resize-handle"), 8u);
  ui::NodeId frame = first("selection-rect-container");
  const ofd::Boundary& b = first_object().boundary;
  EXPECT_EQ(style(frame, "left"), fmt::format("{:.2f}px", b.x * 3.7795275590551185));
  // Holds because the first item is not rotated; the angle is written in degrees with two
  // decimals.
  EXPECT_EQ(style(frame, "transform"), "rotate(0.00deg)");
  EXPECT_EQ(style(frame, "cursor"), "default");
  auto handles = app_.dom().find_class("resize-handle");
  // Handles are appended in handle_points order, so index 7 is the bottom right one, whose left is
  // the box's right edge.
  EXPECT_EQ(style(handles[7], "cursor"), "nw-resize");
  EXPECT_EQ(style(handles[7], "left"),
            fmt::format("{:.2f}px", (b.x + b.width) * 3.7795275590551185));
  EXPECT_EQ(style(handles[7], "pointer-events"), "auto");

  // The drag in progress moves every frame and handle.
  delta_.set({5, 0, 0, 0});
  app_.loop().run_until_idle();
  EXPECT_EQ(style(first("selection-rect-container"), "left"),
            fmt::format("{:.2f}px", (b.x + 5) * 3.7795275590551185));
}

TEST_F(SelectionOverlayTest, AnAnnotationGetsOnlyItsFrame) {
  select_annotation(state_, annotation().id, false);
  // An id of no item on this page is ignored.
  select_object(state_, "no-such-object", false);
  app_.loop().run_until_idle();
  // The one frame is the annotation's, which also shows that both selection lists are consulted.
  EXPECT_EQ(count("selection-rect-container"), 1u);
  EXPECT_EQ(count("rotate-handle"), 0u);
  EXPECT_EQ(count("resize-handle"), 0u);
}

TEST_F(SelectionOverlayTest, TheMarqueeShowsOnlyWithAPositiveSize) {
  // Only the width is set, so the height keeps the marquee hidden.
  state_.pointer_state.update([](PointerState& p) { p.marquee_width = 40.5; });
  app_.loop().run_until_idle();
  EXPECT_EQ(count("selected-boundary"), 0u);
  state_.pointer_state.update([](PointerState& p) {
    p.marquee_x = 12;
    p.marquee_y = 3.5;
    // The width of 40.5 is still there from the first update, so this height completes the
    // marquee.
    p.marquee_height = 20;
  });
  app_.loop().run_until_idle();
  ASSERT_EQ(count("selected-boundary"), 1u);
  // Marquee numbers are printed unrounded, 12 and 3.5, while frames use two decimals.
  EXPECT_EQ(app_.dom().attr(first("selected-boundary"), "style"),
            "position: absolute;border: 2px solid #F59E0B;left: 12px; top: 3.5px; width: 40.5px; "
            "height: 20px;");
}

TEST_F(SelectionOverlayTest, AHandlePressStartsADragAtTheClientPosition) {
  select_object(state_, first_object().id, false);
  app_.loop().run_until_idle();
  // A leftover delta is planted so that the zero checked below proves the press cleared it.
  state_.pointer_state.update([](PointerState& p) { p.pending_dx = 7; });
  auto handles = app_.dom().find_class("resize-handle");
  // Index 2 is the top right handle, hence mode 2. The offset of 1 differs from the client
  // position of 300, so the checks can tell which one was used.
  auto result = app_.fire(handles[2], "mousedown",
                          testing::ev().offset_x(1).client_x(300).client_y(200).button(0).buttons(1));
  // The press policy stops the event, which keeps the layer below from starting a marquee, and
  // prevents the default, which would be a text selection.
  EXPECT_TRUE(result.stopped);
  EXPECT_TRUE(result.prevented);
  PointerState p = pointer();
  EXPECT_EQ(p.mode, 2);
  EXPECT_TRUE(p.pressed);
  EXPECT_EQ(p.pointer_x, 300);
  EXPECT_EQ(p.previous_y, 200);
  EXPECT_EQ(p.release_x, 300);
  EXPECT_EQ(p.pending_dx, 0);
  // The frame shows the dragged handle's cursor.
  EXPECT_EQ(style(first("selection-rect-container"), "cursor"), "ne-resize");
}

// The frames let every press through to the interaction layer, whose hit
// test reads positions relative to the page (a right-click on a selected
// item must open its menu); only the handles take presses, and of those
// only primary ones start a drag.
TEST_F(SelectionOverlayTest, OnlyTheHandlesTakePresses) {
  select_object(state_, first_object().id, false);
  // Passing true keeps the object selected, so both kinds of frame are checked.
  select_annotation(state_, annotation().id, true);
  app_.loop().run_until_idle();
  ASSERT_EQ(count("selection-rect-container"), 2u);
  for (ui::NodeId frame : app_.dom().find_class("selection-rect-container")) {
    EXPECT_TRUE(app_.dom().node(frame).listeners.empty());
    EXPECT_NE(style(frame, "pointer-events"), "auto");
    for (ui::NodeId child : app_.dom().node(frame).children) {
      // The children count too: a listener or "auto" on the tinted or pulsing rectangle would
      // catch presses meant for the layer.
      EXPECT_TRUE(app_.dom().node(child).listeners.empty());
      EXPECT_NE(style(child, "pointer-events"), "auto");
    }
  }

  // The annotation has no handles, so index 4 is the object's middle right one.
  ui::NodeId handle = app_.dom().find_class("resize-handle").at(4);
  auto right = app_.fire(handle, "mousedown", testing::ev().client_x(30).button(1).buttons(2));
  // Neither the policy nor the handler accepts a button other than 0, so the event passes on and
  // the mode stays idle.
  EXPECT_FALSE(right.stopped);
  EXPECT_EQ(pointer().mode, kModeIdle);
  EXPECT_FALSE(pointer().pressed);
  // A right-click on a handle opens the menu of its item where it was made.
  auto menu = app_.fire(handle, "contextmenu",
                        testing::ev().offset_x(3).client_x(310).client_y(220.5).button(1));
  EXPECT_TRUE(menu.prevented);
  EXPECT_TRUE(menu.stopped);
  // The menu holds the client position, 310 and 220.5, not the offset of 3 inside the handle.
  EXPECT_EQ(menu_.peek(), (ContextMenuState{first_object().id, 310, 220.5, 0}));
}

}  // namespace
}  // namespace app
