/*
 * Turns the JSON forms of sprites and materials into shared render assets, writes them back as
 * JSON and describes the forms as schemas. Both Load functions follow one pattern: null clears the
 * field, and a form that yields no asset is reported to the LoadContext and leaves the field as it
 * was. Smaller problems, such as an unknown key, are reported without stopping, so one pass can
 * show several. Textures and material files go through the context's asset cache and are shared;
 * sprites and inline materials are built anew on each load.
 */
#include "platform/render/RenderFields.h"

#include "platform/data/DataFile.h"
#include "platform/render/PngFile.h"

namespace platform {
namespace {

/// The texture a texture form names (a path, or {"path", "wrap"}), shared per file and wrap mode.
std::shared_ptr<Texture> LoadTexture(const json& form, LoadContext& ctx, const std::string& pointer) {
    std::string path;
    WrapMode wrap = WrapMode::Clamp;
    // Errors about the file point at the value holding the path: the form itself when it is a
    // string, its "path" member when it is an object.
    std::string pathPointer = pointer;
    if (form.is_string()) {
        path = form.get<std::string>();
    } else if (form.is_object()) {
        static const std::vector<std::string> keys = {"path", "wrap"};
        for (const auto& [key, value] : form.items()) {
            if (!IsOneOf(key, keys)) {
                ctx.Error(LoadContext::Child(pointer, key), UnknownKeyText("a texture", key, keys));
            }
        }
        if (!form.contains("path") || !form["path"].is_string()) {
            ctx.Error(pointer, "a texture needs a \"path\" string");
            return nullptr;
        }
        path = form["path"].get<std::string>();
        pathPointer = LoadContext::Child(pointer, "path");
        if (form.contains("wrap")) {
            const json& w = form["wrap"];
            // Comparing JSON with a string is false for other types, so a number or null reaches
            // the error branch too. The texture still loads then, with the clamp mode set above.
            if (w == "repeat") {
                wrap = WrapMode::Repeat;
            } else if (w != "clamp") {
                ctx.Error(LoadContext::Child(pointer, "wrap"), "expected \"clamp\" or \"repeat\"");
            }
        }
    } else {
        ctx.Error(pointer, "expected a texture path or {\"path\", \"wrap\"}, got " + DescribeJsonType(form));
        return nullptr;
    }
    auto full = ctx.ResolveAsset(path, pathPointer);
    if (!full) {
        return nullptr;
    }
    // The wrap mode is stored in the Texture, so one file used both ways needs two objects:
    // "/x/a.png" is kept as "/x/a.png#clamp" and "/x/a.png#repeat", each with its own image.
    const std::string key = full->string() + (wrap == WrapMode::Repeat ? "#repeat" : "#clamp");
    if (auto cached = ctx.GetAssets().Find<Texture>(key)) {
        return cached;
    }
    auto texture = std::make_shared<Texture>();
    // An empty message means success. A failed read puts nothing in the cache, so the next
    // reference tries the file again and reports the error at its own place.
    if (std::string e = PngFile::Read(full->string()).MoveTo(texture->image).GetMessage(); !e.empty()) {
        // The reader names the file first; the reason after it may hold ": " itself ("IEND: out of place").
        const std::string prefix = full->string() + ": ";
        if (e.rfind(prefix, 0) == 0) {
            e.erase(0, prefix.size());
        }
        ctx.Error(pathPointer, "cannot read texture \"" + path + "\": " + e);
        return nullptr;
    }
    texture->wrap = wrap;
    // Keeps the path as the form spells it, not the resolved one; the sprite's Dump writes it. A
    // cached texture keeps the spelling of the reference that loaded it.
    texture->path = path;
    ctx.GetAssets().Put(key, texture);
    return texture;
}

} // namespace

void FieldTraits<std::shared_ptr<Sprite>>::Load(const json& j, std::shared_ptr<Sprite>& out, LoadContext& ctx,
                                                 const std::string& p) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    // Filled on the side and handed to `out` only at the end, so the early returns below leave the
    // field's old sprite in place.
    auto sprite = std::make_shared<Sprite>();
    json textureForm;
    std::string texturePointer = p;
    if (j.is_string()) {
        textureForm = j;
    } else if (j.is_object()) {
        static const std::vector<std::string> keys = {"texture", "rect", "pivot", "pixelsPerUnit"};
        for (const auto& [key, value] : j.items()) {
            if (!IsOneOf(key, keys)) {
                ctx.Error(LoadContext::Child(p, key), UnknownKeyText("a sprite", key, keys));
            }
        }
        if (!j.contains("texture")) {
            ctx.Error(p, "a sprite needs a \"texture\"");
            return;
        }
        textureForm = j["texture"];
        texturePointer = LoadContext::Child(p, "texture");
    } else {
        ctx.Error(p, "expected a sprite (texture path or object), got " + DescribeJsonType(j));
        return;
    }
    sprite->texture = LoadTexture(textureForm, ctx, texturePointer);
    if (!sprite->texture) {
        return;
    }
    const float w = static_cast<float>(sprite->texture->image.GetWidth());
    const float h = static_cast<float>(sprite->texture->image.GetHeight());
    // The whole texture is the default, in texture pixels. It has to be set before "rect" is read
    // and before the default pivot is worked out from it.
    sprite->rect = {0, 0, w, h};
    bool pivotGiven = false;
    if (j.is_object()) {
        if (j.contains("rect")) {
            FieldTraits<Rect>::Load(j["rect"], sprite->rect, ctx, LoadContext::Child(p, "rect"));
            const Rect& r = sprite->rect;
            // A repeating texture tiles, so its sprite may span more than one texture length.
            const bool repeats = sprite->texture->wrap == WrapMode::Repeat;
            // Touching the far edge is allowed: on a clamped 32x32 texture [16, 0, 16, 32] passes,
            // as 16 + 16 is not above 32, while [17, 0, 16, 32] reaches 33 and is reported. With
            // repeat, [0, 0, 64, 32] passes as well, but an empty or negative size never does.
            if (r.width <= 0 || r.height <= 0 ||
                (!repeats && (r.x < 0 || r.y < 0 || r.x + r.width > w || r.y + r.height > h))) {
                ctx.Error(LoadContext::Child(p, "rect"), "sprite rectangle lies outside its " +
                                                             std::to_string(static_cast<int>(w)) + "x" +
                                                             std::to_string(static_cast<int>(h)) + " texture");
            }
        }
        if (j.contains("pivot")) {
            FieldTraits<Vector2>::Load(j["pivot"], sprite->pivot, ctx, LoadContext::Child(p, "pivot"));
            pivotGiven = true;
        }
        if (j.contains("pixelsPerUnit")) {
            const std::string pp = LoadContext::Child(p, "pixelsPerUnit");
            // The negated comparison also catches NaN, which `<= 0` would let through. A value
            // that ReadFloat could not read skips this second message.
            if (ReadFloat(j["pixelsPerUnit"], sprite->pixelsPerUnit, ctx, pp) && !(sprite->pixelsPerUnit > 0)) {
                ctx.Error(pp, "pixelsPerUnit must be greater than 0");
            }
        }
    }
    // Must follow the reading of "rect". The pivot counts from the rectangle's own corner, so
    // rect.x and rect.y are not added: [16, 0, 16, 32] gives the pivot (8, 16).
    if (!pivotGiven) {
        sprite->pivot = {sprite->rect.width * 0.5f, sprite->rect.height * 0.5f};
    }
    out = std::move(sprite);
}

// Writes the values in effect, not the form they came from: a sprite given as just the path of a
// 32x32 image comes out with rect 0, 0, 32, 32 and pivot 16, 16 spelled out.
json FieldTraits<std::shared_ptr<Sprite>>::Dump(const std::shared_ptr<Sprite>& s) {
    if (!s) {
        return nullptr;
    }
    json j;
    j["texture"] = s->texture ? json(s->texture->path) : json(nullptr);
    j["rect"] = FieldTraits<Rect>::Dump(s->rect);
    j["pivot"] = FieldTraits<Vector2>::Dump(s->pivot);
    j["pixelsPerUnit"] = JsonFloat(s->pixelsPerUnit);
    return j;
}

namespace {

// Applies each key by itself, so a bad one is reported and the others still take effect. Callers
// check first that `j` is an object; for an array, items() would hand out indices as keys.
void LoadMaterialBody(const json& j, Material& m, LoadContext& ctx, const std::string& p) {
    for (const auto& [key, value] : j.items()) {
        const std::string kp = LoadContext::Child(p, key);
        if (key == "shader") {
            // read below
        } else if (key == "texture") {
            m.mainTexture = LoadTexture(value, ctx, kp);
        } else if (key == "color") {
            FieldTraits<Color>::Load(value, m.color, ctx, kp);
        } else if (key == "floats") {
            if (!value.is_object()) {
                ctx.Error(kp, "expected an object of named numbers");
                continue;
            }
            for (const auto& [name, number] : value.items()) {
                float f = 0;
                // A value that cannot be read leaves the name unset instead of storing the 0 from
                // above.
                if (ReadFloat(number, f, ctx, LoadContext::Child(kp, name))) m.SetFloat(name, f);
            }
        } else if (key == "offsets") {
            if (!value.is_object()) {
                ctx.Error(kp, "expected an object of named [x, y] offsets");
                continue;
            }
            for (const auto& [name, vec] : value.items()) {
                Vector2 v;
                FieldTraits<Vector2>::Load(vec, v, ctx, LoadContext::Child(kp, name));
                m.SetTextureOffset(name, v);
            }
        } else {
            ctx.Error(kp, UnknownKeyText("a material", key, {"shader", "texture", "color", "floats", "offsets"}));
        }
    }
}

// Read apart from the other keys because the Material constructor takes the name. A missing shader
// is normal and gives the default; one of the wrong type gives the same default plus an error, so
// the rest of the body can still be checked.
std::string ShaderName(const json& j, LoadContext& ctx, const std::string& p) {
    if (!j.contains("shader")) {
        return "Sprites/Default";
    }
    if (!j["shader"].is_string()) {
        ctx.Error(LoadContext::Child(p, "shader"), "expected a shader name");
        return "Sprites/Default";
    }
    return j["shader"].get<std::string>();
}

} // namespace

void FieldTraits<std::shared_ptr<Material>>::Load(const json& j, std::shared_ptr<Material>& out, LoadContext& ctx,
                                                   const std::string& p) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (j.is_object()) {
        // An inline material belongs to this field alone: it is not cached, and two equal forms
        // give two objects. Its path is not set here, so Dump has no "file" to write for it.
        auto m = std::make_shared<Material>(ShaderName(j, ctx, p));
        LoadMaterialBody(j, *m, ctx, p);
        out = std::move(m);
        return;
    }
    if (!j.is_string()) {
        ctx.Error(p, "expected a material file path or an inline material, got " + DescribeJsonType(j));
        return;
    }
    const std::string rel = j.get<std::string>();
    auto full = ctx.ResolveAsset(rel, p);
    if (!full) {
        return;
    }
    // Every reference that resolves to the same file gets the same object, so a change made
    // through one of them shows in all.
    if (auto cached = ctx.GetAssets().Find<Material>(full->string())) {
        out = cached;
        return;
    }
    std::string text;
    if (std::string e = DataFile::Read(full->string(), text, "material file \"" + rel + "\""); !e.empty()) {
        ctx.Error(p, e);
        return;
    }
    json body;
    if (const auto problems = DataFile::ParseJson(text, rel, body); !problems.empty()) {
        // Each parse problem becomes its own error at the reference, with the file's name and,
        // where known, the place inside the file.
        for (const Diagnostic& d : problems) {
            ctx.Error(p, "material file \"" + rel + "\": " + (d.pointer.empty() ? "" : d.pointer + ": ") + d.message);
        }
        return;
    }
    if (!body.is_object()) {
        ctx.Error(p, "material file \"" + rel + "\" must hold a JSON object");
        return;
    }
    // Problems inside the material file are reported against the reference to it.
    auto m = std::make_shared<Material>(ShaderName(body, ctx, p));
    m->path = rel;
    LoadMaterialBody(body, *m, ctx, p);
    // Has to come before the move below, which empties `m`. The material is stored even when its
    // body had problems, so later references find it in the cache and do not report them again.
    ctx.GetAssets().Put(full->string(), m);
    out = std::move(m);
}

json FieldTraits<std::shared_ptr<Material>>::Dump(const std::shared_ptr<Material>& m) {
    if (!m) {
        return nullptr;
    }
    json j;
    if (!m->path.empty()) {
        j["file"] = m->path;
    }
    j["shader"] = m->GetShaderName();
    json floats = json::object();
    for (const auto& [k, v] : m->GetFloats()) floats[k] = JsonFloat(v);
    j["floats"] = floats;
    json offsets = json::object();
    for (const auto& [k, v] : m->GetTextureOffsets()) offsets[k] = FieldTraits<Vector2>::Dump(v);
    j["offsets"] = offsets;
    return j;
}

// Keep the properties in step with the key list in Load, which reports other keys just as
// additionalProperties false refuses them. Whether the rectangle fits its texture depends on the
// image, so only Load checks that.
json FieldTraits<std::shared_ptr<Sprite>>::Schema() {
    return {{"anyOf", json::array({{{"type", "null"}},
                                   {{"type", "string"}},
                                   {{"type", "object"},
                                    {"properties",
                                     {{"texture", TextureSchema()},
                                      {"rect", FieldTraits<Rect>::Schema()},
                                      {"pivot", FieldTraits<Vector2>::Schema()},
                                      {"pixelsPerUnit", {{"type", "number"}, {"exclusiveMinimum", 0}}}}},
                                    {"required", {"texture"}},
                                    {"additionalProperties", false}}})}};
}

// Names inside "floats" and "offsets" are free, so those schemas constrain only the values, while
// the outer object accepts just the keys LoadMaterialBody knows. Nothing is required, since a
// missing shader has a default.
json FieldTraits<std::shared_ptr<Material>>::Schema() {
    const json numbers = {{"type", "object"}, {"additionalProperties", {{"type", "number"}}}};
    const json offsets = {{"type", "object"}, {"additionalProperties", FieldTraits<Vector2>::Schema()}};
    return {{"anyOf", json::array({{{"type", "null"}},
                                   {{"type", "string"}},
                                   {{"type", "object"},
                                    {"properties",
                                     {{"shader", {{"type", "string"}}},
                                      {"texture", TextureSchema()},
                                      {"color", FieldTraits<Color>::Schema()},
                                      {"floats", numbers},
                                      {"offsets", offsets}}},
                                    {"additionalProperties", false}}})}};
}

} // namespace platform
