/*
 * Makes Health usable in scene files: binds its public members to field names and adds a check of
 * the loaded values.
 */
#include "platform/combat/CombatTypes.h"

#include <cmath>

#include "platform/audio/SoundClipField.h"
#include "platform/combat/Health.h"
#include "platform/data/Registry.h"
#include "platform/physics/Physics2DTypes.h"

namespace platform {

void RegisterCombatTypes(Registry& registry) {
    auto b = RegisterComponent<Health>(registry, "Health");
    b.Category("Combat")
        .Description("Hit points taken by trigger overlaps with the listed layers; sends \"damaged\" and \"died\" "
                     "to the machines on its object.")
        .Field("hitPoints", &Health::hitPoints, "Hit points left; 0: dead.")
        .Field("invulnerableSeconds", &Health::invulnerableSeconds, "Seconds after a hit in which hits do nothing.")
        .Unit("seconds")
        .Field("damageLayers", &Health::damageLayers, "Collision layers whose overlaps hit.")
        .Field("damagePerHit", &Health::damagePerHit, "Hit points one overlap takes.")
        .Field("onDamagedClip", &Health::onDamagedClip, "Sound-effect clip played at a hit that leaves hit points; none: silent.")
        .Field("onDiedClip", &Health::onDiedClip, "Sound-effect clip played at the hit that takes the last hit points; none: silent.")
        .Property<bool>("isInvulnerable", [](const Health& h) { return h.IsInvulnerable(); }, nullptr);
    // Runs after the key loop of ApplyFields, so `h` holds the file's values or the defaults, and
    // the JSON itself is not needed.
    b.Info().customLoad = [](const json&, void* obj, LoadContext& ctx, const std::string& p) {
        const Health& h = *static_cast<const Health*>(obj);
        // Written as a negated comparison so that NaN fails too; infinity is caught by isfinite.
        if (!(h.invulnerableSeconds >= 0.0f) || !std::isfinite(h.invulnerableSeconds)) {
            ctx.Error(LoadContext::Child(p, "invulnerableSeconds"), "must be 0 or more");
        }
        // TakeDamage refuses 0 or less, so with such a value no overlap would ever count as a hit.
        if (h.damagePerHit < 1) {
            ctx.Error(LoadContext::Child(p, "damagePerHit"), "must be 1 or more");
        }
        // The index goes into the pointer, so a bad second name is reported at damageLayers/1. An
        // empty list passes.
        for (size_t i = 0; i < h.damageLayers.size(); ++i) {
            CheckLayerName(h.damageLayers[i], ctx, LoadContext::Child(LoadContext::Child(p, "damageLayers"), i));
        }
    };
}

} // namespace platform
