/*
 * Runs the whole page view on a real sample document and fires mouse, wheel and key events at the
 * layer, its handles and the canvas. The tests then compare the pointer state, the selection and
 * the objects read back from the document. Two kinds of coordinates matter: offsets within the
 * layer decide what is hit, while window positions measure drags and place the menu. A gesture is
 * a press, some moves and a release in that order, since the state kept between them carries the
 * drag.
 */
#include "app/components/page_view/interaction_layer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/components/page_view/page_items.h"
#include "app/components/page_view/page_metrics.h"
#include "app/components/page_view/page_viewer.h"
#include "app/components/page_view/resize_handle.h"
#include "app/components/page_view/testing/page_view_fixture.h"

namespace app {
namespace {

using ::testing::ElementsAre;

// The whole page view over a one-object sample: the layer's handlers with
// the overlay's handles and the real document behind them.
class InteractionLayerTest : public testing::PageViewTest {
 protected:
  // Mounts the viewer before loading, so the document arrives in a live view. The tests count on
  // exactly one object on the first page and stop here if the sample holds another number.
  void SetUp() override {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    mount(PageViewer, PageViewerProps{});
    load("ofdrw-conv-helloworld.ofd");
    auto items = page_selection_items(doc(), 0);
    ASSERT_EQ(items.size(), 1u);
    item_ = items[0];
  }
  void TearDown() override {
    // Both captures have to be ended after each test, because the framework allows one capture of
    // a stream at a time and the next SetUp starts new ones.
    std::string out = ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    // The failures' messages went into the capture too.
    if (HasFailure()) std::fputs(out.c_str(), stdout);
  }

  ui::NodeId layer() { return first("interaction-layer"); }
  // Reads the boundary from the document each time, so it shows committed edits, unlike `item_`,
  // which keeps the values found at loading.
  ofd::Boundary box() { return page_selection_items(doc(), 0).at(0).boundary; }
  // Layer pixels of a page point in millimetres.
  ui::EventData at_mm(double x, double y, int buttons = 1) {
    // `buttons` is a bit mask of what is held down: 1 left, 2 right, 4 middle. `button` stays 0
    // even for a right press made here, so such a press is told by its mask.
    return testing::ev().offset_x(x * kPxPerMm).offset_y(y * kPxPerMm).button(0).buttons(buttons);
  }
  // A press and release at the centre with no move between them, so it selects without dragging.
  void press_item(bool ctrl = false) {
    auto d = at_mm(item_.boundary.x + item_.boundary.width / 2,
                   item_.boundary.y + item_.boundary.height / 2);
    d.ctrl = ctrl;
    app_.fire(layer(), "mousedown", d);
    app_.fire(layer(), "mouseup", testing::ev().button(0));
  }
  // Drags handle `handle` of the selected item by (dx, dy) client pixels in
  // three moves, releasing over the handle itself.
  void drag_handle(std::size_t handle, double dx, double dy) {
    // Handles exist while an item is selected, so the caller has to select one first.
    auto handles = app_.dom().find_class("resize-handle");
    ASSERT_EQ(handles.size(), 8u);
    app_.fire(handles[handle], "mousedown",
              testing::ev().client_x(400).client_y(300).button(0).buttons(1));
    // The positions are absolute: for dx = 30 the pointer passes 410, 420 and 430.
    for (int i = 1; i <= 3; ++i) {
      app_.fire(layer(), "mousemove",
                testing::ev().client_x(400 + dx * i / 3).client_y(300 + dy * i / 3).buttons(1));
    }
    // Looks the handle up again, as the moves may have rendered new nodes and made the old id
    // stale.
    app_.fire(app_.dom().find_class("resize-handle").at(handle), "mouseup",
              testing::ev().client_x(400 + dx).client_y(300 + dy).button(0));
  }

  // The sample's object as loaded; it does not follow moves or resizes made by a test.
  SelectionItem item_;
};

TEST_F(InteractionLayerTest, AClickSelectsTheItemAndAClickBesideClearsIt) {
  press_item();
  EXPECT_THAT(ui().selected_object_ids, ElementsAre(item_.id));
  EXPECT_EQ(state_.selection_state.peek().items.size(), 1u);
  EXPECT_EQ(count("selection-rect-container"), 1u);
  // Pressing it again keeps exactly it; Ctrl flips it out and back in.
  press_item();
  EXPECT_THAT(ui().selected_object_ids, ElementsAre(item_.id));
  // With Ctrl the press toggles: the selected item goes out, and the next such press brings it
  // back.
  press_item(true);
  EXPECT_TRUE(ui().selected_object_ids.empty());
  press_item(true);
  EXPECT_THAT(ui().selected_object_ids, ElementsAre(item_.id));

  // One millimetre from the page corner lies outside the object, so this press clears the
  // selection and starts a marquee.
  app_.fire(layer(), "mousedown", at_mm(1, 1));
  EXPECT_TRUE(ui().selected_object_ids.empty());
  EXPECT_TRUE(pointer().marquee_active);
  app_.fire(layer(), "mouseup", testing::ev().button(0));
  EXPECT_FALSE(pointer().marquee_active);
  EXPECT_FALSE(pointer().pressed);
  EXPECT_EQ(count("selection-rect-container"), 0u);
}

TEST_F(InteractionLayerTest, AMarqueeSelectsWhatItEnclosesWhole) {
  const ofd::Boundary& b = item_.boundary;
  auto marquee = [&](double to_x, double to_y) {
    // Starts 1 mm beyond the item's lower right corner and moves up and left, so the rectangle has
    // to work with an end point before its start.
    app_.fire(layer(), "mousedown", at_mm(b.x + b.width + 1, b.y + b.height + 1));
    app_.fire(layer(), "mousemove", at_mm(b.x + b.width / 2, b.y + b.height / 2));
    EXPECT_EQ(count("selected-boundary"), 1u);
    app_.fire(layer(), "mousemove", at_mm(to_x, to_y));
    app_.fire(layer(), "mouseup", testing::ev().button(0));
  };
  // Stopping half a millimetre inside the left edge leaves a strip uncovered, and touching the
  // item is not enough to select it.
  marquee(b.x + 0.5, b.y - 1);  // only partly covered
  EXPECT_TRUE(ui().selected_object_ids.empty());
  marquee(b.x - 1, b.y - 1);
  EXPECT_THAT(ui().selected_object_ids, ElementsAre(item_.id));
  EXPECT_EQ(count("selected-boundary"), 0u);
  // The size has to be back at 0 after the release, or the next marquee would begin with the old
  // rectangle.
  EXPECT_EQ(pointer().marquee_width, 0);
}

// Window pixels are divided by the zoom before they become millimetres. A drag of 30 px widens the
// box by about 7.94 mm at 100 %, 5.29 mm at 150 % and 15.88 mm at 50 %.
TEST_F(InteractionLayerTest, HandleDragsFollowThePointerAtEveryZoomAndCommitOnRelease) {
  for (double zoom : {100.0, 150.0, 50.0}) {
    state_.ui_state.update([&](UiState& ui) { ui.zoom = zoom; });
    app_.loop().run_until_idle();
    // The press uses the boundary from loading. It still hits in later rounds, because each drag
    // moves the lower right corner outwards and keeps the upper left one.
    press_item();
    ofd::Boundary before = box();
    std::string stamp = doc().doc_mod_stamp;
    drag_handle(static_cast<std::size_t>(ResizeHandle::kBottomRight), 30, 15);
    ofd::Boundary after = box();
    double z = zoom / 100;
    EXPECT_NEAR(after.width - before.width, 30 / z / kPxPerMm, 1e-6) << zoom;
    EXPECT_NEAR(after.height - before.height, 15 / z / kPxPerMm, 1e-6) << zoom;
    EXPECT_EQ(after.x, before.x);
    // A changed stamp shows that the release edited the document and not just the preview.
    EXPECT_NE(doc().doc_mod_stamp, stamp);
    // Released over the handle: committed, and nothing stays pressed.
    EXPECT_FALSE(pointer().pressed);
    EXPECT_EQ(pointer().mode, kModeIdle);
    // Leftover deltas would be drawn on top of the committed size and added to the next drag.
    EXPECT_EQ(pointer().pending_dx, 0);
    EXPECT_EQ(pointer().pending_dw, 0);
  }
}

TEST_F(InteractionLayerTest, AFrameDragMovesAndSmallStepsAreShownWithTheNextLargeOne) {
  press_item();
  ofd::Boundary before = box();
  ui::NodeId frame = first("selection-rect-container");
  std::string left = style(frame, "left");
  // The frame lets the press through: the layer starts the move of the
  // selected item under it, at the press's window position.
  auto inside = at_mm(before.x + 1, before.y + 1);
  // The offset finds the item, while the window position is the origin from which the moves below
  // are measured.
  inside.client_x = inside.client_y = 100;
  app_.fire(layer(), "mousedown", inside);
  EXPECT_EQ(pointer().mode, static_cast<std::uint8_t>(ResizeHandle::kDrag));
  // 1 px is about 0.26 mm: summed, not yet shown.
  app_.fire(layer(), "mousemove", testing::ev().client_x(101).client_y(100).buttons(1));
  EXPECT_EQ(style(first("selection-rect-container"), "left"), left);
  // The pointer is now 11 px from the press, so the frame catches up with the small step as well.
  app_.fire(layer(), "mousemove", testing::ev().client_x(111).client_y(100).buttons(1));
  EXPECT_NE(style(first("selection-rect-container"), "left"), left);
  app_.fire(layer(), "mouseup", testing::ev().client_x(111).client_y(100).button(0));
  // The commit takes the full 11 px, about 2.91 mm: the step that was too small to show is not
  // lost.
  EXPECT_NEAR(box().x - before.x, 11 / kPxPerMm, 1e-6);
  EXPECT_EQ(box().width, before.width);
}

TEST_F(InteractionLayerTest, ACtrlPressInsideASelectedItemTakesItOutWithoutADrag) {
  press_item();
  auto inside = at_mm(item_.boundary.x + 1, item_.boundary.y + 1);
  inside.ctrl = true;
  // A plain press at this spot would start a move. With Ctrl the item leaves the selection, so the
  // mode has to stay idle.
  app_.fire(layer(), "mousedown", inside);
  EXPECT_TRUE(ui().selected_object_ids.empty());
  EXPECT_EQ(pointer().mode, kModeIdle);
  app_.fire(layer(), "mouseup", testing::ev().button(0));
  EXPECT_EQ(count("selection-rect-container"), 0u);
  EXPECT_EQ(box(), item_.boundary);
}

TEST_F(InteractionLayerTest, AReleaseOutsideThePageStillEndsTheDrag) {
  press_item();
  ofd::Boundary before = box();
  // The first handle is the upper left one: pulling it 20 px left and up lowers x by about 5.29
  // mm.
  app_.fire(first("resize-handle"), "mousedown",
            testing::ev().client_x(100).client_y(100).button(0).buttons(1));
  app_.fire(layer(), "mousemove", testing::ev().client_x(80).client_y(80).buttons(1));
  // The release goes to the scroll area, so the layer's own handler does not see it and the page
  // viewer has to commit and reset.
  app_.fire(first("scroll-area"), "mouseup", testing::ev().button(0));
  EXPECT_FALSE(pointer().pressed);
  EXPECT_NEAR(before.x - box().x, 20 / kPxPerMm, 1e-6);
  EXPECT_EQ(state_.pointer_state.peek().pending_dx, 0);
}

// The selection must be emptied along with the object, or it would name something no longer on the
// page.
TEST_F(InteractionLayerTest, DeleteRemovesTheSelectionAndCtrlZBringsItBack) {
  press_item();
  app_.key_down(layer(), "Delete");
  EXPECT_TRUE(page_selection_items(doc(), 0).empty());
  EXPECT_TRUE(state_.selection_state.peek().items.empty());
  app_.key_down(layer(), "z", true);
  EXPECT_EQ(page_selection_items(doc(), 0).size(), 1u);
  app_.key_down(layer(), "y", true);
  EXPECT_TRUE(page_selection_items(doc(), 0).empty());
  // After the redo the page is empty, so an undo would show as the item's return.
  app_.key_down(layer(), "Z", true, true);  // Shift: no match
  EXPECT_TRUE(page_selection_items(doc(), 0).empty());
}

TEST_F(InteractionLayerTest, KeysTypedIntoATextFieldStayThere) {
  press_item();
  const ofd::Boundary& b = item_.boundary;
  // The item stays selected behind the open menu, so a key that reached the page would have
  // something to delete.
  app_.fire(layer(), "contextmenu", at_mm(b.x + b.width / 2, b.y + b.height / 2, 2));
  app_.click(first("menu-item"));  // 文本批注 asks for a note first
  ui::NodeId area = app_.dom().find_tag("textarea").at(0);
  app_.key_down(area, "Backspace");
  app_.key_down(area, "Delete");
  app_.key_down(area, "z", true);
  EXPECT_EQ(page_selection_items(doc(), 0).size(), 1u);
  // The unmodified flag also rules out a deletion followed by an undo, which the item count alone
  // would miss.
  EXPECT_FALSE(doc().modified);
  EXPECT_THAT(ui().selected_object_ids, ElementsAre(item_.id));
}

// With Ctrl the event is both used and prevented, so the browser does not zoom too. The plain
// wheel must leave the zoom at 120 and its default action intact.
TEST_F(InteractionLayerTest, CtrlWheelZoomsAndAPlainWheelScrolls) {
  auto result = app_.fire(layer(), "wheel", testing::ev().ctrl(true).delta_y(100));
  EXPECT_TRUE(result.prevented);
  EXPECT_DOUBLE_EQ(ui().zoom, 120);
  result = app_.fire(layer(), "wheel", testing::ev().delta_y(100));
  EXPECT_FALSE(result.prevented);
  EXPECT_DOUBLE_EQ(ui().zoom, 120);
}

TEST_F(InteractionLayerTest, ARightClickOnAnItemOpensTheMenuThereOverTheWindow) {
  // Beside the item no menu opens, yet the browser's menu is still held back.
  auto result = app_.fire(layer(), "contextmenu", at_mm(0.5, 0.5, 2));
  EXPECT_TRUE(result.prevented);
  EXPECT_EQ(count("context-menu"), 0u);
  const ofd::Boundary& b = item_.boundary;
  auto on_item = at_mm(b.x + b.width / 2, b.y + b.height / 2, 2);
  // Set apart from the offsets, so the check below can tell which pair places the menu.
  on_item.client_x = 700;
  on_item.client_y = 530.5;
  // Selected or not: a right press on a selected item starts no move.
  press_item();
  ASSERT_EQ(count("selection-rect-container"), 1u);
  // The held-button mask is 2, which has to win over the selected item under the pointer: the mode
  // becomes a right press and not a move.
  app_.fire(layer(), "mousedown", on_item);
  EXPECT_EQ(pointer().mode, kModeRightPress);
  app_.fire(layer(), "contextmenu", on_item);
  app_.fire(layer(), "mouseup", testing::ev().button(1));
  ASSERT_EQ(count("context-menu"), 1u);
  EXPECT_THAT(ui().selected_object_ids, ElementsAre(item_.id));
  // At the click's window position, outside the scaled, clipping page.
  ui::NodeId menu = first("context-menu");
  EXPECT_THAT(app_.dom().attr(menu, "style").value_or(""),
              ::testing::StartsWith("position: fixed; left: 700px; top: 530.5px;"));
  // Climbs from the menu to the root, node 0. Inside the scroll area the page's scale and clipping
  // would affect the menu.
  for (ui::NodeId up = menu; up != 0; up = app_.dom().node(up).parent) {
    EXPECT_NE(up, first("scroll-area"));
  }
  EXPECT_EQ(app_.dom().focused(), menu);
  // A right-click beside it keeps the menu; a press inside it reaches no
  // page handler.
  app_.fire(layer(), "contextmenu", at_mm(0.5, 0.5, 2));
  EXPECT_EQ(count("context-menu"), 1u);
  // The press bubbles up from the menu row, so this would fail if the menu sat inside the layer or
  // let its presses through to it.
  app_.fire(first("menu-item"), "mousedown", testing::ev().button(0).buttons(1));
  EXPECT_FALSE(pointer().pressed);
  app_.key_down(menu, "Escape");
  EXPECT_EQ(count("context-menu"), 0u);

  // The menu belongs to its page: another page closes it for good.
  app_.fire(layer(), "contextmenu", on_item);
  ASSERT_EQ(count("context-menu"), 1u);
  // Changing the page removes the layer, whose cleanup empties the menu's signal.
  state_.doc_state.update([](DocState& d) { d.current_page = 1; });
  app_.loop().run_until_idle();
  EXPECT_EQ(count("context-menu"), 0u);
  // Returning must not show the menu again, which proves that its state was cleared and not merely
  // hidden.
  state_.doc_state.update([](DocState& d) { d.current_page = 0; });
  app_.loop().run_until_idle();
  EXPECT_EQ(count("context-menu"), 0u);
  EXPECT_TRUE(app_.failures().empty());
}

TEST_F(InteractionLayerTest, PressesWithOtherButtonsOnlySetTheMode) {
  // The middle button has number 2 here and mask 4, while the right one below has number 1 and
  // mask 2.
  app_.fire(layer(), "mousedown", testing::ev().button(2).buttons(4));
  EXPECT_EQ(pointer().mode, kModePanning);
  EXPECT_EQ(style(layer(), "cursor"), "grabbing");
  app_.fire(layer(), "mouseup", testing::ev().button(2));
  EXPECT_EQ(style(layer(), "cursor"), "default");
  auto right = app_.fire(layer(), "mousedown", testing::ev().button(1).buttons(2));
  // The right press is stopped at the layer, so elements around the page do not act on it as well.
  EXPECT_TRUE(right.stopped);
  EXPECT_EQ(pointer().mode, kModeRightPress);
  app_.fire(layer(), "mouseup", testing::ev().button(1));
  EXPECT_TRUE(ui().selected_object_ids.empty());
}

// The drawing canvas's input layer: the element that takes its strokes.
ui::NodeId crosshair(ui::testing::TestApp& app) {
  // Other elements may show the same cursor, so the listener is required too. The result 0 means
  // that no canvas is mounted.
  for (ui::NodeId id : app.dom().find_tag("div")) {
    if (app.dom().style(id, "cursor") == "crosshair" &&
        app.dom().node(id).listeners.contains("mousedown")) {
      return id;
    }
  }
  return 0;
}

// Follows one rectangle from the chosen tool through the canvas's strokes to a new object in the
// document.
TEST_F(InteractionLayerTest, AChosenToolLaysTheCanvasOverThePageAndItsShapesAreInserted) {
  EXPECT_EQ(crosshair(app_), 0u);
  state_.ui_state.update([](UiState& ui) { ui.current_tool = DrawTool::kRectangle; });
  app_.loop().run_until_idle();
  ui::NodeId canvas = crosshair(app_);
  ASSERT_NE(canvas, 0u);

  auto at = [](double x, double y, int buttons) {
    ui::EventData e;
    e.offset_x = x;
    e.offset_y = y;
    e.button = 0;
    e.buttons = buttons;
    return e;
  };
  // The strokes are the canvas's: the page's marquee and hit test never see them.
  app_.fire(canvas, "mousedown", at(300, 300, 1));
  // The canvas lies inside the layer, so without the shield this press would bubble up and start a
  // marquee.
  EXPECT_FALSE(pointer().pressed);
  // Each event may render the canvas anew, so its node is looked up before every step.
  app_.fire(crosshair(app_), "mousemove", at(400, 380, 1));
  app_.fire(crosshair(app_), "mouseup", at(400, 380, 0));
  EXPECT_FALSE(pointer().marquee_active);
  // On the home tab the rectangle became a path object and the tool ended.
  auto items = page_selection_items(doc(), 0);
  // The sample's own object stays first, and the drawn shape follows it at index 1.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].type_, SelectionItemType::kPath);
  EXPECT_FALSE(ui().current_tool);
  EXPECT_EQ(crosshair(app_), 0u);
}

// The text box shows the typed text as large as it will be on the page: the
// style's points at 96 CSS pixels an inch (the page's scale adds the zoom).
TEST_F(InteractionLayerTest, TheTextBoxShowsTheTextAtItsSizeOnThePage) {
  // 12 points make 12/72 × 96 = 16 px; 72 points are one inch, so 96 px.
  for (auto [points, px] : {std::pair(12.0, 16.0), std::pair(72.0, 96.0)}) {
    // The tool is set in each round, because the canvas needs one in order to be mounted.
    state_.ui_state.update([points](UiState& ui) {
      ui.current_tool = DrawTool::kText;
      ui.draw_style.font_size = points;
    });
    app_.loop().run_until_idle();
    ASSERT_NE(crosshair(app_), 0u);
    // For the text tool the dragged rectangle, here 200 by 100 px, becomes the box to type in and
    // not a shape.
    app_.fire(crosshair(app_), "mousedown", testing::ev().offset_x(100).offset_y(100).button(0).buttons(1));
    app_.fire(crosshair(app_), "mousemove", testing::ev().offset_x(300).offset_y(200).buttons(1));
    app_.fire(crosshair(app_), "mouseup", testing::ev().offset_x(300).offset_y(200).button(0));
    auto areas = app_.dom().find_tag("textarea");
    ASSERT_EQ(areas.size(), 1u) << points;
    const std::string css = app_.dom().attr(areas[0], "style").value_or("");
    const auto at = css.find("font-size: ");
    ASSERT_NE(at, std::string::npos);
    // The offset 11 skips "font-size: ", and the number parser stops at the unit that follows.
    EXPECT_NEAR(std::stod(css.substr(at + 11)), px, 0.01) << points;
    // Escape drops the box without saving, so the next round again finds a single text area.
    app_.key_down(areas[0], "Escape");
    ASSERT_TRUE(app_.dom().find_tag("textarea").empty());
  }
}

}  // namespace
}  // namespace app
