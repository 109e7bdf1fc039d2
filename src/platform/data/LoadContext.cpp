#include "platform/data/LoadContext.h"

#include <algorithm>

#include "platform/render/PngFile.h"
#include "platform/render/Texture.h"
#include "platform/scene/Scene.h"

namespace platform {

namespace fs = std::filesystem;

LoadContext::LoadContext(std::string file, fs::path folder, Scene& scene, const Registry& registry)
    : file_(std::move(file)), folder_(std::move(folder)), scene_(&scene), registry_(&registry) {
    std::error_code ec;
    canonicalFolder_ = fs::weakly_canonical(folder_.empty() ? fs::path(".") : folder_, ec);
}

void LoadContext::Error(const std::string& pointer, std::string message) {
    diagnostics_.push_back({file_, pointer, std::move(message)});
    ++errorCount_;
}

void LoadContext::Warning(const std::string& pointer, std::string message) {
    diagnostics_.push_back({file_, pointer, std::move(message), Severity::Warning});
}

void LoadContext::RunDeferred() {
    // Deferred work may defer more; run until none is left.
    for (size_t i = 0; i < deferred_.size(); ++i) {
        auto work = std::move(deferred_[i]);
        work();
    }
    deferred_.clear();
}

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

std::optional<fs::path> LoadContext::ResolveAsset(const std::string& relative, const std::string& pointer) {
    if (relative.empty()) {
        Error(pointer, "empty asset path");
        return std::nullopt;
    }
    const fs::path rel(relative);
    if (rel.is_absolute()) {
        Error(pointer, "asset path \"" + relative + "\" must be relative to the scene's folder");
        return std::nullopt;
    }
    std::error_code ec;
    const fs::path full = fs::weakly_canonical(canonicalFolder_ / rel, ec);
    if (ec) {
        Error(pointer, "asset path \"" + relative + "\" cannot be resolved: " + ec.message());
        return std::nullopt;
    }
    const auto [folderEnd, fullIt] = std::mismatch(canonicalFolder_.begin(), canonicalFolder_.end(), full.begin(), full.end());
    (void)fullIt;
    if (folderEnd != canonicalFolder_.end()) {
        Error(pointer, "asset path \"" + relative + "\" lies outside the scene's folder");
        return std::nullopt;
    }
    if (!fs::is_regular_file(full, ec)) {
        Error(pointer, "asset file \"" + relative + "\" not found");
        return std::nullopt;
    }
    return full;
}

SceneObject* LoadContext::ResolveObject(const std::string& nameOrPath, const std::string& pointer) {
    std::vector<SceneObject*> matches;
    for (SceneObject* o : scene_->GetObjects()) {
        if (nameOrPath.find('/') != std::string::npos ? o->GetPath() == nameOrPath : o->GetName() == nameOrPath) {
            matches.push_back(o);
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

std::shared_ptr<Texture> LoadContext::LoadTexture(const json& form, const std::string& pointer) {
    std::string path;
    WrapMode wrap = WrapMode::Clamp;
    std::string pathPointer = pointer;
    if (form.is_string()) {
        path = form.get<std::string>();
    } else if (form.is_object()) {
        for (const auto& [key, value] : form.items()) {
            if (key != "path" && key != "wrap") {
                Error(Child(pointer, key), "unknown key of a texture (expected path, wrap)");
            }
        }
        if (!form.contains("path") || !form["path"].is_string()) {
            Error(pointer, "a texture needs a \"path\" string");
            return nullptr;
        }
        path = form["path"].get<std::string>();
        pathPointer = Child(pointer, "path");
        if (form.contains("wrap")) {
            const json& w = form["wrap"];
            if (w == "repeat") {
                wrap = WrapMode::Repeat;
            } else if (w != "clamp") {
                Error(Child(pointer, "wrap"), "expected \"clamp\" or \"repeat\"");
            }
        }
    } else {
        Error(pointer, "expected a texture path or {\"path\", \"wrap\"}, got " + DescribeJsonType(form));
        return nullptr;
    }
    auto full = ResolveAsset(path, pathPointer);
    if (!full) {
        return nullptr;
    }
    const std::string key = full->string() + (wrap == WrapMode::Repeat ? "#repeat" : "#clamp");
    if (auto cached = assets_.Find<Texture>(key)) {
        return cached;
    }
    auto texture = std::make_shared<Texture>();
    if (std::string e = PngFile::Read(full->string()).MoveTo(texture->image).GetMessage(); !e.empty()) {
        // The reader names the file first; the reason after it may hold ": " itself ("IEND: out of place").
        const std::string prefix = full->string() + ": ";
        if (e.rfind(prefix, 0) == 0) {
            e.erase(0, prefix.size());
        }
        Error(pathPointer, "cannot read texture \"" + path + "\": " + e);
        return nullptr;
    }
    texture->wrap = wrap;
    texture->path = path;
    assets_.Put(key, texture);
    return texture;
}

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
