/*
 * Drives the mounted menu through simulated clicks, typing and keys, then checks the rendered
 * nodes, the shared UI state and how often the menu asked to be closed. The fixture counts close
 * requests without unmounting the menu, so one test can go on using it after a close. A tool that
 * needs no text takes effect on the click on its row, while the others first open a panel whose
 * button completes the choice.
 */
#include "app/components/page_view/context_menu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/components/page_view/context_menu_rows.h"
#include "app/components/page_view/testing/page_view_fixture.h"

namespace app {
namespace {

// Finds elements by their visible text or style rather than by stored ids, so each lookup reflects
// the tree as it stands after the last event.
class ContextMenuTest : public testing::PageViewTest {
 protected:
  // The fractional x shows that the position reaches the style unrounded.
  void SetUp() override {
    mount(ContextMenu, ContextMenuProps{.x = 40.5,
                                        .y = 12,
                                        .target_id = "7",
                                        .page_index = 0,
                                        .area = std::nullopt,
                                        .on_close = ui::Callback<>([this] { ++closed_; })});
  }
  // Matches part of the text, since a row's text also holds its icon and perhaps the mark. With no
  // match it records a failure and returns 0, and the test runs on.
  ui::NodeId row(const char* label) {
    for (ui::NodeId id : app_.dom().find_class("menu-item")) {
      if (app_.dom().text(id).find(label) != std::string::npos) return id;
    }
    ADD_FAILURE() << "no row " << label;
    return 0;
  }
  // Needs the whole text to match and returns the first hit in tree order, which matters when two
  // panels show the same button.
  ui::NodeId button(const char* text) {
    for (ui::NodeId id : app_.dom().find_tag("button")) {
      if (app_.dom().text(id) == text) return id;
    }
    ADD_FAILURE() << "no button " << text;
    return 0;
  }
  // Picks the swatches out of all buttons by the start of their style. The offset 18 is the length
  // of "border: 2px solid ", and 7 characters cover a colour such as "#3b82f6".
  std::vector<std::string> swatch_borders() {
    std::vector<std::string> out;
    for (ui::NodeId id : app_.dom().find_tag("button")) {
      auto style = app_.dom().attr(id, "style").value_or("");
      if (style.starts_with("width: 24px")) {
        out.push_back(style.substr(style.find("border: 2px solid ") + 18, 7));
      }
    }
    return out;
  }
  int closed_ = 0;
};

// For the shift, take a menu 200 px wide at x = 700 in a window of 800 px: 800 - 700 - 200 = -100,
// so it moves 100 px left. With room to spare the middle term is positive and the clamp gives 0.
TEST_F(ContextMenuTest, RendersHeaderSwatchesAndRowsAtThePoint) {
  ui::NodeId menu = first("context-menu");
  EXPECT_THAT(app_.dom().attr(menu, "style").value_or(""),
              ::testing::StartsWith("position: fixed; left: 40.5px; top: 12px; background: white;"));
  // Moved back by as much as it would cross the window's right or bottom
  // edge (its own size is the 100 %), never past the left or top edge.
  EXPECT_THAT(app_.dom().attr(menu, "style").value_or(""),
              ::testing::EndsWith("transform: translate(clamp(-40.5px, calc(100vw - 40.5px - 100%), 0px), "
                                  "clamp(-12px, calc(100vh - 12px - 100%), 0px));"));
  EXPECT_EQ(app_.dom().focused(), menu);
  EXPECT_THAT(app_.dom().text(menu), ::testing::StartsWith("添加批注选择颜色"));
  ASSERT_EQ(count("menu-item"), 9u);
  int marked = 0;
  for (ui::NodeId id : app_.dom().find_class("menu-item")) {
    // The text row's icon is the same sign as the mark, so the test looks at the end of the text
    // and asks for three children: icon, label and mark.
    if (app_.dom().text(id).ends_with("📝") && app_.dom().node(id).children.size() == 3) ++marked;
  }
  EXPECT_EQ(marked, 3);  // 文本批注, 链接, 水印
  EXPECT_EQ(swatch_borders(), (std::vector<std::string>{"#3b82f6", "#d1d5db", "#d1d5db", "#d1d5db",
                                                        "#d1d5db", "#d1d5db", "#d1d5db", "#d1d5db",
                                                        "#d1d5db"}));
}

TEST_F(ContextMenuTest, AToolWithoutInputIsChosenAtOnceOnTheReviewTab) {
  // A note left from an earlier choice must go, or it would be attached to the highlight.
  state_.ui_state.update([](UiState& ui) {
    ui.annotation_note = AnnotationNote{DrawTool::kText, "old note", std::nullopt};
  });
  app_.click(row("高亮"));
  EXPECT_EQ(ui().current_tool, DrawTool::kHighlight);
  EXPECT_EQ(ui().active_tab, "review");
  EXPECT_FALSE(ui().annotation_note);
  EXPECT_EQ(closed_, 1);
}

TEST_F(ContextMenuTest, SwatchesFollowTheChosenItemsColour) {
  // The swatches come before other buttons in the tree, so index 6 is the seventh table entry.
  app_.click(app_.dom().find_tag("button")[6]);  // 天蓝
  EXPECT_EQ(swatch_borders()[6], "#3b82f6");
  EXPECT_EQ(swatch_borders()[0], "#d1d5db");
  EXPECT_FALSE(ui().current_tool);
  // Choosing a row also takes over the item's default colour, here before any link has been
  // entered.
  app_.click(row("链接"));  // #0066CC is no swatch
  for (const auto& b : swatch_borders()) EXPECT_EQ(b, "#d1d5db");
}

TEST_F(ContextMenuTest, ANoteIsAskedForAndKeptForTheNextAnnotation) {
  app_.click(row("文本批注"));
  EXPECT_FALSE(ui().current_tool);
  EXPECT_EQ(closed_, 0);
  ui::NodeId area = app_.dom().find_tag("textarea").at(0);
  EXPECT_EQ(app_.dom().attr(area, "placeholder"), "请输入批注内容...");
  // An empty note only closes the panel.
  app_.click(button("添加"));
  EXPECT_TRUE(app_.dom().find_tag("textarea").empty());
  EXPECT_FALSE(ui().current_tool);

  // The watermark shares the text tool's panel, so what opens depends on the tool and not just on
  // its needing text.
  app_.click(row("水印"));  // needs a note too: the note panel, not the link panel
  EXPECT_EQ(app_.dom().find_tag("textarea").size(), 1u);
  EXPECT_TRUE(app_.dom().find_tag("input").empty());
  app_.type_text(app_.dom().find_tag("textarea").at(0), "<b>审核</b>");
  app_.click(button("添加"));
  EXPECT_EQ(ui().current_tool, DrawTool::kWatermark);
  ASSERT_TRUE(ui().annotation_note);
  EXPECT_EQ(*ui().annotation_note, (AnnotationNote{DrawTool::kWatermark, "<b>审核</b>", std::nullopt}));
  EXPECT_EQ(closed_, 1);
}

// Both panels can be open together. The tool is the one chosen last, even if the note is typed in
// the panel opened first.
TEST_F(ContextMenuTest, TheLastChosenToolIsTheOneANoteIsAddedFor) {
  app_.click(row("文本批注"));
  app_.click(row("链接"));
  EXPECT_EQ(app_.dom().find_tag("textarea").size(), 1u);
  EXPECT_EQ(app_.dom().find_tag("input").size(), 1u);
  app_.type_text(app_.dom().find_tag("textarea").at(0), "note");
  app_.click(button("添加"));  // the note panel's button comes first
  EXPECT_EQ(ui().current_tool, DrawTool::kLink);
}

TEST_F(ContextMenuTest, ALinkIsKeptAndCancelClearsThePanels) {
  app_.click(row("链接"));
  ui::NodeId input = app_.dom().find_tag("input").at(0);
  EXPECT_EQ(app_.dom().attr(input, "placeholder"), "https:// 或 #page=2");
  app_.type_text(input, "abc");
  app_.click(button("取消"));
  EXPECT_TRUE(app_.dom().find_tag("input").empty());
  EXPECT_FALSE(ui().current_tool);

  app_.click(row("链接"));
  // The text "abc" typed before the cancel must not return when the panel opens again.
  EXPECT_EQ(app_.dom().value(app_.dom().find_tag("input").at(0)), "");
  app_.type_text(app_.dom().find_tag("input").at(0), "#page=2");
  app_.click(button("添加"));
  ASSERT_TRUE(ui().annotation_note);
  // For a link the typed text becomes the note's third field, and its text is the fixed label.
  EXPECT_EQ(*ui().annotation_note, (AnnotationNote{DrawTool::kLink, "链接", "#page=2"}));
}

TEST_F(ContextMenuTest, CloseTheBackdropAndEscapeCloseWithoutChangingTheTool) {
  app_.click(button("关闭"));
  EXPECT_EQ(closed_, 1);
  // Node 0 is the root of the tree; the menu component's outer element is its first child and
  // holds the backdrop first.
  ui::NodeId root = app_.dom().node(0).children.at(0);
  app_.click(app_.dom().node(root).children.at(0));  // the backdrop
  EXPECT_EQ(closed_, 2);
  // Another key leaves the count at 2, which shows that the handler tests for Escape.
  app_.key_down(first("context-menu"), "a");
  EXPECT_EQ(closed_, 2);
  app_.key_down(first("context-menu"), "Escape");
  EXPECT_EQ(closed_, 3);
  // Escape in a panel's field closes the menu too.
  app_.click(row("文本批注"));
  app_.key_down(app_.dom().find_tag("textarea").at(0), "Escape");
  EXPECT_EQ(closed_, 4);
  EXPECT_FALSE(ui().current_tool);
  EXPECT_EQ(ui().active_tab, "home");
}

}  // namespace
}  // namespace app
