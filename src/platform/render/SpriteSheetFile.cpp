/*
 * Turns a sprite sheet's JSON and the image it names into a shared SpriteSheet, and loads and
 * dumps the scene field that refers to one. SpriteSheetFile::Load looks in the asset cache, parses
 * the file, gets the texture, reads frames into FrameForm records and builds sprites from them,
 * then reads tags and slice pivots. One SheetReader goes through all these steps and counts
 * errors. Later parts are still read after a bad frame or tag, so that one load reports many
 * mistakes, but a single error means no sheet is returned.
 */
#include "platform/render/SpriteSheetFile.h"

#include <algorithm>
#include <filesystem>

#include "platform/data/DataFile.h"
#include "platform/data/FieldTraits.h"
#include "platform/render/PngFile.h"
#include "platform/render/Texture.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
// Frame order is the order of the file's keys in the hash form, so the sheet keeps it.
using ojson = nlohmann::ordered_json;

// Pixels as the file gives them, y down; Load turns them y up for Sprite. When only a size is
// read, x and y stay 0.
struct IntRect {
    int32_t x = 0, y = 0, w = 0, h = 0;
};

// Checks values of the sheet's JSON and reports mistakes against the sheet's own file. A check
// that returns false has already reported why, so callers leave without a message of their own.
// The error count lets them see whether a step went wrong.
class SheetReader {
public:
    SheetReader(LoadContext& ctx, std::string file) : ctx_(ctx), file_(std::move(file)) {}

    void Error(const std::string& pointer, const std::string& message) {
        ctx_.ErrorIn(file_, pointer, message);
        ++errors_;
    }
    int Errors() const { return errors_; }

    bool Int(const ojson& j, const std::string& key, int32_t& out, const std::string& p) {
        const std::string kp = LoadContext::Child(p, key);
        // An absent key is reported at the object that should hold it, a bad value at the key
        // itself. The test must come before j[key], which has no defined result for an absent key
        // of a const object. On failure `out` keeps its value.
        if (!j.contains(key)) {
            Error(p, "needs \"" + key + "\"");
            return false;
        }
        int64_t v = 0;
        switch (ReadWholeNumber(j[key], INT32_MIN, INT32_MAX, v)) {
        case WholeNumber::NotWhole:
            Error(kp, "expected an integer");
            return false;
        case WholeNumber::OutOfRange:
            Error(kp, Int32OutOfRangeText());
            return false;
        case WholeNumber::Read:
            break;
        }
        out = static_cast<int32_t>(v);
        return true;
    }
    bool Object(const ojson& j, const std::string& p) {
        if (!j.is_object()) {
            Error(p, std::string("expected an object, got ") + (j.is_array() ? "an array" : j.is_string() ? "a string" : "a value"));
            return false;
        }
        return true;
    }
    /// {x, y, w, h} (`withPosition`) or {w, h}, every number an integer.
    bool Rect(const ojson& j, IntRect& r, const std::string& p, bool withPosition = true) {
        if (!Object(j, p)) {
            return false;
        }
        bool ok = true;
        if (withPosition) {
            // The read stands before `&& ok` so that it runs even after an earlier failure, and
            // each bad number gets its own message.
            ok = Int(j, "x", r.x, p) && ok;
            ok = Int(j, "y", r.y, p) && ok;
        }
        ok = Int(j, "w", r.w, p) && ok;
        ok = Int(j, "h", r.h, p) && ok;
        // Sizes are judged only when all numbers were read; otherwise the zeros r started with
        // would bring a second, misleading error.
        if (ok && (r.w <= 0 || r.h <= 0)) {
            Error(p, "width and height must be greater than 0");
            ok = false;
        }
        return ok;
    }

private:
    LoadContext& ctx_;
    std::string file_;
    int errors_ = 0;
};

// One frame in the file's own terms. Load builds sheet->frames[i] from forms[i] and goes back to
// the same form for its trim when a slice sets the pivot, so the two lists must stay in step.
struct FrameForm {
    std::string name;
    std::string pointer;
    IntRect rect;
    IntRect trim;  // where the rectangle sits in the untrimmed frame (y down)
    int32_t sourceW = 0, sourceH = 0;
    float duration = 0.1f;
};

// Appends to `out` only when the whole frame is good; at the first mistake it is reported and the
// frame dropped. `out` can therefore be shorter than the file's frame list.
void ReadFrame(const ojson& j, std::string name, const std::string& p, SheetReader& r, int32_t imageW,
               int32_t imageH, std::vector<FrameForm>& out) {
    if (!r.Object(j, p)) {
        return;
    }
    FrameForm f;
    f.name = std::move(name);
    f.pointer = p;
    const std::string rp = LoadContext::Child(p, "frame");
    if (!j.contains("frame")) {
        r.Error(p, "a frame needs a \"frame\" rectangle {x, y, w, h}");
        return;
    }
    if (!r.Rect(j["frame"], f.rect, rp)) {
        return;
    }
    if (f.rect.x < 0 || f.rect.y < 0 || f.rect.x + f.rect.w > imageW || f.rect.y + f.rect.h > imageH) {
        r.Error(rp, "rectangle " + std::to_string(f.rect.w) + "x" + std::to_string(f.rect.h) + " at " +
                        std::to_string(f.rect.x) + "," + std::to_string(f.rect.y) + " lies outside the " +
                        std::to_string(imageW) + "x" + std::to_string(imageH) + " image");
        return;
    }
    if (j.contains("rotated") && j["rotated"] == true) {
        r.Error(LoadContext::Child(p, "rotated"), "rotated frames are not supported; export without rotation");
        return;
    }
    // Without trim data the frame counts as untrimmed: its rectangle fills the source frame, and
    // the default pivot falls at its centre.
    f.trim = {0, 0, f.rect.w, f.rect.h};
    f.sourceW = f.rect.w;
    f.sourceH = f.rect.h;
    if (j.contains("spriteSourceSize") && !r.Rect(j["spriteSourceSize"], f.trim, LoadContext::Child(p, "spriteSourceSize"))) {
        return;
    }
    // Only w and h are asked for, as a source size has no position.
    if (j.contains("sourceSize")) {
        IntRect s;
        if (!r.Rect(j["sourceSize"], s, LoadContext::Child(p, "sourceSize"), false)) {
            return;
        }
        f.sourceW = s.w;
        f.sourceH = s.h;
    }
    if (j.contains("duration")) {
        int32_t ms = 0;
        if (!r.Int(j, "duration", ms, p)) {
            return;
        }
        if (ms <= 0) {
            r.Error(LoadContext::Child(p, "duration"), "a frame lasts at least 1 millisecond");
            return;
        }
        // The file counts in milliseconds, the sheet in seconds: 250 becomes 0.25. A frame without
        // a duration keeps 0.1 seconds.
        f.duration = static_cast<float>(ms) / 1000.0f;
    }
    out.push_back(f);
}

TagDirection ReadDirection(const ojson& j, const std::string& p, SheetReader& r) {
    static const std::pair<const char*, TagDirection> kDirections[] = {
        {"forward", TagDirection::Forward},
        {"reverse", TagDirection::Reverse},
        {"pingpong", TagDirection::PingPong},
        {"pingpong_reverse", TagDirection::PingPongReverse},
    };
    // The type is tested first because get<std::string>() throws on a value that is not a string.
    if (j.is_string()) {
        for (const auto& [name, direction] : kDirections) {
            if (j.get<std::string>() == name) {
                return direction;
            }
        }
    }
    // Forward is returned after an error too, so the result alone does not show failure; ReadTags
    // compares error counts instead.
    r.Error(p, "expected \"forward\", \"reverse\", \"pingpong\" or \"pingpong_reverse\"");
    return TagDirection::Forward;
}

/// `frameCount`: the frames the file lists (read or not), 0 when it lists none or cannot be read; tags are
/// checked against it even when some frames failed, so that a sheet's problems are all reported at once.
void ReadTags(const ojson& meta, SheetReader& r, SpriteSheet& sheet, size_t frameCount) {
    if (!meta.contains("frameTags")) {
        return;
    }
    const ojson& tags = meta["frameTags"];
    if (!tags.is_array()) {
        r.Error("/meta/frameTags", "expected an array of tags");
        return;
    }
    // This is -1 when no frames are listed, but the range check that uses it is then skipped.
    const int32_t last = static_cast<int32_t>(frameCount) - 1;
    std::vector<std::string> named;  // every tag's name, kept or not: a second one is reported either way
    for (size_t i = 0; i < tags.size(); ++i) {
        const std::string p = LoadContext::Child("/meta/frameTags", i);
        const ojson& t = tags[i];
        if (!r.Object(t, p)) {
            continue;
        }
        SpriteSheetTag tag;
        if (!t.contains("name") || !t["name"].is_string()) {
            r.Error(p, "a tag needs a \"name\" string");
            continue;
        }
        tag.name = t["name"].get<std::string>();
        // A duplicate name or bad range only clears this flag, so the tag's remaining fields are
        // still checked and reported. A tag that fails is not added to the sheet.
        bool good = true;
        if (std::find(named.begin(), named.end(), tag.name) != named.end()) {
            r.Error(LoadContext::Child(p, "name"), "a second tag named \"" + tag.name + "\"");
            good = false;
        }
        named.push_back(tag.name);
        // Both ends are read before either result is tested, so a tag with two bad ends gets two
        // messages.
        const bool fromRead = r.Int(t, "from", tag.from, p);
        if (!(r.Int(t, "to", tag.to, p) && fromRead)) {
            continue;
        }
        // Both ends are inclusive: with 8 frames, 0 to 7 and 7 to 7 pass, while 3 to 8 and 5 to 2
        // are refused.
        if (frameCount > 0 && (tag.from < 0 || tag.to > last || tag.from > tag.to)) {
            r.Error(p, "frames " + std::to_string(tag.from) + " to " + std::to_string(tag.to) +
                           " do not lie within the sheet's frames 0 to " + std::to_string(last));
            good = false;
        }
        if (t.contains("direction")) {
            const int before = r.Errors();
            tag.direction = ReadDirection(t["direction"], LoadContext::Child(p, "direction"), r);
            good = good && r.Errors() == before;
        }
        if (good) {
            sheet.tags.push_back(tag);
        }
    }
}

// A slice's pivot from `frame` onwards. The bounds are measured in the untrimmed frame, so Load
// takes off the frame's trim before using them.
struct PivotKey {
    int32_t frame = 0;
    IntRect bounds;
    int32_t x = 0, y = 0;  // from the bounds' top-left corner, y down
};

/// The keys of the first slice that carries a pivot; a key holds from its frame to the next key's.
std::vector<PivotKey> ReadPivotKeys(const ojson& meta, SheetReader& r) {
    std::vector<PivotKey> keys;
    if (!meta.contains("slices")) {
        return keys;
    }
    const ojson& slices = meta["slices"];
    if (!slices.is_array()) {
        r.Error("/meta/slices", "expected an array of slices");
        return keys;
    }
    // The search ends at the first slice that yields keys; slices after it are not looked at.
    for (size_t i = 0; i < slices.size() && keys.empty(); ++i) {
        const std::string p = LoadContext::Child("/meta/slices", i);
        if (!r.Object(slices[i], p)) {
            continue;
        }
        if (!slices[i].contains("keys") || !slices[i]["keys"].is_array()) {
            r.Error(p, "a slice needs a \"keys\" array");
            continue;
        }
        const ojson& ks = slices[i]["keys"];
        std::vector<PivotKey> found;
        // A slice in which no key has a pivot is passed over, and its keys are dropped with
        // `found`.
        bool anyPivot = false;
        for (size_t k = 0; k < ks.size(); ++k) {
            const std::string kp = LoadContext::Child(LoadContext::Child(p, "keys"), k);
            if (!r.Object(ks[k], kp)) {
                continue;
            }
            PivotKey key;
            if (!r.Int(ks[k], "frame", key.frame, kp) || !ks[k].contains("bounds") ||
                !r.Rect(ks[k]["bounds"], key.bounds, LoadContext::Child(kp, "bounds"))) {
                // Int and Rect report their own failures, so only absent bounds still need a
                // message here.
                if (!ks[k].contains("bounds")) {
                    r.Error(kp, "a slice key needs \"bounds\" {x, y, w, h}");
                }
                continue;
            }
            if (ks[k].contains("pivot")) {
                const std::string pp = LoadContext::Child(kp, "pivot");
                if (!r.Object(ks[k]["pivot"], pp) || !r.Int(ks[k]["pivot"], "x", key.x, pp) ||
                    !r.Int(ks[k]["pivot"], "y", key.y, pp)) {
                    continue;
                }
                anyPivot = true;
            } else {
                // In a slice that has a pivot on some key, a key without one uses the centre of
                // its bounds. Whole division rounds down, so a width of 15 gives 7.
                key.x = key.bounds.w / 2;
                key.y = key.bounds.h / 2;
            }
            found.push_back(key);
        }
        if (anyPivot) {
            keys = std::move(found);
        }
    }
    return keys;
}

} // namespace

std::shared_ptr<const SpriteSheet> SpriteSheetFile::Load(const std::string& relative, float pixelsPerUnit,
                                                          LoadContext& ctx, const std::string& pointer) {
    const auto full = ctx.ResolveAsset(relative, pointer);
    if (!full) {
        return nullptr;
    }
    // The scale is part of the key because it is stored in the sprites: the same file at 16 and at
    // 32 pixels per unit makes two sheets.
    const std::string key = full->string() + "#" + std::to_string(pixelsPerUnit);
    if (auto cached = ctx.GetAssets().Find<SpriteSheet>(key)) {
        return cached;
    }
    // A sheet with mistakes is reported once, however many animators name it.
    if (ctx.GetAssets().Find<bool>(key)) {
        return nullptr;
    }
    // The marker is set before anything is read, so each failing return below leaves it behind and
    // later loads of this key stop without repeating the messages. After a good load it does no
    // harm, since the sheet is looked up first.
    ctx.GetAssets().Put(key, std::make_shared<bool>(true));
    const std::string file = ctx.AssetFileForMessages(relative);
    SheetReader r(ctx, file);
    // Read like every other data file: a size cap, regular files only, and JSON checked for what the library
    // lets through (duplicate keys, deep nesting, numbers beyond a double).
    std::string text;
    if (std::string e = DataFile::Read(full->string(), text, "sprite sheet file \"" + relative + "\""); !e.empty()) {
        // A file that cannot be read is reported at the place that names it; mistakes inside the
        // file are reported at their place in the sheet.
        ctx.Error(pointer, e);
        return nullptr;
    }
    ojson root;
    if (const auto problems = DataFile::ParseJson(text, file, root); !problems.empty()) {
        for (const Diagnostic& d : problems) {
            r.Error(d.pointer, d.message);
        }
        return nullptr;
    }
    if (!r.Object(root, "")) {
        return nullptr;
    }
    if (!root.contains("meta")) {
        r.Error("", "a sprite sheet needs \"meta\" with the \"image\" it cuts");
        return nullptr;
    }
    if (!r.Object(root["meta"], "/meta")) {
        return nullptr;
    }
    const ojson& meta = root["meta"];
    if (!meta.contains("image") || !meta["image"].is_string()) {
        r.Error("/meta", "needs an \"image\" path beside the sheet file");
        return nullptr;
    }
    // The image is named relative to the sheet file, and like every asset stays inside the scene's folder.
    const std::string image = meta["image"].get<std::string>();
    // For the sheet "art/hero.json", the image "hero.png" becomes "art/hero.png" and
    // "../img/hero.png" becomes "img/hero.png". The result goes through FindAsset like a path
    // written in the scene.
    const std::string imageRelative = (fs::path(relative).parent_path() / image).lexically_normal().string();
    std::string problem;
    const auto imagePath = ctx.FindAsset(imageRelative, problem);
    if (!imagePath) {
        r.Error("/meta/image", problem);
        return nullptr;
    }
    const std::string textureKey = imagePath->string() + "#clamp";  // shared with sprites naming the image
    auto texture = ctx.GetAssets().Find<Texture>(textureKey);
    if (!texture) {
        texture = std::make_shared<Texture>();
        if (std::string e = PngFile::Read(imagePath->string()).MoveTo(texture->image).GetMessage(); !e.empty()) {
            r.Error("/meta/image", "cannot read image \"" + image + "\": " + e.substr(e.rfind(": ") + 2));
            return nullptr;
        }
        texture->path = imageRelative;
        // The texture is stored only after its image was read, so a failed read leaves no empty
        // texture for others to find. It stays stored even if the sheet is refused later.
        ctx.GetAssets().Put(textureKey, texture);
    }
    const int32_t imageW = texture->image.GetWidth();
    const int32_t imageH = texture->image.GetHeight();
    if (meta.contains("size")) {
        IntRect size;
        // The size is optional. A mismatch refuses the sheet, but reading goes on, and frames are
        // checked against the real image, not the stated size.
        if (r.Rect(meta["size"], size, "/meta/size", false) && (size.w != imageW || size.h != imageH)) {
            r.Error("/meta/size", "says " + std::to_string(size.w) + "x" + std::to_string(size.h) + " but \"" + image +
                                      "\" is " + std::to_string(imageW) + "x" + std::to_string(imageH));
        }
    }

    std::vector<FrameForm> forms;
    // Counts the frames the file lists, whether or not they can be read. Tag ranges are checked
    // against it, so one bad frame does not make good tags look out of range.
    size_t listedFrames = 0;
    if (!root.contains("frames")) {
        r.Error("", "a sprite sheet needs \"frames\"");
    } else if (const ojson& frames = root["frames"]; frames.is_object()) {
        listedFrames = frames.size();
        for (const auto& [name, f] : frames.items()) {
            ReadFrame(f, name, LoadContext::Child("/frames", name), r, imageW, imageH, forms);
        }
    } else if (frames.is_array()) {
        listedFrames = frames.size();
        for (size_t i = 0; i < frames.size(); ++i) {
            const std::string p = LoadContext::Child("/frames", i);
            std::string name;
            // A frame without a "filename" gets an empty name. An entry that is not an object
            // passes through here and is reported by ReadFrame.
            if (frames[i].is_object() && frames[i].contains("filename") && frames[i]["filename"].is_string()) {
                name = frames[i]["filename"].get<std::string>();
            }
            ReadFrame(frames[i], name, p, r, imageW, imageH, forms);
        }
    } else {
        r.Error("/frames", "expected an object of named frames or an array of frames");
    }
    // An empty list is reported only when nothing else went wrong; otherwise it may just be the
    // result of frames already reported.
    if (r.Errors() == 0 && forms.empty()) {
        r.Error("/frames", "a sprite sheet needs at least one frame");
    }
    const bool framesRead = r.Errors() == 0;

    auto sheet = std::make_shared<SpriteSheet>();
    sheet->path = relative;
    if (!framesRead) {
        forms.clear();  // the sheet is refused; its tags and slices are still read for their problems
    }
    // The default pivot is worked out from the trim. A 32x32 source frame whose 20x24 rectangle
    // sits at 4,6 gets the pivot 16 - 4 = 12 across and 6 + 24 - 16 = 14 up. It may lie outside
    // the rectangle when the trim is far off centre.
    for (const FrameForm& f : forms) {
        auto sprite = std::make_shared<Sprite>();
        sprite->texture = texture;
        // The file measures y from the image's top, a Sprite from its bottom row. In an image 64
        // high, a frame at y 8 with height 16 starts at 64 - 8 - 16 = 40.
        sprite->rect = {static_cast<float>(f.rect.x), static_cast<float>(imageH - f.rect.y - f.rect.h),
                        static_cast<float>(f.rect.w), static_cast<float>(f.rect.h)};
        sprite->pixelsPerUnit = pixelsPerUnit;
        // Centre of the untrimmed frame, moved into the trimmed rectangle and turned y up.
        sprite->pivot = {0.5f * static_cast<float>(f.sourceW) - static_cast<float>(f.trim.x),
                         static_cast<float>(f.trim.y + f.trim.h) - 0.5f * static_cast<float>(f.sourceH)};
        sheet->frames.push_back({f.name, std::move(sprite), f.duration});
    }
    ReadTags(meta, r, *sheet, listedFrames);
    const std::vector<PivotKey> pivots = ReadPivotKeys(meta, r);
    // This is the last point of refusal. It stands before the Put below, so a sheet with errors is
    // not stored, and past it the frames and forms match one to one.
    if (r.Errors() > 0) {
        return nullptr;
    }
    for (size_t i = 0; i < sheet->frames.size(); ++i) {
        const PivotKey* key = nullptr;
        for (const PivotKey& k : pivots) {
            // Picks the key with the highest frame not above i, so the keys may come in any order;
            // of two with the same frame the later one wins. With keys at 0 and 4, frames 0 to 3
            // use the first and the rest the second. Frames before the lowest key keep the centre
            // pivot.
            if (k.frame <= static_cast<int32_t>(i) && (!key || k.frame >= key->frame)) {
                key = &k;
            }
        }
        if (key) {
            const FrameForm& f = forms[i];
            // The pivot is first placed in the untrimmed frame, y down, then moved into the
            // trimmed rectangle and turned y up. Bounds at 8,10 with pivot 4,20 give 12,30; with a
            // 20x24 rectangle at 4,6 the result is 8 across and 0 up, on the bottom edge.
            const int32_t px = key->bounds.x + key->x;
            const int32_t py = key->bounds.y + key->y;
            sheet->frames[i].sprite->pivot = {static_cast<float>(px - f.trim.x), static_cast<float>(f.trim.y + f.trim.h - py)};
        }
    }
    ctx.GetAssets().Put<SpriteSheet>(key, sheet);
    return sheet;
}

// Accepts null, a sheet path, or an object with the path, a starting tag and a scale. `out` is
// assigned only for null or a complete animation; after an error it keeps what it held.
void FieldTraits<std::shared_ptr<SpriteAnimation>>::Load(const json& j, std::shared_ptr<SpriteAnimation>& out,
                                                        LoadContext& ctx, const std::string& p) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    std::string path;
    // Says where errors about the path belong: the field itself for the string form, its "sheet"
    // entry for the object form.
    std::string pathPointer = p;
    std::string tag;
    float pixelsPerUnit = 32.0f;
    if (j.is_string()) {
        path = j.get<std::string>();
    } else if (j.is_object()) {
        static const std::vector<std::string> keys = {"sheet", "tag", "pixelsPerUnit"};
        for (const auto& [key, value] : j.items()) {
            if (!IsOneOf(key, keys)) {
                // An unknown key is reported but does not end the read, so the other keys are
                // checked as well.
                ctx.Error(LoadContext::Child(p, key), UnknownKeyText("an animation", key, keys));
            }
        }
        if (!j.contains("sheet") || !j["sheet"].is_string()) {
            ctx.Error(p, "an animation needs a \"sheet\" path");
            return;
        }
        path = j["sheet"].get<std::string>();
        pathPointer = LoadContext::Child(p, "sheet");
        if (j.contains("tag")) {
            FieldTraits<std::string>::Load(j["tag"], tag, ctx, LoadContext::Child(p, "tag"));
        }
        if (j.contains("pixelsPerUnit")) {
            const std::string pp = LoadContext::Child(p, "pixelsPerUnit");
            // Written as !(x > 0) so that NaN, which fails every comparison, is refused along with
            // 0 and negative values.
            if (ReadFloat(j["pixelsPerUnit"], pixelsPerUnit, ctx, pp) && !(pixelsPerUnit > 0)) {
                ctx.Error(pp, "pixelsPerUnit must be greater than 0");
                return;
            }
        }
    } else {
        ctx.Error(p, "expected a sprite sheet path or {\"sheet\", \"tag\"}, got " + DescribeJsonType(j));
        return;
    }
    auto sheet = SpriteSheetFile::Load(path, pixelsPerUnit, ctx, pathPointer);
    // The reason has been reported already, now or when an earlier animation named the same sheet,
    // so nothing is added here.
    if (!sheet) {
        return;
    }
    // An empty tag means the whole sheet and needs no lookup. For an unknown one the message lists
    // the tags the sheet does have.
    if (!tag.empty() && !sheet->FindTag(tag)) {
        std::string known;
        for (const auto& t : sheet->tags) {
            known += (known.empty() ? "" : ", ") + t.name;
        }
        ctx.Error(LoadContext::Child(p, "tag"), "unknown tag \"" + tag + "\" of " + path +
                                                    (known.empty() ? " (it has no tags)" : " (its tags: " + known + ")"));
        return;
    }
    out = std::make_shared<SpriteAnimation>(SpriteAnimation{std::move(sheet), tag});
}

// Gives null for no animation or one without a sheet, and otherwise the object form, with the path
// as the scene named it and the tag even when empty.
json FieldTraits<std::shared_ptr<SpriteAnimation>>::Dump(const std::shared_ptr<SpriteAnimation>& a) {
    if (!a || !a->sheet) {
        return nullptr;
    }
    return json{{"sheet", a->sheet->path}, {"tag", a->tag}};
}

} // namespace platform
