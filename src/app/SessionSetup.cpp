/*
 * Prepares an engine for a session in three calls a front end makes in turn. SetUpSession fills
 * the registry and installs the services; LoadFirstScene and LoadInputScript then rely on that
 * registry to look types up by name. The pinned clock and the script's call handler keep plain
 * pointers to the engine and the registry, so neither may go while they can still be called.
 * LoadFirstScene only hands the scene back: putting it into the engine is left to the caller.
 */
#include "app/SessionSetup.h"

#include <memory>
#include <ostream>
#include <typeindex>

#include "app/AllTypes.h"
#include "platform/data/Registry.h"
#include "platform/render/CameraRenderPass.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/InputScript.h"
#include "platform/services/Clock.h"
#include "platform/services/Files.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/LocalAnalytics.h"

namespace app {

namespace {

// Resolves the operation against the registry first, so an unknown one is reported before any
// object is looked at. Only the first object whose name or path equals `c.object` counts: if it
// lacks the component, the call fails even when a later object of the same name has one.
platform::Status CallEntryPoint(platform::Engine& engine, const platform::Registry& registry,
                                const platform::InputScript::Command& c) {
    // Splits at the first dot: "Gun.Fire" gives type "Gun" and operation "Fire". Without a dot,
    // find returns npos and npos + 1 wraps to 0, so "Gun" is looked up as operation "Gun" of type
    // "Gun".
    const std::string type = c.argument.substr(0, c.argument.find('.'));
    const platform::TypeInfo* info = registry.Find(type);
    const platform::EntryPoint* entry = info ? info->FindEntryPoint(c.argument.substr(c.argument.find('.') + 1)) : nullptr;
    if (!entry) {
        return platform::Status::Error("unknown operation " + c.argument);
    }
    for (platform::SceneObject* o : engine.GetScene().GetObjects()) {
        if (o->GetName() != c.object && o->GetPath() != c.object) {
            continue;
        }
        for (const auto& owned : o->GetComponentList()) {
            platform::Component& component = *owned;
            // typeid of the dereferenced component is its most derived class, so a component of a
            // class derived from the named type does not match.
            if (!component.IsDestroyed() && std::type_index(typeid(component)) == info->type) {
                entry->call(info->asType(component));
                return platform::Status::Ok();
            }
        }
        return platform::Status::Error("object \"" + c.object + "\" has no " + type);
    }
    return platform::Status::Error("no object \"" + c.object + "\" in the scene");
}

} // namespace

void SetUpSession(platform::Engine& engine, platform::Registry& registry, const SessionOptions& options) {
    RegisterAllTypes(registry);
    engine.GetTime().SetFrameDelta(options.frameDelta);
    if (options.logSink) {
        engine.GetLog().SetSink(options.logSink);
    }
    engine.GetServices().Set(std::make_unique<platform::Files>(options.outDir));
    if (options.clockStart) {
        // Stamps move on with game time, so names within a run differ as they would, yet repeat across runs.
        platform::Engine* e = &engine;
        engine.GetServices().Set<platform::Clock>(platform::Clock::Pinned(
            *options.clockStart, [e] { return static_cast<double>(e->GetTime().GetTime()); }));
    }
    // The result is dropped because the call itself matters. It comes after the log sink is set,
    // so that a message logged here reaches it.
    platform::KeyValueStore::Of(engine.GetServices());
    platform::SceneLoader::InstallSceneFactory(engine, registry);
    platform::CameraRenderPass::Install(engine);
    engine.GetServices().Set<platform::Analytics>(std::make_unique<platform::LocalAnalytics>());
    if (options.display) {
        engine.GetDisplay().FixSize(options.display->first, options.display->second);
    }
}

platform::SceneLoadResult LoadFirstScene(platform::Engine& engine, const platform::Registry& registry,
                                         const std::string& scene, std::ostream& err) {
    platform::SceneLoadResult loaded = platform::SceneLoader::Load(engine, registry, scene);
    // A null scene is the sign of failure, whatever the diagnostics hold.
    if (!loaded.scene) {
        for (const auto& d : loaded.diagnostics) {
            err << d.ToString() << "\n";
        }
        return loaded;
    }
    platform::SceneLoader::LogDiagnostics(engine.GetLog(), loaded.diagnostics);  // warnings alone
    return loaded;
}

bool LoadInputScript(platform::InputScript& script, const std::string& file, const platform::Registry& registry,
                     std::ostream& err) {
    if (platform::Status s = script.Load(file); !s) {
        err << s.GetMessage() << "\n";
        return false;
    }
    // The handler captures a copy of this pointer, not the registry. It is set only after a
    // successful load.
    const platform::Registry* types = &registry;
    script.SetCallHandler([types](platform::Engine& e, const platform::InputScript::Command& c) {
        return CallEntryPoint(e, *types, c);
    });
    return true;
}

} // namespace app
