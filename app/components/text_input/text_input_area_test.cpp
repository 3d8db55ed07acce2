/*
 * Mounts the text editor alone, with callbacks that append a line to a log, and drives it with
 * typing, keys and clicks. The order of the log shows which callbacks ran and when, so most tests
 * type first, clear the log and then check just the action under test. The owner's part is left
 * out: closing is logged, but the editor stays mounted, which lets a test look at it after a save.
 */
#include "app/components/text_input/text_input_area.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/testing/test_app.h"

namespace app {
namespace {

using ui::testing::TestApp;

// CSS pixels in a millimetre, 96 / 25.4: a left edge of 50 mm becomes the 188.976... px expected
// below.
constexpr double kPxPerMm = 3.7795275590551185;

// Takes position and size in millimetres and passes them on in pixels. The callbacks capture
// `this`, so a fixture must stay where it was built. The log is declared before `t` and therefore
// outlives the mounted tree.
struct EditorFixture {
  explicit EditorFixture(double x = 0, double y = 0, double w = 100, double h = 30) {
    TextInputAreaProps p;
    p.x = x * kPxPerMm;
    p.y = y * kPxPerMm;
    p.width = w * kPxPerMm;
    p.height = h * kPxPerMm;
    p.id = "1";
    p.placeholder = std::string(kTextInputPlaceholder);
    p.on_close = ui::Callback<>([this] { log.push_back("close"); });
    // Entries read "change", id, text, separated by spaces; with the id "1" and the text "a" that
    // is "change 1 a".
    p.on_change = ui::Callback<std::string, std::string>(
        [this](std::string id, std::string t) { log.push_back("change " + id + " " + t); });
    p.on_submit = ui::Callback<std::string, std::string>(
        [this](std::string id, std::string t) { log.push_back("submit " + id + " " + t); });
    t.mount(ui::component(TextInputArea, p));
  }
  // The at() calls throw when an element is missing, which fails the test instead of reading past
  // the end.
  ui::NodeId textarea() { return t.dom().find_tag("textarea").at(0); }
  // Index 0 is cancel, index 1 is save.
  ui::NodeId button(size_t i) { return t.dom().find_tag("button").at(i); }
  // Node 0 holds the mounted roots: first the editor box, then the backdrop.
  ui::NodeId backdrop() {
    auto roots = t.dom().node(0).children;
    return roots.at(1);
  }
  // The presence of the attribute counts, not its value.
  bool save_disabled() { return t.dom().attr(button(1), "disabled").has_value(); }

  std::vector<std::string> log;
  TestApp t;
};

TEST(TextInputArea, OpensEmptyWithPlaceholderAndDisabledSave) {
  EditorFixture f(50, 20, 100, 30);
  auto roots = f.t.dom().node(0).children;
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(f.t.dom().attr(roots[0], "class"), "text-input-area");
  EXPECT_EQ(f.t.dom().attr(roots[0], "style"),
            "position: fixed; left: 188.9763779527559px; top: 75.59055118110237px;"
            "width: 377.9527559055118px; min-height: 113.38582677165356px; z-index: 1000;\n"
            "                 background: white; border-radius: 8px;\n"
            "                 box-shadow: 0 4px 20px rgba(0,0,0,0.15);\n"
            "                 min-width: 280px;");
  EXPECT_EQ(f.t.dom().attr(f.textarea(), "placeholder"), "请输入...");
  EXPECT_EQ(f.t.dom().value(f.textarea()), "");
  EXPECT_EQ(f.t.dom().focused(), f.textarea());
  EXPECT_EQ(f.t.dom().text(f.button(0)), "取消");
  EXPECT_EQ(f.t.dom().text(f.button(1)), "保存");
  EXPECT_TRUE(f.save_disabled());
  EXPECT_EQ(f.t.dom().text(f.t.dom().find_tag("span").at(0)), "Ctrl+Enter 保存 · Esc 取消");

  f.t.type_text(f.textarea(), "a");
  EXPECT_FALSE(f.save_disabled());
  f.t.type_text(f.textarea(), "");
  EXPECT_TRUE(f.save_disabled());
  // The second entry ends in a space because the reported text is empty.
  EXPECT_EQ(f.log, (std::vector<std::string>{"change 1 a", "change 1 "}));
  EXPECT_TRUE(f.t.failures().empty());
}

TEST(TextInputArea, CtrlEnterSavesOnceInOrder) {
  EditorFixture f;
  f.t.type_text(f.textarea(), "Hello");
  f.log.clear();
  f.t.key_down(f.textarea(), "Enter");  // a line break, no save
  EXPECT_TRUE(f.log.empty());
  f.t.key_down(f.textarea(), "Enter", /*ctrl=*/true);
  EXPECT_EQ(f.log, (std::vector<std::string>{"change 1 Hello", "submit 1 Hello", "close"}));
  // The save has finished its callbacks, but the button keeps its busy caption because the flag
  // stays set.
  EXPECT_EQ(f.t.dom().text(f.button(1)), "保存中...");
  EXPECT_TRUE(f.save_disabled());
  // Tries both ways to save again; neither may add to the three entries.
  f.t.key_down(f.textarea(), "Enter", true);
  f.t.click(f.button(1));
  EXPECT_EQ(f.log.size(), 3u);
}

TEST(TextInputArea, EnterEndingACompositionDoesNotSave) {
  EditorFixture f;
  f.t.type_text(f.textarea(), "你好");
  f.log.clear();
  // Built by hand to combine Ctrl+Enter with composing; with composing false the same event would
  // save.
  ui::EventData d;
  d.key = "Enter";
  d.ctrl = true;
  d.composing = true;
  f.t.fire(f.textarea(), "keydown", d);
  EXPECT_TRUE(f.log.empty());
}

TEST(TextInputArea, CancelPathsCloseWithoutSubmitting) {
  // Each way gets a new fixture, so every round starts with an open editor and its own log.
  for (int way = 0; way < 3; ++way) {
    EditorFixture f;
    f.t.type_text(f.textarea(), "text");
    f.log.clear();
    if (way == 0) f.t.key_down(f.textarea(), "Escape");
    if (way == 1) f.t.click(f.button(0));
    if (way == 2) f.t.click(f.backdrop());
    EXPECT_EQ(f.log, std::vector<std::string>{"close"}) << way;
  }
}

TEST(TextInputArea, SaveButtonSubmits) {
  EditorFixture f;
  f.t.click(f.button(1));  // disabled and empty: nothing
  EXPECT_TRUE(f.log.empty());
  // The line break must reach the callbacks unchanged.
  f.t.type_text(f.textarea(), "x\ny");
  f.log.clear();
  f.t.click(f.button(1));
  EXPECT_EQ(f.log, (std::vector<std::string>{"change 1 x\ny", "submit 1 x\ny", "close"}));
}

}  // namespace
}  // namespace app
