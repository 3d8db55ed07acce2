#include "ui/protocol/edit.h"

#include <array>
#include <nlohmann/json.hpp>

#include "ui/protocol/json.h"

namespace ui {
namespace {

// Keep in sync with EditOp.
constexpr std::array<const char*, 13> kOpNames = {
    "create", "text",  "insert", "remove", "set_text", "attr",    "rm_attr",
    "style",  "rm_style", "prop", "html",  "listen",   "unlisten"};
static_assert(kOpNames.size() == static_cast<size_t>(EditOp::kUnlisten) + 1);

std::string quoted(const std::string& s) { return nlohmann::json(s).dump(); }

}  // namespace

Edit Edit::create(NodeId id, std::string tag, Namespace ns) {
  Edit e;
  e.op = EditOp::kCreate;
  e.id = id;
  e.name = std::move(tag);
  e.ns = ns;
  return e;
}

namespace {
Edit with_value(EditOp op, NodeId id, std::string name, std::string value) {
  Edit e;
  e.op = op;
  e.id = id;
  e.name = std::move(name);
  e.value = std::move(value);
  return e;
}
}  // namespace

Edit Edit::text(NodeId id, std::string text) {
  return with_value(EditOp::kText, id, {}, std::move(text));
}
Edit Edit::insert(NodeId parent, NodeId id, NodeId before) {
  Edit e;
  e.op = EditOp::kInsert;
  e.parent = parent;
  e.id = id;
  e.before = before;
  return e;
}
Edit Edit::remove(NodeId id) { return with_value(EditOp::kRemove, id, {}, {}); }
Edit Edit::set_text(NodeId id, std::string text) {
  return with_value(EditOp::kSetText, id, {}, std::move(text));
}
Edit Edit::attr(NodeId id, std::string name, std::string value) {
  return with_value(EditOp::kAttr, id, std::move(name), std::move(value));
}
Edit Edit::remove_attr(NodeId id, std::string name) {
  return with_value(EditOp::kRemoveAttr, id, std::move(name), {});
}
Edit Edit::style(NodeId id, std::string name, std::string value) {
  return with_value(EditOp::kStyle, id, std::move(name), std::move(value));
}
Edit Edit::remove_style(NodeId id, std::string name) {
  return with_value(EditOp::kRemoveStyle, id, std::move(name), {});
}
Edit Edit::set_prop(NodeId id, std::string name, PropValue value) {
  Edit e = with_value(EditOp::kProp, id, std::move(name), {});
  e.prop = std::move(value);
  return e;
}
Edit Edit::html(NodeId id, std::string markup) {
  return with_value(EditOp::kHtml, id, {}, std::move(markup));
}
Edit Edit::listen(NodeId id, std::string event, Policy policy) {
  Edit e = with_value(EditOp::kListen, id, std::move(event), {});
  e.policy = std::move(policy);
  return e;
}
Edit Edit::unlisten(NodeId id, std::string event) {
  return with_value(EditOp::kUnlisten, id, std::move(event), {});
}

const char* edit_op_name(EditOp op) { return kOpNames[static_cast<size_t>(op)]; }

std::string serialise_batch(const EditBatch& batch) {
  nlohmann::json edits = nlohmann::json::array();
  for (const Edit& e : batch.edits) edits.push_back(edit_to_json(e));
  nlohmann::json j = {{"type", "batch"}, {"seq", batch.seq}, {"edits", std::move(edits)}};
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string describe_edit(const Edit& e) {
  std::string s = edit_op_name(e.op);
  s += ' ';
  s += std::to_string(e.id);
  switch (e.op) {
    case EditOp::kCreate:
      s += ' ' + e.name;
      if (e.ns == Namespace::kSvg) s += " svg";
      break;
    case EditOp::kText:
    case EditOp::kSetText:
    case EditOp::kHtml:
      s += ' ' + quoted(e.value);
      break;
    case EditOp::kInsert:
      s += " into " + std::to_string(e.parent);
      if (e.before != 0) s += " before " + std::to_string(e.before);
      break;
    case EditOp::kRemove:
      break;
    case EditOp::kAttr:
    case EditOp::kStyle:
      s += ' ' + e.name + ' ' + quoted(e.value);
      break;
    case EditOp::kRemoveAttr:
    case EditOp::kRemoveStyle:
    case EditOp::kUnlisten:
      s += ' ' + e.name;
      break;
    case EditOp::kProp:
      s += ' ' + e.name + ' ';
      if (const auto* text = std::get_if<std::string>(&e.prop)) {
        s += quoted(*text);
      } else {
        s += std::get<bool>(e.prop) ? "true" : "false";
      }
      break;
    case EditOp::kListen:
      s += ' ' + e.name;
      if (!(e.policy == Policy{})) s += ' ' + policy_to_json(e.policy).dump();
      break;
  }
  return s;
}

}  // namespace ui
