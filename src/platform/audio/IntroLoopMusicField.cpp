/*
 * Turns a music entry of a scene file into a shared IntroLoopMusic and back. Load brings the plain
 * path and the object form to the same file and loop bounds, then decodes the clip, because the
 * bounds can be checked only against its frame count. Errors go to the load context under the key
 * at fault, and the target then keeps its old value. Dump writes the object form with the bounds
 * filled in.
 */
#include "platform/audio/IntroLoopMusicField.h"

#include "platform/audio/AudioClipAsset.h"

namespace platform {

namespace {

// Reads one loop boundary and reports what is wrong with it. Callers must go by the result: a
// value of -5 has already been written to `out` when it is refused.
bool ReadFrameIndex(const json& j, int32_t& out, LoadContext& ctx, const std::string& p) {
    // Read over the 64-bit range, narrowed after: 3000000000.5 is a fraction, not a number out of range.
    int64_t v = 0;
    const WholeNumber read = ReadWholeNumber(j, INT64_MIN, INT64_MAX, v);
    if (read == WholeNumber::NotWhole) {
        ctx.Error(p, "expected a whole number of sample frames, got " + DescribeJsonType(j));
        return false;
    }
    // A value such as 3000000000 fits the 64-bit read and is caught by the 32-bit comparison.
    if (read == WholeNumber::OutOfRange || v < INT32_MIN || v > INT32_MAX) {
        ctx.Error(p, Int32OutOfRangeText());
        return false;
    }
    out = static_cast<int32_t>(v);
    if (out < 0) {
        ctx.Error(p, "a sample frame index cannot be negative");
        return false;
    }
    return true;
}

} // namespace

json FieldTraits<std::shared_ptr<IntroLoopMusic>>::Schema() {
    // The schema bounds each index alone; Load checks their order and the clip's length.
    const json frame = {{"type", "integer"}, {"minimum", 0}, {"maximum", 2147483647}};
    return {{"anyOf", json::array({{{"type", "null"}},
                                   {{"type", "string"}},
                                   {{"type", "object"},
                                    {"properties", {{"file", {{"type", "string"}}}, {"loopStart", frame}, {"loopEnd", frame}}},
                                    {"required", {"file"}},
                                    {"additionalProperties", false}}})}};
}

void FieldTraits<std::shared_ptr<IntroLoopMusic>>::Load(const json& j, std::shared_ptr<IntroLoopMusic>& out,
                                                        LoadContext& ctx, const std::string& p) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    std::string file;
    std::string filePointer = p;
    int32_t loopStart = 0;
    int32_t loopEnd = 0;
    // Tells a missing loopEnd from a written 0. The missing one becomes the clip's end, while 0
    // fails the order check below, as no loop start lies before it.
    bool haveLoopEnd = false;
    if (j.is_string()) {
        file = j.get<std::string>();
    } else if (j.is_object()) {
        // Collects failures instead of returning at once, so one load can report several bad keys.
        bool ok = true;
        static const std::vector<std::string> keys = {"file", "loopStart", "loopEnd"};
        for (const auto& [key, value] : j.items()) {
            if (!IsOneOf(key, keys)) {
                ctx.Error(LoadContext::Child(p, key), UnknownKeyText("a music asset", key, keys));
                ok = false;
            }
        }
        if (!j.contains("file") || !j["file"].is_string()) {
            ctx.Error(p, "a music asset needs a \"file\" string");
            return;
        }
        file = j["file"].get<std::string>();
        filePointer = LoadContext::Child(p, "file");
        if (j.contains("loopStart")) {
            // The read stands left of && so that it runs, and reports, even after an earlier key
            // failed.
            ok = ReadFrameIndex(j["loopStart"], loopStart, ctx, LoadContext::Child(p, "loopStart")) && ok;
        }
        if (j.contains("loopEnd")) {
            haveLoopEnd = ReadFrameIndex(j["loopEnd"], loopEnd, ctx, LoadContext::Child(p, "loopEnd"));
            ok = haveLoopEnd && ok;
        }
        if (!ok) {
            return;
        }
    } else {
        ctx.Error(p, "expected a music asset (audio file path or {file, loopStart, loopEnd}), got " +
                         DescribeJsonType(j));
        return;
    }

    const auto full = ctx.ResolveAsset(file, filePointer);
    if (!full) {
        return;
    }
    auto decoded = LoadAudioClipAsset(ctx.GetAssets(), *full, file);
    if (!decoded) {
        ctx.Error(filePointer, "cannot read music \"" + file + "\": " + decoded.GetMessage());
        return;
    }
    std::shared_ptr<AudioClip> clip = std::move(*decoded);
    const int32_t frames = clip->GetFrameCount();
    // Caught here, an empty clip is reported as such and not as a loop start that fails to precede
    // a loop end of 0.
    if (frames == 0) {
        ctx.Error(filePointer, "music \"" + file + "\" holds no samples");
        return;
    }
    if (!haveLoopEnd) {
        loopEnd = frames;
    }
    if (loopEnd > frames) {
        ctx.Error(LoadContext::Child(p, "loopEnd"), "loop end " + std::to_string(loopEnd) + " lies past the end of \"" +
                                                        file + "\" (" + std::to_string(frames) + " sample frames)");
        return;
    }
    // With 1000 frames and no loopEnd, a loop start of 999 passes as a one-frame loop and 1000 is
    // refused.
    if (loopStart >= loopEnd) {
        ctx.Error(LoadContext::Child(p, "loopStart"), "loop start " + std::to_string(loopStart) +
                                                          " must lie before the loop end " + std::to_string(loopEnd));
        return;
    }
    auto music = std::make_shared<IntroLoopMusic>();
    music->clip = std::move(clip);
    music->loopStart = loopStart;
    music->loopEnd = loopEnd;
    music->file = file;
    out = std::move(music);
}

json FieldTraits<std::shared_ptr<IntroLoopMusic>>::Dump(const std::shared_ptr<IntroLoopMusic>& m) {
    if (!m) {
        return nullptr;
    }
    json j;
    j["file"] = m->file;
    j["loopStart"] = m->loopStart;
    // Holds the resolved end: a plain path to a clip of 1000 frames is dumped with loopStart 0 and
    // loopEnd 1000.
    j["loopEnd"] = m->loopEnd;
    return j;
}

} // namespace platform
