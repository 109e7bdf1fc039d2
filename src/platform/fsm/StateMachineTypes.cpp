/*
 * Makes the state machine known to the type registry: its fields, the loading of its variables,
 * states and global transitions, the dump of its running state, and the JSON Schema for these
 * forms. Loading a machine reads variables first, then states with their actions, then global
 * transitions, and then checks that the named target states exist. Whether anything can fire an
 * event is decided in a deferred step, over data that the machines of one load share. Errors are
 * reported with their place in the file and loading carries on, so one load can report several.
 */
#include "platform/fsm/StateMachineTypes.h"

#include <set>

#include "platform/data/ApplyFields.h"
#include "platform/fsm/ParameterTraits.h"
#include "platform/fsm/StateMachine.h"
#include "platform/fsm/VariableJson.h"
#include "platform/fsm/VariableScopes.h"
#include "platform/math/NearestName.h"
#include "platform/runtime/Log.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {

/// Transitions met while a file loads, checked once every machine of the file is known (scratch state of
/// the load).
struct TransitionCheck {
    // Holds what an error needs later, because the check runs when the load may have moved on to
    // another file.
    struct Entry {
        std::string event;
        std::string pointer;
        LoadContext::Source source;  // the file (a prefab, say) the pointer points into
    };
    // Set by the first machine of a load, so that the check is deferred once and not once per
    // machine.
    bool scheduled = false;
    std::vector<Entry> transitions;
    // Starts with the event the machine fires by itself, so a transition on it passes without any
    // action naming it.
    std::set<std::string> fireable{StateMachine::kFinishedEvent};
};

/// {"name": {"type": "float", "value": 1.5}, ...} into `store`. With `globals`, the names are global ones:
/// a global that exists already keeps its value (globals survive scene loads).
void LoadVariables(const json& j, VariableStore& store, const VariableScopes* globals, LoadContext& ctx,
                   const std::string& p) {
    if (!j.is_object()) {
        ctx.Error(p, "expected an object of variables {\"name\": {\"type\": kind, \"value\": v}}, got " +
                         DescribeJsonType(j));
        return;
    }
    for (const auto& [varName, decl] : j.items()) {
        const std::string vp = LoadContext::Child(p, varName);
        if (varName.empty()) {
            ctx.Error(vp, "a variable needs a name");
            continue;
        }
        if (!decl.is_object() || !decl.contains("type") || !decl["type"].is_string()) {
            ctx.Error(vp, "expected {\"type\": kind, \"value\": v} with kind one of " + VariableKindNames(", "));
            continue;
        }
        VariableKind kind{};
        if (!ParseVariableKind(decl["type"].get<std::string>(), kind)) {
            ctx.Error(LoadContext::Child(vp, "type"), "unknown variable kind \"" + decl["type"].get<std::string>() +
                                                          "\" (expected " + VariableKindNames(", ") + ")");
            continue;
        }
        static const std::vector<std::string> keys = {"type", "value"};
        // An unknown key is reported, but the variable is still declared, so that bindings further
        // on can find it.
        for (const auto& [key, value] : decl.items()) {
            if (!IsOneOf(key, keys)) {
                ctx.Error(LoadContext::Child(vp, key), UnknownKeyText("a variable", key, keys));
            }
        }
        Variable* existing = globals ? globals->FindGlobal(varName) : store.Find(varName);
        // The kind is compared before existing globals are skipped: a file that declares a
        // surviving float global as another kind gets an error instead of being passed over.
        if (existing && existing->GetKind() != kind) {
            ctx.Error(vp, "variable \"" + varName + "\" already exists as a " + VariableKindName(existing->GetKind()) +
                              " variable");
            continue;
        }
        // A global that is already there keeps its value. A variable in a machine's own store goes
        // on and takes the value from the file.
        if (existing && globals) {
            continue;
        }
        Variable& v = store.Add(varName, kind);
        // The value is optional; without it the variable stays as the store created it.
        if (decl.contains("value")) {
            LoadVariableValue(decl["value"], v, ctx, LoadContext::Child(vp, "value"));
        }
    }
}

// Writes the same layout of name, type and value that LoadVariables reads.
json DumpVariables(const VariableStore& store) {
    json out = json::object();
    for (const auto& v : store.GetAll()) {
        out[v->GetName()] = {{"type", VariableKindName(v->GetKind())}, {"value", DumpVariableValue(*v)}};
    }
    return out;
}

// States and machines store transitions in different places, so the caller passes in how to add
// one; the checks and the bookkeeping are shared.
void LoadTransitions(const json& j, const std::string& p, LoadContext& ctx, TransitionCheck& check,
                     const std::function<void(const std::string&, const std::string&)>& add) {
    if (!j.is_object()) {
        ctx.Error(p, "expected an object of transitions {\"EVENT\": \"State\"}, got " + DescribeJsonType(j));
        return;
    }
    for (const auto& [event, target] : j.items()) {
        const std::string tp = LoadContext::Child(p, event);
        if (event.empty()) {
            ctx.Error(tp, "a transition needs an event name");
            continue;
        }
        if (!target.is_string()) {
            ctx.Error(tp, "expected the name of the target state, got " + DescribeJsonType(target));
            continue;
        }
        add(event, target.get<std::string>());
        // The event cannot be judged yet, since an action or machine loaded later may still supply
        // it.
        check.transitions.push_back({event, tp, ctx.GetSource()});
    }
}

// Adds the event names that a field holds, for fields whose type is exactly one event parameter or
// a vector of them. The names are read from the field's dump: a string counts as an event, and a
// value that dumps to another form adds nothing.
void CollectEvents(const FieldInfo& f, const void* typed, std::set<std::string>& out) {
    if (f.valueType == typeid(EventParameter)) {
        const json e = f.dump(typed);
        if (e.is_string()) out.insert(e.get<std::string>());
    } else if (f.valueType == typeid(std::vector<EventParameter>)) {
        for (const json& e : f.dump(typed)) {
            if (e.is_string()) out.insert(e.get<std::string>());
        }
    }
}

void LoadAction(const json& j, State& state, LoadContext& ctx, const std::string& p, TransitionCheck& check) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
        ctx.Error(p, "an action is an object with a \"type\" name");
        return;
    }
    const std::string typeName = j["type"].get<std::string>();
    const TypeInfo* info = ctx.GetRegistry().Find(typeName);
    // The registry holds components under names too, so finding the name is not enough: a
    // component's name is refused here as an unknown action.
    if (!info || info->kind != TypeKind::Action) {
        ctx.Error(LoadContext::Child(p, "type"), "unknown action \"" + typeName + "\"" +
                                                     DidYouMean(typeName, ctx.GetRegistry().Names(TypeKind::Action)));
        return;
    }
    // This overload of AddAction does not run Reset, so createAction has to deliver an action that
    // has been reset. The fields are applied afterwards, which keeps the defaults from overwriting
    // values of the file.
    Action& action = state.AddAction(info->createAction());
    // The field accessors take an untyped pointer to the concrete action, so the conversion must
    // go through the type's own asAction and not through the address of the base.
    void* typed = info->asAction(action);
    ApplyFields(j, *info, typed, ctx, p);
    // Runs after ApplyFields, so it sees the events the action ends up with, whether they come
    // from the file or are defaults.
    for (const auto& f : info->fields) {
        CollectEvents(f, typed, check.fireable);
    }
}

void LoadState(const json& j, StateMachine& machine, LoadContext& ctx, const std::string& p, TransitionCheck& check) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
        ctx.Error(p, "a state is an object with a \"name\"");
        return;
    }
    const std::string stateName = j["name"].get<std::string>();
    // Without this test AddState would return the first state of that name, and the actions of
    // both entries would be merged into it.
    if (machine.FindState(stateName)) {
        ctx.Error(LoadContext::Child(p, "name"), "a state named \"" + stateName + "\" exists already");
        return;
    }
    State& state = machine.AddState(stateName);
    for (const auto& [key, value] : j.items()) {
        const std::string kp = LoadContext::Child(p, key);
        if (key == "name") {
            continue;
        } else if (key == "actions") {
            if (!value.is_array()) {
                ctx.Error(kp, "expected an array of actions, got " + DescribeJsonType(value));
                continue;
            }
            for (size_t i = 0; i < value.size(); ++i) {
                LoadAction(value[i], state, ctx, LoadContext::Child(kp, i), check);
            }
        } else if (key == "transitions") {
            LoadTransitions(value, kp, ctx, check,
                            [&state](const std::string& e, const std::string& t) { state.AddTransition(e, t); });
        } else {
            ctx.Error(kp, UnknownKeyText("a state", key, {"name", "actions", "transitions"}));
        }
    }
}

// Reports transitions, and a start state, that name a state the machine does not have. It runs
// after the states are loaded, so a transition may name a state that stands further down in the
// file.
void CheckTargets(const StateMachine& machine, const json& whole, LoadContext& ctx, const std::string& p) {
    auto check = [&](const std::vector<Transition>& ts, const std::string& tp) {
        for (const auto& t : ts) {
            if (!machine.FindState(t.target)) {
                ctx.Error(LoadContext::Child(tp, t.event), "transition to the missing state \"" + t.target + "\"");
            }
        }
    };
    // The file's array is walked again to give an error the right index, which the machine does
    // not keep. If entry 0 was refused for lack of a name, entry 1 became the machine's first
    // state, yet its errors must still point to index 1.
    if (whole.contains("states") && whole["states"].is_array()) {
        const json& states = whole["states"];
        for (size_t i = 0; i < states.size(); ++i) {
            if (!states[i].is_object() || !states[i].contains("name") || !states[i]["name"].is_string()) {
                continue;
            }
            if (const State* s = machine.FindState(states[i]["name"].get<std::string>());
                s && states[i].contains("transitions")) {
                check(s->GetTransitions(), LoadContext::Child(LoadContext::Child(LoadContext::Child(p, "states"), i),
                                                              "transitions"));
            }
        }
    }
    check(machine.GetGlobalTransitions(), LoadContext::Child(p, "globalTransitions"));
    // An empty start state means the first one and needs no check.
    if (!machine.startState.empty() && !machine.FindState(machine.startState)) {
        ctx.Error(LoadContext::Child(p, "startState"), "no state named \"" + machine.startState + "\"");
    }
}

// Fills a machine from the keys that are not plain fields. Those fields must already be applied
// when it is called: externalEvents is read here and startState in CheckTargets.
void LoadMachine(const json& whole, StateMachine& machine, LoadContext& ctx, const std::string& p) {
    TransitionCheck& check = ctx.Scratch<TransitionCheck>();
    if (!check.scheduled) {
        check.scheduled = true;
        // The step keeps references to the context and to the shared scratch state, so both must
        // live until deferred steps run. It looks at the load as a whole: a transition on "HIT" in
        // one machine is accepted when an action of another machine names "HIT", even if that
        // machine is loaded later.
        ctx.Defer([&ctx, &check] {
            for (const auto& t : check.transitions) {
                if (!check.fireable.count(t.event)) {
                    // The pointer is only meaningful in the file it was taken from, so that file
                    // is made current for the error and the previous one is put back right after.
                    LoadContext::Source outer = ctx.SwapSource(t.source);
                    ctx.Error(t.pointer, "nothing can fire the event \"" + t.event +
                                             "\" (no action names it, and no machine lists it in \"events\")");
                    ctx.SwapSource(std::move(outer));
                }
            }
            check.transitions.clear();
        });
    }
    for (const auto& e : machine.externalEvents) {
        check.fireable.insert(e);
    }
    // Variables are read before the states whatever the order of keys in the file, because action
    // parameters may be bound to them.
    if (whole.contains("variables")) {
        LoadVariables(whole["variables"], machine.GetVariables(), nullptr, ctx, LoadContext::Child(p, "variables"));
    }
    // Makes the machine's variables known to the actions loaded below. It is held in a named local
    // so that it lasts through the loading of the states; as an unnamed temporary it would end on
    // this line.
    const VariableScopes::Scope scope = VariableScopes::Of(ctx).Push(machine.GetVariables());
    if (whole.contains("states")) {
        const json& states = whole["states"];
        const std::string sp = LoadContext::Child(p, "states");
        if (!states.is_array()) {
            ctx.Error(sp, "expected an array of states, got " + DescribeJsonType(states));
        } else {
            for (size_t i = 0; i < states.size(); ++i) {
                LoadState(states[i], machine, ctx, LoadContext::Child(sp, i), check);
            }
        }
    }
    if (whole.contains("globalTransitions")) {
        LoadTransitions(whole["globalTransitions"], LoadContext::Child(p, "globalTransitions"), ctx, check,
                        [&machine](const std::string& e, const std::string& t) { machine.AddGlobalTransition(e, t); });
    }
    CheckTargets(machine, whole, ctx, p);
}

// Describes the running machine, not its definition: states and transitions are left out, and the
// variables show their current values. A null active state tells a machine that has not entered
// one from a machine that has.
void DumpMachine(const StateMachine& machine, json& out) {
    out["activeState"] = machine.GetActiveState() ? json(machine.GetActiveStateName()) : json(nullptr);
    out["variables"] = DumpVariables(machine.GetVariables());
    json log = json::array();
    for (const auto& e : machine.GetLogEntries()) {
        log.push_back({{"level", Log::LevelName(e.level)}, {"state", e.state}, {"action", e.action}, {"text", e.text}});
    }
    out["log"] = std::move(log);
}

// The file forms of variables, transitions and bindings, as JSON Schema definitions.
void AddSchemaDefinitions(Registry& registry) {
    json kinds = json::array();
    json byKind = json::array();
    for (size_t i = 0; i < kVariableKindCount; ++i) {
        const auto kind = static_cast<VariableKind>(i);
        kinds.push_back(VariableKindName(kind));
        // One if/then pair per kind, combined by allOf below. For the type "float" the float pair
        // fixes the form of the value, while the pairs of other kinds have a failing "if" and so
        // demand nothing.
        byKind.push_back({{"if", {{"properties", {{"type", {{"const", VariableKindName(kind)}}}}}}},
                          {"then", {{"properties", {{"value", VariableValueSchema(kind)}}}}}});
    }
    // "value" is listed with an empty schema because additionalProperties is false and would
    // refuse it otherwise; its real form comes from the pairs in allOf.
    registry.AddSchemaDefinition(
        "variables",
        {{"description", "Variables by name: {\"type\": kind, \"value\": v}; the value has the kind's form."},
         {"type", "object"},
         {"propertyNames", {{"minLength", 1}}},
         {"additionalProperties",
          {{"type", "object"},
           {"properties", {{"type", {{"enum", kinds}}}, {"value", json::object()}}},
           {"required", {"type"}},
           {"additionalProperties", false},
           {"allOf", byKind}}}});
    registry.AddSchemaDefinition("transitions",
                                 {{"description", "Target state by event: {\"EVENT\": \"State\"}."},
                                  {"type", "object"},
                                  {"propertyNames", {{"minLength", 1}}},
                                  {"additionalProperties", {{"type", "string"}}}});
    const json name = {{"type", "string"}, {"minLength", 1}};
    // Both forms forbid additional keys, so an object with "var" and "globalVar" together matches
    // neither and is refused.
    registry.AddSchemaDefinition(
        "binding",
        {{"description", "A parameter bound to a variable: the machine's (else a global one), or a global one."},
         {"oneOf", json::array({{{"type", "object"},
                                 {"properties", {{"var", name}}},
                                 {"required", {"var"}},
                                 {"additionalProperties", false}},
                                {{"type", "object"},
                                 {"properties", {{"globalVar", name}}},
                                 {"required", {"globalVar"}},
                                 {"additionalProperties", false}}})}});
}

} // namespace

void RegisterStateMachineTypes(Registry& registry) {
    TypeInfo& info = RegisterComponent<StateMachine>(registry, "StateMachine")
        .Category("State machines")
        .Description("A state machine: variables, states of ordered actions, transitions on events. Keys besides "
                     "the fields: variables, states, globalTransitions (see docs/state-machines.md).")
        .Field("name", &StateMachine::name, "The machine's name on its object.")
        .Field("startState", &StateMachine::startState, "The state entered at start; empty for the first state.")
        .Field("enableLogging", &StateMachine::enableLogging,
               "Per-action log lines reach the machine's log only while on.")
        .Field("events", &StateMachine::externalEvents,
               "Events this machine receives from code or behaviours (so that check knows they can fire).")
                         .Info();
    // These keys belong to no field and are read by LoadMachine, so a new one has to be added
    // here, in customSchema and in LoadMachine together.
    info.customKeys = {"variables", "states", "globalTransitions"};
    // The references to variables and transitions must match the names AddSchemaDefinitions
    // registers; the action definition is not among those.
    info.customSchema = {
        {"variables", {{"$ref", "#/$defs/variables"}}},
        {"states",
         {{"description", "The machine's states, each with its ordered actions and its transitions."},
          {"type", "array"},
          {"items",
           {{"type", "object"},
            {"properties",
             {{"name", {{"type", "string"}, {"minLength", 1}}},
              {"actions", {{"type", "array"}, {"items", {{"$ref", "#/$defs/action"}}}}},
              {"transitions", {{"$ref", "#/$defs/transitions"}}}}},
            {"required", {"name"}},
            {"additionalProperties", false}}}}},
        {"globalTransitions", {{"$ref", "#/$defs/transitions"}}}};
    AddSchemaDefinitions(registry);
    // The callbacks receive an untyped pointer, and the cast is right only because they are
    // attached to the type information of StateMachine itself.
    info.customLoad = [](const json& whole, void* object, LoadContext& ctx, const std::string& p) {
        LoadMachine(whole, *static_cast<StateMachine*>(object), ctx, p);
    };
    info.customDump = [](const void* object, json& out) { DumpMachine(*static_cast<const StateMachine*>(object), out); };

    // New globals wait in the load's scopes and join the engine's only when the whole file is accepted.
    registry.AddSceneSetting(
        "globalVariables",
        [](const json& j, Scene&, LoadContext& ctx, const std::string& p) {
            // The scopes are passed for looking up names that exist, and their separate store
            // receives the new ones. If a global stands at 5 and the file declares it with 0, it
            // stays 5.
            VariableScopes& scopes = VariableScopes::Of(ctx);
            LoadVariables(j, scopes.GetNewGlobals(), &scopes, ctx, p);
        },
        {{"$ref", "#/$defs/variables"}});
}

} // namespace platform
