#include "platform/data/FieldTraits.h"

#include <fstream>
#include <limits>

#include "platform/render/ShaderRegistry.h"

namespace platform {

json JsonFloat(float v) {
    if (!std::isfinite(v)) {
        return FormatGeneral(v);  // JSON has no infinities; dumps show them as text
    }
    return std::strtod(FormatShortest(v).c_str(), nullptr);
}

bool ReadFloat(const json& j, float& out, LoadContext& ctx, const std::string& p) {
    if (!j.is_number()) {
        ctx.Error(p, "expected a number, got " + DescribeJsonType(j));
        return false;
    }
    const double d = j.get<double>();
    if (std::fabs(d) > std::numeric_limits<float>::max()) {
        ctx.Error(p, "number out of the range of a float");
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool ReadFloats(const json& j, float* out, size_t n, LoadContext& ctx, const std::string& p) {
    if (!j.is_array() || j.size() != n) {
        ctx.Error(p, "expected an array of " + std::to_string(n) + " numbers, got " + DescribeJsonType(j) +
                         (j.is_array() ? " of " + std::to_string(j.size()) : ""));
        return false;
    }
    bool ok = true;
    for (size_t i = 0; i < n; ++i) {
        ok = ReadFloat(j[i], out[i], ctx, LoadContext::Child(p, i)) && ok;
    }
    return ok;
}

json NumbersSchema(size_t min, size_t max) {
    return {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", min}, {"maxItems", max}};
}

json OrNullSchema(json schema) { return {{"anyOf", json::array({std::move(schema), {{"type", "null"}}})}}; }

json TextureSchema() {
    return {{"anyOf", json::array({{{"type", "string"}},
                                   {{"type", "object"},
                                    {"properties", {{"path", {{"type", "string"}}}, {"wrap", {{"enum", {"clamp", "repeat"}}}}}},
                                    {"required", {"path"}},
                                    {"additionalProperties", false}}})}};
}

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

void FieldTraits<int32_t>::Load(const json& j, int32_t& out, LoadContext& ctx, const std::string& p) {
    if (!j.is_number_integer()) {
        ctx.Error(p, "expected a whole number, got " + DescribeJsonType(j));
        return;
    }
    if (j.is_number_unsigned() ? j.get<uint64_t>() > 2147483647u
                               : (j.get<int64_t>() < -2147483648LL || j.get<int64_t>() > 2147483647LL)) {
        ctx.Error(p, "number out of the range of a 32-bit integer");
        return;
    }
    out = static_cast<int32_t>(j.get<int64_t>());
}

void FieldTraits<Color>::Load(const json& j, Color& out, LoadContext& ctx, const std::string& p) {
    const size_t n = j.is_array() && j.size() == 3 ? 3 : 4;
    float v[4] = {0, 0, 0, 1};
    if (!ReadFloats(j, v, n, ctx, p)) {
        return;
    }
    out = {v[0], v[1], v[2], v[3]};
    // A 0-255 colour loads and renders as plain white: say so rather than let it pass silently.
    for (size_t i = 0; i < n; ++i) {
        if (v[i] < 0.0f || v[i] > 1.0f) {
            ctx.Warning(LoadContext::Child(p, i), "colour component " + FormatGeneral(v[i]) +
                                                      " is outside 0 to 1 (components run from 0 to 1, not 0 to 255)");
        }
    }
}

void FieldTraits<std::shared_ptr<Sprite>>::Load(const json& j, std::shared_ptr<Sprite>& out, LoadContext& ctx,
                                                 const std::string& p) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    auto sprite = std::make_shared<Sprite>();
    json textureForm;
    std::string texturePointer = p;
    if (j.is_string()) {
        textureForm = j;
    } else if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            if (key != "texture" && key != "rect" && key != "pivot" && key != "pixelsPerUnit") {
                ctx.Error(LoadContext::Child(p, key), "unknown key of a sprite (expected texture, rect, pivot, pixelsPerUnit)");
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
    sprite->texture = ctx.LoadTexture(textureForm, texturePointer);
    if (!sprite->texture) {
        return;
    }
    const float w = static_cast<float>(sprite->texture->image.GetWidth());
    const float h = static_cast<float>(sprite->texture->image.GetHeight());
    sprite->rect = {0, 0, w, h};
    bool pivotGiven = false;
    if (j.is_object()) {
        if (j.contains("rect")) {
            FieldTraits<Rect>::Load(j["rect"], sprite->rect, ctx, LoadContext::Child(p, "rect"));
            const Rect& r = sprite->rect;
            // A repeating texture tiles, so its sprite may span more than one texture length.
            const bool repeats = sprite->texture->wrap == WrapMode::Repeat;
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
            if (ReadFloat(j["pixelsPerUnit"], sprite->pixelsPerUnit, ctx, pp) && !(sprite->pixelsPerUnit > 0)) {
                ctx.Error(pp, "pixelsPerUnit must be greater than 0");
            }
        }
    }
    if (!pivotGiven) {
        sprite->pivot = {sprite->rect.width * 0.5f, sprite->rect.height * 0.5f};
    }
    out = std::move(sprite);
}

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

void LoadMaterialBody(const json& j, Material& m, LoadContext& ctx, const std::string& p) {
    for (const auto& [key, value] : j.items()) {
        const std::string kp = LoadContext::Child(p, key);
        if (key == "shader") {
            // read below
        } else if (key == "texture") {
            m.mainTexture = ctx.LoadTexture(value, kp);
        } else if (key == "color") {
            FieldTraits<Color>::Load(value, m.color, ctx, kp);
        } else if (key == "floats") {
            if (!value.is_object()) {
                ctx.Error(kp, "expected an object of named numbers");
                continue;
            }
            for (const auto& [name, number] : value.items()) {
                float f = 0;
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
            ctx.Error(kp, "unknown key of a material (expected shader, texture, color, floats, offsets)");
        }
    }
}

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
    if (auto cached = ctx.GetAssets().Find<Material>(full->string())) {
        out = cached;
        return;
    }
    std::ifstream in(*full);
    json body;
    try {
        body = json::parse(in, nullptr, true, true);
    } catch (const json::parse_error& e) {
        ctx.Error(p, "material file \"" + rel + "\" is not valid JSON: " + e.what());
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

} // namespace platform
