// Fuzz target: opens a document from arbitrary bytes, makes the edits a user
// makes (a path and a text on the first page, a highlight on the last page
// and a new remark for it, a moved object, a page added and one deleted, an
// undo and a redo), then saves it through the archive writer the editor
// uses into a temporary folder and opens what was written again. Edits may
// fail on a document that lacks what they need; that is an answer. A crash,
// a sanitizer report, or a save that succeeds but writes a package that does
// not open again with the same pages (lost or corrupted data) is a finding.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "ofd/content_ops/page_ops.h"
#include "ofd/document/open_package.h"
#include "ofd/document/save_package.h"
#include "ofd/editor/document_editor.h"

namespace {

// A folder of this process's own, removed when the process ends normally.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ofd-save-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

[[noreturn]] void finding(const char* what, const std::string& detail) {
  std::fprintf(stderr, "save_fuzzer: %s: %s\n", what, detail.c_str());
  std::abort();
}

void edit(ofd::DocumentEditor& editor) {
  ofd::OfdDocument& doc = editor.document();
  const std::size_t last = doc.page_count() == 0 ? 0 : doc.page_count() - 1;

  ofd::PathObject path;
  path.boundary = "10 10 20 20";
  path.abbreviated_data = "M 0 0 L 20 20 C 5 5 10 0 20 0 B";
  (void)editor.add_object(0, path);

  ofd::TextObject text;
  text.boundary = "30 30 60 10";
  text.font.size = "5";
  text.text_codes.push_back(ofd::TextCode{.text = "文字 <&>\"'", .x = 0.0, .y = 5.0});
  (void)editor.add_object(0, text);

  ofd::Annotation highlight;
  highlight.annot_type = "Highlight";
  highlight.subtype = "Highlight";
  highlight.remark = "first";
  highlight.appearance.emplace();
  highlight.appearance->boundary = "5 5 30 8";
  if (editor.add_annotation(last, highlight)) {
    if (const ofd::PageAnnot* list = doc.page_annotations(last); list && !list->annots.empty()) {
      (void)editor.update_annotation(last, list->annots.back().id, {{"remark", "second"}});
    }
  }

  if (const ofd::Page* page = doc.page(0); page && page->content) {
    for (const ofd::Layer& layer : page->content->layers) {
      if (layer.objects.empty()) continue;
      editor.set_current_page(0);
      editor.set_selected_objects({layer.objects.front().id()});
      (void)editor.adjust_selection(2, 3, 1, -1, 0);
      break;
    }
  }

  (void)editor.add_page(ofd::new_page("", 210, 297));
  if (doc.page_count() > 1) (void)editor.delete_page(1);
  (void)editor.undo();
  (void)editor.redo();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto opened = ofd::fuzz::open_fuzz_input(data, size);
  if (!opened) return 0;
  ofd::DocumentEditor editor(std::move(*opened));
  edit(editor);
  ofd::OfdDocument& doc = editor.document();

  static const TempFolder folder;
  const std::filesystem::path target = folder.path() / "saved.ofd";
  auto saved = ofd::write_package(doc, target);
  if (!saved) {
    (void)saved.error().display();
    return 0;
  }
  auto again = ofd::open_package(read_file(target));
  if (!again) finding("the saved package does not open", again.error().display());
  if (again->page_count() != doc.page_count()) {
    finding("the saved package has other pages",
            std::to_string(again->page_count()) + " instead of " + std::to_string(doc.page_count()));
  }
  return 0;
}
