/*
 * Turns the JSON of a scene's "input" key into an InputBindings and stores it in the scene.
 * LoadInputMapSetting starts from a fresh map or from the defaults, lets one reader per section
 * overwrite entries in it, then checks the references between 2D axes and axes once everything is
 * in place. The readers report a problem at the pointer of the value at fault and go on, so one
 * load can show several errors. BindingsForCheck later hands the stored map, or a fixed copy of
 * the defaults, to the code that checks the actions' names.
 */
#include "platform/actions/input/InputMapSetting.h"


#include "platform/data/FieldTraits.h"
#include "platform/math/NearestName.h"
#include "platform/runtime/InputMap.h"
#include "platform/scene/Scene.h"

namespace platform {

namespace {

bool ReadButtonSource(const json& j, ButtonSource& out, LoadContext& ctx, const std::string& p) {
    if (!j.is_string()) {
        ctx.Error(p, "expected a button source such as \"key:space\", got " + DescribeJsonType(j));
        return false;
    }
    if (std::string e = ParseButtonSource(j.get<std::string>(), out); !e.empty()) {
        ctx.Error(p, e);
        return false;
    }
    return true;
}

// A list of sources, or a single one.
template <class Read>
void ReadSources(const json& j, const std::string& p, Read read) {
    // A single source keeps the pointer of the name itself, while a list entry gets its index
    // appended, so an error leads to the exact entry. An empty list calls `read` zero times and
    // leaves the name with no sources.
    if (!j.is_array()) {
        read(j, p);
        return;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        read(j[i], LoadContext::Child(p, i));
    }
}

void ReadButtons(const json& j, InputBindings& b, LoadContext& ctx, const std::string& p) {
    for (const auto& [name, value] : j.items()) {
        const std::string np = LoadContext::Child(p, name);
        std::vector<ButtonSource>& sources = b.buttons[name];
        // The name is now in the map, either new or from the defaults; clearing makes the file's
        // sources replace the default ones instead of adding to them. The name stays even if its
        // sources fail to parse, so actions that use it are not reported as well.
        sources.clear();
        ReadSources(value, np, [&](const json& s, const std::string& sp) {
            ButtonSource source;
            if (ReadButtonSource(s, source, ctx, sp)) {
                sources.push_back(source);
            }
        });
    }
}

void ReadAxisSource(const json& j, std::vector<AxisSource>& out, LoadContext& ctx, const std::string& p) {
    AxisSource a;
    if (j.is_string()) {
        if (std::string e = ParseControllerAxis(j.get<std::string>(), a); !e.empty()) {
            ctx.Error(p, e);
            return;
        }
        out.push_back(a);
        return;
    }
    if (!j.is_object()) {
        ctx.Error(p, "expected \"controller:AXIS\" or {\"negative\": SOURCE, \"positive\": SOURCE}, got " +
                         DescribeJsonType(j));
        return;
    }
    bool ok = true;
    for (const auto& [key, value] : j.items()) {
        const std::string kp = LoadContext::Child(p, key);
        if (key == "negative") {
            // The read stands left of && so that it runs even after an earlier failure: with two
            // bad sources both are reported, not just the first.
            ok = ReadButtonSource(value, a.negative, ctx, kp) && ok;
        } else if (key == "positive") {
            ok = ReadButtonSource(value, a.positive, ctx, kp) && ok;
        } else {
            ctx.Error(kp, UnknownKeyText("an axis source", key, {"negative", "positive"}));
            ok = false;
        }
    }
    // Tested only while nothing else went wrong, so a misspelled "negative" gives the unknown-key
    // error without a second one about the missing half.
    if (ok && (!j.contains("negative") || !j.contains("positive"))) {
        ctx.Error(p, "a button pair needs both \"negative\" and \"positive\"");
        ok = false;
    }
    if (ok) {
        a.kind = AxisSource::Kind::Buttons;
        out.push_back(a);
    }
}

void ReadAxes(const json& j, InputBindings& b, LoadContext& ctx, const std::string& p) {
    for (const auto& [name, value] : j.items()) {
        std::vector<AxisSource>& sources = b.axes[name];
        sources.clear();
        ReadSources(value, LoadContext::Child(p, name),
                    [&](const json& s, const std::string& sp) { ReadAxisSource(s, sources, ctx, sp); });
    }
}

void ReadTouch(const json& j, Axis2DBinding& a, LoadContext& ctx, const std::string& p) {
    if (j.is_boolean()) {
        a.touch = j.get<bool>();
        return;
    }
    if (!j.is_object()) {
        ctx.Error(p, "expected true, false or {\"radius\": PIXELS, \"area\": [x, y, w, h]}, got " + DescribeJsonType(j));
        return;
    }
    // Giving an object switches touch on by itself; {} is enough and leaves radius and area at the
    // values of Axis2DBinding.
    a.touch = true;
    for (const auto& [key, value] : j.items()) {
        const std::string kp = LoadContext::Child(p, key);
        if (key == "radius") {
            if (ReadFloat(value, a.touchRadius, ctx, kp) && !(a.touchRadius > 0.0f)) {
                ctx.Error(kp, "the radius must be greater than 0");
            }
        } else if (key == "area") {
            ReadFloats(value, a.touchArea, 4, ctx, kp);  // finite: a file holds no other floats
        } else {
            ctx.Error(kp, UnknownKeyText("touch", key, {"radius", "area"}));
        }
    }
}

void ReadAxes2D(const json& j, InputBindings& b, LoadContext& ctx, const std::string& p) {
    for (const auto& [name, value] : j.items()) {
        const std::string np = LoadContext::Child(p, name);
        if (!value.is_object()) {
            ctx.Error(np, "expected {\"x\": AXIS, \"y\": AXIS, \"touch\": ...}, got " + DescribeJsonType(value));
            continue;
        }
        // Starts from a fresh binding, so an entry in the file replaces a default 2D axis of that
        // name as a whole: giving only "touch" does not keep the default's x and y.
        Axis2DBinding a;
        for (const auto& [key, v] : value.items()) {
            const std::string kp = LoadContext::Child(np, key);
            if (key == "x" || key == "y") {
                if (!v.is_string()) {
                    ctx.Error(kp, "expected the name of an axis, got " + DescribeJsonType(v));
                } else {
                    (key == "x" ? a.x : a.y) = v.get<std::string>();
                }
            } else if (key == "touch") {
                ReadTouch(v, a, ctx, kp);
            } else {
                ctx.Error(kp, UnknownKeyText("a 2D axis", key, {"x", "y", "touch"}));
            }
        }
        b.axes2D[name] = a;
    }
}

// After the whole map was read: 2D axes name axes of the map, and no name is both kinds of axis.
void CheckAxes2D(const json& j, const InputBindings& b, LoadContext& ctx, const std::string& p) {
    std::vector<std::string> axisNames;
    for (const auto& [name, s] : b.axes) {
        axisNames.push_back(name);
    }
    for (const auto& [name, a] : b.axes2D) {
        const std::string np = LoadContext::Child(LoadContext::Child(p, "axes2D"), name);
        // True when the file itself has this 2D axis, false when it came from the defaults. It
        // picks the pointer for a clash: if the 2D axis is a default, the error goes to the entry
        // under "axes", since the file has none under "axes2D" to point at.
        const bool given = j.contains("axes2D") && j["axes2D"].is_object() && j["axes2D"].contains(name);
        if (b.axes.count(name)) {
            ctx.Error(given ? np : LoadContext::Child(LoadContext::Child(p, "axes"), name),
                      "\"" + name + "\" is both an axis and a 2D axis");
        }
        if (!given) {
            continue;
        }
        for (const std::string* part : {&a.x, &a.y}) {
            if (!part->empty() && !b.axes.count(*part)) {
                ctx.Error(LoadContext::Child(np, part == &a.x ? "x" : "y"),
                          "no axis \"" + *part + "\" in the input map" + DidYouMean(*part, axisNames));
            }
        }
    }
}

} // namespace

void LoadInputMapSetting(const json& j, Scene& scene, LoadContext& ctx, const std::string& pointer) {
    if (!j.is_object()) {
        ctx.Error(pointer, "expected {\"buttons\": ..., \"axes\": ..., \"axes2D\": ...}, got " + DescribeJsonType(j));
        return;
    }
    InputBindings b;
    // Read ahead of the loop, whatever its place in the file: assigning the defaults later would
    // wipe out the entries already read.
    if (j.contains("useDefaults")) {
        bool use = false;
        FieldTraits<bool>::Load(j["useDefaults"], use, ctx, LoadContext::Child(pointer, "useDefaults"));
        if (use) {
            b = InputBindings::Defaults();
        }
    }
    static const std::vector<std::string> keys = {"buttons", "axes", "axes2D", "deadZone", "useDefaults"};
    for (const auto& [key, value] : j.items()) {
        const std::string kp = LoadContext::Child(pointer, key);
        if ((key == "buttons" || key == "axes" || key == "axes2D") && !value.is_object()) {
            ctx.Error(kp, "expected an object of names, got " + DescribeJsonType(value));
        } else if (key == "buttons") {
            ReadButtons(value, b, ctx, kp);
        } else if (key == "axes") {
            ReadAxes(value, b, ctx, kp);
        } else if (key == "axes2D") {
            ReadAxes2D(value, b, ctx, kp);
        } else if (key == "deadZone") {
            if (ReadFloat(value, b.deadZone, ctx, kp) && !(b.deadZone >= 0.0f && b.deadZone < 1.0f)) {
                ctx.Error(kp, "the dead zone must be from 0 up to (not including) 1");
            }
        } else if (key != "useDefaults") {
            ctx.Error(kp, UnknownKeyText("input", key, keys));
        }
    }
    CheckAxes2D(j, b, ctx, pointer);
    // Kept even with problems, so that the actions' names are checked against what the file meant; a scene
    // with errors is never run.
    scene.GetSystem<SceneInputMap>().bindings = std::move(b);
}

const InputBindings& BindingsForCheck(const Scene& scene, bool& own) {
    // Built on the first call and kept for the program's life, so this reference stays valid. The
    // other one points into the scene and is good only as long as the scene's map is.
    static const InputBindings defaults = InputBindings::Defaults();
    const SceneInputMap* map = scene.FindSystem<SceneInputMap>();
    // Goes by the existence of the map, not its contents: a scene whose "input" is {} has its own
    // map, so its misses are errors.
    own = map != nullptr;
    return map ? map->bindings : defaults;
}

} // namespace platform
