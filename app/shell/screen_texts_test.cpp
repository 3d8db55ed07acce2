// Every text the window shows, in both languages: the whole window with a
// real sample loaded, walked through the ribbon's tabs, the text tool's style
// group, the open pickers, the annotation panel, the search and print
// dialogs and the welcome screen. A text key the packs lack comes back as the
// key itself ("find_tooltip", "rectangle"), so no text node, tooltip or
// placeholder may look like a key.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/lang/language_pack.h"
#include "app/shell/app.h"
#include "ofd/package/testing/sample_file.h"
#include "platform/testing/scoped_env.h"
#include "ui/testing/test_app.h"

namespace app {
namespace {

using ui::testing::TestApp;

// A key as the tables write them: lower-case ASCII words joined by "_".
bool looks_like_key(std::string_view text) {
  if (text.empty() || text.front() < 'a' || text.front() > 'z') return false;
  for (char c : text) {
    if (!(c >= 'a' && c <= 'z') && !(c >= '0' && c <= '9') && c != '_') return false;
  }
  return true;
}

class ScreenTextsTest : public ::testing::Test {
 protected:
  ScreenTextsTest() : env_("XDG_STATE_HOME", dir_.path().string()) {}

  // Notes every text node (the stylesheet's aside) and every title,
  // placeholder and label attribute that looks like a key, with `where`.
  void scan(const std::string& where) {
    std::function<void(ui::NodeId, bool)> walk = [&](ui::NodeId id, bool in_style) {
      const ui::testing::DomNode& n = t_.dom().node(id);
      if (n.is_text) {
        if (!in_style && looks_like_key(n.text)) found_.push_back(where + ": text " + n.text);
        return;
      }
      for (const auto& [name, value] : n.attrs) {
        if ((name == "title" || name == "placeholder" || name == "aria-label" || name == "alt") &&
            looks_like_key(value)) {
          found_.push_back(where + ": " + n.tag + " " + name + "=" + value);
        }
      }
      for (ui::NodeId child : n.children) walk(child, in_style || n.tag == "style");
    };
    walk(0, false);
  }

  // The ribbon button whose title is the pack's text of `key` in `language`
  // (when the pack lacks it, the title is the key itself).
  ui::NodeId button_for(std::string_view language, std::string_view key) {
    std::string title = pack_for_language(language).text(key);
    for (ui::NodeId id : t_.dom().find_tag("button")) {
      if (t_.dom().attr(id, "title") == title) return id;
    }
    ADD_FAILURE() << "no button titled " << title;
    return 0;
  }

  void click_tab(std::size_t index) { t_.click(t_.dom().find_class("toolbar-tab").at(index)); }

  // Opens each picker of the style group in turn, scanning it open.
  void scan_pickers(const std::string& where) {
    for (std::size_t i = 0; i < t_.dom().find_class("color-picker-trigger").size(); ++i) {
      t_.click(t_.dom().find_class("color-picker-trigger").at(i));
      scan(where + ", colour picker " + std::to_string(i));
      t_.click(t_.dom().find_class("color-dropdown-overlay").at(0));
    }
    for (std::size_t i = 0; i < t_.dom().find_class("dropdown-trigger").size(); ++i) {
      ui::NodeId trigger = t_.dom().find_class("dropdown-trigger").at(i);
      t_.click(trigger);
      scan(where + ", dropdown " + std::to_string(i));
      t_.click(trigger);
    }
  }

  // Scans every view of the loaded document in `language`.
  void scan_document(std::string_view language) {
    const std::string in(language);
    for (std::size_t tab = 0; tab < 4; ++tab) {
      click_tab(tab);
      scan(in + ", tab " + std::to_string(tab));
    }
    click_tab(1);
    scan_pickers(in + ", review tab");
    click_tab(0);
    t_.click(button_for(language, "insert_text_tooltip"));
    scan(in + ", text tool");
    scan_pickers(in + ", text tool");
    t_.click(button_for(language, "insert_text_tooltip"));

    click_tab(2);
    t_.click(button_for(language, "comment_tooltip"));
    scan(in + ", annotation panel");
    t_.click(button_for(language, "comment_tooltip"));

    t_.click(button_for(language, "find_tooltip"));
    scan(in + ", search");
    t_.click(t_.dom().find_class("search-close-btn").at(0));
    t_.click(button_for(language, "print_tooltip"));
    scan(in + ", print");
    t_.click(t_.dom().find_class("cancel-btn").at(0));
  }

  platform::testing::TempDir dir_;
  platform::testing::ScopedEnv env_;
  TestApp t_;
  std::vector<std::string> found_;
};

TEST(ScreenTextsKeyTest, TellsKeysFromTexts) {
  for (const char* key : {"find_tooltip", "rectangle", "ofd_link", "no_annotations", "a1"}) {
    EXPECT_TRUE(looks_like_key(key)) << key;
  }
  for (const char* text : {"", "Open", "100%", "1 / 6", "#RRGGBB", "查找", "2.0", "_x"}) {
    EXPECT_FALSE(looks_like_key(text)) << text;
  }
}

TEST_F(ScreenTextsTest, NoTextOnScreenIsAKeyInEitherLanguage) {
  t_.mount(ui::component(App));
  scan("zh, welcome screen");
  // A six-page sample with watermark annotations on its first page.
  std::vector<std::uint8_t> bytes = ofd::testing::read_sample("ofdrw-layout-AddWatermarkAnnot.ofd");
  ::testing::internal::CaptureStdout();
  t_.choose_files(t_.by_id("file-upload-input-welcome"),
                  {{ui::FileInfo{"sample.ofd", bytes.size(), ""}, std::string(bytes.begin(), bytes.end())}});
  ASSERT_EQ(t_.dom().find_class("welcome-screen").size(), 0u) << "the sample did not open";

  scan_document("zh");
  click_tab(3);
  t_.click(button_for("zh", "lang_switch_tooltip"));
  scan_document("en");
  ::testing::internal::GetCapturedStdout();

  EXPECT_TRUE(t_.failures().empty());
  std::string all;
  for (const std::string& f : found_) all += "\n  " + f;
  EXPECT_TRUE(found_.empty()) << "texts that are keys:" << all;
}

}  // namespace
}  // namespace app
