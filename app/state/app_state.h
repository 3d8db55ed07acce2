// The shared state of the editor's user interface: five signals that
// AppProvider creates once and provides to the whole tree as AppState.
//
// DocState holds the open document (behind the shared, mutex-guarded editor
// handle), its rendered pages and the stamp whose change makes the page view
// render the current page again; UiState the view settings, selection id
// lists, panel and dialog flags and the default drawing style; the three
// small records the undo/redo availability, the pointer-picked selection and
// the page view's pointer state. Everything here is touched on the UI thread
// only; the editor is the one piece behind a mutex.
#ifndef APP_STATE_APP_STATE_H_
#define APP_STATE_APP_STATE_H_

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/identity/user_info.h"
#include "app/state/draw_tool.h"
#include "ofd/model/path_object.h"
#include "ofd/types/boundary.h"
#include "ofd/types/matrix.h"
#include "ui/signal.h"

namespace ofd {
class DocumentEditor;
}

namespace app {

// The open document's editor with the mutex every locker takes for one
// editor operation. Shared by the document state and running actions; the
// editor goes with the last holder.
struct SharedEditor {
  explicit SharedEditor(std::unique_ptr<ofd::DocumentEditor> e);
  ~SharedEditor();
  std::mutex mutex;
  std::unique_ptr<ofd::DocumentEditor> editor;
};
using EditorHandle = std::shared_ptr<SharedEditor>;

// Title and author of the open document ("Untitled" / "Unknown" when the
// document information has none; both empty before any load).
struct DocumentSummary {
  std::string title;
  std::string author;
  bool operator==(const DocumentSummary&) const = default;
};

// One page rendered for the page view, the thumbnails and printing.
struct RenderedPage {
  std::string id;                      // "page{n}" (1-based), "page_{n}" when added
  std::string text;                    // the page's plain text
  std::optional<std::string> content;  // SVG markup; absent until rendered
  // The document stamp under which drawing this page failed last; empty
  // when it has not failed. Such a page is not drawn again until the stamp
  // changes, and shows that it cannot be shown.
  std::string failed_stamp;
  // Drawn without all of its content: the renderer left out some of what
  // the page places again many times (app/README.md). The view says so.
  bool cut = false;
  std::uint64_t index = 0;             // 0-based page index
  double width = 0;                    // page box, millimetres
  double height = 0;
  bool operator==(const RenderedPage&) const = default;
};

struct DocState {
  DocumentSummary summary;
  std::vector<RenderedPage> pages;
  // The path as given to the load action: native bytes, never re-encoded.
  std::optional<std::string> file_path;
  std::optional<UserInfo> user_info;
  std::uint64_t current_page = 0;
  EditorHandle editor;  // null until the first successful load
  std::uint64_t page_count = 0;
  // Hyphenated lower-case version-4 UUID; a change re-renders the current page.
  std::string doc_mod_stamp;
  bool modified = false;
};

// The style given to new content objects and drawn paths.
struct DrawStyle {
  std::string stroke_color = "#FF0000";
  double stroke_width = 1.5;
  std::optional<std::string> fill_color;
  std::optional<std::vector<double>> dash_pattern;
  ofd::LineCap line_cap = ofd::LineCap::kRound;
  ofd::LineJoin line_join = ofd::LineJoin::kRound;
  double miter_limit = 10.0;
  double opacity = 1.0;
  std::string font_family = "Microsoft YaHei";
  double font_size = 12.0;  // points: the builder writes millimetres
  std::string text_color = "#000000";
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
  bool operator==(const DrawStyle&) const = default;
};

// A note or link typed into the page's context menu for an annotation tool.
// The context menu stores it with the tool it chose; the next path
// annotation drawn with that tool takes the note as its remark and the link
// as its "URI" parameter, and the note is used up.
struct AnnotationNote {
  DrawTool tool = DrawTool::kNone;
  std::string text;
  std::optional<std::string> link;
  bool operator==(const AnnotationNote&) const = default;
};

// A message for the user that stays until the next successful action: the
// text key of its heading (shown in the interface's language) and the
// failure's own text, shown as it is (empty: the heading says it all).
struct Notice {
  std::string key;
  std::string detail;
  bool operator==(const Notice&) const = default;
};

struct UiState {
  DrawStyle draw_style;
  std::vector<std::string> selected_annotation_ids;
  std::vector<std::string> selected_object_ids;
  std::string language = "zh";
  std::string active_tab = "home";
  std::string open_dropdown;  // empty: no picker open
  std::string search_text;
  double zoom = 80.0;  // percent
  bool sidebar_visible = true;
  bool annotation_panel_open = false;
  bool print_dialog_open = false;
  bool search_dialog_open = false;
  std::uint8_t theme = 2;  // 1 = dark variant of ribbon controls, else light
  std::uint8_t view_mode = 0;
  std::optional<DrawTool> current_tool;
  std::optional<AnnotationNote> annotation_note;
  // The failure text of the last load that failed; a successful load
  // clears it. The welcome screen shows it.
  std::optional<std::string> load_error;
  // Shown in the status bar while a document is open (notice_actions.h).
  std::optional<Notice> notice;
  bool operator==(const UiState&) const = default;
};

struct HistoryState {
  bool can_undo = false;
  bool can_redo = false;
  bool operator==(const HistoryState&) const = default;
};

enum class SelectionItemType : std::uint8_t {
  kText,
  kImage,
  kPath,
  kAnnotation,
  kLayer,
  kPage,
  kStamp,
  kFreehand,
  kRectangle,
  kCircle,
  kLine,
  kArrow,
  kHighlight,
  kUnderline,
  kStrikeout,
  kTextBox,
  kComposite,
  kUnknown,
};

// The variant name ("Text", "TextBox", ...), the item type's debug text.
std::string_view selection_item_type_name(SelectionItemType type);

struct SelectionItem {
  std::string id;
  SelectionItemType type_ = SelectionItemType::kUnknown;
  ofd::Boundary boundary;  // page millimetres
  double rotation = 0;
  std::uint64_t page_index = 0;
  std::optional<ofd::Matrix> transform;
  // Exact comparison of every field: a NaN rotation never compares equal.
  bool operator==(const SelectionItem&) const = default;
};

struct SelectionState {
  std::vector<SelectionItem> items;
  double drag_start_x = 0;
  double drag_start_y = 0;
  double drag_current_x = 0;
  double drag_current_y = 0;
  bool drag_active = false;
  std::uint8_t drag_mode = 11;  // 11: no drag; 13: press on an item

  // Removes the item with the same id when there is one (the given item is
  // dropped), else appends the given item.
  void toggle_item(SelectionItem item);
};

struct PointerState {
  double pending_dx = 0;
  double pending_dy = 0;
  double pending_dw = 0;
  double pending_dh = 0;
  double marquee_x = 0;
  double marquee_y = 0;
  double marquee_width = 0;
  double marquee_height = 0;
  double marquee_start_x = 0;
  double marquee_start_y = 0;
  double pointer_x = 0;
  double pointer_y = 0;
  double previous_x = 0;
  double previous_y = 0;
  double release_x = 0;
  double release_y = 0;
  std::uint8_t mode = 11;  // 0-10 handle, 11 idle, 19 panning, 24 right press
  std::uint8_t button = 0;
  bool pressed = false;
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  bool meta = false;
  bool marquee_active = false;
};

// The context record: copying it copies the five handles, not the records.
struct AppState {
  ui::Signal<DocState> doc_state;
  ui::Signal<UiState> ui_state;
  ui::Signal<HistoryState> history_state;
  ui::Signal<SelectionState> selection_state;
  ui::Signal<PointerState> pointer_state;

  // Five fresh standalone signals with the initial records (a new stamp);
  // AppProvider makes its own, tests and tools use this.
  static AppState create_standalone();
};

// The initial document state: no document, a fresh random stamp.
DocState initial_doc_state();

}  // namespace app

#endif  // APP_STATE_APP_STATE_H_
