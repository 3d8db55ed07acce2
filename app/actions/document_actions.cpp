#include "app/actions/document_actions.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/actions/internal/engine.h"
#include "app/actions/notice_actions.h"
#include "app/identity/user_info.h"
#include "ofd/base/utf8_decode.h"
#include "ofd/document/opened_document.h"
#include "ofd/document/page_box.h"
#include "ofd/document/shown_page.h"
#include "ofd/render/render_util.h"
#include "ofd/types/boundary.h"
#include "ofd/types/color.h"
#include "ui/stage_trace.h"
#include "ui/task.h"

namespace app {
namespace {

// Page `index` not drawn yet, sized by `box` when that is known.
RenderedPage page_placeholder(std::size_t index, const std::optional<ofd::Boundary>& box) {
  RenderedPage page;
  page.id = fmt::format("page{}", index + 1);
  page.index = index;
  if (box) {
    page.width = box->width;
    page.height = box->height;
  }
  return page;
}

ActionResult fail_load(const AppState& state, std::string text) {
  std::fprintf(stderr, "Failed to load document: %s\n", text.c_str());
  report_load_failure(state, text);
  return std::unexpected(std::move(text));
}

}  // namespace

ofd::RenderConfig app_render_config() {
  ofd::RenderConfig config;
  config.dpi = 96.0;
  config.scale = 1.0;
  config.background_color = ofd::Color{ofd::ColorSpaceType::kRgb, {1, 1, 1, 0}, 1};
  config.render_background = true;
  config.render_templates = false;
  config.render_annotations = true;
  config.antialias = true;
  config.max_texture_size = {4096, 4096};
  config.image_cache_size = 100;
  config.backend_type = ofd::BackendType::kSvg;
  config.page_margin = 0.0;
  return config;
}

std::expected<RenderedPage, std::string> render_page(std::size_t index,
                                                     const ofd::OfdDocument& document,
                                                     const ofd::RenderConfig& config) {
  if (index >= document.page_count()) {
    return std::unexpected(fmt::format("Failed to render page {}: no page at index {}", index,
                                       index));
  }
  // A page read on first use: a damaged part fails this page alone.
  auto shown = ofd::read_shown_page(document, index);
  if (!shown) return std::unexpected(fmt::format("Failed to render page {}: {}", index, shown.error().display()));
  fmt::print("Extracting text from page {}...\n", index + 1);
  fmt::print("Rendering page {}...\n", index + 1);
  auto output = internal::render_page_output(document, index, config);
  if (!output) return std::unexpected(output.error());
  const std::vector<std::uint8_t>* bytes = &output->bytes;
  fmt::print("render data: {}\n", bytes->size());

  std::string content;
  if (config.backend_type != ofd::BackendType::kSvg) {
    fmt::print("image content.\n");
    content = fmt::format(R"(<img src="{}" width="100%" height="100%" />)",
                          ofd::to_data_uri(*bytes, "image/png"));
  } else {
    fmt::print("SVG content.\n");
    std::string_view svg(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (ofd::first_utf8_fault(svg) != svg.size()) {
      return std::unexpected(
          std::string("Failed to convert SVG to string: invalid utf-8 sequence"));
    }
    content.assign(svg);
  }
  std::fflush(stdout);

  RenderedPage rendered;
  rendered.id = fmt::format("page{}", index + 1);
  rendered.text = std::move(shown->text);
  rendered.content = std::move(content);
  rendered.cut = output->cut;
  rendered.index = index;
  rendered.width = shown->box.width;
  rendered.height = shown->box.height;
  return rendered;
}

RenderedPage page_not_drawn(std::size_t index, const ofd::OfdDocument& document) {
  return page_placeholder(index, ofd::known_page_box(document, index));
}

std::expected<std::vector<RenderedPage>, std::string> render_all_pages(
    const ofd::OfdDocument& document) {
  ofd::RenderConfig config = app_render_config();
  std::vector<RenderedPage> pages;
  for (std::size_t i : document.page_indices()) {
    auto page = render_page(i, document, config);
    if (!page) {
      // A page that cannot be drawn keeps its place, not drawn, and is
      // reported; the pages after it keep their numbers.
      std::fprintf(stderr, "%s\n", page.error().c_str());
      pages.push_back(page_not_drawn(i, document));
      continue;
    }
    pages.push_back(std::move(*page));
  }
  return pages;
}

ActionResult load_document(const AppState& state, std::optional<std::string> file_path,
                           std::vector<std::uint8_t> bytes) {
  ui::trace_stage("load: opening the package");
  auto opened = ofd::open_document(std::move(bytes));
  ui::trace_stage("load: package opened");
  if (!opened) {
    return fail_load(state, fmt::format("Failed to parse OFD document: {}", opened.error().display()));
  }
  ofd::OfdDocument& document = opened->document;
  DocumentSummary summary{std::move(opened->title).value_or("Untitled"),
                          std::move(opened->author).value_or("Unknown")};
  std::uint64_t page_count = opened->page_boxes.size();

  // The document shows as soon as its first page is drawn; the others are
  // drawn when they are shown (draw_pages, request_pages) and wait as
  // "loading" placeholders until then.
  std::vector<RenderedPage> pages;
  pages.reserve(page_count);
  for (std::size_t i = 0; i < page_count; ++i) {
    pages.push_back(page_placeholder(i, opened->page_boxes[i]));
  }
  // A first page that cannot be drawn is one page: the document opens and
  // that page says it cannot be shown, as any other page would.
  bool first_failed = false;
  if (!pages.empty()) {
    auto first = render_page(0, document, app_render_config());
    if (first) {
      pages.front() = std::move(*first);
    } else {
      std::fprintf(stderr, "%s\n", first.error().c_str());
      first_failed = true;
    }
  }
  ui::trace_stage("load: first page drawn");

  EditorHandle editor = internal::make_editor(std::move(document));
  UserInfo user = load_user_info();

  state.doc_state.update([&](DocState& doc) {
    doc.summary = std::move(summary);
    doc.pages = std::move(pages);
    doc.page_count = page_count;
    doc.current_page = 0;
    doc.modified = false;
    doc.file_path = std::move(file_path);
    doc.editor = std::move(editor);
    doc.user_info = std::move(user);
    if (first_failed) doc.pages.front().failed_stamp = doc.doc_mod_stamp;
  });
  state.ui_state.update([](UiState& s) {
    s.zoom = 100.0;
    s.load_error.reset();
    s.notice.reset();
  });
  clear_selection_lists(state);
  ui::trace_stage("load: state written");
  return {};
}

namespace {

// What a drawing request needs from the state: the editor, the stamp the
// pages are drawn against, and the pages of `indices` that the state shows
// as not drawn yet, in order, each once. Read without copying the pages.
struct DrawRequest {
  EditorHandle editor;
  std::string stamp;
  std::vector<std::size_t> wanted;
};

DrawRequest pages_to_draw(const AppState& state, const std::vector<std::size_t>& indices) {
  return state.doc_state.with([&](const DocState& doc) {
    DrawRequest request{doc.editor, doc.doc_mod_stamp, {}};
    for (std::size_t i : indices) {
      if (i >= doc.pages.size() || doc.pages[i].content) continue;
      // Reported once; asked for again only once the document has changed
      // (the thumbnails ask for the pages near the view on every state
      // write).
      if (doc.pages[i].failed_stamp == doc.doc_mod_stamp) continue;
      if (std::find(request.wanted.begin(), request.wanted.end(), i) == request.wanted.end()) {
        request.wanted.push_back(i);
      }
    }
    return request;
  });
}

// A page being drawn on a worker: a page asked for again meanwhile is not
// drawn twice. The claim ends when the last of the task's steps that hold
// it is gone, whether the result was stored or dropped.
class InFlight {
 public:
  static std::shared_ptr<InFlight> claim(const SharedEditor* editor, std::size_t index) {
    std::lock_guard lock(mutex());
    if (!claims().insert({editor, index}).second) return nullptr;
    return std::shared_ptr<InFlight>(new InFlight(editor, index));
  }
  ~InFlight() {
    std::lock_guard lock(mutex());
    claims().erase({editor_, index_});
  }

 private:
  InFlight(const SharedEditor* editor, std::size_t index) : editor_(editor), index_(index) {}
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  static std::set<std::pair<const SharedEditor*, std::size_t>>& claims() {
    static std::set<std::pair<const SharedEditor*, std::size_t>> s;
    return s;
  }
  const SharedEditor* editor_;
  std::size_t index_;
};

// Page `index` as its drawing's failure is stored: no content, failed
// under `stamp`.
RenderedPage failed_page(std::size_t index, const std::string& stamp) {
  RenderedPage page;
  page.index = index;
  page.failed_stamp = stamp;
  return page;
}

// Stores drawn pages, in one state write, when the state still shows that
// document, unchanged since the drawing began, with the page not drawn. A
// page without content stands for a failure: the page is marked failed.
void store_drawn_pages(const AppState& state, const EditorHandle& editor,
                       const std::string& stamp, std::vector<RenderedPage> pages) {
  state.doc_state.update([&](DocState& doc) {
    if (doc.editor != editor || doc.doc_mod_stamp != stamp) return;
    for (RenderedPage& page : pages) {
      const std::size_t i = page.index;
      if (i >= doc.pages.size() || doc.pages[i].content) continue;
      if (!page.content) {
        doc.pages[i].failed_stamp = page.failed_stamp;
        continue;
      }
      page.id = doc.pages[i].id;  // a page added by the editor keeps its own
      doc.pages[i] = std::move(page);
    }
  });
}

// Pages the workers have drawn for one request, waiting for their state
// write: every write renders the thumbnail list again, so the pages that
// arrive while the UI thread is busy are stored together.
struct DrawnPages {
  std::vector<RenderedPage> pages;
  // Their claims last until they are stored: a page asked for meanwhile is
  // not drawn again.
  std::vector<std::shared_ptr<InFlight>> claims;
  bool write_posted = false;
};

}  // namespace

void draw_pages(const AppState& state, const std::vector<std::size_t>& indices) {
  const DrawRequest request = pages_to_draw(state, indices);
  if (!request.editor) return;
  for (std::size_t i : request.wanted) {
    std::expected<RenderedPage, std::string> drawn;
    {
      std::lock_guard lock(request.editor->mutex);
      drawn = render_page(i, internal::editor_document(*request.editor->editor), app_render_config());
    }
    std::vector<RenderedPage> one;
    if (drawn) {
      one.push_back(std::move(*drawn));
    } else {
      std::fprintf(stderr, "%s\n", drawn.error().c_str());
      one.push_back(failed_page(i, request.stamp));
    }
    store_drawn_pages(state, request.editor, request.stamp, std::move(one));
  }
}

void request_pages(const AppState& state, const std::vector<std::size_t>& indices) {
  const DrawRequest request = pages_to_draw(state, indices);
  if (!request.editor) return;
  auto drawn_pages = std::make_shared<DrawnPages>();
  for (std::size_t i : request.wanted) {
    auto in_flight = InFlight::claim(request.editor.get(), i);
    if (!in_flight) continue;  // a worker draws it already
    EditorHandle editor = request.editor;
    // The worker holds the editor while it draws, like every other user of
    // the document; the result is stored on the UI thread.
    ui::spawn_blocking<std::expected<RenderedPage, std::string>>(
        [editor, i, in_flight] {
          std::lock_guard lock(editor->mutex);
          return render_page(i, internal::editor_document(*editor->editor), app_render_config());
        },
        [state, editor, i, in_flight, stamp = request.stamp,
         drawn_pages](std::expected<RenderedPage, std::string> drawn) {
          if (drawn) {
            drawn_pages->pages.push_back(std::move(*drawn));
          } else {
            std::fprintf(stderr, "%s\n", drawn.error().c_str());
            drawn_pages->pages.push_back(failed_page(i, stamp));
          }
          drawn_pages->claims.push_back(in_flight);
          if (drawn_pages->write_posted) return;
          drawn_pages->write_posted = true;
          ui::spawn([state, editor, stamp, drawn_pages] {
            drawn_pages->write_posted = false;
            store_drawn_pages(state, editor, stamp, std::exchange(drawn_pages->pages, {}));
            drawn_pages->claims.clear();
          });
        });
  }
}

}  // namespace app
