#pragma once
/// `shmup schema`: a JSON Schema (draft 2020-12) of scene files, built from the type registry, so that
/// editors complete and check scenes as the loader reads them.

#include <iosfwd>

#include "platform/data/Registry.h"

namespace app {

/// The schema of scene files for the types and scene settings in `registry`: every component and action
/// with its fields (their forms, enumeration values, defaults read from fresh instances, help texts and
/// units as descriptions), state machines with their variables, states, actions and parameters, and the
/// top-level keys.
platform::json SceneSchema(const platform::Registry& registry);

/// Prints the schema of every registered type; returns the exit status.
int PrintSchema(std::ostream& out);

} // namespace app
