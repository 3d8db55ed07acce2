/*
 * Converts edits, policies and event data to and from json values. Edits become arrays in which
 * the position gives the meaning; policies and event data become objects with named members. The
 * readers check a value's type or catch the library's exception, and the exported ones return
 * nullopt rather than a half-read result. Policies are read through their two conditions and the
 * matches in them, a path that edit_from_json also takes for listen edits.
 */
#include "ui/protocol/json.h"

#include <array>
#include <string_view>

namespace ui {
namespace {

using nlohmann::json;

// A JSON object holds each name once and the library sorts the names, so a repeated name keeps its
// last value and the order of the pairs is lost.
json pairs_to_json(const std::vector<std::pair<std::string, std::string>>& v) {
  json j = json::object();
  for (const auto& [k, val] : v) j[k] = val;
  return j;
}

// Appends as it goes, so out may hold some pairs when false comes back; match_from_json then drops
// the whole Match.
bool pairs_from_json(const json& j, std::vector<std::pair<std::string, std::string>>& out) {
  if (!j.is_object()) return false;
  for (const auto& [k, v] : j.items()) {
    if (!v.is_string()) return false;
    out.emplace_back(k, v.get<std::string>());
  }
  return true;
}

// The optional fields are tested for holding a value, not for being true: ctrl = false is written,
// an unset ctrl is left out.
json match_to_json(const Match& m) {
  json j = json::object();
  if (!m.keys.empty()) j["keys"] = m.keys;
  if (m.ctrl) j["ctrl"] = *m.ctrl;
  if (m.shift) j["shift"] = *m.shift;
  if (m.alt) j["alt"] = *m.alt;
  if (m.meta) j["meta"] = *m.meta;
  if (m.button) j["button"] = *m.button;
  if (m.buttons_any != 0) j["buttons_any"] = m.buttons_any;
  if (m.buttons_none != 0) j["buttons_none"] = m.buttons_none;
  if (m.editable) j["editable"] = *m.editable;
  if (m.self) j["self"] = *m.self;
  if (!m.data_eq.empty()) j["data_eq"] = pairs_to_json(m.data_eq);
  if (!m.data_ne.empty()) j["data_ne"] = pairs_to_json(m.data_ne);
  return j;
}

// True does not mean that a value was found: an absent name leaves out unchanged, and only a
// present value that is not a boolean, null included, fails.
bool opt_bool(const json& j, const char* name, std::optional<bool>& out) {
  auto it = j.find(name);
  if (it == j.end()) return true;
  if (!it->is_boolean()) return false;
  out = it->get<bool>();
  return true;
}

std::optional<Match> match_from_json(const json& j) {
  if (!j.is_object()) return std::nullopt;
  Match m;
  if (auto it = j.find("keys"); it != j.end()) {
    if (!it->is_array()) return std::nullopt;
    for (const auto& k : *it) {
      if (!k.is_string()) return std::nullopt;
      m.keys.push_back(k.get<std::string>());
    }
  }
  if (!opt_bool(j, "ctrl", m.ctrl) || !opt_bool(j, "shift", m.shift) ||
      !opt_bool(j, "alt", m.alt) || !opt_bool(j, "meta", m.meta) ||
      !opt_bool(j, "editable", m.editable) || !opt_bool(j, "self", m.self)) {
    return std::nullopt;
  }
  if (auto it = j.find("button"); it != j.end()) {
    if (!it->is_number_integer()) return std::nullopt;
    m.button = it->get<int>();
  }
  // Both fields take the same check, so each name is paired with a pointer to its field in m.
  for (auto [name, field] : {std::pair{"buttons_any", &m.buttons_any},
                             std::pair{"buttons_none", &m.buttons_none}}) {
    if (auto it = j.find(name); it != j.end()) {
      if (!it->is_number_integer()) return std::nullopt;
      *field = it->get<int>();
    }
  }
  if (auto it = j.find("data_eq"); it != j.end() && !pairs_from_json(*it, m.data_eq)) {
    return std::nullopt;
  }
  if (auto it = j.find("data_ne"); it != j.end() && !pairs_from_json(*it, m.data_ne)) {
    return std::nullopt;
  }
  return m;
}

// get() throws on a type it cannot convert, which becomes false here. Number kinds do convert, so
// 2.0 reads into an int as 2. The caller cannot tell an absent member from an unconvertible one.
template <class T>
bool get_to(const json& j, const char* name, T& out) {
  auto it = j.find(name);
  if (it == j.end()) return false;
  try {
    out = it->get<T>();
  } catch (const json::exception&) {
    return false;
  }
  return true;
}

}  // namespace

// Two cases have short forms: no matches gives false, and a single default match gives true. Two
// matches, one of them default, are still written as an array.
json condition_to_json(const Condition& cond) {
  if (cond.any.empty()) return false;
  if (cond.any.size() == 1 && cond.any[0] == Match{}) return true;
  json j = json::array();
  for (const Match& m : cond.any) j.push_back(match_to_json(m));
  return j;
}

// Accepts the short forms as well as arrays. An empty array gives a Condition without matches,
// which condition_to_json writes as false. One bad match rejects the whole condition.
std::optional<Condition> condition_from_json(const json& j) {
  if (j.is_boolean()) return j.get<bool>() ? Condition::always() : Condition::never();
  if (!j.is_array()) return std::nullopt;
  Condition c;
  for (const auto& m : j) {
    auto match = match_from_json(m);
    if (!match) return std::nullopt;
    c.any.push_back(std::move(*match));
  }
  return c;
}

json policy_to_json(const Policy& p) {
  return {{"prevent", condition_to_json(p.prevent)}, {"stop", condition_to_json(p.stop)}};
}

// Both members are required; a missing one is an error, not a default.
std::optional<Policy> policy_from_json(const json& j) {
  if (!j.is_object() || !j.contains("prevent") || !j.contains("stop")) return std::nullopt;
  auto prevent = condition_from_json(j["prevent"]);
  auto stop = condition_from_json(j["stop"]);
  if (!prevent || !stop) return std::nullopt;
  return Policy{std::move(*prevent), std::move(*stop)};
}

// Builds the same arrays that append_edit in edit.cpp writes as text, so a change to an op's
// arguments has to be made in both and in edit_from_json.
json edit_to_json(const Edit& e) {
  const char* op = edit_op_name(e.op);
  switch (e.op) {
    case EditOp::kCreate:
      return {op, e.id, e.name, static_cast<int>(e.ns)};
    case EditOp::kText:
    case EditOp::kSetText:
    case EditOp::kHtml:
      return {op, e.id, e.value};
    case EditOp::kInsert:
      return {op, e.parent, e.id, e.before};
    case EditOp::kRemove:
      // This stays an array: the library makes an object of a brace list only when each element is
      // itself a two-element array starting with a string.
      return {op, e.id};
    case EditOp::kAttr:
    case EditOp::kStyle:
      return {op, e.id, e.name, e.value};
    case EditOp::kRemoveAttr:
    case EditOp::kRemoveStyle:
    case EditOp::kUnlisten:
      return {op, e.id, e.name};
    case EditOp::kProp:
      if (const auto* text = std::get_if<std::string>(&e.prop)) return {op, e.id, e.name, *text};
      return {op, e.id, e.name, std::get<bool>(e.prop)};
    case EditOp::kListen:
      return {op, e.id, e.name, policy_to_json(e.policy)};
  }
  return json::array();
}

std::optional<Edit> edit_from_json(const json& j) {
  // Each op's first argument is a node id, so this much can be checked before the op is known.
  if (!j.is_array() || j.size() < 2 || !j[0].is_string() || !j[1].is_number_unsigned()) {
    return std::nullopt;
  }
  const std::string op = j[0].get<std::string>();
  Edit e;
  int found = -1;
  // Compares with the names that the writers use; kUnlisten must stay the last op for the loop to
  // reach them all.
  for (int i = 0; i <= static_cast<int>(EditOp::kUnlisten); ++i) {
    if (op == edit_op_name(static_cast<EditOp>(i))) found = i;
  }
  if (found < 0) return std::nullopt;
  e.op = static_cast<EditOp>(found);
  // The size is tested before the index because reading past the end of a const json array is
  // undefined.
  auto str = [&](size_t i, std::string& out) {
    if (j.size() <= i || !j[i].is_string()) return false;
    out = j[i].get<std::string>();
    return true;
  };
  auto num = [&](size_t i, NodeId& out) {
    if (j.size() <= i || !j[i].is_number_unsigned()) return false;
    out = j[i].get<NodeId>();
    return true;
  };
  bool ok = true;
  switch (e.op) {
    case EditOp::kCreate: {
      ok = num(1, e.id) && str(2, e.name) && j.size() > 3 && j[3].is_number_integer();
      if (ok) {
        int ns = j[3].get<int>();
        // Another number makes ok false, so the value cast below is then dropped with the whole
        // edit.
        ok = ns == 0 || ns == 1;
        e.ns = static_cast<Namespace>(ns);
      }
      break;
    }
    case EditOp::kText:
    case EditOp::kSetText:
    case EditOp::kHtml:
      ok = num(1, e.id) && str(2, e.value);
      break;
    case EditOp::kInsert:
      ok = num(1, e.parent) && num(2, e.id) && num(3, e.before);
      break;
    case EditOp::kRemove:
      ok = num(1, e.id);
      break;
    case EditOp::kAttr:
    case EditOp::kStyle:
      ok = num(1, e.id) && str(2, e.name) && str(3, e.value);
      break;
    case EditOp::kRemoveAttr:
    case EditOp::kRemoveStyle:
    case EditOp::kUnlisten:
      ok = num(1, e.id) && str(2, e.name);
      break;
    case EditOp::kProp:
      ok = num(1, e.id) && str(2, e.name) && j.size() > 3;
      // The JSON type picks the alternative that prop holds; a number, null, array or object is
      // refused.
      if (ok && j[3].is_string()) {
        e.prop = j[3].get<std::string>();
      } else if (ok && j[3].is_boolean()) {
        e.prop = j[3].get<bool>();
      } else {
        ok = false;
      }
      break;
    case EditOp::kListen: {
      ok = num(1, e.id) && str(2, e.name) && j.size() > 3;
      std::optional<Policy> p;
      if (ok) p = policy_from_json(j[3]);
      ok = ok && p.has_value();
      if (ok) e.policy = std::move(*p);
      break;
    }
  }
  // Extra trailing elements are ignored: ["remove", 5, 9] reads as remove 5.
  if (!ok) return std::nullopt;
  return e;
}

// An unset button is written as -1, which event_data_from_json turns back into unset.
json event_data_to_json(const EventData& d) {
  json files = json::array();
  for (const FileInfo& f : d.files) {
    files.push_back({{"name", f.name}, {"size", f.size}, {"type", f.type}});
  }
  return {{"offset_x", d.offset_x},   {"offset_y", d.offset_y},
          {"client_x", d.client_x},   {"client_y", d.client_y},
          {"ctrl", d.ctrl},           {"shift", d.shift},
          {"alt", d.alt},             {"meta", d.meta},
          {"button", d.button ? *d.button : -1},
          {"buttons", d.buttons},     {"delta_x", d.delta_x},
          {"delta_y", d.delta_y},     {"delta_z", d.delta_z},
          {"delta_mode", static_cast<int>(d.delta_mode)},
          {"key", d.key},             {"composing", d.composing},
          {"editable", d.editable},
          {"value", d.value},         {"checked", d.checked},
          {"files", std::move(files)}, {"files_token", d.files_token},
          {"scroll_top", d.scroll_top}, {"scroll_left", d.scroll_left},
          {"scroll_height", d.scroll_height}, {"scroll_width", d.scroll_width},
          {"client_height", d.client_height}, {"client_width", d.client_width}};
}

std::optional<EventData> event_data_from_json(const json& j) {
  if (!j.is_object()) return std::nullopt;
  EventData d;
  int button = -1;
  int mode = 0;
  bool ok = get_to(j, "offset_x", d.offset_x) && get_to(j, "offset_y", d.offset_y) &&
            get_to(j, "client_x", d.client_x) && get_to(j, "client_y", d.client_y) &&
            get_to(j, "ctrl", d.ctrl) && get_to(j, "shift", d.shift) &&
            get_to(j, "alt", d.alt) && get_to(j, "meta", d.meta) &&
            get_to(j, "button", button) && get_to(j, "buttons", d.buttons) &&
            get_to(j, "delta_x", d.delta_x) && get_to(j, "delta_y", d.delta_y) &&
            get_to(j, "delta_z", d.delta_z) && get_to(j, "delta_mode", mode) &&
            get_to(j, "key", d.key) && get_to(j, "editable", d.editable) &&
            get_to(j, "value", d.value) && get_to(j, "checked", d.checked) &&
            get_to(j, "files_token", d.files_token);
  // The range is checked here so that the cast to DeltaMode further down gets 0, 1 or 2.
  if (!ok || mode < 0 || mode > 2) return std::nullopt;
  // Fields that older pages do not send read as their defaults.
  auto optional = [&j](const char* name, auto& out) {
    // An absent member is fine, but a present one that does not convert still fails the whole
    // read.
    return !j.contains(name) || get_to(j, name, out);
  };
  if (!optional("composing", d.composing) || !optional("scroll_top", d.scroll_top) ||
      !optional("scroll_left", d.scroll_left) || !optional("scroll_height", d.scroll_height) ||
      !optional("scroll_width", d.scroll_width) || !optional("client_height", d.client_height) ||
      !optional("client_width", d.client_width)) {
    return std::nullopt;
  }
  if (button >= 0) d.button = button;
  d.delta_mode = static_cast<DeltaMode>(mode);
  auto files = j.find("files");
  // Unlike the members above, the list must be there even when it is empty.
  if (files == j.end() || !files->is_array()) return std::nullopt;
  for (const auto& f : *files) {
    FileInfo info;
    if (!f.is_object() || !get_to(f, "name", info.name) || !get_to(f, "size", info.size)) {
      return std::nullopt;
    }
    // The result is ignored: without a usable type the file is still accepted and info.type keeps
    // its default.
    get_to(f, "type", info.type);
    d.files.push_back(std::move(info));
  }
  return d;
}

}  // namespace ui
