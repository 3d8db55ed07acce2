#include "app/components/drawing/insertion.h"

#include <fmt/core.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "app/actions/document_read.h"
#include "app/actions/edit_actions.h"
#include "app/actions/notice_actions.h"
#include "app/components/drawing/content_builder.h"
#include "app/components/drawing/path_annotation_builder.h"
#include "app/components/file_filters.h"
#include "ofd/base/error.h"
#include "ofd/base/result.h"
#include "ofd/render/image_codec.h"
#include "platform/text.h"

namespace app {
namespace {

[[nodiscard]] ofd::Result<std::vector<std::uint8_t>> read_whole_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::unexpected(ofd::OfdError::io_errno(errno, platform::display_path(path)));
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::unexpected(ofd::OfdError::io_errno(errno, platform::display_path(path)));
  return bytes;
}

// The part of the file name after its last dot; empty when there is none or
// it is not valid UTF-8.
std::string extension_of(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  std::string ext = name.substr(dot + 1);
  return platform::is_utf8(ext) ? ext : std::string();
}

void end_tool(const AppState& state) {
  state.ui_state.update([](UiState& s) { s.current_tool.reset(); });
}

platform::FileDialogProvider& dialogs_of(const InsertContext& context) {
  if (context.dialogs) return *context.dialogs;
  static const std::unique_ptr<platform::FileDialogProvider> desktop = platform::DesktopFileDialogProvider::create();
  return *desktop;
}

// Asks for an image file and builds its object at the shape's box; nothing
// when the dialog is cancelled, or when the file cannot be read or is no
// image (the notice then says why: inserted, it would show nothing).
std::optional<ofd::ContentObject> image_from_dialog(const InsertContext& context, ContentBuilder& builder,
                                                    const PathData& shape) {
  std::optional<platform::FileRecord> chosen = dialogs_of(context).pick_file(image_file_filters());
  if (!chosen) {
    fmt::print("No image selected\n");
    return std::nullopt;
  }
  auto bytes = read_whole_file(chosen->native_path);
  if (!bytes) {
    fmt::print("Error reading image file: {}\n", bytes.error().display());
    show_notice(context.state, "insert_image_failed", bytes.error().display());
    return std::nullopt;
  }
  if (ofd::sniff_image_kind(*bytes) == ofd::ImageKind::kUnknown) {
    const std::string name = platform::display_path(chosen->native_path);
    fmt::print("Not an image file: {}\n", name);
    show_notice(context.state, "not_an_image", name);
    return std::nullopt;
  }
  return builder.build_image_object(*bytes, shape.boundary, 0, extension_of(chosen->native_path));
}

}  // namespace

void finish_drawn_path(const InsertContext& context, const PathData& shape) {
  const std::string tab = context.state.ui_state.with([](const UiState& s) { return s.active_tab; });
  fmt::print("add_path_annotation add_page_object {}\n", tab);
  if (tab == "home") {
    insert_drawn_content(context, shape);
  } else {
    // A refused annotation has put up its notice.
    add_path_annotation(context.state, shape);
  }
}

void insert_drawn_content(const InsertContext& context, const PathData& shape) {
  const UiState ui = context.state.ui_state.peek();
  const std::optional<DrawTool> tool = ui.current_tool;
  ContentBuilder builder = ContentBuilder::create(ui.draw_style);

  std::optional<ofd::ContentObject> object;
  if (tool == DrawTool::kStamp || tool == DrawTool::kImage) {
    object = image_from_dialog(context, builder, shape);
    if (!object) return;  // the tool stays chosen for another try
  } else if (tool == DrawTool::kText) {
    context.pending_text_box.set(shape.boundary);
    return;
  } else {
    object = builder.build_path_object(shape.points, shape.tool, ui.draw_style.stroke_color, ui.draw_style.fill_color,
                                       ui.draw_style.stroke_width, shape.boundary);
  }
  if (!object) return;
  // A refused edit puts up its notice (edit_actions.h) and keeps the tool
  // for another try.
  if (!add_object(context.state, std::move(*object))) return;
  // Free drawing keeps its tool, so that strokes follow one another.
  if (tool != DrawTool::kFreeDraw) end_tool(context.state);
}

std::optional<std::string> add_path_annotation(const AppState& state, const PathData& shape) {
  const UiState ui = state.ui_state.peek();
  PathAnnotationBuilder builder = PathAnnotationBuilder::create(ui.draw_style);
  if (auto user = state.doc_state.with([](const DocState& d) { return d.user_info; })) {
    builder = std::move(builder).with_user(std::move(*user));
  }
  std::optional<ofd::Annotation> annotation = builder.build(shape);
  if (!annotation) return std::nullopt;

  if (ui.annotation_note && ui.annotation_note->tool == shape.tool) {
    const AnnotationNote& note = *ui.annotation_note;
    if (!note.text.empty()) annotation->remark = note.text;
    if (note.link) annotation->parameters.parameters.push_back(ofd::Parameter{"URI", note.link});
    state.ui_state.update([](UiState& s) { s.annotation_note.reset(); });
  }

  if (!add_annotation(state, std::move(*annotation))) return std::nullopt;
  state.ui_state.update([](UiState& s) { s.annotation_panel_open = true; });
  // The document named the annotation anew as it took it, at the end of the
  // current page's list: that name is the one anything can find it by.
  auto [editor, page] = state.doc_state.with([](const DocState& d) { return std::pair(d.editor, d.current_page); });
  return read_open_document(editor, [page](const ofd::OfdDocument& document) {
    const ofd::PageAnnot* list = document.page_annotations(page);
    return list && !list->annots.empty() ? list->annots.back().id : std::string();
  });
}

void save_text_box(const InsertContext& context, const std::string& /*id*/, const std::string& text) {
  fmt::print("Saved: {}\n", text);
  insert_text(context, text);
}

void cancel_text_box(const InsertContext& context) {
  context.pending_text_box.set(std::nullopt);
  end_tool(context.state);
}

void insert_text(const InsertContext& context, const std::string& text) {
  if (text.empty()) {
    context.pending_text_box.set(std::nullopt);
    return;
  }
  const DrawStyle style = context.state.ui_state.peek().draw_style;
  ContentBuilder builder = ContentBuilder::create(style);
  const ofd::Boundary box = context.pending_text_box.peek().value_or(ofd::Boundary{0, 0, 4.0, 3.0});
  // A refused edit puts up its notice and keeps the box and the tool, so
  // that the text is not lost.
  if (!add_object(context.state, builder.build_text_object(text, box, style.font_family, style.font_size))) return;
  end_tool(context.state);
}

}  // namespace app
