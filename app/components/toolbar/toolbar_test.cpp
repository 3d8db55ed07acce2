/*
 * Drives the whole ribbon through a simulated page: the fixture mounts it, a test clicks items
 * found by title or tab caption, and the checks read both the page's nodes and the shared UI and
 * document state. Control runs both ways, since a click writes the state and a state change
 * renders the ribbon again. A state written directly by a test shows on the page only after the
 * event loop has run until idle. Titles are looked up in the current language, so a lookup has to
 * follow a language switch.
 */
#include "app/components/toolbar/toolbar.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/actions/document_actions.h"
#include "app/components/toolbar/toolbar_test_fixture.h"
#include "ofd/package/testing/sample_file.h"

namespace app {
namespace {

using testing::ToolbarFixture;

class ToolbarTest : public ToolbarFixture {
 protected:
  // The class of every element child of `id`, in order.
  std::vector<std::string> child_classes(ui::NodeId id) {
    // Text nodes are skipped, so an icon or caption beside the elements does not shift the
    // positions that tests index into.
    std::vector<std::string> out;
    for (ui::NodeId c : app_.dom().node(id).children) {
      if (!app_.dom().node(c).is_text) out.push_back(cls(c));
    }
    return out;
  }
  // Finds the one node of a class that must occur exactly once. A miss or a duplicate fails the
  // test but does not stop it: the first match is returned, or 0 when there is none.
  ui::NodeId only(std::string_view cls_name) {
    auto found = app_.dom().find_class(cls_name);
    EXPECT_EQ(found.size(), 1u) << cls_name;
    return found.empty() ? 0 : found.front();
  }
  // The titles of the buttons below `id`, in document order.
  std::vector<std::string> titles_below(ui::NodeId id) {
    std::vector<std::string> out;
    for (ui::NodeId b : app_.dom().find_tag("button")) {
      ui::NodeId p = b;
      while (p != 0 && p != id) p = app_.dom().node(p).parent;
      if (p == id) out.push_back(app_.dom().attr(b, "title").value_or("<none>"));
    }
    return out;
  }
  void load_sample(const std::string& name) {
    auto loaded = load_document(state_, std::nullopt, ofd::testing::read_sample(name));
    ASSERT_TRUE(loaded.has_value()) << loaded.error();
    // The load changes only the state; the ribbon has to render before a test can read the new
    // page count or click a newly enabled button.
    app_.loop().run_until_idle();
  }
};

TEST_F(ToolbarTest, TabBarAndHomeContentAtStart) {
  mount();
  ui::NodeId root = only("top-toolbar");
  EXPECT_EQ(child_classes(root),
            (std::vector<std::string>{"toolbar-tab-bar", "toolbar-tab-content tab-home"}));
  EXPECT_EQ(child_classes(only("toolbar-tab-bar")),
            (std::vector<std::string>{"left-toolbar", "tab-buttons-container", "right-toolbar"}));
  EXPECT_EQ(
      child_classes(only("left-toolbar")),
      (std::vector<std::string>{"file-upload-btn", "toolbar-btn-wrapper", "toolbar-btn-wrapper",
                                "toolbar-divider", "toolbar-btn-wrapper", "toolbar-btn-wrapper",
                                "toolbar-btn-wrapper", "toolbar-btn-wrapper"}));
  // Six titles for the six wrappers: the divider has no button, and the open item is a label, not
  // a button, so it is missing here and checked on its own below.
  EXPECT_EQ(titles_below(only("left-toolbar")),
            (std::vector<std::string>{"保存", "打印", "撤销", "重做", "删除所选", "查找"}));
  EXPECT_EQ(titles_below(only("right-toolbar")), (std::vector<std::string>{"分享"}));

  // Tab-bar buttons are icon-only ghosts; undo and redo are disabled
  // without a document, everything else is enabled.
  auto save = *button_titled("保存");
  // The class ends in a space because the place of "btn-disabled" is empty on an enabled button;
  // the undo button below shows it filled.
  EXPECT_EQ(cls(save), "toolbar-btn btn-md btn-ghost theme-light ");
  EXPECT_EQ(app_.dom().text(save), "\U0001F4BE");
  auto undo = *button_titled("撤销");
  EXPECT_EQ(cls(undo), "toolbar-btn btn-md btn-ghost theme-light btn-disabled");
  // The class only gives the look; the attribute is what disables the button, so both are checked.
  EXPECT_TRUE(app_.dom().attr(undo, "disabled").has_value());
  EXPECT_TRUE(app_.dom().attr(*button_titled("重做"), "disabled").has_value());
  EXPECT_FALSE(app_.dom().attr(*button_titled("查找"), "disabled").has_value());

  // The four tabs, home selected with its indicator.
  std::vector<std::string> tabs;
  for (ui::NodeId t : app_.dom().find_class("toolbar-tab")) {
    tabs.push_back(app_.dom().text(t) + "|" + cls(t));
  }
  EXPECT_EQ(tabs, (std::vector<std::string>{"开始|toolbar-tab theme-light tab-active",
                                            "审阅|toolbar-tab theme-light tab-inactive",
                                            "视图|toolbar-tab theme-light tab-inactive",
                                            "工具|toolbar-tab theme-light tab-inactive"}));
  EXPECT_EQ(app_.dom().find_class("tab-indicator").size(), 1u);
  EXPECT_EQ(app_.dom().node(*tab("开始")).children.size(), 2u);

  // The open item: the pack's text for "open_file" and a hidden .ofd input.
  ui::NodeId upload = only("file-upload-btn");
  EXPECT_EQ(app_.dom().node(upload).tag, "label");
  // The text of a node joins everything below it, here the icon and the caption with no space
  // between.
  EXPECT_EQ(app_.dom().text(upload), "\U0001F4C2打开");
  ui::NodeId input = only("hidden-file-input");
  EXPECT_EQ(app_.dom().attr(input, "type"), "file");
  EXPECT_EQ(app_.dom().attr(input, "accept"), ".ofd");
  // Without "multiple" the chooser hands over one file at a time, as the open task takes the bytes
  // of one document.
  EXPECT_FALSE(app_.dom().attr(input, "multiple").has_value());

  // Home: the hidden page navigation ("0 / 0", both steps and delete page
  // disabled), then add page and the three tools, all small.
  ui::NodeId group = only("page-nav-group");
  EXPECT_EQ(cls(group), "toolbar-group page-nav-group");
  EXPECT_EQ(app_.dom().text(only("page-indicator-display")), "0 / 0");
  // The navigation is reached through its page indicator. It is hidden by style and not left out
  // of the page, so its two step buttons still appear in the titles below.
  ui::NodeId nav = app_.dom().node(only("page-indicator-display")).parent;
  EXPECT_EQ(app_.dom().style(nav, "display"), "none");
  EXPECT_EQ(titles_below(group),
            (std::vector<std::string>{"上一页", "下一页", "添加页面", "插入文本",
                                      "插入图片", "插入路径", "删除页面"}));
  for (const char* disabled : {"上一页", "下一页", "删除页面"}) {
    EXPECT_TRUE(app_.dom().attr(*button_titled(disabled), "disabled").has_value()) << disabled;
  }
  EXPECT_EQ(cls(*button_titled("插入文本")), "toolbar-btn btn-sm btn-default theme-light ");
  EXPECT_EQ(app_.dom().text(*button_titled("插入路径")), "\u270D\uFE0F自由绘制");
  EXPECT_EQ(app_.dom().text(*button_titled("上一页")), "\u25C0");

  // The effects mirror the tab and the style into the UI state; the text
  // colour follows the stroke colour.
  EXPECT_EQ(ui().active_tab, "home");
  // The expected style is a default one with only the text colour changed, so mounting alone must
  // already have copied the stroke colour into it.
  DrawStyle synced;
  synced.text_color = "#FF0000";
  EXPECT_EQ(ui().draw_style, synced);
}

TEST_F(ToolbarTest, RendersAgainWithoutEditsWhenNothingShownChanged) {
  mount();
  // Taking the log also empties it, so the edits made while mounting do not count in the checks
  // that follow.
  app_.take_log();
  // The ribbon reads the UI state, so it renders again, but neither its
  // buttons' new handlers nor the same texts reach the page.
  state_.ui_state.update([](UiState& s) { s.selected_object_ids = {"o1"}; });
  app_.loop().run_until_idle();
  EXPECT_TRUE(app_.take_log().empty());

  state_.ui_state.update([](UiState& s) { s.zoom = 105; });
  app_.loop().run_until_idle();
  EXPECT_TRUE(app_.take_log().empty());  // the zoom label sits in the view tab
  app_.click(*tab("视图"));
  // Switching tabs builds new content; those edits are dropped so that only the zoom step is
  // counted.
  app_.take_log();
  click_titled("+");
  EXPECT_EQ(app_.take_log().size(), 1u);  // the zoom label's text
}

TEST_F(ToolbarTest, TabsSwitchTheContentAndMirrorIntoTheUiState) {
  mount();
  app_.click(*tab("审阅"));
  EXPECT_EQ(ui().active_tab, "review");
  // Position 0 is the tab bar and position 1 the content of the selected tab.
  EXPECT_EQ(child_classes(only("top-toolbar"))[1], "toolbar-tab-content tab-review");
  EXPECT_EQ(cls(*tab("审阅")), "toolbar-tab theme-light tab-active");
  EXPECT_EQ(cls(*tab("开始")), "toolbar-tab theme-light tab-inactive");
  EXPECT_EQ(child_classes(only("tab-review")),
            (std::vector<std::string>{"style-toolbar-group", "toolbar-group annotation-group",
                                      "toolbar-group shapes-group", "toolbar-group misc-group"}));
  EXPECT_EQ(titles_below(only("annotation-group")),
            (std::vector<std::string>{"下划线", "删除线", "波浪线"}));
  EXPECT_EQ(titles_below(only("shapes-group")),
            (std::vector<std::string>{"矩形", "椭圆", "多边形", "箭头", "自由绘制"}));
  EXPECT_EQ(titles_below(only("misc-group")),
            (std::vector<std::string>{"链接", "章", "水印"}));
  EXPECT_EQ(app_.dom().text(*button_titled("章")), "\U0001F4CE章");
  // The home content is removed from the page when another tab is selected, not just hidden, so
  // its buttons cannot be found from here.
  EXPECT_TRUE(app_.dom().find_class("page-nav-group").empty());

  app_.click(*tab("视图"));
  EXPECT_EQ(ui().active_tab, "view");
  ui::NodeId zoom = only("zoom-group");
  // With no document the zoom items are hidden by style but still exist, which is why the label
  // can be read on the next line.
  EXPECT_EQ(app_.dom().style(zoom, "display"), "none");
  // 80 is the zoom before any load; loading a document sets it to 100, where the zoom steps of
  // FlagAndViewCommands begin.
  EXPECT_EQ(app_.dom().text(only("zoom-reset-btn")), "80%");
  EXPECT_EQ(titles_below(only("layout-group")), (std::vector<std::string>{"切换侧边栏", "全屏"}));
  EXPECT_EQ(titles_below(only("view-mode-group")),
            (std::vector<std::string>{"单页", "多页", "缩略图", "批注列表"}));
  // View mode 0, the single page, is the one in force at the start, so its button is lit before
  // any click.
  EXPECT_EQ(cls(*button_titled("单页")), "toolbar-btn btn-md btn-active theme-light ");
  EXPECT_EQ(cls(*button_titled("多页")), "toolbar-btn btn-md btn-default theme-light ");

  app_.click(*tab("工具"));
  EXPECT_EQ(titles_below(only("settings-group")),
            (std::vector<std::string>{"切换主题", "导出 PDF", "切换语言"}));
  EXPECT_EQ(app_.dom().text(*button_titled("切换主题")), "\U0001F319切换主题");

  app_.click(*tab("开始"));
  EXPECT_EQ(ui().active_tab, "home");
  EXPECT_EQ(app_.dom().find_class("page-nav-group").size(), 1u);
  EXPECT_TRUE(app_.failures().empty());
}

// One field holds the tool for the whole ribbon. Rectangle then ellipse replaces the first and
// unlights its button; ellipse once more leaves no tool.
TEST_F(ToolbarTest, ToolButtonsToggleOneSharedTool) {
  mount();
  app_.click(*tab("审阅"));
  click_titled("矩形");
  EXPECT_EQ(ui().current_tool, DrawTool::kRectangle);
  EXPECT_EQ(cls(*button_titled("矩形")), "toolbar-btn btn-md btn-active theme-light ");
  click_titled("椭圆");
  EXPECT_EQ(ui().current_tool, DrawTool::kEllipse);
  EXPECT_EQ(cls(*button_titled("矩形")), "toolbar-btn btn-md btn-default theme-light ");
  click_titled("椭圆");
  EXPECT_FALSE(ui().current_tool.has_value());

  // The review tab's free drawing and the home tab's are the same tool.
  click_titled("自由绘制");
  EXPECT_EQ(ui().current_tool, DrawTool::kFreeDraw);
  app_.click(*tab("开始"));
  // The same tool lights a small button here and a medium one in the review tab; the size comes
  // from the tab, the active part from the shared tool.
  EXPECT_EQ(cls(*button_titled("插入路径")), "toolbar-btn btn-sm btn-active theme-light ");
  click_titled("插入路径");
  EXPECT_FALSE(ui().current_tool.has_value());

  // A tool chosen elsewhere lights its button; the remaining mappings.
  struct Case {
    const char* tab;
    const char* title;
    DrawTool tool;
  };
  // No tool is set before the first case, and no two neighbours share a tool. A click on the tool
  // already current would clear it, so a case placed next to one with the same tool would fail.
  const Case cases[] = {
      {"开始", "插入文本", DrawTool::kText},
      {"开始", "插入图片", DrawTool::kImage},
      {"审阅", "下划线", DrawTool::kUnderline},
      {"审阅", "删除线", DrawTool::kStrikeout},
      {"审阅", "波浪线", DrawTool::kSquiggly},
      {"审阅", "多边形", DrawTool::kPolygon},
      {"审阅", "箭头", DrawTool::kArrow},
      {"审阅", "链接", DrawTool::kLink},
      {"审阅", "章", DrawTool::kStamp},
      {"审阅", "水印", DrawTool::kWatermark},
  };
  for (const Case& c : cases) {
    app_.click(*tab(c.tab));
    click_titled(c.title);
    EXPECT_EQ(ui().current_tool, c.tool) << c.title;
  }
  // The loop above ended in the review tab with the watermark tool, so the arrow button is on the
  // page but unlit. Writing the state directly, without a click, shows that the button follows the
  // state.
  state_.ui_state.update([](UiState& s) { s.current_tool = DrawTool::kArrow; });
  app_.loop().run_until_idle();
  EXPECT_THAT(cls(*button_titled("箭头")), ::testing::HasSubstr("btn-active"));
}

TEST_F(ToolbarTest, FlagAndViewCommands) {
  mount();
  // The print, find and sidebar items need an open document; without one they would put up a
  // notice, and the check for no notice below would fail.
  load_sample("ofdrw-layout-1-1.ofd");
  click_titled("打印");
  click_titled("打印");  // stays set
  // Print only sets its flag, so a second click leaves it true, while find flips its flag and
  // closes the dialog again.
  EXPECT_TRUE(ui().print_dialog_open);
  click_titled("查找");
  EXPECT_TRUE(ui().search_dialog_open);
  click_titled("查找");
  EXPECT_FALSE(ui().search_dialog_open);

  app_.click(*tab("视图"));
  click_titled("多页");
  EXPECT_EQ(ui().view_mode, 1);
  EXPECT_THAT(cls(*button_titled("多页")), ::testing::HasSubstr("btn-active"));
  click_titled("缩略图");
  EXPECT_EQ(ui().view_mode, 2);
  click_titled("单页");
  EXPECT_EQ(ui().view_mode, 0);
  click_titled("批注列表");
  EXPECT_TRUE(ui().annotation_panel_open);
  click_titled("切换侧边栏");
  // The sidebar is visible at the start, so one click hides it.
  EXPECT_FALSE(ui().sidebar_visible);
  EXPECT_FALSE(ui().notice.has_value());
  // The whole UI state is compared before and after, so a full-screen click that touched any field
  // of it would fail here.
  UiState before = ui();
  click_titled("全屏");
  EXPECT_EQ(ui(), before);

  click_titled("+");  // the load left 100
  EXPECT_EQ(ui().zoom, 125.0);
  EXPECT_EQ(app_.dom().text(only("zoom-reset-btn")), "125%");
  // The button's title is the minus sign U+2212, not a hyphen. Steps are 25 wide: two of them take
  // 125 to 100 and then to 75, and the reset below returns to 100.
  click_titled("\u2212");
  click_titled("\u2212");
  EXPECT_EQ(ui().zoom, 75.0);
  app_.click(only("zoom-reset-btn"));
  EXPECT_EQ(ui().zoom, 100.0);

  app_.click(*tab("工具"));
  click_titled("切换主题");  // 2 -> 0
  EXPECT_EQ(ui().theme, 0);
  click_titled("切换主题");  // 0 -> 1: dark buttons, sun icon
  EXPECT_EQ(ui().theme, 1);
  EXPECT_EQ(app_.dom().text(*button_titled("切换主题")), "\u2600\uFE0F切换主题");
  // Only theme 1 is checked with dark classes; the start value 2 gave "theme-light" in the earlier
  // tests. Buttons and tabs both take their theme class from this value.
  EXPECT_EQ(cls(*button_titled("切换主题")), "toolbar-btn btn-md btn-default theme-dark ");
  EXPECT_EQ(cls(*tab("工具")), "toolbar-tab theme-dark tab-active");
}

// With no document open, no item that needs one passes without a word: each
// puts up the "no_document" notice, and those that would open a dialog on
// nothing leave it closed. A tool still becomes the current one (it stays
// chosen for the next document); the sidebar choice still flips.
TEST_F(ToolbarTest, ItemsThatNeedADocumentSaySoWhenNoneIsOpen) {
  mount();
  // Taken after mounting, so it already holds what the ribbon's effects wrote, such as the active
  // tab and the text colour.
  const UiState start = ui();
  struct Case {
    const char* tab;
    const char* title;
    std::function<void(UiState&)> expected;  // what the click changes beside the notice
  };
  // The function of a case makes the one change its click may leave besides the notice. Most leave
  // none; the two tools set the current tool and the sidebar item flips its flag.
  const Case cases[] = {
      {"开始", "保存", [](UiState&) {}},
      {"开始", "打印", [](UiState&) {}},
      {"开始", "删除所选", [](UiState&) {}},
      {"开始", "查找", [](UiState&) {}},
      {"开始", "添加页面", [](UiState&) {}},
      {"开始", "插入文本", [](UiState& s) { s.current_tool = DrawTool::kText; }},
      {"审阅", "矩形", [](UiState& s) { s.current_tool = DrawTool::kRectangle; }},
      {"视图", "切换侧边栏", [](UiState& s) { s.sidebar_visible = !s.sidebar_visible; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // Each case starts from the same state. This also clears the notice of the case before,
    // without which an item that stayed silent would pass on the old one.
    state_.ui_state.set(start);
    app_.click(*tab(c.tab));
    click_titled(c.title);
    app_.loop().run_until_idle();
    // `expected` is the state the click really left, with the notice taken off; `want` is the
    // start state with the allowed change applied. The active tab is copied across because
    // choosing the tab is only preparation here.
    UiState expected = ui();
    expected.notice.reset();
    EXPECT_EQ(ui().notice, (Notice{"no_document", ""}));
    UiState want = start;
    want.active_tab = expected.active_tab;
    c.expected(want);
    // Comparing whole states catches side effects no case names, such as a print or search dialog
    // flag set with nothing to show.
    EXPECT_EQ(expected, want);
  }
  // Undo and redo, which cannot act either, are disabled instead.
  for (const char* disabled : {"撤销", "重做"}) {
    // Undo and redo sit in the tab bar, which stays on the page whatever tab the last case
    // selected.
    EXPECT_TRUE(app_.dom().attr(*button_titled(disabled), "disabled").has_value()) << disabled;
  }
}

TEST_F(ToolbarTest, LanguageSwitchChangesEveryText) {
  mount();
  app_.click(*tab("工具"));
  click_titled("切换语言");
  EXPECT_EQ(ui().language, "en");
  EXPECT_TRUE(tab("Tools").has_value());
  // The selected tab keeps its place through the switch; only its caption changes.
  EXPECT_EQ(cls(*tab("Tools")), "toolbar-tab theme-light tab-active");
  std::vector<std::string> captions;
  for (ui::NodeId t : app_.dom().find_class("toolbar-tab")) captions.push_back(app_.dom().text(t));
  EXPECT_EQ(captions, (std::vector<std::string>{"Home", "Review", "View", "Tools"}));
  EXPECT_EQ(titles_below(only("left-toolbar")),
            (std::vector<std::string>{"Save", "Print", "Undo", "Redo", "Delete Selected", "Find"}));
  EXPECT_EQ(app_.dom().text(only("file-upload-btn")), "\U0001F4C2Open");
  EXPECT_EQ(titles_below(only("settings-group")),
            (std::vector<std::string>{"Toggle Theme", "Export PDF", "Switch Language"}));
  // The button now carries its English title, so the way back has to look for that one. The second
  // click returns to "zh", so the switch goes round between the two.
  click_titled("Switch Language");
  EXPECT_EQ(ui().language, "zh");
  EXPECT_TRUE(tab("工具").has_value());
}

TEST_F(ToolbarTest, PageCommandsFollowTheDocument) {
  mount();
  load_sample("ofdrw-layout-1-1.ofd");  // three pages
  // The indicator counts from 1 while current_page counts from 0, so "1 / 3" stands for page 0.
  EXPECT_EQ(app_.dom().text(only("page-indicator-display")), "1 / 3");
  EXPECT_TRUE(app_.dom().attr(*button_titled("上一页"), "disabled").has_value());
  // The button is disabled on the first page, so the click must leave the current page at 0.
  click_titled("上一页");
  EXPECT_EQ(state_.doc_state.peek().current_page, 0u);
  // Two steps go from page 0 to 1 and to 2, the last of three, where the next button is disabled
  // in turn.
  click_titled("下一页");
  click_titled("下一页");
  EXPECT_EQ(state_.doc_state.peek().current_page, 2u);
  EXPECT_TRUE(app_.dom().attr(*button_titled("下一页"), "disabled").has_value());
  click_titled("上一页");
  EXPECT_EQ(app_.dom().text(only("page-indicator-display")), "2 / 3");

  // Deleting page 2 of 3 enables undo; undo brings the page back.
  click_titled("删除页面");
  EXPECT_EQ(state_.doc_state.peek().page_count, 2u);
  EXPECT_FALSE(app_.dom().attr(*button_titled("撤销"), "disabled").has_value());
  click_titled("撤销");
  EXPECT_EQ(state_.doc_state.peek().page_count, 3u);
  // Undo is disabled again after one step: the deletion was the only entry in the history, and the
  // load itself cannot be undone.
  EXPECT_TRUE(app_.dom().attr(*button_titled("撤销"), "disabled").has_value());
  EXPECT_FALSE(app_.dom().attr(*button_titled("重做"), "disabled").has_value());
  click_titled("重做");
  EXPECT_EQ(state_.doc_state.peek().page_count, 2u);

  click_titled("添加页面");
  // The redo left two pages, so the added one makes three; the two deletions below then go to two
  // and to one.
  EXPECT_EQ(state_.doc_state.peek().page_count, 3u);

  // Down to one page, delete page is disabled and does nothing.
  click_titled("删除页面");
  click_titled("删除页面");
  EXPECT_EQ(state_.doc_state.peek().page_count, 1u);
  EXPECT_TRUE(app_.dom().attr(*button_titled("删除页面"), "disabled").has_value());
  click_titled("删除页面");
  EXPECT_EQ(state_.doc_state.peek().page_count, 1u);
}

TEST_F(ToolbarTest, StyleSignalsStartFromTheUiStateAndWriteBack) {
  // The style is written before mounting because the ribbon takes its starting values from the UI
  // state at that point. Values other than the defaults show that mounting does not write the
  // defaults over them.
  state_.ui_state.update([](UiState& s) {
    s.draw_style.stroke_color = "#00FF00";
    s.draw_style.fill_color = "#0000FF";
    s.draw_style.stroke_width = 3;
  });
  mount();
  DrawStyle style = ui().draw_style;
  EXPECT_EQ(style.stroke_color, "#00FF00");
  EXPECT_EQ(style.text_color, "#00FF00");  // follows the stroke colour
  EXPECT_EQ(style.fill_color, "#0000FF");
  EXPECT_EQ(style.stroke_width, 3.0);
}

TEST_F(ToolbarTest, TheStyleToolbarChangesTheStyleOfNewObjects) {
  mount();
  // Home shows the style toolbar before its group, review before its tools.
  EXPECT_EQ(child_classes(only("tab-home")),
            (std::vector<std::string>{"style-toolbar-group", "toolbar-group page-nav-group"}));
  // The page is searched again at each use, since switching tabs replaces the content and a node
  // id kept from the home tab would no longer fit.
  auto color_triggers = [this] { return app_.dom().find_class("color-picker-trigger"); };

  // The first trigger belongs to the stroke colour and the second, used below in the review tab,
  // to the fill. Picking the stroke colour changes the text colour as well.
  app_.click(color_triggers().at(0));
  app_.click(app_.dom().find_class("color-option").at(4));
  EXPECT_EQ(ui().draw_style.stroke_color, "#3B82F6");
  EXPECT_EQ(ui().draw_style.text_color, "#3B82F6");

  // The review tab edits the same signals.
  app_.click(*tab("审阅"));
  // Option positions count over the whole page, so index 3 means this picker's fourth colour only
  // while no other picker is open.
  app_.click(color_triggers().at(1));
  app_.click(app_.dom().find_class("color-option").at(3));
  EXPECT_EQ(ui().draw_style.fill_color, "#D1FAE5");
  app_.click(app_.dom().find_class("dropdown-trigger").at(0));
  // The first entry of the width list is 0.5.
  app_.click(app_.dom().find_class("dropdown-item").at(0));
  EXPECT_EQ(ui().draw_style.stroke_width, 0.5);
  app_.click(*tab("开始"));
  // Returning to home builds the style toolbar anew, yet both choices made before are still in
  // force: they outlive the tab in which they were made.
  EXPECT_EQ(ui().draw_style.stroke_color, "#3B82F6");
  EXPECT_EQ(ui().draw_style.stroke_width, 0.5);
  EXPECT_TRUE(app_.failures().empty());
}

TEST_F(ToolbarTest, OpenFileLoadsThePickedBytes) {
  mount();
  std::vector<std::uint8_t> bytes = ofd::testing::read_sample("ofdrw-layout-1-1.ofd");
  ::testing::internal::CaptureStdout();
  // Hands the input one file, its name and size first and its bytes as a string after. The load
  // has finished by the time this returns, since the output is read straight away without running
  // the loop.
  app_.choose_files(only("hidden-file-input"), {{ui::FileInfo{"1-1.ofd", bytes.size(), ""},
                                                 std::string(bytes.begin(), bytes.end())}});
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_THAT(out, ::testing::HasSubstr("Load success\n"));
  DocState doc = state_.doc_state.peek();
  EXPECT_EQ(doc.page_count, 3u);
  // A picked file brings only its bytes, so the document has no path even though the file had a
  // name.
  EXPECT_FALSE(doc.file_path.has_value());
  EXPECT_EQ(app_.dom().text(only("page-indicator-display")), "1 / 3");

  // A cancelled chooser loads nothing.
  app_.choose_files(only("hidden-file-input"), {});
  // An empty choice must not replace or close the document that is open.
  EXPECT_EQ(state_.doc_state.peek().page_count, 3u);
}

}  // namespace
}  // namespace app
