/*
 * Works by linear scans over the vectors held in one page's layers and in one annotation list,
 * comparing IDs as text. Adding and removing objects both end in mark_changed, while the
 * annotation functions see only their list and touch no page state. The scan for free IDs goes
 * down into composites; finding and removing stay at the top level of each layer. Returned
 * pointers lead into those vectors, so an insertion or erasure there can leave them dangling.
 */
#include "ofd/editor/internal/page_objects.h"

#include <chrono>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace ofd::editor_internal {
namespace {

using IdSet = std::unordered_set<std::string>;

// Composites nest only as deep as the reader allows, so recursion is bounded.
void collect_ids(const std::vector<ContentObject>& objects, IdSet& ids) {
  for (const ContentObject& object : objects) {
    ids.insert(object.id());
    if (const auto* composite = object.get_if<CompositeObject>()) {
      collect_ids(composite->objects, ids);
    }
  }
}

// Content can be present with no layers in it, so the two checks are separate; without the second,
// front() would be called on an empty vector.
Layer& ensure_first_layer(Page& page) {
  if (!page.content) page.content.emplace();
  if (page.content->layers.empty()) {
    Layer layer;
    layer.id = "default";
    layer.visible = true;
    layer.layer_kind = 0;
    page.content->layers.push_back(std::move(layer));
  }
  return page.content->layers.front();
}

void mark_changed(Page& page) {
  page.modified = true;
  ++page.revision;
}

}  // namespace

std::string next_object_id(Page& page) {
  Layer& first = ensure_first_layer(page);
  IdSet ids;
  for (const Layer& layer : page.content->layers) collect_ids(layer.objects, ids);
  // With "a" and "b" in the first layer and "2" and "3" in a later one, n starts at 2 and the
  // result is "4". The set is finite, so the loop ends.
  for (std::size_t n = first.objects.size();; ++n) {
    std::string candidate = std::to_string(n);
    if (!ids.contains(candidate)) return candidate;
  }
}

ContentObject* find_object(Page& page, std::string_view id) {
  if (!page.content) return nullptr;
  for (Layer& layer : page.content->layers) {
    for (ContentObject& object : layer.objects) {
      if (object.id() == id) return &object;
    }
  }
  return nullptr;
}

std::optional<ContentObject> remove_object(Page& page, std::string_view id) {
  if (!page.content) return std::nullopt;
  for (Layer& layer : page.content->layers) {
    for (auto it = layer.objects.begin(); it != layer.objects.end(); ++it) {
      if (it->id() != id) continue;
      // Moved out first, because erase destroys the element and invalidates `it`; the return right
      // after keeps the loop from using it again.
      ContentObject removed = std::move(*it);
      layer.objects.erase(it);
      mark_changed(page);
      return removed;
    }
  }
  return std::nullopt;
}

void add_object(Page& page, ContentObject object) {
  ensure_first_layer(page).objects.push_back(std::move(object));
  mark_changed(page);
}

std::string new_annotation_id(const PageAnnot& list, std::int64_t millis) {
  IdSet ids;
  for (const Annotation& annotation : list.annots) ids.insert(annotation.id);
  // A negative value starts at 0, which keeps a minus sign out of the ID.
  std::int64_t n = millis < 0 ? 0 : millis;
  while (ids.contains(std::to_string(n))) ++n;
  return std::to_string(n);
}

std::string new_annotation_id(const PageAnnot& list) {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  return new_annotation_id(
      list, std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count());
}

Annotation* find_annotation(PageAnnot& list, std::string_view id) {
  for (Annotation& annotation : list.annots) {
    if (annotation.id == id) return &annotation;
  }
  return nullptr;
}

std::optional<Annotation> remove_annotation(PageAnnot& list, std::string_view id) {
  for (auto it = list.annots.begin(); it != list.annots.end(); ++it) {
    if (it->id != id) continue;
    Annotation removed = std::move(*it);
    list.annots.erase(it);
    return removed;
  }
  return std::nullopt;
}

std::optional<Annotation> replace_annotation(PageAnnot& list, std::string_view id,
                                             Annotation annotation) {
  Annotation* target = find_annotation(list, id);
  if (target == nullptr) return std::nullopt;
  // Assigning into the existing slot keeps the list order. The new record brings its own ID, which
  // is not compared with `id`.
  return std::exchange(*target, std::move(annotation));
}

}  // namespace ofd::editor_internal
