/*
 * Builds blank pages and layers and edits or reads the objects in a page's layers. Adding goes to
 * the first layer, which is created on demand, while finding and removing go through the layers in
 * order and stop at the first match. Page-level edits mark the page modified and raise its
 * revision; the layer-level removal leaves both alone. Depth differs by task: the identifier check
 * descends into composites at any depth, text extraction goes one level down, and the other
 * lookups stay at the top.
 */
#include "ofd/content_ops/page_ops.h"

#include <fmt/format.h>

#include "ofd/base/number_text.h"

namespace ofd {
namespace {

constexpr std::string_view kDefaultLayerId = "default";

// The reference points into the layer list, so use it before another layer is added or removed.
Layer& first_layer(PageContent& content) {
  if (content.layers.empty()) content.layers.push_back(new_layer(std::string(kDefaultLayerId), 0));
  return content.layers.front();
}

// True when any object of the page, at any depth, has that identifier. Walks
// with an explicit stack so that deeply nested composites cannot exhaust it.
bool page_has_object_id(const Page& page, std::string_view id) {
  // Holds borrowed pointers into the page, which stay good because the walk changes nothing. The
  // order of visits does not matter for a yes-or-no answer.
  std::vector<const ContentObject*> stack = page_objects(page);
  while (!stack.empty()) {
    const ContentObject* obj = stack.back();
    stack.pop_back();
    if (object_id(*obj) == id) return true;
    if (const auto* composite = std::get_if<CompositeObject>(&obj->value)) {
      for (const auto& child : composite->objects) stack.push_back(&child);
    }
  }
  return false;
}

}  // namespace

Page new_page(std::string id, double width, double height) {
  Page page;
  page.area.physical_box = fmt::format("0 0 {} {}", format_f64(width), format_f64(height));
  // Content is present but empty, so callers can add layers to a new page without creating it
  // first.
  page.content.emplace();
  page.id = std::move(id);
  page.revision = 1;
  page.modified = false;
  return page;
}

Layer new_layer(std::string id, std::uint8_t kind) {
  Layer layer;
  layer.id = std::move(id);
  layer.visible = true;
  layer.layer_kind = kind;
  return layer;
}

const std::string& object_id(const ContentObject& object) { return object.id(); }

std::vector<const ContentObject*> page_objects(const Page& page) {
  std::vector<const ContentObject*> out;
  if (!page.content) return out;
  for (const auto& layer : page.content->layers) {
    for (const auto& obj : layer.objects) out.push_back(&obj);
  }
  return out;
}

ContentObject* find_object(Layer& layer, std::string_view id) {
  for (auto& obj : layer.objects) {
    if (object_id(obj) == id) return &obj;
  }
  return nullptr;
}

ContentObject* find_object(Page& page, std::string_view id) {
  if (!page.content) return nullptr;
  for (auto& layer : page.content->layers) {
    if (auto* obj = find_object(layer, id)) return obj;
  }
  return nullptr;
}

std::string next_object_id(Page& page) {
  if (!page.content) return "";
  // This call may add the "default" layer, so asking for an identifier can change the page, though
  // it neither marks it modified nor raises the revision.
  const Layer& layer = first_layer(*page.content);
  // Starting at the count usually hits a free number at once. With objects "1", "2" and "3" the
  // count 3 is taken, so the result is "4".
  for (std::size_t n = layer.objects.size();; ++n) {
    std::string id = std::to_string(n);
    if (!page_has_object_id(page, id)) return id;
  }
}

void add_object(Page& page, ContentObject object) {
  if (!page.content) page.content.emplace();
  first_layer(*page.content).objects.push_back(std::move(object));
  page.modified = true;
  ++page.revision;
}

std::optional<ContentObject> remove_object(Layer& layer, std::string_view id) {
  for (auto it = layer.objects.begin(); it != layer.objects.end(); ++it) {
    if (object_id(*it) == id) {
      ContentObject removed = std::move(*it);
      layer.objects.erase(it);
      return removed;
    }
  }
  return std::nullopt;
}

Status remove_object(Page& page, std::string_view id) {
  if (page.content) {
    for (auto& layer : page.content->layers) {
      // Returning straight after the removal matters twice: one call removes one object, and the
      // revision rises once.
      if (remove_object(layer, id)) {
        page.modified = true;
        ++page.revision;
        return ok();
      }
    }
  }
  return std::unexpected(OfdError::invalid_structure(fmt::format("Object '{}' not found", id)));
}

std::string extract_text(const Page& page) {
  if (!page.content) return "";
  std::vector<std::string> pieces;
  for (const auto& layer : page.content->layers) {
    // A layer whose visibility is not set counts as visible; an explicit false hides it.
    if (layer.visible && !*layer.visible) continue;
    for (const auto& obj : layer.objects) {
      if (const auto* text = std::get_if<TextObject>(&obj.value)) {
        pieces.push_back(text->plain_text());
      } else if (const auto* composite = std::get_if<CompositeObject>(&obj.value)) {
        // Only direct children are read, so text in a composite within this composite is left out.
        for (const auto& child : composite->objects) {
          if (const auto* t = std::get_if<TextObject>(&child.value)) pieces.push_back(t->plain_text());
        }
      }
    }
  }
  std::string out;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // An empty piece still gets its separator: "Hello", "" and "in" give "Hello  in" with two
    // spaces.
    if (i > 0) out += ' ';
    out += pieces[i];
  }
  return out;
}

}  // namespace ofd
