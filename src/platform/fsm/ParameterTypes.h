#pragma once
/// Every type of action parameter, without the JSON library: value and variable parameters, object
/// references, owner-or-object, events. Their scene-file forms are in ParameterTraits.h, which only
/// registration and loading code includes.

#include "platform/fsm/EventParameter.h"
#include "platform/fsm/OwnerOrObject.h"
#include "platform/fsm/ReferenceParameter.h"
#include "platform/fsm/ValueParameter.h"
