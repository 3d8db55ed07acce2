#include "ofd/editor/object_commands.h"

#include <fmt/core.h>

#include <cstdint>
#include <optional>
#include <ranges>
#include <type_traits>
#include <vector>

#include "ofd/document/debug_text.h"
#include "ofd/content_ops/page_annot_ops.h"
#include "ofd/content_ops/page_ops.h"
#include "ofd/document/unit_ids.h"
#include "ofd/editor/internal/document_access.h"
#include "ofd/types/boundary.h"
#include "ofd/types/matrix.h"

namespace ofd {
namespace {

// The extension of an inserted image's file name, or the whole name when it
// has no ".".
std::string image_format_of(const std::string& name) {
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

// Gives a moved or resized object a transform that keeps its look. An image
// is drawn into the unit square, so its transform is its box size; text and
// paths are drawn in box units, so their transform only scales with the box.
void adjust_transform(ContentObject& object, const Boundary& before, const Boundary& after) {
  std::visit(
      [&](auto& record) {
        if (!record.ctm) return;
        using T = std::decay_t<decltype(record)>;
        if constexpr (std::is_same_v<T, ImageObject>) {
          record.ctm = Matrix::create(after.width, 0, 0, after.height, 0, 0);
        } else {
          if (after.width == before.width && after.height == before.height) return;
          const double sx = before.width != 0 ? after.width / before.width : 1.0;
          const double sy = before.height != 0 ? after.height / before.height : 1.0;
          record.ctm = record.ctm->multiply(Matrix::create(sx, 0, 0, sy, 0, 0));
        }
        if constexpr (requires { record.ctm_str; }) {
          if (record.ctm_str) record.ctm_str = record.ctm->to_string();
        }
      },
      object.value);
}

}  // namespace

EditStatus AddObjectCommand::execute(OfdDocument& document) {
  Page* page = internal::page_at(document, page_index_);
  if (page == nullptr) return std::unexpected(EditError::page_not_found());

  // A registered resource outlives a failed command, so nothing is
  // registered before the page is known to exist.
  std::optional<std::string> image_resource;
  std::optional<std::string> font_resource;
  if (auto* image = object_.get_if<ImageObject>(); image && image->image_base64) {
    const std::string& text = *image->image_base64;
    auto registered = internal::add_document_image(document, image_format_of(image->image_name),
                                                   image->image_name,
                                                   std::vector<std::uint8_t>(text.begin(), text.end()));
    image_resource = std::move(registered.id);
    added_part_ = std::move(registered.added_part);
  }
  if (auto* text = object_.get_if<TextObject>(); text && text->font.font_name) {
    auto registered = internal::add_public_font(document, *text->font.font_name);
    font_resource = std::move(registered.id);
    added_part_ = std::move(registered.added_part);
  }

  // Identifiers are unique in the whole document: the object (and the layer
  // a page without one gets) takes one above every identifier in use.
  if (!page->content) page->content.emplace();
  if (page->content->layers.empty()) {
    page->content->layers.push_back(new_layer(new_unit_id_text(document), 0));
  }
  std::visit(
      [&](auto& record) {
        using T = std::decay_t<decltype(record)>;
        if constexpr (std::is_same_v<T, ImageObject>) {
          if (image_resource) record.resource_id = *image_resource;
        }
        if constexpr (!std::is_same_v<T, CompositeObject>) {
          if (!id_given_) record.id = new_unit_id_text(document);
        }
        if constexpr (std::is_same_v<T, TextObject>) {
          if (font_resource) record.font.font_id = *font_resource;
        }
      },
      object_.value);
  add_object(*page, object_);
  id_given_ = true;
  return {};
}

EditStatus AddObjectCommand::undo(OfdDocument& document) {
  Page* page = internal::page_at(document, page_index_);
  if (page == nullptr) return std::unexpected(EditError::page_not_found());
  if (!remove_object(*page, object_.id()).has_value()) {
    return std::unexpected(EditError::invalid_operation());
  }
  // A part made for this object goes with it: the document is again as
  // it was before, and a save writes no empty part.
  if (added_part_) {
    remove_resource_part(document, *added_part_);
    added_part_.reset();
  }
  return {};
}

std::string AddObjectCommand::description() const {
  return fmt::format("添加对象 {}", object_.id());
}

EditStatus DeleteObjectsCommand::execute(OfdDocument& document) {
  Page* page = internal::page_at(document, page_index_);
  if (page == nullptr) return std::unexpected(EditError::page_not_found());
  removed_.clear();
  fmt::print("删除对象：{}\n", debug_text_list(ids_));
  for (const std::string& id : ids_) {
    const ContentObject* found = find_object(*page, id);
    if (found == nullptr) continue;
    ContentObject copy = *found;
    if (!remove_object(*page, id).has_value()) return std::unexpected(EditError::invalid_operation());
    removed_.emplace_back(id, std::move(copy));
    fmt::print("删除对象：{}\n", id);
  }
  return {};
}

EditStatus DeleteObjectsCommand::undo(OfdDocument& document) {
  Page* page = internal::page_at(document, page_index_);
  if (page == nullptr) return std::unexpected(EditError::page_not_found());
  for (const auto& entry : removed_) add_object(*page, entry.second);
  return {};
}

std::string DeleteObjectsCommand::description() const {
  return fmt::format("删除 {} 个对象", ids_.size());
}

EditStatus AdjustObjectsCommand::execute(OfdDocument& document) {
  Page* page = internal::page_at(document, page_index_);
  if (page == nullptr) return std::unexpected(EditError::page_not_found());
  objects_before_.clear();
  annotations_before_.clear();

  for (const std::string& id : ids_) {
    ContentObject* object = find_object(*page, id);
    if (object == nullptr) continue;
    // An object whose box text cannot be read is left where it is.
    Result<Boundary> before = object->box();
    if (!before) continue;
    const Boundary after{before->x + dx_, before->y + dy_, before->width + dw_,
                         before->height + dh_};
    objects_before_.push_back(*object);
    object->set_boundary(after);
    adjust_transform(*object, *before, after);
    fmt::print("移动对象 {} 到 {}\n", id, after.debug_string());
  }

  PageAnnot* annotations = internal::annotation_list(document, page_index_);
  if (annotations == nullptr) return {};
  for (const std::string& id : ids_) {
    Annotation* annotation = find_annotation(*annotations, id);
    if (annotation == nullptr) continue;
    Boundary box;
    if (annotation->appearance) {
      Result<Boundary> read = annotation->appearance->box();
      if (!read) continue;
      box = *read;
    }
    box = Boundary{box.x + dx_, box.y + dy_, box.width + dw_, box.height + dh_};
    if (annotation->appearance) {
      annotations_before_.push_back(*annotation);
      annotation->appearance->set_boundary(box);
    }
    fmt::print("移动注释 {} 到 {}\n", id, box.debug_string());
  }
  return {};
}

EditStatus AdjustObjectsCommand::undo(OfdDocument& document) {
  Page* page = internal::page_at(document, page_index_);
  if (page == nullptr) return std::unexpected(EditError::page_not_found());
  // Newest first, so an ID listed twice ends with its oldest state.
  for (const ContentObject& before : objects_before_ | std::views::reverse) {
    if (ContentObject* object = find_object(*page, before.id())) *object = before;
  }
  if (PageAnnot* annotations = internal::annotation_list(document, page_index_)) {
    for (const Annotation& before : annotations_before_ | std::views::reverse) {
      if (Annotation* annotation = find_annotation(*annotations, before.id)) {
        *annotation = before;
      }
    }
  }
  return {};
}

std::string AdjustObjectsCommand::description() const {
  return fmt::format("调整 {} 个对象", ids_.size());
}

}  // namespace ofd
