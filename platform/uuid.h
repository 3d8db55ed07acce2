// Random identifiers for new users, layers, fonts, annotations and edit
// stamps.
#ifndef PLATFORM_UUID_H_
#define PLATFORM_UUID_H_

#include <string>

namespace platform {

// A new random version-4 UUID as hyphenated lower-case text (36 characters,
// 8-4-4-4-12 hexadecimal digits).
std::string new_uuid_string();

}  // namespace platform

#endif  // PLATFORM_UUID_H_
