// The round the save fuzzer makes on each input, kept in one place so that
// the replay of fuzz/findings/ in the test suite makes exactly the same one:
// open the document, make the edits a user makes (a path and a text on the
// first page, a highlight on the last page and a new remark for it, a moved
// object, a page added and one deleted, an undo and a redo), save it through
// the archive writer the editor uses, and open what was written again.
#ifndef OFD_FUZZ_SAVE_ROUND_H_
#define OFD_FUZZ_SAVE_ROUND_H_

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "ofd/content_ops/page_ops.h"
#include "ofd/document/open_package.h"
#include "ofd/document/save_package.h"
#include "ofd/editor/document_editor.h"

namespace ofd::fuzz {

// Edits may fail on a document that lacks what they need; that is an
// answer, not a fault.
inline void make_user_edits(DocumentEditor& editor) {
  OfdDocument& doc = editor.document();
  const std::size_t last = doc.page_count() == 0 ? 0 : doc.page_count() - 1;

  PathObject path;
  path.boundary = "10 10 20 20";
  path.abbreviated_data = "M 0 0 L 20 20 C 5 5 10 0 20 0 B";
  (void)editor.add_object(0, path);

  TextObject text;
  text.boundary = "30 30 60 10";
  text.font.size = "5";
  TextCode code;
  code.text = "文字 <&>\"'";
  code.x = 0.0;
  code.y = 5.0;
  text.text_codes.push_back(code);
  (void)editor.add_object(0, text);

  Annotation highlight;
  highlight.annot_type = "Highlight";
  highlight.subtype = "Highlight";
  highlight.remark = "first";
  highlight.appearance.emplace();
  highlight.appearance->boundary = "5 5 30 8";
  if (editor.add_annotation(last, highlight)) {
    if (const PageAnnot* list = doc.page_annotations(last); list && !list->annots.empty()) {
      (void)editor.update_annotation(last, list->annots.back().id, {{"remark", "second"}});
    }
  }

  if (const Page* page = doc.page(0); page && page->content) {
    for (const Layer& layer : page->content->layers) {
      if (layer.objects.empty()) continue;
      editor.set_current_page(0);
      editor.set_selected_objects({layer.objects.front().id()});
      (void)editor.adjust_selection(2, 3, 1, -1, 0);
      break;
    }
  }

  (void)editor.add_page(new_page("", 210, 297));
  if (doc.page_count() > 1) (void)editor.delete_page(1);
  (void)editor.undo();
  (void)editor.redo();
}

// Makes the round on the input `data` with the save written to `target`.
// Returns the fault it met: a save that succeeded but wrote a package that
// does not open again, or not with as many pages (lost or corrupted data).
// An input that does not open, or a save that fails with an error, is none.
inline std::optional<std::string> save_round_fault(const std::uint8_t* data, std::size_t size,
                                                   const std::filesystem::path& target) {
  auto opened = open_fuzz_input(data, size);
  if (!opened) return std::nullopt;
  DocumentEditor editor(std::move(*opened));
  make_user_edits(editor);
  OfdDocument& doc = editor.document();

  auto saved = write_package(doc, target);
  if (!saved) {
    (void)saved.error().display();
    return std::nullopt;
  }
  std::ifstream in(target, std::ios::binary);
  auto again = open_package(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
  if (!again) return "the saved package does not open: " + again.error().display();
  if (again->page_count() != doc.page_count()) {
    return "the saved package has other pages: " + std::to_string(again->page_count()) + " instead of " +
           std::to_string(doc.page_count());
  }
  return std::nullopt;
}

}  // namespace ofd::fuzz

#endif  // OFD_FUZZ_SAVE_ROUND_H_
