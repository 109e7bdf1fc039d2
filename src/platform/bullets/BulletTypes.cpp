/*
 * Connects the bullet components to scene files. A pattern field is read as a file path, resolved,
 * and served from the asset cache or parsed and added to it; dumping writes back the path stored
 * on the pattern. The registration binds field names to the components' members, and the manager's
 * extra check runs once its fields have been loaded.
 */
#include "platform/bullets/BulletTypes.h"

#include <cmath>

#include "platform/bullets/BulletPatternField.h"
#include "platform/bullets/BulletPatternManager.h"
#include "platform/bullets/BulletTriggerEvents.h"
#include "platform/bullets/PatternBullet.h"
#include "platform/data/Registry.h"
#include "platform/fsm/StateMachine.h"
#include "platform/physics/Physics2DTypes.h"
#include "platform/render/RenderFields.h"

namespace platform {

// Null clears the field. A value of another wrong type, an unresolved path or a file that yields
// no pattern leaves `out` as it was.
void FieldTraits<std::shared_ptr<const BulletPattern>>::Load(const json& j, std::shared_ptr<const BulletPattern>& out,
                                                             LoadContext& ctx, const std::string& p) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) {
        ctx.Error(p, "expected a pattern file path, got " + DescribeJsonType(j));
        return;
    }
    const std::string relative = j.get<std::string>();
    const auto full = ctx.ResolveAsset(relative, p);
    if (!full) {
        return;
    }
    // The cache key is the resolved path, while the relative one is kept for dumping. A cache hit
    // keeps the path set by the first load, so a second spelling that resolves to the same file is
    // dumped in the first spelling.
    const std::string key = full->string();
    if (auto cached = ctx.GetAssets().Find<BulletPattern>(key)) {
        out = cached;
        return;
    }
    BulletPattern::Result result = BulletPattern::Load(*full, relative);
    // Errors and pattern are handled separately: every error is reported at the field's pointer,
    // and if the result still holds a pattern, it is cached and used.
    for (const BulletPatternError& e : result.errors) {
        ctx.Error(p, result.Text(e));
    }
    if (result.pattern) {
        // Set before the pattern is shared, as `out` gives const access only.
        result.pattern->SetAssetPath(relative);
        ctx.GetAssets().Put<BulletPattern>(key, result.pattern);
        out = result.pattern;
    }
}

// Null is written for an empty field, which Load reads back as empty.
json FieldTraits<std::shared_ptr<const BulletPattern>>::Dump(const std::shared_ptr<const BulletPattern>& v) {
    if (!v) {
        return nullptr;
    }
    return FieldTraits<std::string>::Dump(v->GetAssetPath());
}

void RegisterBulletTypes(Registry& registry) {
    using M = BulletPatternManager;
    RegisterComponent<M>(registry, "BulletPatternManager")
        .Category("Bullets")
        .Description("Plays a BulletML pattern from this object: fires, moves and removes its bullets and raises "
                     "its trigger event for every <trigger>.")
        .Field("pattern", &M::pattern, "BulletML file, relative to the scene file.")
        .Field("bulletSprite", &M::bulletSprite, "Sprite drawn for every bullet.")
        .Field("bulletSortingOrder", &M::bulletSortingOrder, "Sorting order of the bullets' sprites.")
        .Field("rank", &M::rank, "Difficulty ($rank), 0 to 1.")
        .Field("target", &M::target, "Object that aimed bullets aim at; none aims straight down.")
        .Field("speedScale", &M::speedScale, "World units per pattern unit.")
        .Unit("world units per pattern unit")
        .Field("turnsPerSecond", &M::turnsPerSecond, "Pattern turns per second of game time.")
        .Unit("turns per second")
        .Field("running", &M::running, "False pauses the pattern and its bullets.")
        .Field("loop", &M::loop, "Start the pattern again once it has ended.")
        .Field("maxBullets", &M::maxBullets, "Bullets alive at once; further fires are dropped.")
        .Field("cullDistance", &M::cullDistance, "Bullets farther than this from the object are removed; 0 keeps them.")
        .Unit("world units")
        .Field("randomSeed", &M::randomSeed, "Seed of $rand.")
        .Field("bulletRadius", &M::bulletRadius, "Radius of each bullet's trigger circle; 0: no collider.")
        .Unit("world units")
        .Field("bulletLayer", &M::bulletLayer, "Collision layer of the bullets' colliders.")
        .Property<int32_t>(
            "turn", [](const M& m) { return m.GetTurn(); }, nullptr)
        .Property<int32_t>(
            "bulletCount", [](const M& m) { return m.GetBulletCount(); }, nullptr)
        .Info()
        .customLoad = [](const json&, void* obj, LoadContext& ctx, const std::string& p) {
        // ApplyFields calls this after its key loop, so `m` already holds the loaded values, or
        // the defaults for keys the file leaves out.
        const M& m = *static_cast<const M*>(obj);
        // The negated comparison also catches NaN, for which every comparison is false. Infinity
        // passes the first test and is stopped by isfinite; 0 passes both and means no collider.
        if (!(m.bulletRadius >= 0.0f) || !std::isfinite(m.bulletRadius)) {
            ctx.Error(LoadContext::Child(p, "bulletRadius"), "must be 0 or more");
        }
        CheckLayerName(m.bulletLayer, ctx, LoadContext::Child(p, "bulletLayer"));
    };

    RegisterComponent<BulletTriggerEvents>(registry, "BulletTriggerEvents")
        .Category("Bullets")
        .Description("Sends each <trigger>NAME</trigger> of a bullet pattern as the state-machine event NAME.")
        .Field("manager", &BulletTriggerEvents::manager,
               "The BulletPatternManager heard; none: the first one on this object.")
        .Field("target", &BulletTriggerEvents::target, "The state machine told; none: every machine on this object.");

    // Registers two read-outs of the motion and no fields: the bullet's state is private and is
    // filled in by its manager, a friend of the class.
    RegisterComponent<PatternBullet>(registry, "PatternBullet")
        .Category("Bullets")
        .Description("A bullet of a running pattern (created by its BulletPatternManager).")
        .Property<float>(
            "direction", [](const PatternBullet& b) { return b.GetMotion().direction; }, nullptr)
        .Property<float>(
            "speed", [](const PatternBullet& b) { return b.GetMotion().speed; }, nullptr);
}

} // namespace platform
