/*
 * Mounts one annotation card at a time in a test application and checks its texts, its CSS classes
 * and the callbacks it fires. A fixture builds the card's props, turns each callback into a line
 * of a log, and mounts the card under a host that supplies a standalone application state. The
 * tests click, type and press keys on the rendered nodes, then compare the DOM and the log. No
 * document stands behind the card, so a stored remark shows up in the log and the annotation keeps
 * the text it was given. The last test mounts nothing and checks how annotation kinds map to label
 * texts.
 */
#include "app/components/annotation_panel/annotation_card.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/actions/view_actions.h"
#include "app/components/testing/app_state_host.h"
#include "app/lang/language_pack.h"
#include "app/state/app_state.h"
#include "app/state/draw_tool.h"
#include "ui/testing/test_app.h"

namespace app {
namespace {

using testing::class_of;
using testing::host_with;
using testing::only;
using ui::testing::TestApp;

// The smallest annotation the tests need. Creator, date and remark stay unset, so the card has to
// fall back to its placeholder texts.
ofd::Annotation comment(std::string id) {
  ofd::Annotation a;
  a.id = std::move(id);
  a.annot_type = "Text";
  a.subtype = "Comment";
  return a;
}

// The callbacks capture `this`, so a fixture must stay where it was constructed and must outlive
// the events fired at its card.
struct CardFixture {
  CardFixture(ofd::Annotation a, std::vector<std::string> selected) {
    AnnotationCardProps p{std::move(a), std::move(selected)};
    p.on_select = ui::Callback<std::string>([this](std::string id) { log.push_back("select " + id); });
    p.on_delete = ui::Callback<std::string>([this](std::string id) { log.push_back("delete " + id); });
    // Id and text are joined with spaces, so storing an empty remark for a1 logs "remark a1 " with
    // a trailing space.
    p.on_update_remark = ui::Callback<std::string, std::string>(
        [this](std::string id, std::string text) { log.push_back("remark " + id + " " + text); });
    t.mount(host_with(state, ui::component(AnnotationCard, p)));
  }
  // One entry for each direct child of the metadata line, in order, so a test can see whether the
  // date has a span and not only what the joined text is.
  std::vector<std::string> spans() {
    std::vector<std::string> out;
    for (ui::NodeId s : t.dom().node(only(t, "annotation-meta")).children) out.push_back(t.dom().text(s));
    return out;
  }
  // Members are built in this order and before the constructor body, so the state and the log
  // exist when the card is mounted. They are destroyed in reverse, so the application goes before
  // the state and the log that its callbacks use.
  AppState state = AppState::create_standalone();
  std::vector<std::string> log;
  TestApp t;
};

TEST(AnnotationCard, UnselectedCardWithoutCreatorDateOrRemark) {
  // The selection holds another id: a selection that is merely not empty must not mark this card.
  CardFixture f(comment("a1"), {"other"});
  EXPECT_EQ(class_of(f.t, only(f.t, "annotation-card")), "annotation-card ");
  EXPECT_EQ(f.t.dom().text(only(f.t, "annotation-type")), "📝 文本");
  EXPECT_TRUE(f.t.dom().find_class("annotation-edit-btn").empty());
  ui::NodeId del = only(f.t, "annotation-delete-btn");
  EXPECT_EQ(class_of(f.t, del), "annotation-delete-btn ");
  EXPECT_EQ(f.t.dom().text(del), "✕");
  EXPECT_EQ(f.t.dom().attr(del, "title"), "删除");
  ui::NodeId remark = only(f.t, "annotation-remark-text");
  EXPECT_EQ(class_of(f.t, remark), "annotation-remark-text remark-empty");
  EXPECT_EQ(f.t.dom().text(remark), "暂无备注");
  EXPECT_EQ(f.spans(), std::vector<std::string>{"创建者: Unknown"});

  // The card is not mounted again: changing the language and flushing has to be enough to redraw
  // its texts.
  toggle_language(f.state);
  f.t.runtime().flush();
  EXPECT_EQ(f.t.dom().text(only(f.t, "annotation-type")), "📝 Text");
  EXPECT_EQ(f.spans(), std::vector<std::string>{"Creator: Unknown"});

  // `del` was looked up before the language change and is clicked below, so the button's node has
  // to survive the redraw.
  f.t.click(only(f.t, "annotation-card"));
  f.t.click(del);  // the delete button's click stays its own
  EXPECT_EQ(f.log, (std::vector<std::string>{"select a1", "delete a1"}));
  EXPECT_TRUE(f.t.failures().empty());
}

TEST(AnnotationCard, SelectedCardShowsItsEditorAndItsDetails) {
  ofd::Annotation a = comment("a1");
  a.creator = "Li";
  a.last_mod_date = "2024-05-31 14:17:33";
  a.remark = "check the total";
  a.read_only = true;  // not consulted
  // The card's id is second in the selection, so being in the list is what counts, not being
  // first.
  CardFixture f(a, {"x", "a1"});
  EXPECT_EQ(class_of(f.t, only(f.t, "annotation-card")), "annotation-card selected");
  ui::NodeId del = only(f.t, "annotation-delete-btn");
  EXPECT_EQ(class_of(f.t, del), "annotation-delete-btn delete-active");
  EXPECT_EQ(f.t.dom().text(del), "🗑️");
  EXPECT_EQ(f.t.dom().text(only(f.t, "annotation-remark-text")), "check the total");
  EXPECT_EQ(class_of(f.t, only(f.t, "annotation-remark-text")), "annotation-remark-text ");
  // The date adds a second span that brings its own separator; without a date there is only the
  // creator's span.
  EXPECT_EQ(f.spans(), (std::vector<std::string>{"创建者: Li", " | 2024-05-31 14:17:33"}));

  ui::NodeId edit = only(f.t, "annotation-edit-btn");
  EXPECT_EQ(f.t.dom().attr(edit, "title"), "编辑备注");
  EXPECT_EQ(f.t.dom().text(edit), "✏️");
  f.t.click(edit);
  ui::NodeId area = only(f.t, "annotation-textarea");
  EXPECT_EQ(f.t.dom().value(area), "check the total");
  EXPECT_EQ(f.t.dom().attr(area, "placeholder"), "输入备注内容...");
  EXPECT_EQ(f.t.dom().focused(), area);
  EXPECT_TRUE(f.t.dom().find_class("annotation-remark-text").empty());
  // A click in the textarea must not reach the card's select handler. The empty log further down
  // covers this click and the one on the edit button.
  f.t.click(area);
  f.t.type_text(area, "new words");
  // Escape discards what was typed.
  f.t.key_down(area, "Escape");
  EXPECT_EQ(f.t.dom().text(only(f.t, "annotation-remark-text")), "check the total");
  EXPECT_TRUE(f.log.empty());

  f.t.click(edit);
  // An emptied remark is still a value to store: saving reports the empty string and does not act
  // like cancel.
  f.t.type_text(only(f.t, "annotation-textarea"), "");
  f.t.click(only(f.t, "annotation-save-btn"));
  EXPECT_EQ(f.log, std::vector<std::string>{"remark a1 "});
  f.t.click(edit);
  f.t.click(only(f.t, "annotation-cancel-btn"));
  EXPECT_TRUE(f.t.dom().find_class("annotation-textarea").empty());
  // Still the one entry from the save, so cancelling reported nothing.
  EXPECT_EQ(f.log.size(), 1u);
}

TEST(AnnotationCard, EnterStoresTheRemarkUnlessAnInputMethodIsComposing) {
  CardFixture f(comment("a1"), {"a1"});
  f.t.click(only(f.t, "annotation-edit-btn"));
  ui::NodeId area = only(f.t, "annotation-textarea");
  f.t.type_text(area, "备注");
  // The Enter that confirms an input method's candidate arrives as a keydown with `composing` set.
  // It must neither store the remark nor close the editor, or text could not be composed in it.
  ui::EventData composing;
  composing.key = "Enter";
  composing.composing = true;
  f.t.fire(area, "keydown", composing);
  EXPECT_TRUE(f.log.empty());
  EXPECT_FALSE(f.t.dom().find_class("annotation-textarea").empty());
  f.t.key_down(area, "Enter", /*ctrl=*/false, /*shift=*/true);  // modifiers are not looked at
  EXPECT_EQ(f.log, std::vector<std::string>{"remark a1 备注"});
  EXPECT_TRUE(f.t.dom().find_class("annotation-textarea").empty());
}

TEST(AnnotationCard, TypeLabels) {
  struct Case {
    const char* type;
    const char* subtype;
    const char* label;
  };
  // Text and Image give different labels for the same Watermark type, so the type alone does not
  // decide. Highlight with Line and a pair of empty strings both end at the rectangle label.
  const Case cases[] = {
      {"Watermark", "Text", "🌊 水印"},   {"Watermark", "Image", "📜 章"},
      {"Link", "URI", "🔗 链接"},         {"path", "Ink", "✏️ 自由绘制"},
      {"Highlight", "Line", "▭ 矩形"},   {"", "", "▭ 矩形"},
  };
  for (const Case& c : cases) {
    ofd::Annotation a;
    a.id = "1";
    a.annot_type = c.type;
    a.subtype = c.subtype;
    // A new fixture for each row, so `only` finds just this card's label.
    CardFixture f(a, {});
    EXPECT_EQ(f.t.dom().text(only(f.t, "annotation-type")), c.label) << c.type << "/" << c.subtype;
  }
}

// Every kind of annotation a file can hold is named by a tool whose label
// both packs give a text: no card shows a raw key in either language.
TEST(AnnotationCard, EveryKindIsNamedInBothLanguages) {
  const std::pair<const char*, const char*> kinds[] = {
      {"Link", "URI"},           {"Link", "GoTo"},         {"Path", "Line"},
      {"Path", "Rectangle"},     {"Path", "Ellipse"},      {"Path", "Polygon"},
      {"Path", "Bezier"},        {"Path", "Ink"},          {"Path", "Arrow"},
      {"Highlight", "Highlight"}, {"Highlight", "Underline"}, {"Highlight", "Strikeout"},
      {"Highlight", "Squiggly"}, {"Stamp", "Image"},       {"Stamp", "Text"},
      {"Stamp", "Composite"},    {"Stamp", "SignatureInFile"}, {"Stamp", "SignatureOutside"},
      {"Watermark", "Text"},     {"Watermark", "Image"},   {"Text", "Comment"},
      {"Text", "TextBox"},       {"Text", "Callout"},      {"Text", "FreeText"},
  };
  for (const auto& [type, subtype] : kinds) {
    // The label takes two steps, from the type pair to a tool and from the tool to a text key.
    // Getting the key itself back counts as a missing text.
    std::string_view key = draw_tool_key(annotation_to_draw_tool(type, subtype));
    EXPECT_NE(english_text(key), key) << type << "/" << subtype;
    EXPECT_NE(chinese_text(key), key) << type << "/" << subtype;
  }
}

}  // namespace
}  // namespace app
