#pragma once
/// A variable's value in scene files and dumps, in the file form its kind's row names (VariableKinds.h).

#include <string>

#include "platform/data/LoadContext.h"
#include "platform/fsm/Variable.h"

namespace platform {

/// Reads `j` into `v` in the form of v's kind; problems go to the context and leave the value alone.
/// Object names resolve once every object of the file exists.
void LoadVariableValue(const json& j, Variable& v, LoadContext& ctx, const std::string& pointer);
/// The value of `v` in the form of its kind.
json DumpVariableValue(const Variable& v);
/// JSON Schema of a value of that kind in files.
json VariableValueSchema(VariableKind kind);

} // namespace platform
