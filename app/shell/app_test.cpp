/*
 * Mounts the window's components in a TestApp and checks the DOM they produce, the state
 * AppProvider starts with and the text of the stylesheet. The provider tests mount ProbeTree,
 * whose Probe copies the AppState context into g_captured; through those signal handles a test
 * reads the live state or changes it. A change reaches the DOM once the runtime is flushed, so
 * each check of an update follows a flush. The stylesheet tests need no mounted tree and search
 * the embedded text directly.
 */
#include "app/shell/app.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/actions/view_actions.h"
#include "app/components/annotation_panel/annotation_panel.h"
#include "app/components/sidebar/sidebar.h"
#include "app/components/toolbar/toolbar.h"
#include "app/state/app_provider.h"
#include "app/state/app_state.h"
#include "ui/hooks.h"
#include "ui/testing/test_app.h"

namespace app {
namespace {

using ui::testing::TestApp;

// A node without a class attribute reads as an empty string, so comparing it with a class name
// fails as an ordinary mismatch.
std::string class_of(TestApp& t, ui::NodeId id) { return t.dom().attr(id, "class").value_or(""); }

// Keeps document order and leaves out text nodes, so the positions the tests index count elements
// alone.
std::vector<ui::NodeId> element_children(TestApp& t, ui::NodeId id) {
  std::vector<ui::NodeId> out;
  for (ui::NodeId c : t.dom().node(id).children) {
    if (!t.dom().node(c).is_text) out.push_back(c);
  }
  return out;
}

TEST(AppTest, RendersTheWindowLayoutInOrder) {
  TestApp t;
  t.mount(ui::component(App));
  ASSERT_TRUE(t.failures().empty());

  // Node 0 is the root of the test DOM, and the app's own root element hangs below it.
  auto roots = element_children(t, 0);
  ASSERT_EQ(roots.size(), 1u);
  ui::NodeId root = roots[0];
  EXPECT_EQ(t.dom().node(root).tag, "div");
  EXPECT_EQ(class_of(t, root), "app-container Light");

  auto parts = element_children(t, root);
  // App adds five children but four elements are expected, because CommonDialog renders no element
  // while every dialog is closed. The check is an ASSERT since the lines below index parts.
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(t.dom().node(parts[0]).tag, "style");
  // The sheet has to arrive as the element's text character for character, with nothing escaped or
  // trimmed.
  EXPECT_EQ(t.dom().text(parts[0]), std::string(app_stylesheet()));
  EXPECT_EQ(class_of(t, parts[1]), "top-toolbar");
  EXPECT_EQ(class_of(t, parts[2]), "main-content");
  EXPECT_EQ(class_of(t, parts[3]), "status-bar-wrapper");

  auto main = element_children(t, parts[2]);
  ASSERT_EQ(main.size(), 3u);
  // No document yet: the sidebar and the annotation panel are folded away.
  EXPECT_EQ(class_of(t, main[0]), "sidebar-container hidden");
  EXPECT_EQ(class_of(t, main[1]), "page-viewer");
  EXPECT_EQ(class_of(t, main[2]), "annotation-panel-container hidden");

  auto status = element_children(t, parts[3]);
  ASSERT_EQ(status.size(), 1u);
  // The class occurs twice, one inside the other: App's wrapper div carries it and so does the
  // element StatusBar renders. A search by this class alone would therefore find both.
  EXPECT_EQ(class_of(t, status[0]), "status-bar-wrapper");
  // The dialog host shows nothing while no dialog is open.
  EXPECT_TRUE(t.dom().find_class("print-dialog-overlay").empty());
}

// A component that hands the provided state to the test.
AppState* g_captured = nullptr;
// Copies the context into a static, so the pointer given to the test stays valid after the render
// returns. The copy holds signal handles and not the records, so a test that updates through it
// changes the state the mounted components use. Each new mount overwrites the copy with its own
// context.
ui::Node Probe() {
  static AppState kept;
  kept = ui::use_context<AppState>();
  g_captured = &kept;
  return ui::h("span").id("probe");
}

// Puts Probe inside the layout given to AppProvider, because the context exists only below the
// provider. Toolbar is part of the tree for its effect on the state: its first style sync turns
// the text colour from the record's default #000000 into the stroke colour that
// ProvidesTheInitialState expects.
ui::Node ProbeTree() {
  ui::Node layout = ui::h("div")
                        .child(ui::component(Probe))
                        .child(ui::component(Sidebar))
                        .child(ui::component(AnnotationPanel))
                        .child(ui::component(Toolbar));
  return ui::component(AppProvider, AppProviderProps{std::move(layout)});
}

// Checks the state as it stands after the first mount, which is the records' defaults plus what
// the components change while mounting. A new default in app_state.h needs the matching line
// changed here.
TEST(AppProviderTest, ProvidesTheInitialState) {
  TestApp t;
  t.mount(ui::component(ProbeTree));
  ASSERT_NE(g_captured, nullptr);
  AppState state = *g_captured;

  DocState doc = state.doc_state.peek();
  EXPECT_EQ(doc.page_count, 0u);
  EXPECT_EQ(doc.current_page, 0u);
  EXPECT_EQ(doc.editor, nullptr);
  EXPECT_TRUE(doc.pages.empty());
  EXPECT_FALSE(doc.file_path.has_value());
  EXPECT_FALSE(doc.user_info.has_value());
  EXPECT_FALSE(doc.modified);
  EXPECT_EQ(doc.summary, DocumentSummary{});
  // The stamp is random, so only its shape can be checked: the third group starts with 4, the UUID
  // version, and the fourth with 8, 9, a or b, the digits whose top two bits are 10.
  EXPECT_THAT(doc.doc_mod_stamp,
              testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-"
                                    "[0-9a-f]{12}"));

  UiState ui = state.ui_state.peek();
  EXPECT_EQ(ui.zoom, 80.0);
  EXPECT_EQ(ui.language, "zh");
  EXPECT_EQ(ui.active_tab, "home");
  EXPECT_TRUE(ui.sidebar_visible);
  EXPECT_FALSE(ui.annotation_panel_open);
  EXPECT_FALSE(ui.print_dialog_open);
  EXPECT_FALSE(ui.search_dialog_open);
  // Only 1 selects the dark ribbon controls, so the initial 2 means light.
  EXPECT_EQ(ui.theme, 2);
  EXPECT_EQ(ui.view_mode, 0);
  EXPECT_FALSE(ui.current_tool.has_value());
  EXPECT_TRUE(ui.selected_object_ids.empty());
  EXPECT_TRUE(ui.selected_annotation_ids.empty());
  EXPECT_TRUE(ui.open_dropdown.empty());
  EXPECT_TRUE(ui.search_text.empty());

  // Refers into the local copy of the UI record, so later changes to the signal would not show
  // here.
  const DrawStyle& style = ui.draw_style;
  EXPECT_EQ(style.stroke_color, "#FF0000");
  EXPECT_EQ(style.stroke_width, 1.5);
  EXPECT_FALSE(style.fill_color.has_value());
  EXPECT_FALSE(style.dash_pattern.has_value());
  EXPECT_EQ(style.line_cap, ofd::LineCap::kRound);
  EXPECT_EQ(style.line_join, ofd::LineJoin::kRound);
  EXPECT_EQ(style.miter_limit, 10.0);
  EXPECT_EQ(style.opacity, 1.0);
  EXPECT_EQ(style.font_family, "Microsoft YaHei");
  EXPECT_EQ(style.font_size, 12.0);
  // The ribbon's first style sync gives the text the stroke colour.
  EXPECT_EQ(style.text_color, "#FF0000");
  EXPECT_FALSE(style.bold || style.italic || style.underline || style.strikeout);

  EXPECT_EQ(state.history_state.peek(), HistoryState{});
  SelectionState sel = state.selection_state.peek();
  EXPECT_TRUE(sel.items.empty());
  // The drag mode and the pointer mode below both use 11 for idle; 0 would already name a resize
  // handle in the pointer record.
  EXPECT_EQ(sel.drag_mode, 11);
  EXPECT_FALSE(sel.drag_active);
  PointerState pointer = state.pointer_state.peek();
  EXPECT_EQ(pointer.mode, 11);
  EXPECT_FALSE(pointer.pressed || pointer.marquee_active || pointer.ctrl);
  EXPECT_EQ(pointer.pending_dx, 0.0);
}

// Checks both that a panel follows its state and that an update stays local. The edit log is
// emptied after the mount, one flag is changed, and each edit logged by the flush has to lie
// inside the annotation panel. The second half then drives the sidebar through both of its
// conditions.
TEST(AppProviderTest, PanelsFollowTheirFlagsAndOnlyTheyRenderAgain) {
  TestApp t;
  t.mount(ui::component(ProbeTree));
  AppState state = *g_captured;
  auto panel = t.dom().find_class("annotation-panel-container");
  ASSERT_EQ(panel.size(), 1u);
  // Discards the edits of the initial mount, which touch the whole tree and would fail the check
  // below.
  t.take_log();

  toggle_annotation_panel(state);
  t.runtime().flush();
  // The node id taken before the change is still used here, so the panel has to be updated in
  // place and not replaced by a new element.
  EXPECT_EQ(t.dom().attr(panel[0], "class"), "annotation-panel-container");
  // Only the panel changed: the toolbar and the provider were not redrawn.
  std::vector<std::string> log = t.take_log();
  // Without this check an empty log would let the loop below pass without testing anything.
  EXPECT_FALSE(log.empty());
  for (const std::string& edit : log) {
    // An edit starts with its operation and the id of the node it touches. If the second word is
    // no number, id is 0 and the edit fails the check instead of slipping through.
    std::istringstream words(edit);
    std::string op;
    ui::NodeId id = 0;
    words >> op >> id;
    // Climbs from the edited node towards the root and stops at the panel or at node 0. An edit to
    // the panel itself passes at once, one to a descendant passes after a few steps, and one
    // elsewhere ends at 0 and fails.
    ui::NodeId at = id;
    while (at != 0 && at != panel[0]) at = t.dom().node(at).parent;
    EXPECT_EQ(at, panel[0]) << edit;
  }

  // The sidebar shows only when it is switched on and there are pages.
  auto sidebar = t.dom().find_class("sidebar-container");
  ASSERT_EQ(sidebar.size(), 1u);
  // The sidebar is switched on by default, so adding a page is enough to reveal it. page_count
  // stays 0 here, so the sidebar has to go by the pages list.
  state.doc_state.update([](DocState& d) { RenderedPage p;
    p.id = "page1";
    d.pages.push_back(p); });
  t.runtime().flush();
  EXPECT_EQ(t.dom().attr(sidebar[0], "class"), "sidebar-container");
  // Switches the flag off while the page is still there, which shows that pages alone do not keep
  // the sidebar open.
  toggle_sidebar(state);
  t.runtime().flush();
  EXPECT_EQ(t.dom().attr(sidebar[0], "class"), "sidebar-container hidden");
}

TEST(AppStylesheetTest, HoldsTheVariablesOfBothSchemes) {
  std::string css(app_stylesheet());
  struct Var {
    const char* name;
    const char* light;
    const char* dark;  // null: not redefined
  };
  // Each row has to match the sheet literally, including the spaces inside the shadow values. A
  // colour changed in the stylesheet needs the same change here.
  const Var vars[] = {
      {"--bg-app", "#f3f2f1", "#201f1e"},
      {"--bg-document", "#ffffff", "#252423"},
      {"--bg-sidebar", "#faf9f8", "#2d2c2a"},
      {"--bg-panel", "#faf9f8", "#2d2c2a"},
      {"--bg-status", "#f3f2f1", "#201f1e"},
      {"--bg-tertiary", "#edebe9", "#3b3a38"},
      {"--bg-ribbon", "#ffffff", "#2d2c2a"},
      {"--bg-ribbon-tab", "#f3f2f1", "#201f1e"},
      {"--bg-ribbon-tab-hover", "#e5e5e5", "#3b3a38"},
      {"--bg-ribbon-tab-active", "#ffffff", "#2d2c2a"},
      {"--ribbon-border", "#c8c6c4", "#3b3a38"},
      {"--bg-button", "transparent", "transparent"},
      {"--bg-button-hover", "#e5e5e5", "#3b3a38"},
      {"--bg-button-active", "#cccccc", "#4a4947"},
      {"--bg-button-selected", "#edebe9", "#3b3a38"},
      {"--border-light", "#e1dfdd", "#3b3a38"},
      {"--border-medium", "#c8c6c4", "#4a4947"},
      {"--border-dark", "#a19f9d", "#605e5c"},
      {"--border-thumbnail", "#e5e7eb", "#4a4947"},
      {"--text-primary", "#323130", "#ffffff"},
      {"--text-secondary", "#605e5c", "#c8c6c4"},
      {"--text-disabled", "#a19f9d", "#797775"},
      {"--accent-color", "#0078d4", "#2899f0"},
      {"--accent-light", "#deecf9", "#2d2c2a"},
      {"--accent-hover", "#106ebe", "#4cb4ff"},
      {"--shadow-sm", "0 1px 2px rgba(0, 0, 0, 0.05)", "0 1px 2px rgba(0, 0, 0, 0.2)"},
      {"--shadow-md", "0 2px 8px rgba(0, 0, 0, 0.1)", "0 2px 8px rgba(0, 0, 0, 0.25)"},
      {"--shadow-lg", "0 4px 16px rgba(0, 0, 0, 0.12)", "0 4px 16px rgba(0, 0, 0, 0.3)"},
      {"--transition-fast", "0.1s ease", nullptr},
      {"--transition-normal", "0.2s ease", nullptr},
  };
  // Finds the first ":root {" in the sheet, which has to be the light block.
  std::size_t root = css.find(":root {");
  std::size_t dark = css.find("@media (prefers-color-scheme: dark) {\n  :root {");
  ASSERT_NE(root, std::string::npos);
  ASSERT_NE(dark, std::string::npos);
  // Both blocks have the same specificity, so the later one wins and the dark values must come
  // second. Were the dark block first, the plain search would find the ":root {" nested in it, at
  // a position beyond dark, and this check would fail.
  ASSERT_LT(root, dark);
  // The first closing brace ends the block, since the variable values contain no braces. In the
  // dark block it closes the nested :root and not the media query.
  std::string light_block = css.substr(root, css.find('}', root) - root);
  std::string dark_block = css.substr(dark, css.find('}', dark) - dark);
  for (const Var& v : vars) {
    SCOPED_TRACE(v.name);
    // The colon and semicolon make the match exact: "--bg-button: transparent;" cannot be
    // satisfied by "--bg-button-hover", whose name merely starts the same way.
    EXPECT_NE(light_block.find(std::string(v.name) + ": " + v.light + ";"), std::string::npos);
    if (v.dark != nullptr) {
      EXPECT_NE(dark_block.find(std::string(v.name) + ": " + v.dark + ";"), std::string::npos);
    } else {
      // Searches for the bare name, so a redefinition with another value or spacing is caught too.
      EXPECT_EQ(dark_block.find(v.name), std::string::npos);
    }
  }
}

TEST(AppStylesheetTest, HoldsTheSectionsClassesQueriesAndKeyframesInOrder) {
  std::string css(app_stylesheet());
  // One landmark per section, in the order of the sheet.
  const char* landmarks[] = {
      "* {",
      ":root {",
      "@media (prefers-color-scheme: dark) {\n  :root {",
      "body {",
      ".app-container {",
      ".top-toolbar {",
      ".toolbar-tab-bar {",
      ".toolbar-tab {",
      ".toolbar-tab-content {",
      ".toolbar-btn {",
      ".toolbar-group {",
      ".main-content {",
      ".sidebar-container {",
      ".viewer-container {",
      ".svg-render-layer {",
      ".status-bar-wrapper {",
      ".welcome-screen {",
      ".style-toolbar-group {",
      ".color-picker-container {",
      ".dropdown-container {",
      ".opacity-item {",
      ".annotation-panel-container {",
      ".print-dialog-overlay {",
      "@keyframes fadeIn {",
      "::-webkit-scrollbar {",
      "@media (max-width: 768px) {",
      "@media (max-width: 480px) {",
      ":focus-visible {",
      "@media (prefers-reduced-motion: reduce) {",
      ".search-overlay {",
  };
  // Each search starts where the previous landmark was found, so a section that moved ahead of its
  // predecessor is not found. A missing landmark leaves the position unchanged, and the ones after
  // it are still checked.
  std::size_t at = 0;
  for (const char* mark : landmarks) {
    std::size_t found = css.find(mark, at);
    EXPECT_NE(found, std::string::npos) << "missing or out of order: " << mark;
    if (found != std::string::npos) at = found;
  }

  const char* classes[] = {
      "left-toolbar", "right-toolbar", "tab-buttons-container", "tab-active", "tab-indicator",
      "btn-active", "btn-sm", "btn-md", "btn-lg", "btn-icon", "btn-label", "file-upload-btn",
      "hidden-file-input", "toolbar-divider", "page-indicator-display", "zoom-reset-btn",
      "sidebar-container.hidden", "sidebar", "thumbnail-list", "thumbnail-item", "selected",
      "thumbnail-preview", "placeholder", "thumbnail-info", "thumbnail-title", "thumbnail-page",
      "sidebar-actions", "sidebar-btn", "sidebar-btn-add", "sidebar-btn-delete", "page-viewer",
      "page-content", "page-canvas", "no-page-content", "document-viewer", "link-container",
      "page-controls", "zoom-controls", "page-indicator", "zoom-display", "nav-button",
      "zoom-button", "zoom-reset-button", "ofd-link-button", "active", "status-divider",
      "welcome-content", "welcome-logo", "logo-circle", "welcome-title", "welcome-subtitle",
      "welcome-contact", "welcome-link", "btn-primary", "welcome-upload-btn", "empty-state",
      "empty-state-btn", "style-item", "style-label", "style-divider", "color-picker-trigger",
      "transparent-bg", "color-dropdown", "color-dropdown-overlay", "color-section",
      "color-section-title", "color-grid", "color-option", "color-custom-section",
      "color-custom-controls", "color-hex-input", "color-text-input", "color-add-btn",
      "color-transparent-section", "color-transparent-btn", "dropdown-trigger",
      "dropdown-selected", "dropdown-arrow", "open", "dropdown-menu", "dropdown-item",
      "opacity-slider", "opacity-value", "hidden", "annotation-panel-header", "panel-title",
      "panel-count", "annotations-list", "empty-annotations", "empty-icon", "empty-text",
      "annotation-card", "annotation-card-header", "annotation-type", "annotation-actions",
      "annotation-edit-btn", "annotation-delete-btn", "delete-active", "annotation-remark",
      "annotation-remark-text", "remark-empty", "annotation-edit-area", "annotation-textarea",
      "annotation-edit-actions", "annotation-cancel-btn", "annotation-save-btn",
      "annotation-meta", "print-dialog", "dialog-title", "dialog-section", "section-label",
      "radio-group", "horizontal", "radio-option", "page-range-inputs", "range-input",
      "form-select", "number-input", "copies-input", "range-slider", "margin-grid",
      "margin-input", "dialog-buttons", "dialog-btn", "cancel-btn", "confirm-btn",
      "search-dialog", "search-header", "search-input", "search-close-btn",
      "search-results-list", "search-result-item", "result-content", "result-icon",
      "icon-text", "icon-annotation", "icon-other", "result-text", "result-page",
      "search-no-results", "search-footer", "search-nav-buttons", "search-nav-btn",
      "search-status", "search-dialog.theme-dark", "search-input.theme-dark",
      "search-close-btn.theme-dark", "search-nav-btn.theme-dark",
  };
  for (const char* cls : classes) {
    // An entry may itself contain a dot: "sidebar-container.hidden" becomes
    // ".sidebar-container.hidden", which matches only a rule naming both classes together.
    std::string selector = std::string(".") + cls;
    // A class name must be followed by something that ends it.
    bool found = false;
    // Goes on past hits that are only the start of a longer name. For ".sidebar", a hit in
    // ".sidebar-container" is followed by "-" and rejected, and the search resumes one character
    // later.
    for (std::size_t at2 = css.find(selector); at2 != std::string::npos;
         at2 = css.find(selector, at2 + 1)) {
      // A hit at the very end of the sheet reads the string's terminating null, which is valid for
      // std::string and counts as no match.
      char next = css[at2 + selector.size()];
      if (next == ' ' || next == ',' || next == '.' || next == ':' || next == '{' ||
          next == '\n') {
        found = true;
        break;
      }
    }
    EXPECT_TRUE(found) << "no rule for " << selector;
  }

  // Keyframes are searched from the start of the sheet, so their order does not matter here.
  for (const char* kf : {"fadeIn", "slideUp", "slideIn", "thumbnailFadeIn", "annotationFadeIn"}) {
    EXPECT_NE(css.find(std::string("@keyframes ") + kf + " {"), std::string::npos) << kf;
  }
  EXPECT_NE(css.find("animation: thumbnailFadeIn 0.2s ease;"), std::string::npos);
  EXPECT_NE(css.find("outline: 2px solid var(--accent-color);"), std::string::npos);
  // The stylesheet travels inside a style element as text: it must not
  // close that element early.
  EXPECT_EQ(css.find("</"), std::string::npos);
}

}  // namespace
}  // namespace app
