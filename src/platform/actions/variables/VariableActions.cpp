/*
 * Turns the variable action templates into registered actions for each kind that has parameters,
 * and implements the text filling behind StringFormat and the UIText writer.
 * RegisterVariableActions expands RegisterKind over the kind indices, and compile-time tests there
 * choose which templates a kind gets. Fill is the one parser of format texts: loading reaches it
 * through CheckFormat without values, running through Apply with the bound variables, so both
 * accept the same syntax. The FieldTraits specializations must stay above the registrations that
 * use them, since a specialization has to be declared before its first use.
 */
#include "platform/actions/variables/VariableActions.h"

#include <algorithm>
#include <cctype>

#include "platform/data/FieldTraits.h"
#include "platform/data/Registry.h"
#include "platform/fsm/RegisterAction.h"
#include "platform/math/TextFormat.h"
#include "platform/render/UIText.h"
#include "platform/scene/Scene.h"

namespace platform {

// This parameter has no constant form: JSON null clears it, and anything else must be a binding.
template <>
struct FieldTraits<AnyVariableParameter> {
    static std::string TypeName() { return "variable of any kind ({\"var\": name})"; }
    static json Schema() { return fsmdetail::ParameterSchema(nullptr); }
    static void Load(const json& j, AnyVariableParameter& out, LoadContext& ctx, const std::string& p) {
        if (j.is_null()) {
            out.SetNone();
            return;
        }
        if (!fsmdetail::LoadBinding(j, out, &AnyVariableParameter::Accepts, "any kind", ctx, p)) {
            ctx.Error(p, "expected a variable, {\"var\": name} or {\"globalVar\": name}, got " + DescribeJsonType(j));
        }
    }
    static json Dump(const AnyVariableParameter& v) { return fsmdetail::DumpBinding(v); }
    static bool IsUnset(const AnyVariableParameter& v) { return v.IsNone(); }
};

// Works as a plain string parameter except in Load, which also checks the placeholders.
template <>
struct FieldTraits<FormatTextParameter> {
    using Base = FieldTraits<StringParameter>;
    static std::string TypeName() { return Base::TypeName(); }
    static json Schema() { return Base::Schema(); }
    static void Load(const json& j, FormatTextParameter& out, LoadContext& ctx, const std::string& p) {
        Base::Load(j, out, ctx, p);
        // A bound format's text is known only when the action runs, so only constants can be
        // checked here; StringFormat::Do warns about the rest.
        if (out.IsConstant()) {
            if (std::string e = StringFormat::CheckFormat(out.GetConstant()); !e.empty()) {
                ctx.Error(p, e);
            }
        }
    }
    static json Dump(const FormatTextParameter& v) { return Base::Dump(v); }
    static bool IsUnset(const FormatTextParameter& v) { return v.IsNone(); }
};

namespace {

using namespace stdactions;

// A placeholder's number form: none (general), F<n> fixed decimals, D<n> zero-padded integer.
struct NumberForm {
    // 0 means that the placeholder gave no form.
    char letter = 0;
    // Fill reads a single digit, so this stays within 0 to 9.
    int digits = 0;
};

// D never arrives here, because Fill refuses it for kinds other than int and enum; every letter
// but F therefore means the general form.
std::string FloatText(float v, NumberForm f) { return f.letter == 'F' ? FormatFixed(v, f.digits) : FormatGeneral(v); }

template <class V>
std::string ValueText(const V& v, NumberForm f) {
    if constexpr (std::is_same_v<V, float>) {
        return FloatText(v, f);
    } else if constexpr (std::is_same_v<V, int32_t>) {
        // Plain {N} and {N:D<n>} share the padded path, the plain one with 0 digits. Enum
        // variables also hold int32_t, so they print as their number.
        return f.letter == 'F' ? FormatFixed(static_cast<float>(v), f.digits) : FormatPadded(v, f.digits);
    } else if constexpr (std::is_same_v<V, bool>) {
        return v ? "true" : "false";
    } else if constexpr (std::is_same_v<V, std::string>) {
        return v;
    } else if constexpr (std::is_same_v<V, Vector2>) {
        // The form applies to each component, so {0:F1} gives both x and y one decimal.
        return "(" + FloatText(v.x, f) + ", " + FloatText(v.y, f) + ")";
    } else if constexpr (std::is_same_v<V, Vector3>) {
        return "(" + FloatText(v.x, f) + ", " + FloatText(v.y, f) + ", " + FloatText(v.z, f) + ")";
    } else if constexpr (std::is_same_v<V, Color>) {
        return "RGBA(" + FloatText(v.r, f) + ", " + FloatText(v.g, f) + ", " + FloatText(v.b, f) + ", " +
               FloatText(v.a, f) + ")";
    } else {
        // A new kind without a branch above stops the build here instead of printing as empty
        // text. Only types with a Get() member, the object references, may pass.
        static_assert(requires { v.Get(); }, "give this variable kind a text form in StringFormat's ValueText");
        return "";  // object kinds are named by the caller
    }
}

std::string VariableText(const Variable& v, NumberForm f) {
    // Objects are handled before the visit because ValueText has no name for them and would return
    // an empty string.
    if (v.GetKind() == VariableKind::Object || v.GetKind() == VariableKind::SceneObject) {
        // A component reads as the object it is on, as the dump writes it.
        const SceneObject* so = SceneObjectOf(v.GetObject());
        return so ? so->GetName() : "null";
    }
    // The visitor hands over the kind as a type, which lets Get and ValueText be chosen at compile
    // time from a kind known only at run time.
    return VisitVariableKind(v.GetKind(), [&](auto k) -> std::string {
        return ValueText(v.Get<decltype(k)::value>(), f);
    });
}

// The place of the byte at `at` as people count it: characters (not bytes) from 1.
std::string CharacterAt(const std::string& text, size_t at) {
    // In UTF-8 every byte of a character after its first has 10 as its top two bits.
    const auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
    // Counts the characters that start before `at`. In "é}" the brace is at byte 2, one character
    // starts before it, and the result is "character 2".
    const auto n = std::count_if(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at),
                                 [&](char c) { return !continuation(c); });
    return "character " + std::to_string(n + 1);
}

// Fills `format` (values == nullptr: only checks its form). Returns "" or what is wrong.
std::string Fill(const std::string& format, const std::vector<const Variable*>* values, std::string& out) {
    // `out` is emptied before `format` is read, so the two must not be the same string. Text is
    // appended as it is parsed, which leaves the part before an error in place.
    out.clear();
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // The brace that closes a placeholder is skipped with it further down, so one met here is
        // either half of "}}" or stray.
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            return "a lone \"}\" at " + CharacterAt(format, i) + " (write \"}}\" for one)";
        }
        if (c != '{') {
            out += c;
            continue;
        }
        // Tested before the placeholder search, so "{{0}}" comes out as the literal text {0} and
        // reads no variable.
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        // The first closing brace ends the placeholder, so its inside can never contain one.
        const size_t close = format.find('}', i);
        if (close == std::string::npos) {
            return "the placeholder at " + CharacterAt(format, i) + " has no closing \"}\"";
        }
        const std::string inside = format.substr(i + 1, close - i - 1);
        const std::string bad = "bad placeholder \"{" + inside + "}\": expected {N}, {N:F<decimals>} or {N:D<digits>}";
        const size_t colon = inside.find(':');
        // Without a colon, `colon` is npos and substr takes the whole inside. "0:F2" splits into
        // number "0" and form "F2".
        const std::string number = inside.substr(0, colon);
        // Refuses {} and {:F2}, which have no number. The limit of three digits keeps the index at
        // 999 or below, so stoul below cannot throw. The cast is needed because isdigit is
        // undefined for negative char values, which UTF-8 bytes can be.
        if (number.empty() || number.size() > 3 ||
            !std::all_of(number.begin(), number.end(), [](char d) { return std::isdigit(static_cast<unsigned char>(d)); })) {
            return bad;
        }
        NumberForm form;
        if (colon != std::string::npos) {
            const std::string formText = inside.substr(colon + 1);
            // Exactly one letter and one digit: F2 passes, while F, F10, f2 and the empty form of
            // {0:} are refused.
            if (formText.size() != 2 || (formText[0] != 'F' && formText[0] != 'D') ||
                !std::isdigit(static_cast<unsigned char>(formText[1]))) {
                return bad;
            }
            form = {formText[0], formText[1] - '0'};
        }
        const size_t index = std::stoul(number);
        // A form check ends here for each placeholder: without values, neither the index nor the
        // fit between D and the variable's kind can be judged.
        if (values) {
            // A null entry counts as missing, just like an index past the end. With one variable
            // given, {1} fails with "(1 given)".
            if (index >= values->size() || !(*values)[index]) {
                return "placeholder {" + number + "} has no variable (" + std::to_string(values->size()) + " given)";
            }
            const Variable& v = *(*values)[index];
            const bool isInt = v.GetKind() == VariableKind::Int || v.GetKind() == VariableKind::Enum;
            // Only D is tied to a kind. F is accepted everywhere; bools, strings and objects
            // ignore it.
            if (form.letter == 'D' && !isInt) {
                return "{" + inside + "}: D is for int variables, \"" + v.GetName() + "\" is " + VariableKindName(v.GetKind());
            }
            out += VariableText(v, form);
        }
        // Continues from the closing brace; the loop's own increment then steps past it.
        i = close;
    }
    return {};
}

// Makes the action name part from a kind name: "float" becomes "Float", for SetFloat and
// FloatCompare. The name must not be empty.
std::string Capitalized(const char* name) {
    std::string s = name;
    s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

constexpr const char* kEveryFrameHelp = "Repeat every frame while the state is active.";

// Registers the actions of one kind. Kinds without parameters, such as enum, register nothing; the
// others get Set, Compare and Switch, and number kinds also Add, Multiply, Clamp and Random.
template <VariableKind K>
void RegisterKind(Registry& registry) {
    using P = KindParameters<K>;
    if constexpr (P::kHasParameters) {
        const std::string kind = Capitalized(VariableKindTraits<K>::kName);
        const std::string lower = VariableKindTraits<K>::kName;
        RegisterAction<SetVariable<K>>(registry, "Set" + kind)
            .Category("Variables")
            .Description("Sets a variable of kind " + lower + ".")
            .Required("variable", &SetVariable<K>::variable, "The variable to set.")
            .Required("value", &SetVariable<K>::value, "The new value.")
            .Fallback("the variable gets the kind's default")
            .Field("everyFrame", &SetVariable<K>::everyFrame, kEveryFrameHelp);

        // Number kinds have an order, so their Compare has three outcomes; the other kinds, bool
        // among them, can only be tested for equality in the else branch.
        if constexpr (kIsNumberKind<K>) {
            auto add = RegisterAction<AddVariable<K>>(registry, "Add" + kind);
            add.Category("Variables")
                .Description("Adds to a " + lower + " variable.")
                .Required("variable", &AddVariable<K>::variable, "The variable to add to.")
                .Required("add", &AddVariable<K>::add, "The amount.")
                .Field("everyFrame", &AddVariable<K>::everyFrame, kEveryFrameHelp);
            // The member exists for ints too, but Do reads it only for floating-point kinds, so
            // the field is offered only there.
            if constexpr (std::is_floating_point_v<typename P::Value>) {
                add.Field("perSecond", &AddVariable<K>::perSecond,
                          "Add the amount times the frame's delta time: a rate per second (with everyFrame).");
            }
            RegisterAction<MultiplyVariable<K>>(registry, "Multiply" + kind)
                .Category("Variables")
                .Description("Multiplies a " + lower + " variable.")
                .Required("variable", &MultiplyVariable<K>::variable, "The variable to multiply.")
                .Required("multiplyBy", &MultiplyVariable<K>::multiplyBy, "The factor.")
                .Field("everyFrame", &MultiplyVariable<K>::everyFrame, kEveryFrameHelp);
            // Both bounds are optional, and the lower one is applied first. With minValue 10 and
            // maxValue 5, a value of 7 rises to 10 and then drops to 5.
            RegisterAction<ClampVariable<K>>(registry, "Clamp" + kind)
                .Category("Variables")
                .Description("Keeps a " + lower + " variable within bounds; when they cross, the maximum wins.")
                .Required("variable", &ClampVariable<K>::variable, "The variable to clamp.")
                .Field("minValue", &ClampVariable<K>::minValue, "Lower bound (none: no lower bound).")
                .Field("maxValue", &ClampVariable<K>::maxValue, "Upper bound (none: no upper bound).")
                .Field("everyFrame", &ClampVariable<K>::everyFrame, kEveryFrameHelp);
            // The help texts must follow RandomVariable::Do, which calls Range for floating-point
            // kinds and RangeInclusive for the others.
            const bool isFloat = std::is_floating_point_v<typename P::Value>;
            RegisterAction<RandomVariable<K>>(registry, "Random" + kind)
                .Category("Variables")
                .Description(std::string("Stores a random ") + lower + " from the engine's random source, " +
                             (isFloat ? "from minValue up to but not including maxValue."
                                      : "from minValue to maxValue, both included."))
                .Required("variable", &RandomVariable<K>::variable, "The variable to store into.")
                .Field("minValue", &RandomVariable<K>::minValue, "Smallest value.")
                .Field("maxValue", &RandomVariable<K>::maxValue,
                       isFloat ? "Upper bound (not reached); at or below minValue gives minValue."
                               : "Largest value; at or below minValue gives minValue.")
                .Field("everyFrame", &RandomVariable<K>::everyFrame, "Draw a new value every frame.");
            // Kept in a variable so that the tolerance field can be added between the others for
            // floats only.
            auto compare = RegisterAction<CompareNumbers<K>>(registry, kind + "Compare");
            compare.Category("Logic")
                .Description("Compares two " + lower + " values and fires the event of the outcome.")
                .Required("value", &CompareNumbers<K>::value, "The value to test.")
                .Field("compareTo", &CompareNumbers<K>::compareTo, "The value to compare with.");
            // With tolerance 0.1, the values 1.0 and 1.05 fire equal rather than lessThan. Outcome
            // ignores the member for ints, so they get no such field.
            if constexpr (std::is_floating_point_v<typename P::Value>) {
                compare.Field("tolerance", &CompareNumbers<K>::tolerance,
                              "Values this close count as equal (0: only exactly equal ones).");
            }
            compare.Field("equal", &CompareNumbers<K>::equal, "Fired when value equals compareTo.")
                .Field("lessThan", &CompareNumbers<K>::lessThan, "Fired when value is less than compareTo.")
                .Field("greaterThan", &CompareNumbers<K>::greaterThan, "Fired when value is greater than compareTo.")
                .Field("everyFrame", &CompareNumbers<K>::everyFrame, "Compare every frame (fires every frame too).");
        } else {
            RegisterAction<CompareValues<K>>(registry, kind + "Compare")
                .Category("Logic")
                .Description("Compares two " + lower + " values and fires equal or notEqual.")
                .Required("value", &CompareValues<K>::value, "The value to test.")
                .Field("compareTo", &CompareValues<K>::compareTo, "The value to compare with.")
                .Field("equal", &CompareValues<K>::equal, "Fired when they are equal.")
                .Field("notEqual", &CompareValues<K>::notEqual, "Fired when they differ.")
                .Field("everyFrame", &CompareValues<K>::everyFrame, "Compare every frame (fires every frame too).");
        }
        auto switchValue = RegisterAction<SwitchValue<K>>(registry, kind + "Switch");
        // One event per case: a case without one would match and fire nothing, not even noMatch.
        switchValue.Info().customLoad = [](const json&, void* obj, LoadContext& ctx, const std::string& p) {
            // The cast holds because this hook is set on the registration of SwitchValue<K>
            // itself. It counts the lists in the object, not in the JSON, and so depends on both
            // being loaded already.
            const auto& a = *static_cast<const SwitchValue<K>*>(obj);
            // Two events for three cases is an error. Two empty lists pass, and the action then
            // fires noMatch for every value.
            if (a.cases.size() != a.sendEvent.size()) {
                ctx.Error(LoadContext::Child(p, "sendEvent"),
                          std::to_string(a.sendEvent.size()) + " event" + (a.sendEvent.size() == 1 ? "" : "s") +
                              " for " + std::to_string(a.cases.size()) + " case" +
                              (a.cases.size() == 1 ? "" : "s") + ": give one event per case, in the same order");
            }
        };
        // For floats the order of the bounds matters: with 10 then 20, a value of 15 fires the
        // second event, but with 20 first, a value of 5 would already match there and never reach
        // 10.
        switchValue
            .Category("Logic")
            .Description(SwitchValue<K>::kByBound
                             ? "Fires the event of the first case whose bound the value is below."
                             : "Fires the event of the first case equal to the value.")
            .Required("value", &SwitchValue<K>::value, "The value to test.")
            .Field("cases", &SwitchValue<K>::cases,
                   SwitchValue<K>::kByBound ? "Upper bounds, in the order they are tried." : "Values, in the order "
                                                                                            "they are tried.")
            .Field("sendEvent", &SwitchValue<K>::sendEvent, "The event of each case, in the same order.")
            .Field("noMatch", &SwitchValue<K>::noMatch, "Fired when no case matches.")
            .Field("everyFrame", &SwitchValue<K>::everyFrame, "Test every frame (fires every frame too).");
    }
}

// Calls RegisterKind once per index, in ascending order. Casting the index to the enum requires
// the kinds to be numbered from 0 without gaps.
template <size_t... I>
void RegisterKinds(Registry& registry, std::index_sequence<I...>) {
    (RegisterKind<static_cast<VariableKind>(I)>(registry), ...);
}

} // namespace

void StringFormat::Reset() {
    format = std::string();
    variables.clear();
    storeResult = decltype(storeResult)();
    everyFrame = false;
}

// The list's address is never null, so lookups are made even for an empty list: {0} then reports
// "(0 given)".
std::string StringFormat::Apply(const std::string& text, const std::vector<const Variable*>& values, std::string& out) {
    return Fill(text, &values, out);
}

// The null list turns off variable lookups; only the message matters and the text is dropped.
std::string StringFormat::CheckFormat(const std::string& text) {
    std::string ignored;
    return Fill(text, nullptr, ignored);
}

void StringFormat::Do() {
    std::vector<const Variable*> values;
    values.reserve(variables.size());
    for (const AnyVariableParameter& v : variables) {
        // Unbound parameters are pushed as well, so that {N} keeps matching position N of
        // `variables`.
        values.push_back(v.GetVariable());
    }
    std::string out;
    if (std::string e = Apply(format.GetValue(), values, out); !e.empty() && !warned_) {
        warned_ = true;  // once per action, not every frame
        LogWarning(e);
    }
    // Stored even after an error, as far as the text got: "Score: {0} of {5}" with a single
    // variable holding 3 stores "Score: 3 of ".
    storeResult.SetValue(out);
}

void SetText::Reset() {
    // Unless the data names another object, the text goes to the object that owns the action.
    sceneNode = OwnerOrObject::UseOwner();
    text = std::string();
    everyFrame = false;
}

void SetText::Do() {
    SceneObject* o = Resolve(sceneNode);
    UIText* ui = o ? o->GetComponent<UIText>() : nullptr;
    if (!ui) {
        // Finishing here ends an everyFrame action at the first miss, so the warning does not
        // repeat each frame.
        LogWarning(o ? "no UIText on " + o->GetPath() : std::string("no object given"));
        Finish();
        return;
    }
    ui->text = text.GetValue();
}

void RegisterVariableActions(Registry& registry) {
    // Seeds the engine's random source, the same one the Random actions draw from. A value that
    // fails the check reports an error and leaves the source as it was.
    registry.AddSceneSetting("randomSeed", [](const json& j, Scene& scene, LoadContext& ctx, const std::string& p) {
        int64_t seed = 0;
        switch (ReadWholeNumber(j, 0, INT64_MAX, seed)) {
        case WholeNumber::NotWhole:
            ctx.Error(p, "expected a whole number 0 or more, got " + DescribeJsonType(j));
            return;
        case WholeNumber::OutOfRange:
            ctx.Error(p, OutOfRangeText("a seed", 0, INT64_MAX));
            return;
        case WholeNumber::Read:
            // The range starts at 0, so the conversion to unsigned keeps the value.
            scene.GetEngine().GetRandom().SetSeed(static_cast<uint64_t>(seed));
            return;
        }
    }, {{"type", "integer"}, {"minimum", 0}, {"maximum", INT64_MAX}});

    RegisterKinds(registry, std::make_index_sequence<kVariableKindCount>{});

    // Registered by hand, since turning a value over makes sense for bool alone and is not one of
    // the per-kind templates.
    RegisterAction<BoolFlip>(registry, "BoolFlip")
        .Category("Variables")
        .Description("Turns a bool variable over: true becomes false, false becomes true.")
        .Required("variable", &BoolFlip::variable, "The variable.")
        .Field("everyFrame", &BoolFlip::everyFrame, kEveryFrameHelp);

    // `variables` is optional because a text without placeholders needs none.
    RegisterAction<StringFormat>(registry, "StringFormat")
        .Category("Variables")
        .Description("Fills a text with variables, for a score display: \"Score: {0}\".")
        .Required("format", &StringFormat::format,
                  "The text. {N} is variable N (from 0); {N:F2} a number with 2 decimals; {N:D5} an int with at "
                  "least 5 digits; {{ and }} are braces.")
        .Field("variables", &StringFormat::variables, "The variables, of any kind, in placeholder order.")
        .Required("storeResult", &StringFormat::storeResult, "The string variable that receives the text.")
        .Field("everyFrame", &StringFormat::everyFrame, kEveryFrameHelp);

    RegisterAction<SetText>(registry, "SetText")
        .Category("UI")
        .Description("Writes a text into the UIText of an object.")
        .Field("sceneNode", &SetText::sceneNode, "The object carrying the UIText.")
        .Field("text", &SetText::text, "The text.")
        .Field("everyFrame", &SetText::everyFrame, kEveryFrameHelp);
}

} // namespace platform
