#pragma once
/// Prefabs: a file holding one object tree in the scene-file object form, used from a scene (or another
/// prefab) by {"prefab": PATH, "name": ..., "position": ..., "overrides": {...}} (docs/prefabs-and-spawning.md).
/// A prefab is read and parsed once per scene load and kept as parsed JSON: every instance, at load or at run
/// time (pools, waves), is read from that template through the same loader, so an instance is exactly what
/// the file says, and `check` has seen every problem before the first frame.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/data/FieldTraits.h"
#include "platform/data/LoadContext.h"

namespace platform {

class Log;
class Registry;

/// One parsed prefab file.
struct Prefab {
    std::string path;     ///< as the using file wrote it, relative to the scene's folder
    std::string file;     ///< as messages name it: the scene's folder joined with `path`
    std::string resolved; ///< the canonical path (cycles are found by it)
    json root;            ///< the object tree
};

/// The prefabs of one scene load, by the path written (LoadContext::Scratch), and the uses being read now.
struct PrefabLibrary {
    using Entries = std::map<std::string, std::shared_ptr<const Prefab>>;
    /// Shared with the pools and spawners of the scene, so that instances made at run time read no file.
    std::shared_ptr<Entries> entries = std::make_shared<Entries>();
    /// The assets of the load, shared the same way: filled when the load commits, and added to by each
    /// instance made at run time, so that an asset only such instances use is read once per load too.
    std::shared_ptr<AssetCache> assets = std::make_shared<AssetCache>();
    /// Resolved paths of the prefabs whose objects are being read, outermost first.
    std::vector<std::string> reading;
    /// The own "active" value of the instance root read last (instances are made inactive).
    bool rootActive = true;
    /// Reading an instance at run time: the prefabs it uses were checked with the load that read it.
    bool runTime = false;
    /// The load's assets go into `assets` when it commits: asked for once, by the first prefab use.
    bool assetsOnCommit = false;
    /// The prefab checks asked for so far, by prefab and use: every warm-up instance of a pool reads the same
    /// fields, and a prefab one of them names is checked (and its problems reported) once.
    std::set<std::string> checked;

    /// The prefab at `path`, read and parsed on first use; reports at `pointer` and returns nullptr when it
    /// cannot be read. A file that failed is reported once.
    std::shared_ptr<const Prefab> Get(const std::string& path, LoadContext& ctx, const std::string& pointer);
};

/// Reads a prefab use (an entry of "objects" or "children" with a "prefab" key).
SceneObject* LoadPrefabUse(const json& use, SceneObject* parent, LoadContext& ctx, const std::string& pointer,
                           int32_t depth);

/// Reads one instance of `prefab` below `parent` into ctx's scene, left inactive (its hooks run once it is
/// activated). Messages inside it name the prefab's file and end with "(used at USED_AT)". Returns nullptr
/// (reported at `usePointer` of the current file) for a cycle or a root that is not an object; check
/// ctx.HasErrors() for the rest.
SceneObject* InstantiatePrefab(const Prefab& prefab, SceneObject* parent, LoadContext& ctx, const std::string& usePointer,
                               const std::string& usedAt, int32_t depth = 1);

/// What a component needs to make instances of a prefab at run time: the template, the scene load's other
/// prefabs and assets, and the registry. Filled at load by the prefab field's loader.
struct PrefabSource {
    std::shared_ptr<const Prefab> prefab;
    std::shared_ptr<PrefabLibrary::Entries> library;
    std::shared_ptr<AssetCache> assets;  ///< the load's (PrefabLibrary::assets)
    const Registry* registry = nullptr;
    std::string usedAt;  ///< "scene.json: /objects/0/components/1/prefab", for messages
    std::string usePointer;  ///< the field's pointer in the file that names the prefab

    explicit operator bool() const { return prefab != nullptr; }
    /// Makes one inactive instance in `scene` below `parent` (nullptr: a root object). On any problem nothing
    /// is left behind: the objects made are destroyed, `error` gets the first message and nullptr is returned.
    SceneObject* Instantiate(Scene& scene, SceneObject* parent, std::string& error) const;
    /// Reads one instance into ctx's scene during a load (warm-up), as InstantiatePrefab does.
    SceneObject* InstantiateNow(SceneObject* parent, LoadContext& ctx) const;
    /// Checks the template during a load without making an instance in the scene (a throw-away scene is used),
    /// once every object of the file exists (LoadContext::Defer).
    void Validate(LoadContext& ctx) const;
};

/// A prefab field: the path of a prefab file relative to the scene's folder.
template <>
struct FieldTraits<PrefabSource> {
    static std::string TypeName() { return "prefab (file path)"; }
    static json Schema() { return OrNullSchema({{"type", "string"}}); }
    static void Load(const json& j, PrefabSource& out, LoadContext& ctx, const std::string& p);
    static json Dump(const PrefabSource& v) { return v.prefab ? json(v.prefab->path) : json(nullptr); }
    static bool IsUnset(const PrefabSource& v) { return !v.prefab; }
};

} // namespace platform
