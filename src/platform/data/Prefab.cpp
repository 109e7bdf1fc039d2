/*
 * Turns parsed prefab files into object trees, while a scene loads and later at run time. A use
 * goes from LoadPrefabUse through PrefabLibrary::Get, which finds or reads the template, to
 * InstantiatePrefab, which has SceneLoader build the tree; the use's own keys go on top before the
 * root's active state is set. Components hold a PrefabSource instead, filled by the field loader,
 * and make their instances from it. The load's PrefabLibrary ties these together with its cache of
 * templates and its stack of prefabs being read, which stops cycles. Code that swaps the context's
 * source must put it back, since messages take their file from it.
 */
#include "platform/data/Prefab.h"

#include <algorithm>
#include <filesystem>

#include "platform/data/DataFile.h"
#include "platform/data/Registry.h"
#include "platform/data/SceneLoader.h"
#include "platform/math/NearestName.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// The use that brings a prefab in, for the messages about its contents.
std::string UsedAt(const LoadContext& ctx, const std::string& pointer) {
    // The text grows outwards with each nesting: a use at /children/0 of a.json, itself used at
    // /objects/3 of scene.json, gives "a.json: /children/0, from scene.json: /objects/3". It reads
    // the current source, so it has to be called before that is swapped.
    std::string at = ctx.GetFile() + ": " + (pointer.empty() ? "/" : pointer);
    if (!ctx.GetSource().usedAt.empty()) {
        at += ", from " + ctx.GetSource().usedAt;
    }
    return at;
}

// Lists each parent before its children and leaves the root's own name out, so the results have
// the form FindByPath takes and can serve as hints.
void ListPaths(const SceneObject& o, const std::string& path, std::vector<std::string>& out) {
    for (const SceneObject* child : o.GetChildren()) {
        const std::string p = path.empty() ? child->GetName() : path + "/" + child->GetName();
        out.push_back(p);
        ListPaths(*child, p, out);
    }
}

SceneObject* FindByPath(SceneObject& root, const std::string& path) {
    if (path.empty() || path == ".") {
        return &root;
    }
    SceneObject* at = &root;
    size_t start = 0;
    // "A/B" (size 3) takes "A" with end 1, then "B" from start 2 with end 3, and start 4 ends the
    // loop. A missing step makes `at` null, which ends it too and is the result. A trailing slash,
    // as in "A/", asks for a child with an empty name.
    while (at && start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, end - start);
        SceneObject* next = nullptr;
        for (SceneObject* child : at->GetChildren()) {
            // Of several live children with the same name, the first one is taken.
            if (!child->IsDestroyed() && child->GetName() == name) {
                next = child;
                break;
            }
        }
        at = next;
        start = end + 1;
    }
    return at;
}

void OverrideFields(const json& fields, const TypeInfo& info, Component& component, LoadContext& ctx,
                    const std::string& p) {
    if (!fields.is_object()) {
        ctx.Error(p, "expected an object of fields, got " + DescribeJsonType(fields));
        return;
    }
    // The field loaders cast this void pointer straight back to the registered type, so it must
    // come from asType; a Component pointer passed as void* could point at the wrong address.
    void* typed = info.asType(component);
    for (const auto& [key, value] : fields.items()) {
        const std::string kp = LoadContext::Child(p, key);
        if (key == "enabled") {
            auto* b = component.AsBehaviour();
            // Starts from the present flag because SetEnabled below runs whether or not Load
            // reported an error.
            bool enabled = b && b->IsEnabled();
            if (!b) {
                ctx.Error(kp, info.name + " has no enabled flag");
            } else {
                FieldTraits<bool>::Load(value, enabled, ctx, kp);
                b->SetEnabled(enabled);
            }
            continue;
        }
        // Custom keys are read by the type's customLoad from a whole component entry, not one by
        // one, so there is no loader to call for a single key.
        if (std::find(info.customKeys.begin(), info.customKeys.end(), key) != info.customKeys.end()) {
            ctx.Error(kp, "\"" + key + "\" of " + info.name + " cannot be overridden (only fields can)");
            continue;
        }
        const FieldInfo* field = info.FindField(key);
        if (!field) {
            ctx.Error(kp, "unknown field \"" + key + "\" of " + info.name + DidYouMean(key, info.SettableNames()));
        } else if (!field->load) {
            ctx.Error(kp, "\"" + key + "\" of " + info.name + " is internal state and cannot be set");
        } else {
            field->load(value, typed, ctx, kp);
        }
    }
}

// {"Child/Path": {"TypeName": {"field": value}}}; "" or "." is the instance's root.
void ApplyOverrides(const json& overrides, SceneObject& root, LoadContext& ctx, const std::string& p) {
    if (!overrides.is_object()) {
        ctx.Error(p, "expected {\"Child/Path\": {\"TypeName\": {\"field\": value}}}, got " +
                         DescribeJsonType(overrides));
        return;
    }
    const Registry& registry = ctx.GetRegistry();
    for (const auto& [path, byType] : overrides.items()) {
        const std::string op = LoadContext::Child(p, path);
        // The root's own name is never compared, so a use can rename its instance without changing
        // what its overrides reach.
        SceneObject* target = FindByPath(root, path);
        if (!target) {
            std::vector<std::string> paths;
            ListPaths(root, "", paths);
            ctx.Error(op, "the prefab has no object \"" + path + "\" (paths are from its root; \"\" is the root)" +
                              DidYouMean(path, paths));
            continue;
        }
        if (!byType.is_object()) {
            ctx.Error(op, "expected an object of component types, got " + DescribeJsonType(byType));
            continue;
        }
        for (const auto& [typeName, fields] : byType.items()) {
            const std::string tp = LoadContext::Child(op, typeName);
            const TypeInfo* info = registry.Find(typeName);
            if (!info || info->kind != TypeKind::Component) {
                ctx.Error(tp, "unknown component type \"" + typeName + "\"" +
                                  DidYouMean(typeName, registry.Names(TypeKind::Component)));
                continue;
            }
            // Where the object holds several components of this type, only the first live one can
            // be overridden.
            Component* component = info->FindLiveOn(*target);
            if (!component) {
                ctx.Error(tp, "the prefab's object \"" + (path.empty() ? target->GetName() : path) + "\" has no " +
                                  typeName);
                continue;
            }
            OverrideFields(fields, *info, *component, ctx, tp);
        }
    }
}

} // namespace

std::shared_ptr<const Prefab> PrefabLibrary::Get(const std::string& path, LoadContext& ctx, const std::string& p) {
    if (auto it = entries->find(path); it != entries->end()) {
        // A null entry marks a file that failed before. This use gets a short error of its own,
        // and the file is not read again.
        if (!it->second) {
            ctx.Error(p, "prefab \"" + path + "\" cannot be used (reported above)");
        }
        return it->second;
    }
    // A path that does not resolve is not cached, unlike a file that fails to read or parse, so
    // each use of it is reported in full at its own pointer.
    const std::optional<fs::path> full = ctx.ResolveAsset(path, p);
    if (!full) {
        return nullptr;
    }
    auto prefab = std::make_shared<Prefab>();
    prefab->path = path;
    // Only the spelling is tidied, for messages: folder "scenes" and path "./p/a.json" give
    // "scenes/p/a.json". Reading and cycle detection use `resolved`.
    prefab->file = (ctx.GetFolder() / path).lexically_normal().string();
    prefab->resolved = full->string();
    std::string text;
    if (std::string e = DataFile::Read(prefab->resolved, text, "the prefab file"); !e.empty()) {
        ctx.Error(p, "prefab \"" + path + "\": " + e);
        (*entries)[path] = nullptr;
        return nullptr;
    }
    std::vector<Diagnostic> problems = DataFile::ParseJson(text, prefab->file, prefab->root);
    if (problems.empty() && !prefab->root.is_object()) {
        problems.push_back({prefab->file, "", "a prefab file holds one object (the scene-file object form)"});
    } else if (problems.empty() && prefab->root.contains("prefab")) {
        // Uses stand where "objects" or "children" list an object; a root use would be an instance without
        // an object of its own file to hold it.
        const json& inner = prefab->root["prefab"];
        problems.push_back({prefab->file, "/prefab",
                            "a prefab file holds one object, not a prefab use; use " +
                                (inner.is_string() ? "\"" + inner.get<std::string>() + "\"" : std::string("that prefab")) +
                                " directly, or put its use among an object's \"children\""});
    }
    if (!problems.empty()) {
        // UsedAt runs before the swap and so still names the using file, while the errors below
        // are reported under the prefab's file.
        LoadContext::Source outer = ctx.SwapSource({prefab->file, UsedAt(ctx, p), nullptr});
        for (const Diagnostic& d : problems) {
            ctx.Error(d.pointer, d.message);
        }
        ctx.SwapSource(std::move(outer));
        (*entries)[path] = nullptr;
        return nullptr;
    }
    (*entries)[path] = prefab;
    return prefab;
}

SceneObject* InstantiatePrefab(const Prefab& prefab, SceneObject* parent, LoadContext& ctx, const std::string& usePointer,
                               const std::string& usedAt, int32_t depth) {
    PrefabLibrary& library = ctx.Scratch<PrefabLibrary>();
    // Compared by resolved path, so a cycle is found even when its uses spell the same file
    // differently.
    if (std::find(library.reading.begin(), library.reading.end(), prefab.resolved) != library.reading.end()) {
        std::string chain;
        for (const std::string& r : library.reading) {
            for (const auto& [path, entry] : *library.entries) {
                // The stack holds resolved paths, so the written ones are looked up among the
                // entries. The break keeps a file cached under two spellings from appearing twice.
                // With a.json and b.json being read, a use of a.json gives "a.json -> b.json ->
                // a.json".
                if (entry && entry->resolved == r) {
                    chain += entry->path + " -> ";
                    break;
                }
            }
        }
        ctx.Error(usePointer, "prefab cycle: " + chain + prefab.path);
        return nullptr;
    }
    // Swapped only after the cycle check, whose error belongs to the using file. From here to the
    // second swap, the source and the `reading` stack change together and must both be undone.
    LoadContext::Source outer = ctx.SwapSource({prefab.file, usedAt, nullptr});
    library.reading.push_back(prefab.resolved);
    SceneObject* o = SceneLoader::LoadObject(prefab.root, parent, ctx.GetScene(), ctx, "", depth, true);
    ctx.Scratch<PrefabLibrary>().reading.pop_back();
    ctx.SwapSource(std::move(outer));
    return o;
}

SceneObject* LoadPrefabUse(const json& use, SceneObject* parent, LoadContext& ctx, const std::string& p,
                           int32_t depth) {
    const std::string pp = LoadContext::Child(p, "prefab");
    // The key must exist: operator[] on a const json does not add a missing one, and reading it is
    // undefined.
    const json& path = use["prefab"];
    if (!path.is_string()) {
        ctx.Error(pp, "expected the path of a prefab file, got " + DescribeJsonType(path));
        return nullptr;
    }
    std::shared_ptr<const Prefab> prefab = ctx.Scratch<PrefabLibrary>().Get(path.get<std::string>(), ctx, pp);
    if (!prefab) {
        return nullptr;
    }
    // The cycle error points at the "prefab" key itself, while messages from inside the instance
    // name the whole use.
    SceneObject* o = InstantiatePrefab(*prefab, parent, ctx, pp, UsedAt(ctx, p), depth);
    if (!o) {
        return nullptr;
    }
    // Fetched right after the instance is read, since rootActive describes the last root read and
    // another instance would replace it. The prefab's own value thus holds where the use does not
    // set "active".
    bool active = ctx.Scratch<PrefabLibrary>().rootActive;
    for (const auto& [key, value] : use.items()) {
        const std::string kp = LoadContext::Child(p, key);
        if (key == "prefab") {
            continue;
        }
        if (key == "overrides") {
            ApplyOverrides(value, *o, ctx, kp);
        } else if (!SceneLoader::LoadObjectKey(key, value, *o, active, ctx, kp)) {
            ctx.Error(kp, UnknownKeyText("a prefab use", key,
                                         {"prefab", "name", "tag", "active", "surviveSceneLoads", "position",
                                          "rotation", "scale", "overrides"}));
        }
    }
    // Done last, so that the hooks of an active instance run with its overrides and position
    // already in place.
    o->SetActive(active);
    return o;
}

// An empty source gives nullptr without a report. The instance stays inactive, unlike one made by
// LoadPrefabUse.
SceneObject* PrefabSource::InstantiateNow(SceneObject* parent, LoadContext& ctx) const {
    return prefab ? InstantiatePrefab(*prefab, parent, ctx, usePointer, usedAt) : nullptr;
}

// The insert stands last in the condition, so an empty source or a run-time read leaves no mark in
// `checked`. The line break in the key keeps the path and the use apart.
void PrefabSource::Validate(LoadContext& ctx) const {
    if (!prefab || ctx.Scratch<PrefabLibrary>().runTime ||
        !ctx.Scratch<PrefabLibrary>().checked.insert(prefab->resolved + '\n' + usedAt).second) {
        return;
    }
    // Once the whole file is built, so that the prefab may name objects declared after its use. The prefabs
    // being read now go along: a prefab that checks itself is still a cycle, not an endless check.
    ctx.Defer([&ctx, prefab = prefab, usePointer = usePointer, usedAt = usedAt,
               reading = ctx.Scratch<PrefabLibrary>().reading] {
        // A throw-away scene takes the instance; the problems are this load's, under the prefab's file.
        Scene scratch(ctx.GetScene().GetEngine(), "prefab check");
        // Commit is not called on this context, so the hooks queued during the check are dropped
        // with it.
        LoadContext check(ctx.GetFile(), ctx.GetFolder(), scratch, ctx.GetRegistry());
        check.SetLookupContext(&ctx);
        check.SwapSource({ctx.GetSource().file, ctx.GetSource().usedAt, nullptr});
        // The copy shares `entries` through its pointer, so prefabs parsed by the check stay in
        // the load's library, while `checked` and the flags are separate from here on.
        check.Scratch<PrefabLibrary>() = ctx.Scratch<PrefabLibrary>();
        // Must follow the copy, which brings the stack as it is when the deferred work runs, not
        // as it was when Validate was called.
        check.Scratch<PrefabLibrary>().reading = reading;
        check.GetAssets() = ctx.GetAssets();
        InstantiatePrefab(*prefab, nullptr, check, usePointer, usedAt);
        // References and nested prefab checks report only here, so this comes before the errors
        // are looked at.
        check.RunDeferred();
        if (!check.HasErrors()) {
            // What the check read is what the run-time instances would read: they find it here, and a
            // watched run reloads when one of those files changes.
            ctx.GetAssets().AddFrom(check.GetAssets());
            ctx.AddAssetFiles(check);
        }
        LoadContext::Source outer = ctx.GetSource();
        for (const Diagnostic& d : check.GetDiagnostics()) {
            // The use is left empty because the message already carries the one it was reported
            // with.
            ctx.SwapSource({d.file, {}, nullptr});
            if (d.IsError()) {
                ctx.Error(d.pointer, d.message);
            } else {
                ctx.Warning(d.pointer, d.message);
            }
        }
        ctx.SwapSource(std::move(outer));
    });
}

SceneObject* PrefabSource::Instantiate(Scene& scene, SceneObject* parent, std::string& error) const {
    if (!prefab || !registry) {
        error = "no prefab";
        return nullptr;
    }
    LoadContext ctx(prefab->file, scene.GetFolder(), scene, *registry);
    // Set before anything is read, so that Validate does nothing for the prefab fields of this
    // instance.
    ctx.Scratch<PrefabLibrary>().runTime = true;
    if (library) {
        ctx.Scratch<PrefabLibrary>().entries = library;
    }
    if (assets) {
        // Prefab fields inside the instance copy their cache from this library, so instances they
        // make later share the same assets.
        ctx.Scratch<PrefabLibrary>().assets = assets;
        ctx.GetAssets().SetFallback(assets.get());
    }
    SceneObject* o = InstantiatePrefab(*prefab, parent, ctx, "", usedAt);
    // Unresolved object references are reported in this step, so success can be judged only after
    // it.
    ctx.RunDeferred();
    if (ctx.HasErrors() || !o) {
        for (const Diagnostic& d : ctx.GetDiagnostics()) {
            if (d.IsError()) {
                error = d.Text();
                break;
            }
        }
        // The root can exist although a field or reference failed; it is destroyed, and the commit
        // hooks are not run.
        if (o) {
            scene.Destroy(o);
        }
        return nullptr;
    }
    ctx.Commit();
    if (assets) {
        assets->AddFrom(ctx.GetAssets());
    }
    return o;
}

// Null clears the field, while a wrong type or an unusable prefab is reported and leaves `out` as
// it was.
void FieldTraits<PrefabSource>::Load(const json& j, PrefabSource& out, LoadContext& ctx, const std::string& p) {
    if (j.is_null()) {
        out = PrefabSource{};
        return;
    }
    if (!j.is_string()) {
        ctx.Error(p, "expected the path of a prefab file, got " + DescribeJsonType(j));
        return;
    }
    PrefabLibrary& library = ctx.Scratch<PrefabLibrary>();
    std::shared_ptr<const Prefab> prefab = library.Get(j.get<std::string>(), ctx, p);
    if (!prefab) {
        return;
    }
    // The shared pointers keep the templates and assets alive after the load context is gone. The
    // registry is a plain pointer and must outlive the source.
    out.prefab = prefab;
    out.library = library.entries;
    out.assets = library.assets;
    out.registry = &ctx.GetRegistry();
    out.usedAt = UsedAt(ctx, p);
    out.usePointer = p;
    // The assets the scene's instances loaded, so that run-time instances share them (one copy per load:
    // every use shares the library's cache).
    if (!library.assetsOnCommit) {
        library.assetsOnCommit = true;
        // Holding ctx by reference works because the hook is stored in ctx itself. The assets are
        // read from it at commit, when everything has been loaded.
        ctx.OnCommit([&ctx, assets = library.assets] { assets->AddFrom(ctx.GetAssets()); });
    }
}

} // namespace platform
