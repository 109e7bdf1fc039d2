#pragma once
/// What a field loader needs while a scene file is read: where to report problems, how to resolve asset
/// paths and object references, and the scene being built. References are resolved after every object
/// exists (Defer).

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/data/AssetCache.h"
#include "platform/data/Diagnostic.h"
#include "platform/scene/SceneFwd.h"

namespace platform {

class Registry;
struct Texture;

using json = nlohmann::json;

class LoadContext {
public:
    LoadContext(std::string file, std::filesystem::path folder, Scene& scene, const Registry& registry);

    const std::string& GetFile() const { return file_; }
    Scene& GetScene() const { return *scene_; }
    const Registry& GetRegistry() const { return *registry_; }
    AssetCache& GetAssets() { return assets_; }

    void Error(const std::string& pointer, std::string message);
    /// A problem in another file the scene reads (a sprite sheet), with a pointer into that file.
    void ErrorIn(const std::string& file, const std::string& pointer, std::string message);
    const std::vector<Diagnostic>& GetDiagnostics() const { return diagnostics_; }
    bool HasErrors() const { return !diagnostics_.empty(); }

    /// Runs `work` once every object of the file exists (reference resolution).
    void Defer(std::function<void()> work) { deferred_.push_back(std::move(work)); }
    void RunDeferred();

    /// Resolves a path relative to the scene's folder; reports and returns nothing when the file is
    /// missing or lies outside the scene's folder tree.
    std::optional<std::filesystem::path> ResolveAsset(const std::string& relative, const std::string& pointer);
    /// The same without reporting: `problem` says what is wrong when nothing is returned.
    std::optional<std::filesystem::path> FindAsset(const std::string& relative, std::string& problem);
    /// Every asset file resolved so far (the scene's own file not included), for watching them.
    const std::vector<std::filesystem::path>& GetAssetFiles() const { return assetFiles_; }
    /// How messages name an asset file: its path beside the scene file's.
    std::string AssetFileForMessages(const std::string& relative) const;
    /// An object by name (unique in the file) or by path "Parent/Child" from the root; reports otherwise.
    SceneObject* ResolveObject(const std::string& nameOrPath, const std::string& pointer);
    /// The texture a texture form names (a path, or {"path", "wrap"}), shared per file and wrap mode.
    std::shared_ptr<Texture> LoadTexture(const json& form, const std::string& pointer);

    /// A pointer one level down.
    static std::string Child(const std::string& pointer, const std::string& key);
    static std::string Child(const std::string& pointer, size_t index);

private:
    std::string file_;
    std::filesystem::path folder_;
    std::filesystem::path canonicalFolder_;
    Scene* scene_;
    const Registry* registry_;
    AssetCache assets_;
    std::vector<Diagnostic> diagnostics_;
    std::vector<std::filesystem::path> assetFiles_;
    std::vector<std::function<void()>> deferred_;
};

/// Short description of a JSON value's type for messages ("a string", "an array", ...).
std::string DescribeJsonType(const json& j);

} // namespace platform
