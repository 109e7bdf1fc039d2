#pragma once
/// Hit points of a ship or an enemy: hits come from trigger overlaps with colliders on the listed layers
/// (or from TakeDamage), a hit is followed by some seconds of invulnerability, and the object hears of it:
/// its behaviours through OnDamaged / OnDied, its state machines through the events "damaged" (a hit that
/// leaves hit points) and "died" (the hit that takes the last ones; a machine hears that one only, as it
/// would drop a second event in the same frame). A pattern bullet that does damage is released to its
/// manager; other hitters are left to their own behaviours.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/SoundClip.h"
#include "platform/scene/Behaviour.h"

namespace platform {

class Health : public Behaviour {
public:
    static constexpr const char* kDamagedEvent = "damaged";
    static constexpr const char* kDiedEvent = "died";

    int32_t hitPoints = 3;                 ///< left now; 0 or less: dead, no more hits
    float invulnerableSeconds = 1.0f;      ///< game seconds after a hit in which hits do nothing
    std::vector<std::string> damageLayers; ///< collision layers whose overlaps hit; empty: none
    int32_t damagePerHit = 1;              ///< hit points one overlap takes
    /// Sound-effect clips for a hit and for death (paths relative to the scene), played at the object's
    /// position through the sound-effect service; none: silent.
    std::shared_ptr<SoundClip> onDamagedClip;
    std::shared_ptr<SoundClip> onDiedClip;

    /// Takes `damage` points (1 or more) unless dead or invulnerable; true when the hit counted.
    bool TakeDamage(int32_t damage);
    bool IsDead() const { return hitPoints <= 0; }
    /// A hit counted less than invulnerableSeconds of game time ago.
    bool IsInvulnerable() const;

    void OnTriggerEnter2D(const Collision2D& overlap) override;

private:
    void Tell(const std::string& event, int32_t damage);
    void PlayClip(const std::shared_ptr<SoundClip>& clip);

    float invulnerableUntil_ = 0.0f;  // game time (never negative, so 0 is no hit yet)
};

} // namespace platform
