#pragma once
// Int and string arrays as the key-value store keeps them: JSON text under the
// store's array kinds. A read checks every item; nothing here saves.
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace eng::StoredArrays {

// False, out untouched, when key holds no array of that kind (a damaged text or
// an item of another kind is logged).
bool Read(const KeyValueStore& store, std::string_view key, std::vector<int>& out);
bool Read(const KeyValueStore& store, std::string_view key, std::vector<std::string>& out);

void Write(KeyValueStore& store, std::string_view key, const std::vector<int>& value);
// Invalid UTF-8 is replaced rather than refused.
void Write(KeyValueStore& store, std::string_view key, const std::vector<std::string>& value);

}  // namespace eng::StoredArrays
