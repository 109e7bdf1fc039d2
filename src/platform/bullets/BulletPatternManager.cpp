/*
 * Plays a pattern in whole turns and moves the bullets it fires. Update converts frame time into
 * turns, and RunTurn runs the top actions, then the bullets' programs, then moves, culls and pools
 * the bullets. The runners call back into this object as their host, and current_ tells those
 * callbacks whether a bullet or the top actions are speaking. One budget_ is passed by reference
 * through the runners of a frame. Vanish only marks a bullet and Fire only appends one; the list
 * is trimmed at the end of the turn.
 */
#include "platform/bullets/BulletPatternManager.h"

#include <cmath>

#include "platform/math/MathUtil.h"
#include "platform/math/TextFormat.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"

namespace platform {

std::vector<PatternBullet*> BulletPatternManager::GetBullets() const {
    std::vector<PatternBullet*> out;
    for (const auto& r : bullets_) {
        if (PatternBullet* b = r.Get(); b && !b->vanished_) {
            out.push_back(b);
        }
    }
    return out;
}

void BulletPatternManager::Start() {
    // A Step or Restart before Start has already set playing_, and this test keeps the progress
    // made.
    if (playing_ != pattern) {
        Restart();
    }
}

void BulletPatternManager::Restart() {
    playing_ = pattern;
    root_.reset();
    rootMotion_ = {};
    rootEnded_ = false;
    rootVanished_ = false;
    turn_ = 0;
    accumulator_ = 0.0f;
    // Zero is a fixed point of xorshift: shifting and xoring 0 gives 0 for ever, so seed 0 gets a
    // nonzero constant.
    random_ = randomSeed == 0 ? 0x9E3779B9u : static_cast<uint32_t>(randomSeed);
}

void BulletPatternManager::Update() {
    if (!running) {
        return;
    }
    const float rate = std::isfinite(turnsPerSecond) && turnsPerSecond > 0.0f ? turnsPerSecond : 0.0f;
    accumulator_ += GetEngine().GetTime().GetDeltaTime() * rate;
    if (!std::isfinite(accumulator_) || accumulator_ < 0.0f) {
        accumulator_ = 0.0f;
    }
    // A small tolerance, so that frames of exactly one turn never fall a hair short.
    int32_t turns = 0;
    // At 60 turns per second a frame of 1/30 s adds 2.0 and runs two turns. A sum of 0.99995 also
    // counts as a turn and leaves -0.00005, which is set back to zero after the loop.
    while (accumulator_ + 1e-4f >= 1.0f && turns < kMaxTurnsPerFrame) {
        accumulator_ -= 1.0f;
        ++turns;
    }
    // A frame of 0.5 s at 60 turns per second owes 30 turns: four run and the other 26 are
    // dropped. A remainder below one turn is kept for the next frame.
    if (turns == kMaxTurnsPerFrame && accumulator_ >= 1.0f) {
        accumulator_ = 0.0f;
    }
    accumulator_ = accumulator_ < 0.0f ? 0.0f : accumulator_;
    budget_ = kMaxCommandsPerFrame;
    for (int32_t i = 0; i < turns && !IsDestroyed(); ++i) {
        RunTurn();
    }
    WarnIfOverBudget();
}

void BulletPatternManager::Step() {
    // Neither accumulator_ nor the running flag is consulted, so a paused pattern can be stepped
    // by hand.
    budget_ = kMaxCommandsPerFrame;
    RunTurn();
    WarnIfOverBudget();
}

void BulletPatternManager::WarnIfOverBudget() {
    // The runner sets the budget to -1 only when it had to cut work short, so spending exactly the
    // last command gives no warning.
    if (budget_ < 0 && !warnedBudget_ && !IsDestroyed()) {
        warnedBudget_ = true;
        GetEngine().GetLog().Warning("BulletPatternManager on \"" + GetSceneObject().GetName() + "\": more than " +
                                     std::to_string(kMaxCommandsPerFrame) +
                                     " pattern commands in one frame; the rest wait for the next turn");
    }
}

void BulletPatternManager::RunTurn() {
    if (IsDestroyed()) {
        return;
    }
    if (playing_ != pattern) {
        Restart();
    }
    if (!playing_) {
        return;
    }
    // With loop on, an ended runner is gone but rootEnded_ stays false, so the next turn builds a
    // new one.
    if (!root_ && !rootEnded_) {
        root_ = std::make_unique<BulletPatternRunner>(playing_);
        rootVanished_ = false;
    }
    // Bullets fired this turn, by the top actions or by other bullets, act and move from the next turn on.
    const size_t existing = bullets_.size();
    if (root_) {
        current_ = nullptr;
        root_->Run(turn_, rootMotion_, *this, budget_);
        if (rootVanished_ || root_->IsFinished()) {
            root_.reset();
            rootEnded_ = !loop;
        }
    }
    // Indices, not iterators: Fire appends to bullets_ during these runs and may reallocate it.
    for (size_t i = 0; i < existing && !IsDestroyed(); ++i) {
        PatternBullet* b = bullets_[i].Get();
        if (b && !b->vanished_ && b->runner_) {
            current_ = b;
            b->runner_->Run(turn_, b->motion_, *this, budget_);
        }
    }
    current_ = nullptr;
    if (IsDestroyed()) {
        return;
    }

    const Vector2 home = PositionOf(GetSceneObject());
    const float cull = std::isfinite(cullDistance) && cullDistance > 0.0f ? cullDistance : 0.0f;
    for (size_t i = 0; i < existing; ++i) {
        PatternBullet* b = bullets_[i].Get();
        if (!b) {
            continue;
        }
        Transform& t = b->GetTransform();
        if (!b->vanished_) {
            b->scale_ = speedScale;
            const Vector2 step = b->motion_.WorldStep(std::isfinite(speedScale) ? speedScale : 0.0f);
            const Vector3 p = t.GetPosition();
            t.SetPosition({p.x + step.x, p.y + step.y, p.z});
            t.SetRotation(BulletRotation(b->motion_.direction));
            const Vector2 now = PositionOf(b->GetSceneObject());
            const float dx = now.x - home.x;
            const float dy = now.y - home.y;
            // Squares are compared to spare the root: at a distance of 20, an offset of (16, 13)
            // gives 425 > 400 and goes, while exactly 400 stays.
            if (cull > 0.0f && dx * dx + dy * dy > cull * cull) {
                b->vanished_ = true;
            }
        }
        // Release waits until the programs have returned, because it deletes the runner that may
        // have asked to vanish.
        if (b->vanished_) {
            ReleaseBullet(*b);
        }
    }
    std::erase_if(bullets_, [](const Ref<PatternBullet>& r) { return !r || r->vanished_; });
    ++turn_;
}

void BulletPatternManager::OnDestroy() {
    // Bullets cannot move without their manager; they go with it.
    for (auto& r : bullets_) {
        if (PatternBullet* b = r.Get()) {
            ReleaseBullet(*b);
        }
    }
    bullets_.clear();
    // The loop above has put the flying bullets in idle_, so this must come after it to reach them
    // too.
    idle_.DestroyIdle();
    root_.reset();
}

void BulletPatternManager::ReleaseBullet(PatternBullet& bullet) {
    // The inactive object marks a bullet as already released, so a second call cannot give it to
    // the pool twice.
    if (bullet.owner_ != this || bullet.IsDestroyed() || !bullet.GetSceneObject().IsActiveSelf()) {
        return;  // not ours, or already back in the pool
    }
    // Back to the pool: inactive, out of every lookup, ready for the next fire.
    bullet.vanished_ = true;
    bullet.runner_.reset();
    bullet.GetSceneObject().SetActive(false);
    idle_.Give(bullet);
}

// A trigger, so that bullets push nothing; its own body follows the bullet as the manager moves it.
void BulletPatternManager::AttachCollider(SceneObject& bullet) const {
    // Negated so that NaN is refused along with zero and negative radii.
    if (!(bulletRadius > 0.0f) || !std::isfinite(bulletRadius)) {
        return;
    }
    auto* collider = bullet.GetComponent<CircleCollider2D>();  // a pooled bullet keeps its collider
    if (!collider) {
        collider = bullet.AddComponent<CircleCollider2D>();
    }
    collider->radius = bulletRadius;
    collider->isTrigger = true;
    collider->layer = bulletLayer;
}

float BulletPatternManager::NextRandom() {
    // xorshift32: cheap, and the same seed gives the same run.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1): the largest is 16777215 /
    // 16777216.
    return static_cast<float>(random_ >> 8) * (1.0f / 16777216.0f);
}

Vector2 BulletPatternManager::PositionOf(const SceneObject& o) const {
    const Vector3 p = o.GetTransform().GetPosition();
    return {p.x, p.y};
}

float BulletPatternManager::GetAimDirection() {
    SceneObject* aim = target.Get();
    if (!aim) {
        return 180.0f;
    }
    const SceneObject& from = current_ ? current_->GetSceneObject() : GetSceneObject();
    return BulletAimDirection(PositionOf(from), PositionOf(*aim));
}

float BulletPatternManager::GetRank() {
    return std::isfinite(rank) ? Clamp01(rank) : 0.0f;
}

void BulletPatternManager::Fire(float direction, float speed, std::unique_ptr<BulletPatternRunner> program) {
    // Counts list entries, so bullets that vanished this turn still take up room until the turn
    // ends.
    if (static_cast<int32_t>(bullets_.size()) >= maxBullets) {
        if (!warnedLimit_) {
            warnedLimit_ = true;
            GetEngine().GetLog().Warning("BulletPatternManager on \"" + GetSceneObject().GetName() +
                                         "\": the limit of " + FormatGeneral(static_cast<float>(maxBullets)) +
                                         " bullets is reached; further bullets are dropped");
        }
        return;
    }
    const SceneObject& from = current_ ? current_->GetSceneObject() : GetSceneObject();
    const Vector3 position = from.GetTransform().GetPosition();
    PatternBullet* bullet = idle_.Take();
    SceneObject* o = nullptr;
    SpriteRenderer* renderer = nullptr;
    if (bullet) {
        o = &bullet->GetSceneObject();
        o->SetParent(nullptr, false);
        renderer = o->GetComponent<SpriteRenderer>();
    } else {
        o = GetScene().CreateObject("Bullet");
        o->SetActive(false);
        renderer = o->AddComponent<SpriteRenderer>();
        bullet = o->AddComponent<PatternBullet>();
    }
    o->GetTransform().SetPosition(position);
    o->GetTransform().SetRotation(BulletRotation(direction));
    if (renderer) {
        renderer->sprite = bulletSprite;
        renderer->sortingOrder = bulletSortingOrder;
    }
    // A pooled bullet still holds the motion of its last flight, velocities included, so all of it
    // is reset.
    bullet->motion_ = BulletMotion{};
    bullet->motion_.direction = direction;
    bullet->motion_.speed = speed;
    bullet->runner_ = std::move(program);
    bullet->manager_ = this;
    bullet->owner_ = this;
    bullet->scale_ = speedScale;
    bullet->vanished_ = false;
    AttachCollider(*o);
    // Activated last, once sprite, motion, owner and collider are set.
    o->SetActive(true);
    bullets_.emplace_back(bullet);
}

void BulletPatternManager::Vanish() {
    if (current_) {
        current_->vanished_ = true;
    } else {
        rootVanished_ = true;
    }
}

void BulletPatternManager::Trigger(const std::string& name) {
    SceneObject& source = current_ ? current_->GetSceneObject() : GetSceneObject();
    triggerEvent_.Raise(source, name);
}

} // namespace platform
