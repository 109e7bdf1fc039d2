#include "platform/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/fsm/StateMachine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Engine.h"

namespace platform {

void Animator::Update() {
    if (animation && animation->sheet) {
        UpdateSheet();
        return;
    }
    if (frames.empty() || !(framesPerSecond > 0.0f)) {
        return;
    }
    elapsed_ += GetEngine().GetTime().GetDeltaTime();
    const float frameLength = 1.0f / framesPerSecond;
    const int32_t count = static_cast<int32_t>(frames.size());
    if (!(frameLength > 0.0f) || !std::isfinite(elapsed_)) {
        elapsed_ = 0.0f;  // an infinite rate or clock: no frame length to step by
    }
    // Frame by frame, as the clock ran, for any sane rate; past that, the subtraction can be too small to
    // change the elapsed time, so the rest is counted in one step.
    int32_t steps = 0;
    while (frameLength > 0.0f && elapsed_ >= frameLength && steps < kMaxStepsPerUpdate) {
        elapsed_ -= frameLength;
        frameIndex_ = (frameIndex_ + 1) % count;
        ++steps;
    }
    if (frameLength > 0.0f && elapsed_ >= frameLength) {
        const float whole = std::floor(elapsed_ / frameLength);
        if (std::isfinite(whole)) {
            const auto more = static_cast<int32_t>(std::fmod(whole, static_cast<float>(count)));
            frameIndex_ = (frameIndex_ + more) % count;
        }
        const float rest = std::isfinite(whole) ? elapsed_ - whole * frameLength : 0.0f;
        elapsed_ = std::clamp(rest, 0.0f, std::nextafter(frameLength, 0.0f));
    }
    if (auto* renderer = GetSceneObject().GetComponent<SpriteRenderer>()) {
        renderer->sprite = frames[static_cast<size_t>(frameIndex_)];
    }
}

bool Animator::Play(const std::string& tag, bool loopTag) {
    const SpriteSheet* sheet = animation ? animation->sheet.get() : nullptr;
    const SpriteSheetTag* found = sheet && !tag.empty() ? sheet->FindTag(tag) : nullptr;
    if (!sheet || (!tag.empty() && !found)) {
        GetEngine().GetLog().Warning("Animator on " + GetSceneObject().GetName() + ": " +
                                     (sheet ? "no tag \"" + tag + "\" in " + sheet->path : "no animation to play"));
        return false;
    }
    loop = loopTag;
    Restart(found);
    return true;
}

void Animator::Restart(const SpriteSheetTag* tag) {
    tag_ = tag ? tag->name : std::string();
    sequence_ = animation->sheet->Sequence(tag, loop);
    position_ = 0;
    elapsed_ = 0.0f;
    playing_ = true;
    sheetStarted_ = true;
    ++plays_;
    frameIndex_ = sequence_.front();
}

void Animator::UpdateSheet() {
    const SpriteSheet& sheet = *animation->sheet;
    if (!sheetStarted_) {
        Restart(animation->tag.empty() ? nullptr : sheet.FindTag(animation->tag));
    } else if (playing_) {
        elapsed_ += GetEngine().GetTime().GetDeltaTime();
        // Durations are at least a millisecond (checked at load), so this ends. The slack keeps a 100 ms
        // frame at six frames of 1/60 s, which in float add up to a hair below 0.1.
        constexpr float kSlack = 1e-5f;
        while (playing_ && elapsed_ + kSlack >= sheet.frames[static_cast<size_t>(sequence_[position_])].duration) {
            elapsed_ -= sheet.frames[static_cast<size_t>(sequence_[position_])].duration;
            if (position_ + 1 < sequence_.size()) {
                ++position_;
                continue;
            }
            if (loop) {
                position_ = 0;
            } else {
                playing_ = false;
                elapsed_ = 0.0f;
            }
            const uint32_t plays = plays_;
            EndOfPass();
            if (plays != plays_) {
                break;
            }
        }
        frameIndex_ = sequence_[position_];
    }
    if (auto* renderer = GetSceneObject().GetComponent<SpriteRenderer>()) {
        renderer->sprite = sheet.frames[static_cast<size_t>(frameIndex_)].sprite;
    }
}

void Animator::EndOfPass() {
    const std::string tag = tag_;
    if (!endEvent.empty()) {
        for (StateMachine* machine : GetSceneObject().GetComponents<StateMachine>()) {
            machine->SendEvent(endEvent);
        }
    }
    if (tagEndHandler_) {
        tagEndHandler_(tag);
    }
}

} // namespace platform
