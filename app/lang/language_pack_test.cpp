/*
 * Pins the texts the two language packs give and the rules by which a key finds its text. The
 * first tests go through english_text and chinese_text with tables of key and expected result; a
 * key expected to miss lists itself as the result, because that is what a failed lookup returns.
 * Another test reads the internal tables directly to compare their key sets, and the last one
 * checks how a language value selects a pack and that the pack's virtual call reaches the same
 * lookup.
 */
#include "app/lang/language_pack.h"

#include <gtest/gtest.h>

#include <set>

#include "app/lang/internal/text_table.h"

namespace app {
namespace {

// A set drops order and repetition, so comparisons made with it tell which keys exist, not where
// or how often.
std::set<std::string> keys_of(std::span<const internal::TextEntry> table) {
  std::set<std::string> keys;
  for (const auto& e : table) keys.insert(std::string(e.key));
  return keys;
}

TEST(LanguagePack, TellingTextsInBothLanguages) {
  struct Case {
    std::string key, english, chinese;
  };
  // Texts are compared exactly: the blank after "Zoom:" belongs to the text, placeholders come
  // back unfilled, and zoom_out is the minus sign U+2212 rather than a hyphen. Two keys may share
  // a text, as open and open_file do.
  const Case cases[] = {
      {"page_info", "Page {{current}} of {{total}}", "第 {{current}} 页，共 {{total}} 页"},
      {"zoom_label", "Zoom: ", "缩放: "},
      {"title_label", "Title: ", "标题: "},
      {"author_label", "Author: ", "作者: "},
      {"welcome_title", "Welcome to OFD Reader", "欢迎使用 OFD 阅读器"},
      {"welcome_subtitle", "Upload an OFD file to view and manage your documents.", "上传 OFD 文件以查看和管理您的文档。"},
      {"open_file_btn", "Open OFD File", "打开 OFD 文件"},
      {"ready", "Ready", "就绪"},
      {"loading", "Loading OFD document...", "加载 OFD 文档中..."},
      {"load_success", "Loaded successfully", "加载成功"},
      {"save_success", "Saved successfully", "保存成功"},
      {"load_failed", "Load failed", "加载失败"},
      {"save_failed", "Save failed", "保存失败"},
      {"edit_failed", "Edit failed", "编辑失败"},
      {"insert_image_failed", "Could not insert the image", "无法插入图片"},
      {"not_an_image", "Not an image file", "不是图片文件"},
      {"no_document", "No document is open", "没有打开的文档"},
      {"cancelled", "Cancelled", "已取消"},
      {"modified", "Modified", "已修改"},
      {"select_file", "Select File", "选择文件"},
      {"open", "Open", "打开"},
      {"open_file", "Open", "打开"},
      {"save", "Save", "保存"},
      {"prev", "\u2190", "\u2190"},
      {"next", "\u2192", "\u2192"},
      {"zoom_in", "+", "+"},
      {"zoom_out", "\u2212", "\u2212"},
      {"zoom_reset", "Reset Zoom", "重置缩放"},
      {"fit_width", "Fit Width", "适应宽度"},
      {"home", "Home", "开始"},
      {"file_ops", "File", "文件"},
      {"undo", "Undo", "撤销"},
      {"redo", "Redo", "重做"},
      {"add_page", "Add Page", "添加页面"},
      {"delete_page", "Delete Page", "删除页面"},
      {"draw_line", "Line", "直线"},
      {"draw_rectangle", "Rectangle", "矩形"},
      {"strikethrough", "Strikethrough", "删除线"},
      {"stamp", "Stamp", "章"},
      {"comment", "Comment", "批注列表"},
      {"double_page", "Multi-Page", "多页"},
      {"ofd_link", "Default for OFD", "默认OFD"},
      {"lang_switch", "Switch Language", "切换语言"},
      {"toggle_annotation", "Toggle Annotation Panel", "切换批注面板"},
      {"insert_image", "Insert Image", "插入图片"},
      {"find", "Find", "查找"},
      {"stroke_color", "Stroke Color", "线条颜色"},
      {"no_annotations", "No annotations", "暂无批注"},
      {"font_yahei", "Microsoft YaHei", "微软雅黑"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(english_text(c.key), c.english) << c.key;
    EXPECT_EQ(chinese_text(c.key), c.chinese) << c.key;
  }
}

TEST(LanguagePack, KeysAreNormalisedBeforeTheLookup) {
  struct Case {
    std::string key, english, chinese;
  };
  const Case cases[] = {
      {"zoom_in_tooltip", "+", "+"},
      {"ZOOM_IN", "+", "+"},
      {"zoom_tooltip_in", "+", "+"},
      {"zoom_in_tooltip_tooltip", "+", "+"},
      {"Save_tooltip", "Save", "保存"},
      // The suffix is removed before lower-casing, and only in lower case.
      {"ZOOM_IN_TOOLTIP", "ZOOM_IN_TOOLTIP", "ZOOM_IN_TOOLTIP"},
      {"zoom_in_TOOLTIP", "zoom_in_TOOLTIP", "zoom_in_TOOLTIP"},
      // A base without an entry comes back whole, suffix included.
      {"stamp_tools_tooltip", "stamp_tools_tooltip", "stamp_tools_tooltip"},
      {"page_prev_tooltip", "page_prev_tooltip", "page_prev_tooltip"},
      {"stroke_colour", "stroke_colour", "stroke_colour"},
      {"", "", ""},
      {std::string(300, 'a'), std::string(300, 'a'), std::string(300, 'a')},
      // Full Unicode lower-casing: the Kelvin sign becomes "k"; other
      // letters stay outside ASCII.
      {"LIN\u212A", "Link", "链接"},
      {"L\u0130NK", "L\u0130NK", "L\u0130NK"},
      {"zoom_in\xFF", "zoom_in\xFF", "zoom_in\xFF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(english_text(c.key), c.english) << c.key;
    EXPECT_EQ(chinese_text(c.key), c.chinese) << c.key;
  }
}

TEST(LanguagePack, ContactTextEndsWithTheSameAddress) {
  const std::string en = english_text("contact_us");
  const std::string zh = chinese_text("contact_us");
  // These have to be assertions that stop the test, because the cuts below take the prefix for
  // granted.
  ASSERT_TRUE(en.starts_with("Contact mail："));
  ASSERT_TRUE(zh.starts_with("联系我们  邮箱："));
  // The length is taken from the same literal because the full-width colon is three bytes in
  // UTF-8, so counting characters by eye would cut at the wrong place.
  const std::string address = en.substr(std::string("Contact mail：").size());
  EXPECT_NE(address.find('@'), std::string::npos);
  EXPECT_EQ(zh.substr(std::string("联系我们  邮箱：").size()), address);
}

TEST(LanguagePack, BothTablesHoldTheSameKeysAndEveryOneHasAText) {
  // The keys of the first tables, every one still there.
  const std::set<std::string> first = {
      "add", "add_page", "annotations", "arrow", "author_label", "callout", "cancelled", "circle",
      "colors", "comment", "contact_us", "convert", "cover", "creator", "delete_page",
      "delete_selected", "double_page", "draw", "draw_circle", "draw_line", "draw_rectangle",
      "drawing_tools", "edit", "editing", "ellipse", "export_pdf", "file_ops", "fit_width",
      "free_draw", "freehand", "freehand_drawing", "fullscreen", "hand_tool", "highlight", "home",
      "insert", "insert_image", "insert_page", "insert_shape", "insert_text", "lang_switch",
      "layout", "line", "link", "load_failed", "load_success", "loading", "media", "modified",
      "more", "navigation", "next", "next_page", "night_mode", "ofd_link", "open", "open_file",
      "open_file_btn", "other", "outline", "page", "page_info", "pages", "path", "polygon", "prev",
      "previous_page", "print", "ready", "rectangle", "redo", "review", "rotate", "save",
      "save_failed", "save_success", "search", "select", "select_file", "select_text", "shapes",
      "signature", "signatures", "single_page", "squiggly", "stamp", "start", "strikeout",
      "strikethrough", "text", "text_elements", "thumbnails", "title_label", "toggle_annotation",
      "toggle_sidebar", "toggle_theme", "tools", "underline", "undo", "verification",
      "verify_seal", "view", "watermark", "welcome_subtitle", "welcome_title", "zoom", "zoom_in",
      "zoom_label", "zoom_out", "zoom_reset"};
  // Guards the list above rather than the tables: a key typed twice would collapse in the set and
  // lower the count.
  ASSERT_EQ(first.size(), 110u);
  const std::set<std::string> chinese = keys_of(internal::chinese_table());
  // A key added to only one language fails here.
  EXPECT_EQ(keys_of(internal::english_table()), chinese);
  // Tested one by one instead of for equality, so the tables may grow but may not lose one of
  // these keys.
  for (const auto& k : first) EXPECT_TRUE(chinese.contains(k)) << k;
  // Every key comes back as a text of its own, never as the key itself.
  for (const auto& k : chinese) {
    // A miss returns the key, so a text equal to its key could not be told from a missing one.
    // This also catches a table key containing a capital letter: normalising changes it, so it
    // cannot find its own entry.
    EXPECT_NE(chinese_text(k), k);
    EXPECT_NE(english_text(k), k);
  }
}

TEST(PackForLanguage, OnlyExactlyZhGivesChinese) {
  EXPECT_EQ(pack_for_language("zh").text("undo"), "撤销");
  // The second argument is put together at run time, so it shows that the contents are compared
  // and not the address of a literal; equal addresses of the results show that one shared pack is
  // returned.
  EXPECT_EQ(&pack_for_language("zh"), &pack_for_language(std::string("z") + "h"));
  // Near misses of "zh": other case, blanks on either side, a region suffix and a trailing
  // newline. Nothing is trimmed or folded, so each falls back to English, as does the empty value.
  for (const char* language : {"en", "", "ZH", "Zh", " zh", "zh ", "zh-CN", "zh\n"}) {
    EXPECT_EQ(pack_for_language(language).text("undo"), "Undo") << language;
    // A miss and a suffixed key are repeated here through the base-class reference, which ties the
    // virtual call to the same normalising as the free functions.
    EXPECT_EQ(pack_for_language(language).text("ZOOM_IN_TOOLTIP"), "ZOOM_IN_TOOLTIP");
    EXPECT_EQ(pack_for_language(language).text("zoom_in_tooltip"), "+");
  }
}

}  // namespace
}  // namespace app
