#pragma once
/// Variable actions, generated per variable kind from KindParameters: Set<Kind>, Add / Multiply / Clamp /
/// Random <Kind> for the number kinds, <Kind>Compare and <Kind>Switch; and BoolFlip, StringFormat, SetText.
/// Each acts at entry and finishes, or with `everyFrame` again in every regular phase.

#include <string>
#include <vector>

#include "platform/actions/RepeatingAction.h"
#include "platform/actions/variables/KindParameters.h"
#include "platform/fsm/Action.h"
#include "platform/fsm/SleepPlan.h"
#include "platform/runtime/Engine.h"

namespace platform {

class Registry;

namespace stdactions {

template <VariableKind K>
class SetVariable : public RepeatingAction {
    using P = KindParameters<K>;

public:
    typename P::Out variable;
    typename P::In value;

    void Reset() override {
        variable = decltype(variable)();
        value = decltype(value)();
        everyFrame = false;
    }

protected:
    void Do() override { P::Write(variable, P::Read(value)); }
};

template <VariableKind K>
class AddVariable : public RepeatingAction {
    using P = KindParameters<K>;

public:
    typename P::Out variable;
    typename P::In add;
    bool perSecond = false;  ///< floats: add `add` times the frame's delta time

    void Reset() override {
        variable = decltype(variable)();
        add = decltype(add)();
        perSecond = false;
        everyFrame = false;
    }

protected:
    void Do() override {
        auto amount = P::Read(add);
        if constexpr (std::is_floating_point_v<typename P::Value>) {
            if (perSecond) {
                amount *= GetDeltaTime();
            }
        }
        P::Write(variable, static_cast<typename P::Value>(variable.GetValue() + amount));
    }
};

template <VariableKind K>
class MultiplyVariable : public RepeatingAction {
    using P = KindParameters<K>;

public:
    typename P::Out variable;
    typename P::In multiplyBy;

    void Reset() override {
        variable = decltype(variable)();
        multiplyBy = decltype(multiplyBy)();
        everyFrame = false;
    }

protected:
    void Do() override {
        P::Write(variable, static_cast<typename P::Value>(variable.GetValue() * P::Read(multiplyBy)));
    }
};

template <VariableKind K>
class ClampVariable : public RepeatingAction {
    using P = KindParameters<K>;

public:
    typename P::Out variable;
    typename P::In minValue;
    typename P::In maxValue;

    void Reset() override {
        variable = decltype(variable)();
        minValue = decltype(minValue)();
        maxValue = decltype(maxValue)();
        everyFrame = false;
    }

protected:
    // Max wins when the bounds cross, so the result is always at most maxValue.
    void Do() override {
        auto v = variable.GetValue();
        if (!minValue.IsNone() && v < P::Read(minValue)) v = P::Read(minValue);
        if (!maxValue.IsNone() && v > P::Read(maxValue)) v = P::Read(maxValue);
        P::Write(variable, v);
    }
};

template <VariableKind K>
class RandomVariable : public RepeatingAction {
    using P = KindParameters<K>;

public:
    typename P::Out variable;
    typename P::In minValue;
    typename P::In maxValue;

    void Reset() override {
        variable = decltype(variable)();
        minValue = decltype(minValue)();
        maxValue = typename P::Value(1);
        everyFrame = false;
    }

protected:
    void Do() override {
        Random& random = GetEngine().GetRandom();
        if constexpr (std::is_floating_point_v<typename P::Value>) {
            P::Write(variable, random.Range(P::Read(minValue), P::Read(maxValue)));
        } else {
            P::Write(variable, random.RangeInclusive(P::Read(minValue), P::Read(maxValue)));
        }
    }
};

/// Number kinds: which of equal, lessThan, greaterThan holds between value and compareTo.
template <VariableKind K>
class CompareNumbers : public RepeatingAction {
    using P = KindParameters<K>;

public:
    typename P::In value;
    typename P::In compareTo;
    FloatParameter tolerance;  ///< floats: |value - compareTo| <= tolerance counts as equal
    EventParameter equal;
    EventParameter lessThan;
    EventParameter greaterThan;

    void Reset() override {
        value = decltype(value)();
        compareTo = decltype(compareTo)();
        tolerance = 0.0f;
        equal.Clear();
        lessThan.Clear();
        greaterThan.Clear();
        everyFrame = false;
    }

    /// Every frame, the outcome changes only with the values read.
    bool CanSleep(SleepPlan& plan) override {
        return plan.Watch(value) && plan.Watch(compareTo) && plan.Watch(tolerance) && plan.FiresNothing(Outcome());
    }

protected:
    void Do() override { Fire(Outcome()); }

private:
    const EventParameter& Outcome() const {
        const auto a = P::Read(value);
        const auto b = P::Read(compareTo);
        bool same = a == b;
        if constexpr (std::is_floating_point_v<typename P::Value>) {
            same = same || (a > b ? a - b : b - a) <= tolerance.GetValue();
        }
        return same ? equal : (a < b ? lessThan : greaterThan);
    }
};

/// Other kinds: equal or notEqual.
template <VariableKind K>
class CompareValues : public RepeatingAction {
    using P = KindParameters<K>;

public:
    typename P::In value;
    typename P::In compareTo;
    EventParameter equal;
    EventParameter notEqual;

    void Reset() override {
        value = decltype(value)();
        compareTo = decltype(compareTo)();
        equal.Clear();
        notEqual.Clear();
        everyFrame = false;
    }

    /// Every frame, the outcome changes only with the values read; not for objects, which a destruction
    /// changes without a write.
    bool CanSleep(SleepPlan& plan) override {
        if constexpr (std::is_base_of_v<ValueParameter<typename P::Value>, typename P::In>) {
            return plan.Watch(value) && plan.Watch(compareTo) && plan.FiresNothing(Outcome());
        } else {
            return Action::CanSleep(plan);
        }
    }

protected:
    void Do() override { Fire(Outcome()); }

private:
    const EventParameter& Outcome() const { return P::Read(value) == P::Read(compareTo) ? equal : notEqual; }
};

/// Fires the event of the first case that matches: floats the first `cases` bound the value is below,
/// every other kind the first case equal to the value; `noMatch` when none does.
template <VariableKind K>
class SwitchValue : public RepeatingAction {
    using P = KindParameters<K>;

public:
    static constexpr bool kByBound = std::is_floating_point_v<typename P::Value>;

    typename P::In value;
    std::vector<typename P::In> cases;
    std::vector<EventParameter> sendEvent;  ///< one per case
    EventParameter noMatch;

    void Reset() override {
        value = decltype(value)();
        cases.clear();
        sendEvent.clear();
        noMatch.Clear();
        everyFrame = false;
    }

protected:
    void Do() override {
        const auto v = P::Read(value);
        for (size_t i = 0; i < cases.size(); ++i) {
            bool match = false;
            if constexpr (kByBound) {
                match = v < P::Read(cases[i]);
            } else {
                match = v == P::Read(cases[i]);
            }
            if (match) {
                if (i < sendEvent.size()) {
                    Fire(sendEvent[i]);
                }
                return;
            }
        }
        Fire(noMatch);
    }
};

} // namespace stdactions

/// Turns a bool variable over.
class BoolFlip : public stdactions::RepeatingAction {
public:
    BoolVariableParameter variable;

    void Reset() override {
        variable = decltype(variable)();
        everyFrame = false;
    }

protected:
    void Do() override { variable.SetValue(!variable.GetValue()); }
};

/// A variable of any kind, given by a binding only (StringFormat's inputs).
class AnyVariableParameter : public Parameter {
public:
    static bool Accepts(VariableKind) { return true; }
};

/// A format text: a string parameter whose constants are checked for well-formed placeholders at load.
class FormatTextParameter : public StringParameter {
public:
    using StringParameter::StringParameter;
    using StringParameter::operator=;
};

/// Texts with variables: "{0}" is the first of `variables`; the forms are in docs/standard-actions.md.
class StringFormat : public stdactions::RepeatingAction {
public:
    FormatTextParameter format;
    std::vector<AnyVariableParameter> variables;
    StringVariableParameter storeResult;

    void Reset() override;

    /// `format` with the placeholders filled; returns "" or what is wrong (the text is then left as far as
    /// it could be filled, up to the bad placeholder).
    static std::string Apply(const std::string& format, const std::vector<const Variable*>& values,
                             std::string& out);
    /// What is wrong with the placeholders of `format`, or "" (variable numbers are not checked).
    static std::string CheckFormat(const std::string& format);

protected:
    void Do() override;

private:
    bool warned_ = false;
};

/// Writes a text into the UIText on an object.
class SetText : public stdactions::RepeatingAction {
public:
    OwnerOrObject sceneNode;
    StringParameter text;

    void Reset() override;

protected:
    void Do() override;
};

void RegisterVariableActions(Registry& registry);

} // namespace platform
