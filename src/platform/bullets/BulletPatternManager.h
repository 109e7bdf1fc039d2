#pragma once
/// Plays a BulletML pattern from its scene object: each turn (60 per second of game time by default) it
/// runs the pattern's top actions and every bullet's actions, places a scene object with a sprite for each
/// fired bullet (taken from the manager's pool of idle bullets, made only when the pool is dry), moves the
/// bullets and sends the vanished and far ones back to the pool (inactive). Raises its trigger event for each
/// <trigger> of the pattern. Bounded per frame: turns, bullets, commands per turn and per frame all have limits.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/bullets/BulletPattern.h"
#include "platform/bullets/BulletPatternHost.h"
#include "platform/bullets/BulletTriggerEvent.h"
#include "platform/bullets/PatternBullet.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/spawning/SpawnPool.h"

namespace platform {

class BulletPatternManager : public Behaviour, private BulletPatternHost {
public:
    /// Turns run in one frame at most; time beyond that is dropped rather than caught up.
    static constexpr int32_t kMaxTurnsPerFrame = 4;
    /// Pattern commands the manager runs in one frame (or one Step) over the top actions and every bullet;
    /// sequences past it carry on next turn. Near 3 ms of work: a command costs about 27 ns.
    static constexpr int32_t kMaxCommandsPerFrame = 100000;

    std::shared_ptr<const BulletPattern> pattern; ///< the pattern file, relative to the scene
    std::shared_ptr<Sprite> bulletSprite;         ///< drawn for every bullet; none draws nothing
    int32_t bulletSortingOrder = 0;               ///< sorting order of the bullets' sprite renderers
    float rank = 0.5f;                            ///< difficulty $rank, clamped to [0, 1]
    Ref<SceneObject> target;                      ///< what aimed bullets aim at; none aims straight down
    float speedScale = 0.03125f;                  ///< world units per pattern unit (one art pixel)
    float turnsPerSecond = 60.0f;                 ///< pattern turns per second of game time
    bool running = true;                          ///< false pauses the pattern and its bullets
    bool loop = true;                             ///< start the pattern again once it has ended
    int32_t maxBullets = 500;                     ///< bullets alive at once; further fires are dropped
    float cullDistance = 20.0f;                   ///< world units from this object; 0 keeps every bullet
    int32_t randomSeed = 1;                       ///< seed of $rand, so runs repeat exactly
    /// Radius of the trigger circle each bullet carries, in world units; 0 gives bullets no collider.
    float bulletRadius = 0.0f;
    std::string bulletLayer = "default";          ///< collision layer of the bullets' colliders

    BulletPatternManager() = default;

    /// Raised for every <trigger> with the firing bullet's object (this object for the top actions).
    BulletTriggerEvent& GetTriggerEvent() { return triggerEvent_; }
    /// Bullets alive now, oldest first.
    std::vector<PatternBullet*> GetBullets() const;
    int32_t GetBulletCount() const { return static_cast<int32_t>(GetBullets().size()); }
    /// Turns run since the pattern (re)started.
    int32_t GetTurn() const { return turn_; }

    /// Runs one turn now, whatever the clock says.
    void Step();
    /// Starts the pattern over (bullets in flight keep flying and running).
    void Restart();
    /// Takes a bullet of this manager out of play at once (it hit something, vanished or flew too far):
    /// the one place bullets leave, so that they can go back to a pool. Others' bullets are left alone.
    void ReleaseBullet(PatternBullet& bullet);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    float NextRandom() override;
    float GetAimDirection() override;
    float GetRank() override;
    void Fire(float direction, float speed, std::unique_ptr<BulletPatternRunner> program) override;
    void Vanish() override;
    void Trigger(const std::string& name) override;

    void AttachCollider(SceneObject& bullet) const;
    Vector2 PositionOf(const SceneObject& o) const;
    void RunTurn();
    void WarnIfOverBudget();

    BulletTriggerEvent triggerEvent_;
    std::shared_ptr<const BulletPattern> playing_;
    std::unique_ptr<BulletPatternRunner> root_;
    BulletMotion rootMotion_;
    bool rootEnded_ = false;
    bool rootVanished_ = false;
    std::vector<Ref<PatternBullet>> bullets_;
    // Vanished and culled bullets wait here for the next fire instead of being destroyed and made again.
    SpawnPool<PatternBullet> idle_;
    int32_t turn_ = 0;
    float accumulator_ = 0.0f;
    uint32_t random_ = 1;
    bool warnedLimit_ = false;
    int32_t budget_ = kMaxCommandsPerFrame;
    bool warnedBudget_ = false;
    // The bullet whose actions run now (null for the top actions).
    PatternBullet* current_ = nullptr;
};

} // namespace platform
