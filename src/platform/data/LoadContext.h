#pragma once
/// What a field loader needs while a scene file is read: where to report problems, how to resolve asset
/// paths and object references, and the scene being built. References are resolved after every object
/// exists (Defer). Modules keep their per-load working state in it (Scratch), and whatever a file changes
/// outside its own scene waits in commit hooks, which run only for a file without errors (OnCommit).

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/data/AssetCache.h"
#include "platform/data/Diagnostic.h"
#include "platform/scene/SceneFwd.h"

namespace platform {

class Registry;

using json = nlohmann::json;

class LoadContext {
public:
    LoadContext(std::string file, std::filesystem::path folder, Scene& scene, const Registry& registry);

    /// The file messages name now: the scene file, or the prefab file whose objects are loading.
    const std::string& GetFile() const { return source_.file; }
    /// Folder of the scene file; asset paths (prefabs' included) resolve inside it.
    const std::filesystem::path& GetFolder() const { return folder_; }
    Scene& GetScene() const { return *scene_; }
    const Registry& GetRegistry() const { return *registry_; }
    AssetCache& GetAssets() { return assets_; }

    void Error(const std::string& pointer, std::string message);
    /// Something odd that still loads (reported by `check`, which then exits 0).
    void Warning(const std::string& pointer, std::string message);
    /// A problem in another file the scene reads (a sprite sheet), with a pointer into that file.
    void ErrorIn(const std::string& file, const std::string& pointer, std::string message);
    /// Errors and warnings, in file order.
    const std::vector<Diagnostic>& GetDiagnostics() const { return diagnostics_; }
    size_t ErrorCount() const { return errorCount_; }
    bool HasErrors() const { return errorCount_ != 0; }

    /// Where objects being read come from: while a prefab's objects load, messages name the prefab file and
    /// end with the uses that brought it in ("(used at scene.json: /objects/3)"), and object names resolve
    /// inside the instance (`root`) before the rest of the scene.
    struct Source {
        std::string file;
        std::string usedAt;          ///< empty for the scene file itself
        SceneObject* root = nullptr; ///< the prefab instance being read; nullptr for the scene file
    };
    const Source& GetSource() const { return source_; }
    /// Makes `source` current and returns the one it replaces (to be restored by the caller).
    Source SwapSource(Source source);
    void SetSourceRoot(SceneObject* root) { source_.root = root; }

    /// Runs `work` once every object of the file exists (reference resolution), with the source current now.
    void Defer(std::function<void()> work);
    void RunDeferred();

    /// This load's working state of type T: default-constructed on first use, destroyed with the context,
    /// one per type. Loaders of one module share it (the state machines' binding scopes, say).
    template <class T>
    T& Scratch() {
        std::shared_ptr<void>& slot = scratch_[typeid(T)];
        if (!slot) {
            slot = std::make_shared<T>();
        }
        return *static_cast<T*>(slot.get());
    }

    /// Runs `apply` when the whole file has loaded without errors, after every deferred step: what a file
    /// sets outside its own scene (engine settings, global variables) waits here, so that a refused file
    /// leaves nothing behind.
    void OnCommit(std::function<void()> apply) { commits_.push_back(std::move(apply)); }
    /// Runs the commit hooks in the order they were added; does nothing when there were errors.
    void Commit();

    /// Resolves a path relative to the scene's folder; reports and returns nothing when the file is
    /// missing, is a folder or other non-file, or lies outside the scene's folder tree.
    std::optional<std::filesystem::path> ResolveAsset(const std::string& relative, const std::string& pointer);
    /// The same without reporting: `problem` says what is wrong when nothing is returned.
    std::optional<std::filesystem::path> FindAsset(const std::string& relative, std::string& problem);
    /// Every asset file resolved so far (the scene's own file not included), for watching them.
    const std::vector<std::filesystem::path>& GetAssetFiles() const { return assetFiles_; }
    /// Adds the asset files `other` resolved (a prefab checked apart reads for this load).
    void AddAssetFiles(const LoadContext& other);
    /// How messages name an asset file: its path beside the scene file's.
    std::string AssetFileForMessages(const std::string& relative) const;
    /// An object by name (unique in the file) or by path "Parent/Child" from the root; reports otherwise.
    SceneObject* ResolveObject(const std::string& nameOrPath, const std::string& pointer);
    /// The load of the scene a prefab is checked for, apart from it in a throw-away scene (nullptr: none).
    /// Object names, collision layers and global variables the throw-away scene lacks are looked up there.
    void SetLookupContext(LoadContext* outer) { lookup_ = outer; }
    LoadContext* GetLookupContext() const { return lookup_; }

    /// A pointer one level down.
    static std::string Child(const std::string& pointer, const std::string& key);
    static std::string Child(const std::string& pointer, size_t index);

private:
    Source source_;
    std::filesystem::path folder_;
    std::filesystem::path canonicalFolder_;
    Scene* scene_;
    LoadContext* lookup_ = nullptr;
    const Registry* registry_;
    AssetCache assets_;
    std::vector<Diagnostic> diagnostics_;
    size_t errorCount_ = 0;
    std::vector<std::filesystem::path> assetFiles_;
    std::vector<std::function<void()>> deferred_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> scratch_;
    std::vector<std::function<void()>> commits_;
};

/// Short description of a JSON value's type for messages ("a string", "an array", ...).
std::string DescribeJsonType(const json& j);

} // namespace platform
