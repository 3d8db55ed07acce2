/*
 * Appends a fresh UUID to the prefix, so each picker's key differs.
 */
#include "app/components/style/picker_key.h"

#include "platform/uuid.h"

namespace app {

std::string new_picker_key(std::string_view prefix) {
  std::string key(prefix);
  key += platform::new_uuid_string();
  return key;
}

}  // namespace app
