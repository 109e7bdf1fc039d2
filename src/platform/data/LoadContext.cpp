/*
 * Carries the state of one scene load: diagnostics, postponed work, and the lookup of assets and
 * objects. Loaders report problems as they read and defer object references, which RunDeferred
 * resolves later; Commit then applies the stored changes if there are no errors. The current
 * source decides which file a problem is reported against and which prefab instance is searched
 * first for names, so deferred work runs under the source it was queued with.
 */
#include "platform/data/LoadContext.h"

#include <algorithm>

#include "platform/scene/Scene.h"

namespace platform {

namespace fs = std::filesystem;

LoadContext::LoadContext(std::string file, fs::path folder, Scene& scene, const Registry& registry)
    : source_{std::move(file), {}, nullptr}, folder_(std::move(folder)), scene_(&scene), registry_(&registry) {
    std::error_code ec;
    // The canonical form is what FindAsset compares against. An empty folder means the current
    // directory.
    canonicalFolder_ = fs::weakly_canonical(folder_.empty() ? fs::path(".") : folder_, ec);
}

void LoadContext::Error(const std::string& pointer, std::string message) {
    if (!source_.usedAt.empty()) {
        message += " (used at " + source_.usedAt + ")";
    }
    diagnostics_.push_back({source_.file, pointer, std::move(message)});
    ++errorCount_;
}

void LoadContext::Warning(const std::string& pointer, std::string message) {
    if (!source_.usedAt.empty()) {
        message += " (used at " + source_.usedAt + ")";
    }
    diagnostics_.push_back({source_.file, pointer, std::move(message), Severity::Warning});
}

// Returns the previous source, which the caller must swap back in when done, as Defer does.
LoadContext::Source LoadContext::SwapSource(Source source) {
    std::swap(source, source_);
    return source;
}

void LoadContext::Defer(std::function<void()> work) {
    // A source with no use site and no instance root needs no restoring, so its work is queued
    // unwrapped. Otherwise a copy of the source is kept, because `source_` may have changed by the
    // time the work runs.
    if (source_.usedAt.empty() && !source_.root) {
        deferred_.push_back(std::move(work));
        return;
    }
    deferred_.push_back([this, source = source_, work = std::move(work)] {
        Source outer = SwapSource(source);
        work();
        SwapSource(std::move(outer));
    });
}

// Reports against a named file instead of the current source, so no "used at" note is added.
void LoadContext::ErrorIn(const std::string& file, const std::string& pointer, std::string message) {
    diagnostics_.push_back({file, pointer, std::move(message)});
    ++errorCount_;
}

std::string LoadContext::AssetFileForMessages(const std::string& relative) const {
    // Normalises the text alone without touching the disk, so a missing file can be named too:
    // folder "scenes" with "../a.json" gives "a.json".
    return (folder_ / relative).lexically_normal().string();
}

void LoadContext::RunDeferred() {
    // Deferred work may defer more; run until none is left.
    for (size_t i = 0; i < deferred_.size(); ++i) {
        // The work is moved out before the call because it may push to `deferred_`, and a
        // reallocation would move the function while it runs. The index and the size read on each
        // pass allow for that growth.
        auto work = std::move(deferred_[i]);
        work();
    }
    deferred_.clear();
}

// Applies nothing if there are errors. RunDeferred must come first, since unresolved references
// are reported only there.
void LoadContext::Commit() {
    if (HasErrors()) {
        return;
    }
    for (auto& apply : commits_) {
        apply();
    }
    commits_.clear();
}

// Escapes the key as JSON Pointer requires, in one pass so that the "~" of an escape is not
// escaped again: "a/b~c" is appended as "/a~1b~0c".
std::string LoadContext::Child(const std::string& pointer, const std::string& key) {
    std::string escaped;
    for (char c : key) {
        if (c == '~') {
            escaped += "~0";
        } else if (c == '/') {
            escaped += "~1";
        } else {
            escaped += c;
        }
    }
    return pointer + "/" + escaped;
}

std::string LoadContext::Child(const std::string& pointer, size_t index) { return pointer + "/" + std::to_string(index); }

// FindAsset only describes a problem; this wrapper reports it at `pointer`.
std::optional<fs::path> LoadContext::ResolveAsset(const std::string& relative, const std::string& pointer) {
    std::string problem;
    auto full = FindAsset(relative, problem);
    if (!full) {
        Error(pointer, problem);
    }
    return full;
}

// Merges the other context's list without duplicates, keeping the order of first use.
void LoadContext::AddAssetFiles(const LoadContext& other) {
    for (const fs::path& full : other.assetFiles_) {
        if (std::find(assetFiles_.begin(), assetFiles_.end(), full) == assetFiles_.end()) {
            assetFiles_.push_back(full);
        }
    }
}

std::optional<fs::path> LoadContext::FindAsset(const std::string& relative, std::string& problem) {
    if (relative.empty()) {
        problem = "empty asset path";
        return std::nullopt;
    }
    const fs::path rel(relative);
    // Joining an absolute path would discard the folder, so it is refused even if it points
    // inside.
    if (rel.is_absolute()) {
        problem = "asset path \"" + relative + "\" must be relative to the scene's folder";
        return std::nullopt;
    }
    std::error_code ec;
    // Symbolic links and ".." are resolved before the containment check, so that it judges the
    // real location. A missing file still gets a path here and is reported as not found below.
    const fs::path full = fs::weakly_canonical(canonicalFolder_ / rel, ec);
    if (ec) {
        problem = "asset path \"" + relative + "\" cannot be resolved: " + ec.message();
        return std::nullopt;
    }
    // Compares whole path components, so "/data/scene2/a.png" does not pass as inside
    // "/data/scene", as a plain text prefix would. Reaching the folder's end means all its
    // components matched.
    const auto [folderEnd, fullIt] = std::mismatch(canonicalFolder_.begin(), canonicalFolder_.end(), full.begin(), full.end());
    (void)fullIt;
    if (folderEnd != canonicalFolder_.end()) {
        problem = "asset path \"" + relative + "\" lies outside the scene's folder";
        return std::nullopt;
    }
    const fs::file_status status = fs::status(full, ec);
    if (fs::is_directory(status)) {
        problem = "asset path \"" + relative + "\" is a folder, not a file";
        return std::nullopt;
    }
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        problem = "asset path \"" + relative + "\" is not a regular file";
        return std::nullopt;
    }
    // Folders and other special files are gone by now; what is left is missing or has no readable
    // status.
    if (!fs::is_regular_file(status)) {
        problem = "asset file \"" + relative + "\" not found";
        return std::nullopt;
    }
    if (std::find(assetFiles_.begin(), assetFiles_.end(), full) == assetFiles_.end()) {
        assetFiles_.push_back(full);
    }
    return full;
}

namespace {

// Names inside a prefab instance: by name anywhere in it, or by path from the instance's root.
void MatchInInstance(SceneObject& o, const std::string& path, const std::string& nameOrPath, bool byPath,
                     std::vector<SceneObject*>& out) {
    if (!o.IsDestroyed() && (byPath ? path == nameOrPath : o.GetName() == nameOrPath)) {
        out.push_back(&o);
    }
    for (SceneObject* child : o.GetChildren()) {
        MatchInInstance(*child, path.empty() ? child->GetName() : path + "/" + child->GetName(), nameOrPath, byPath,
                        out);
    }
}

} // namespace

SceneObject* LoadContext::ResolveObject(const std::string& nameOrPath, const std::string& pointer) {
    std::vector<SceneObject*> matches;
    // A single "/" makes the whole text a path; otherwise it is compared with plain names.
    const bool byPath = nameOrPath.find('/') != std::string::npos;
    if (source_.root && !source_.root->IsDestroyed()) {
        if (!byPath && source_.root->GetName() == nameOrPath) {
            matches.push_back(source_.root);
        }
        for (SceneObject* child : source_.root->GetChildren()) {
            MatchInInstance(*child, child->GetName(), nameOrPath, byPath, matches);
        }
        // Only a unique match inside the instance wins. With none or several, the matches are
        // dropped and the search starts again in the scenes.
        if (matches.size() == 1) {
            return matches.front();
        }
        matches.clear();
    }
    // The lookup scene is searched only if the main scene has no match, so a name found in both is
    // not ambiguous.
    for (Scene* scene : {scene_, lookup_ ? &lookup_->GetScene() : nullptr}) {
        if (!scene || !matches.empty()) {
            continue;
        }
        for (SceneObject* o : scene->GetObjects()) {
            if (byPath ? o->GetPath() == nameOrPath : o->GetName() == nameOrPath) {
                matches.push_back(o);
            }
        }
    }
    if (matches.empty()) {
        Error(pointer, "no object named \"" + nameOrPath + "\"");
        return nullptr;
    }
    if (matches.size() > 1) {
        Error(pointer, "\"" + nameOrPath + "\" names " + std::to_string(matches.size()) +
                           " objects; use its path (\"Parent/Child\") or a unique name");
        return nullptr;
    }
    return matches.front();
}

// Each text carries its article because callers append it to "expected ..., got ". The default
// covers the library's binary and discarded kinds.
std::string DescribeJsonType(const json& j) {
    switch (j.type()) {
    case json::value_t::null:
        return "null";
    case json::value_t::boolean:
        return "a bool";
    case json::value_t::string:
        return "a string";
    case json::value_t::array:
        return "an array";
    case json::value_t::object:
        return "an object";
    case json::value_t::number_float:
        return "a fractional number";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
        return "an integer";
    default:
        return "an unsupported value";
    }
}

} // namespace platform
