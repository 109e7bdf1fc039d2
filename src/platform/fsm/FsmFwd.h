#pragma once
/// Forward declarations of the state-machine module, for headers that only pass its types by pointer or
/// reference.

#include <cstdint>

namespace platform {

enum class VariableKind : uint8_t;
class Variable;
class VariableStore;
class GlobalVariables;
class Parameter;
template <class T>
class ValueParameter;
template <class T>
class VariableParameter;
template <class T>
class ReferenceParameter;
template <class T>
class ReferenceVariableParameter;
class EventParameter;
class OwnerOrObject;
class Action;
class State;
class StateMachine;
class SleepPlan;

} // namespace platform
