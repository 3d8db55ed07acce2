/*
 * Turns the page's JSON texts into typed messages and writes such messages out as JSON text.
 * Parsing first tries a shortcut for a successful file answer; when that declines, the same text
 * goes through the full JSON parser, so a refusal by the shortcut is not final. The full path
 * looks at a field's presence and type before reading it and answers nullopt on a mismatch.
 * Nothing is kept between calls.
 */
#include "ui/protocol/messages.h"

#include <nlohmann/json.hpp>

#include "ui/internal/base64.h"
#include "ui/protocol/json.h"

namespace ui {

using nlohmann::json;

namespace {

// A chosen file arrives as one long Base64 text, in the form the bridge
// writes: {"type":"file_data","request":N,"ok":true,"data":"..."}. The JSON
// parser reads such a text at about 60 MB/s (a second for a 40 MB file);
// Base64 holds no quote or backslash, so the text is cut out between its
// quotes and only the rest goes through the parser. Any other form, or a
// text that is not Base64, takes the ordinary way.
std::optional<FileDataMessage> parse_bridge_file_data(std::string_view text) {
  constexpr std::string_view kHead = R"({"type":"file_data",)";
  constexpr std::string_view kKey = R"(,"data":")";
  if (!text.starts_with(kHead) || !text.ends_with("\"}")) return std::nullopt;
  const std::size_t key = text.find(kKey);
  if (key == std::string_view::npos) return std::nullopt;
  const std::size_t begin = key + kKey.size();
  // In a text ending `"data":"}` the opening quote is also the last one, so begin is size - 1.
  // Refusing it here keeps the unsigned length below from wrapping; begin == size - 2 is an empty
  // text and passes.
  if (begin > text.size() - 2) return std::nullopt;
  // For request 7 this leaves {"type":"file_data","request":7,"ok":true}, which must have exactly
  // these three members. One more member sends the text to the ordinary way.
  std::string rest(text.substr(0, key));
  rest += '}';
  const json j = json::parse(rest, nullptr, /*allow_exceptions=*/false);
  if (!j.is_object() || j.size() != 3) return std::nullopt;
  const auto request = j.find("request");
  const auto ok = j.find("ok");
  if (request == j.end() || !request->is_number_unsigned() || ok == j.end() || !ok->is_boolean() ||
      !ok->get<bool>()) {
    return std::nullopt;
  }
  auto bytes = internal::base64_decode(text.substr(begin, text.size() - 2 - begin));
  if (!bytes) return std::nullopt;
  return FileDataMessage{request->get<std::uint64_t>(), true, std::move(*bytes), {}};
}

}  // namespace

std::optional<PageMessage> parse_page_message(std::string_view text) {
  if (auto file = parse_bridge_file_data(text)) return *std::move(file);
  // With exceptions off, broken JSON gives a discarded value, which is not an object and so fails
  // the next test too.
  json j = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!j.is_object()) return std::nullopt;
  auto type = j.find("type");
  if (type == j.end() || !type->is_string()) return std::nullopt;
  const std::string t = type->get<std::string>();
  if (t == "ready") return ReadyMessage{};
  if (t == "event") {
    EventMessage m;
    auto ev = j.find("event");
    auto target = j.find("target");
    auto listeners = j.find("listeners");
    auto data = j.find("data");
    if (ev == j.end() || !ev->is_string() || target == j.end() ||
        !target->is_number_unsigned() || listeners == j.end() || !listeners->is_array() ||
        data == j.end()) {
      return std::nullopt;
    }
    m.event = ev->get<std::string>();
    m.target = target->get<NodeId>();
    // Order is kept, since handlers run in it. One id that is negative or not an integer refuses
    // the whole message.
    for (const auto& id : *listeners) {
      if (!id.is_number_unsigned()) return std::nullopt;
      m.listeners.push_back(id.get<NodeId>());
    }
    auto d = event_data_from_json(*data);
    if (!d) return std::nullopt;
    m.data = std::move(*d);
    return m;
  }
  if (t == "file_data") {
    FileDataMessage m;
    auto request = j.find("request");
    auto ok = j.find("ok");
    if (request == j.end() || !request->is_number_unsigned() || ok == j.end() ||
        !ok->is_boolean()) {
      return std::nullopt;
    }
    m.request = request->get<std::uint64_t>();
    m.ok = ok->get<bool>();
    // A failed answer ignores any data, and a missing or mistyped error leaves the error text
    // empty without refusing the message.
    if (m.ok) {
      auto data = j.find("data");
      if (data == j.end() || !data->is_string()) return std::nullopt;
      auto bytes = internal::base64_decode(data->get_ref<const std::string&>());
      if (!bytes) return std::nullopt;
      m.data = std::move(*bytes);
    } else if (auto err = j.find("error"); err != j.end() && err->is_string()) {
      m.error = err->get<std::string>();
    }
    return m;
  }
  return std::nullopt;
}

std::string serialise_event_message(const EventMessage& m) {
  json j = {{"type", "event"},
            {"event", m.event},
            {"target", m.target},
            {"listeners", m.listeners},
            {"data", event_data_to_json(m.data)}};
  // Strings here may hold invalid UTF-8, on which a plain dump() throws; the replace handler
  // writes U+FFFD instead.
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string serialise_file_data(const FileDataMessage& m) {
  json j = {{"type", "file_data"}, {"request", m.request}, {"ok", m.ok}};
  if (m.ok) {
    j["data"] = internal::base64_encode(m.data);
  } else {
    j["error"] = m.error;
  }
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string serialise_read_file(const ReadFileRequest& r) {
  json j = {{"type", "read_file"},
            {"request", r.request},
            {"token", r.token},
            {"index", r.index},
            {"node", r.node}};
  // Apart from the fixed type text there are only numbers here, so no invalid UTF-8 can make
  // dump() throw.
  return j.dump();
}

}  // namespace ui
