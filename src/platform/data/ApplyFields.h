#pragma once
/// Reads the file form of one component or action into its fields: the one field loop of the loader, with
/// one rule for required fields, shared by scene objects' components and state machines' actions.

#include <functional>
#include <string>

#include "platform/data/Registry.h"

namespace platform {

/// Keys of the file form that the caller reads itself; returns true when it took `key`.
using OwnKeys = std::function<bool(const std::string& key, const json& value, const std::string& pointer)>;

/// Loads every key of `j` but "type" into `typed` (the registered type's view of the instance): a field, a
/// custom key of the type (read by its customLoad, called last), or a key `ownKeys` takes; anything else
/// is reported with a hint. A required field is reported when it is left unset: for kinds that can hold no
/// value (TypeInfo's isUnset) once references have resolved, unless the value given was reported already;
/// for the others when the file leaves it out. A field with a fallback makes that a warning.
void ApplyFields(const json& j, const TypeInfo& info, void* typed, LoadContext& ctx, const std::string& pointer,
                 const OwnKeys& ownKeys = nullptr);

} // namespace platform
