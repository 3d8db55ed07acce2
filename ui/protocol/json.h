// nlohmann::json forms of the protocol's parts, shared by the serialisers
// and by the in-memory test DOM, which applies batches from their JSON text
// as the page script does.
#ifndef UI_PROTOCOL_JSON_H_
#define UI_PROTOCOL_JSON_H_

#include <nlohmann/json.hpp>
#include <optional>

#include "ui/protocol/edit.h"
#include "ui/protocol/messages.h"
#include "ui/protocol/policy.h"

namespace ui {

nlohmann::json condition_to_json(const Condition& cond);
nlohmann::json policy_to_json(const Policy& policy);
nlohmann::json edit_to_json(const Edit& edit);
nlohmann::json event_data_to_json(const EventData& data);

// nullopt when the JSON does not have the documented shape.
std::optional<Condition> condition_from_json(const nlohmann::json& j);
std::optional<Policy> policy_from_json(const nlohmann::json& j);
std::optional<Edit> edit_from_json(const nlohmann::json& j);
std::optional<EventData> event_data_from_json(const nlohmann::json& j);

}  // namespace ui

#endif  // UI_PROTOCOL_JSON_H_
