/*
 * Matches the keys of a JSON object with a type's registered fields and loads each, then checks
 * the required fields and calls the type's customLoad last. A required field that can tell whether
 * it is unset is checked in a deferred step; the others are checked at once by the presence of
 * their key. ReportedAt keeps the deferred step from reporting a value twice.
 */
#include "platform/data/ApplyFields.h"

#include <algorithm>

#include "platform/math/NearestName.h"

namespace platform {
namespace {

void ReportUnset(LoadContext& ctx, const FieldInfo& field, const std::string& pointer, std::string message) {
    if (field.fallback.empty()) {
        ctx.Error(pointer, std::move(message));
    } else {
        ctx.Warning(pointer, std::move(message) + "; " + field.fallback);
    }
}

bool ReportedAt(const LoadContext& ctx, const std::string& pointer) {
    // A file the value names (a prefab) reports its own problems under its own name, ending with the use.
    const std::string use = "(used at " + ctx.GetFile() + ": " + pointer;
    for (const auto& d : ctx.GetDiagnostics()) {
        // The added slash limits the match to children: for /a/b it accepts /a/b/0 but not /a/bc.
        if (d.file == ctx.GetFile() && (d.pointer == pointer || d.pointer.rfind(pointer + "/", 0) == 0)) {
            return true;
        }
        const size_t at = d.message.rfind(use);
        // The character after the match must end the pointer, or a use at /a/1 would also match
        // one at /a/10.
        if (at != std::string::npos && at + use.size() < d.message.size() &&
            (d.message[at + use.size()] == ')' || d.message[at + use.size()] == ',')) {
            return true;
        }
    }
    return false;
}

} // namespace

void ApplyFields(const json& j, const TypeInfo& info, void* typed, LoadContext& ctx, const std::string& p,
                 const OwnKeys& ownKeys) {
    const char* noun = info.kind == TypeKind::Action ? "parameter" : "field";
    for (const auto& [key, value] : j.items()) {
        if (key == "type") {
            continue;
        }
        const std::string kp = LoadContext::Child(p, key);
        // Asked before the type's own keys and fields, so the caller can take over a key that the
        // type also registers.
        if (ownKeys && ownKeys(key, value, kp)) {
            continue;
        }
        if (std::find(info.customKeys.begin(), info.customKeys.end(), key) != info.customKeys.end()) {
            continue;
        }
        const FieldInfo* field = info.FindField(key);
        if (!field) {
            ctx.Error(kp, std::string("unknown ") + noun + " \"" + key + "\" of " + info.name +
                              DidYouMean(key, info.SettableNames()));
        } else if (!field->load) {
            // A field without a loader is known but read-only, which deserves a clearer message
            // than an unknown name.
            ctx.Error(kp, "\"" + key + "\" of " + info.name + " is internal state and cannot be set");
        } else {
            field->load(value, typed, ctx, kp);
        }
    }
    for (const auto& f : info.fields) {
        if (!f.required) {
            continue;
        }
        if (!f.isUnset) {
            // Only the key's presence counts here; a value that was given but failed to load is
            // left to its loader.
            if (!j.contains(f.name)) {
                ReportUnset(ctx, f, p, info.name + " needs \"" + f.name + "\"");
            }
            continue;
        }
        // After object references resolved, so that only values really left empty are reported.
        // A value that was given but rejected is reported already, under the same pointer.
        ctx.Defer([&ctx, &f, &info, typed, p, noun] {
            // Runs later, so the context, the type info and the instance must still exist then;
            // the pointer text is a copy.
            const std::string fp = LoadContext::Child(p, f.name);
            if (!ReportedAt(ctx, fp) && f.isUnset(typed)) {
                ReportUnset(ctx, f, fp, info.name + ": required " + noun + " \"" + f.name + "\" is not set");
            }
        });
    }
    // Called even if keys above were reported, and before the deferred checks, so it may see
    // rejected fields at their old values and references not yet resolved.
    if (info.customLoad) {
        info.customLoad(j, typed, ctx, p);
    }
}

} // namespace platform
