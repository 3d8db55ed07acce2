/*
 * Drives a mounted print dialog through a test DOM and checks what it shows and which settings it
 * hands back. Each fixture test starts from the same props: its helpers find controls by class or
 * by position, fire events on them, and print() clicks the confirm button and returns the settings
 * just delivered. The callbacks only record, so a confirm leaves the dialog mounted, and one test
 * can change a control and print again many times. The scale label is also checked directly,
 * without a dialog.
 */
#include "app/components/dialogs/print_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/hooks.h"
#include "ui/testing/test_app.h"

namespace app {
namespace {

using platform::Orientation;
using platform::PageRange;
using platform::PaperSize;
using platform::PrintSettings;
using ui::testing::TestApp;
using ::testing::ElementsAre;

// Host takes no arguments, so the props reach it through this pointer. Each fixture's constructor
// sets it before mounting, as Host dereferences it without a check.
const PrintDialogProps* g_props = nullptr;

ui::Node Host() { return ui::component(PrintDialog, *g_props); }

// The dialog opened on the third page of a ten-page document.
class PrintDialogTest : public ::testing::Test {
 protected:
  // The callbacks capture the fixture and write into its members, so they have to be gone before
  // those members are. t_ is declared last and therefore destroyed first, which takes the mounted
  // tree down while props_, confirmed_ and closed_ still exist.
  PrintDialogTest() {
    props_.on_confirm = ui::Callback<PrintSettings>([this](PrintSettings s) { confirmed_.push_back(s); });
    props_.on_close = ui::Callback<>([this] { ++closed_; });
    props_.total_pages = 10;
    // Counted from zero: index 2 is shown as page 3 and also fills both range fields.
    props_.current_page = 2;
    g_props = &props_;
    t_.mount(ui::component(Host));
  }

  // Lists the ids in the order find_tag gives them, and the tests rely on that order. Radios 0 to
  // 2 are the page choices, 3 and 4 the orientations. Number inputs 0 and 1 are the range, 2 to 5
  // the margins (top, bottom, left, right) and 6 the copies. A control added in between shifts the
  // indices after it.
  std::vector<ui::NodeId> inputs(std::string_view type) {
    std::vector<ui::NodeId> out;
    for (ui::NodeId id : t_.dom().find_tag("input")) {
      if (t_.dom().attr(id, "type") == type) out.push_back(id);
    }
    return out;
  }
  ui::NodeId radio(int i) { return inputs("radio").at(static_cast<std::size_t>(i)); }
  ui::NodeId from() { return inputs("number").at(0); }
  ui::NodeId to() { return inputs("number").at(1); }
  // A missing "checked" property counts as unchecked; one that holds something other than a bool
  // makes std::get throw.
  bool checked(ui::NodeId id) {
    auto it = t_.dom().node(id).props.find("checked");
    return it != t_.dom().node(id).props.end() && std::get<bool>(it->second);
  }
  // The attribute's presence alone disables a field, whatever its value.
  bool disabled(ui::NodeId id) { return t_.dom().attr(id, "disabled").has_value(); }
  void choose(ui::NodeId radio_input) { t_.fire(radio_input, "change"); }
  // confirmed_ is never cleared, so the last entry belongs to the latest click. With no entry at
  // all the expectation fails and default settings come back, which lets the test run on instead
  // of reading an empty vector.
  PrintSettings print() {
    t_.click(t_.dom().find_class("confirm-btn").at(0));
    EXPECT_FALSE(confirmed_.empty());
    return confirmed_.empty() ? PrintSettings{} : confirmed_.back();
  }
  std::vector<std::string> texts(const char* cls) {
    std::vector<std::string> out;
    for (ui::NodeId id : t_.dom().find_class(cls)) out.push_back(t_.dom().text(id));
    return out;
  }

  PrintDialogProps props_;
  std::vector<PrintSettings> confirmed_;
  int closed_ = 0;
  TestApp t_;
};

TEST_F(PrintDialogTest, OpensWithTheDefaultsAndTheCurrentPage) {
  EXPECT_EQ(texts("dialog-title"), std::vector<std::string>{"打印设置"});
  EXPECT_THAT(texts("section-label"), ElementsAre("打印范围", "纸张大小", "方向", "100%", "边距 (mm)", "份数"));
  EXPECT_THAT(texts("radio-option"), ElementsAre("当前页 (第 3 页)", "全部页 (共 10 页)", "页码范围", "纵向", "横向"));
  EXPECT_TRUE(checked(radio(0)));
  EXPECT_FALSE(checked(radio(1)));
  EXPECT_FALSE(checked(radio(2)));
  EXPECT_TRUE(checked(radio(3)));
  EXPECT_FALSE(checked(radio(4)));
  for (ui::NodeId f : {from(), to()}) {
    EXPECT_EQ(t_.dom().value(f), "3");
    EXPECT_TRUE(disabled(f));
    EXPECT_EQ(t_.dom().attr(f, "min"), "1");
    EXPECT_EQ(t_.dom().attr(f, "max"), "10");
  }
  EXPECT_EQ(t_.dom().value(t_.dom().find_class("form-select").at(0)), "A4");
  EXPECT_THAT(texts("margin-input"), ElementsAre("上:", "下:", "左:", "右:"));
  auto numbers = inputs("number");
  ASSERT_EQ(numbers.size(), 7u);
  for (std::size_t i = 2; i < 6; ++i) EXPECT_EQ(t_.dom().value(numbers[i]), "20");
  EXPECT_EQ(t_.dom().value(numbers[6]), "1");
  EXPECT_EQ(t_.dom().attr(numbers[6], "class"), "number-input copies-input");
  ui::NodeId slider = inputs("range").at(0);
  EXPECT_EQ(t_.dom().value(slider), "1");
  EXPECT_EQ(t_.dom().attr(slider, "step"), "0.05");
  std::vector<std::string> options;
  for (ui::NodeId o : t_.dom().find_tag("option")) {
    options.push_back(t_.dom().attr(o, "value").value_or("") + "=" + t_.dom().text(o));
  }
  EXPECT_THAT(options, ElementsAre("A4=A4 (210 × 297 mm)", "A3=A3 (297 × 420 mm)", "A5=A5 (148 × 210 mm)",
                                   "Letter=Letter (216 × 279 mm)", "Legal=Legal (216 × 356 mm)"));
  // Confirming an untouched dialog yields exactly the default settings, so the defaults shown
  // above and those of PrintSettings have to change together.
  EXPECT_EQ(print(), PrintSettings{});
}

TEST_F(PrintDialogTest, ThePageRangeFollowsTheTwoFields) {
  choose(radio(2));
  EXPECT_FALSE(disabled(from()));
  EXPECT_FALSE(disabled(to()));
  // Choosing the range takes the numbers already in both fields, here 3 and 3, without any typing.
  EXPECT_EQ(print().page_range, PageRange::range(3, 3));
  t_.type_text(to(), "5");
  EXPECT_EQ(print().page_range, PageRange::range(3, 5));
  t_.type_text(from(), "");     // not a number: nothing changes
  t_.type_text(from(), "-1");
  t_.type_text(from(), "abc");
  EXPECT_EQ(print().page_range, PageRange::range(3, 5));
  t_.type_text(from(), "0");    // passed on unchecked
  EXPECT_EQ(print().page_range, PageRange::range(0, 5));
  // A leading plus is accepted. The start, 7, now lies after the end, 5, and the pair is still
  // passed on in that order.
  t_.type_text(from(), "+7");
  EXPECT_EQ(print().page_range, PageRange::range(7, 5));
  // Beyond 32 bits the range keeps the low bits, as the field's number is cut.
  t_.type_text(to(), "4294967297");
  // 4294967297 is 2^32 + 1, so its low 32 bits are 1.
  EXPECT_EQ(print().page_range, PageRange::range(7, 1));

  choose(radio(1));
  EXPECT_EQ(print().page_range, PageRange::all());
  EXPECT_TRUE(disabled(from()));
  EXPECT_EQ(t_.dom().value(from()), "7");  // the fields keep their numbers
  choose(radio(0));
  EXPECT_EQ(print().page_range, PageRange::current());
  EXPECT_EQ(closed_, 0);
}

TEST_F(PrintDialogTest, PaperOrientationScaleMarginsAndCopies) {
  // Setting the value changes only the element; the dialog learns of the choice from the "change"
  // event. Letter comes first because A4 is the default and would prove nothing by itself.
  ui::NodeId select = t_.dom().find_class("form-select").at(0);
  t_.dom().set_value(select, "Letter");
  t_.fire(select, "change");
  EXPECT_EQ(print().paper_size.kind, PaperSize::Kind::kLetter);
  t_.dom().set_value(select, "A4");
  t_.fire(select, "change");
  EXPECT_EQ(print().paper_size.kind, PaperSize::Kind::kA4);

  choose(radio(4));
  EXPECT_EQ(print().orientation, Orientation::kLandscape);
  EXPECT_TRUE(checked(radio(4)));

  ui::NodeId slider = inputs("range").at(0);
  t_.type_text(slider, "1.5");
  EXPECT_EQ(t_.dom().text(t_.dom().find_class("section-label").at(3)), "150%");
  // 1.5 has an exact binary form, so comparing doubles with == is sound; the same holds for the
  // 12.5 margin below.
  EXPECT_EQ(print().scale, 1.5);

  // The ids are fetched once and used across several updates, which relies on the inputs staying
  // the same nodes when the dialog renders again.
  auto numbers = inputs("number");
  t_.type_text(numbers[2], "10");
  t_.type_text(numbers[3], "12.5");
  t_.type_text(numbers[4], "-3");
  t_.type_text(numbers[5], "x");
  t_.type_text(numbers[6], "3");
  PrintSettings s = print();
  EXPECT_EQ(s.margin_top, 10);
  EXPECT_EQ(s.margin_bottom, 12.5);
  EXPECT_EQ(s.margin_left, -3);
  // "x" is no number, so the right margin keeps its default of 20, while the negative left margin
  // goes through as typed.
  EXPECT_EQ(s.margin_right, 20);
  EXPECT_EQ(s.copies, 3u);
}

TEST_F(PrintDialogTest, OnlyTheDimmedAreaAndCancelClose) {
  t_.click(t_.dom().find_class("print-dialog").at(0));
  t_.click(t_.dom().find_class("dialog-title").at(0));
  EXPECT_EQ(closed_, 0);
  t_.click(t_.dom().find_class("cancel-btn").at(0));
  // Exactly one close: a cancel click that also reached the overlay behind it would count twice.
  EXPECT_EQ(closed_, 1);
  EXPECT_TRUE(confirmed_.empty());
  t_.click(t_.dom().find_class("print-dialog-overlay").at(0));
  EXPECT_EQ(closed_, 2);
  print();
  EXPECT_EQ(closed_, 2);
  EXPECT_EQ(confirmed_.size(), 1u);
}

TEST(PrintDialogScaleLabelTest, RoundsToWholePercent) {
  EXPECT_EQ(scale_label(1.0), "100%");
  // In doubles 1.15 * 100 comes out just below 115 and 0.55 * 100 just above 55, so cutting off
  // the fraction would show 114% and rounding up would show 56%.
  EXPECT_EQ(scale_label(1.15), "115%");
  EXPECT_EQ(scale_label(0.55), "55%");
  EXPECT_EQ(scale_label(2), "200%");
}

}  // namespace
}  // namespace app
