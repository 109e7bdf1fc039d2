/*
 * Converts numbers and colours between JSON and field values, and builds the schema pieces that
 * field types share. The loaders check the JSON kind first, then the range, and report to the
 * LoadContext with the pointer of the bad value. A field's value is assigned only after its checks
 * pass.
 */
#include "platform/data/FieldTraits.h"

#include <limits>

namespace platform {

json JsonFloat(float v) {
    if (!std::isfinite(v)) {
        return FormatGeneral(v);  // JSON has no infinities; dumps show them as text
    }
    // Widening 0.1f directly would write 0.10000000149011612; going through the text "0.1" gives
    // the double that prints as 0.1.
    return std::strtod(FormatShortest(v).c_str(), nullptr);
}

bool ReadFloat(const json& j, float& out, LoadContext& ctx, const std::string& p) {
    if (!j.is_number()) {
        ctx.Error(p, "expected a number, got " + DescribeJsonType(j));
        return false;
    }
    const double d = j.get<double>();
    // A value such as 1e300 fits a double but not a float, and converting it would be undefined,
    // so the check comes before the cast.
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
        // ReadFloat stands left of `&&` so that it runs even after a failure and every bad element
        // is reported. Good elements are still written, so callers pass a scratch array.
        ok = ReadFloat(j[i], out[i], ctx, LoadContext::Child(p, i)) && ok;
    }
    return ok;
}

// The library makes an object of a brace list whose elements are all pairs led by a string; the
// outer list here relies on that.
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

std::string OutOfRangeText(const std::string& what, int64_t min, int64_t max) {
    return "number out of the range of " + what + " (" + std::to_string(min) + " to " + std::to_string(max) + ")";
}

std::string Int32OutOfRangeText() { return OutOfRangeText("a 32-bit integer", INT32_MIN, INT32_MAX); }

void FieldTraits<int32_t>::Load(const json& j, int32_t& out, LoadContext& ctx, const std::string& p) {
    int64_t v = 0;
    // 2.0 loads as 2, 2.5 is NotWhole and 3000000000 is OutOfRange. The limits passed here make
    // the cast below exact.
    switch (ReadWholeNumber(j, INT32_MIN, INT32_MAX, v)) {
    case WholeNumber::NotWhole:
        ctx.Error(p, "expected a whole number, got " + DescribeJsonType(j));
        return;
    case WholeNumber::OutOfRange:
        ctx.Error(p, Int32OutOfRangeText());
        return;
    case WholeNumber::Read:
        out = static_cast<int32_t>(v);
        return;
    }
}

void FieldTraits<Color>::Load(const json& j, Color& out, LoadContext& ctx, const std::string& p) {
    // Only an array of exactly three takes the short form and keeps the alpha of 1 set below;
    // anything else is held to four numbers.
    const size_t n = j.is_array() && j.size() == 3 ? 3 : 4;
    float v[4] = {0, 0, 0, 1};
    if (!ReadFloats(j, v, n, ctx, p)) {
        return;
    }
    out = {v[0], v[1], v[2], v[3]};
    // A 0-255 colour loads and renders as plain white: say so rather than let it pass silently.
    for (size_t i = 0; i < n; ++i) {
        // The colour is already stored, so this only warns: [255, 128, 0] loads as given, with
        // warnings at elements 0 and 1.
        if (v[i] < 0.0f || v[i] > 1.0f) {
            ctx.Warning(LoadContext::Child(p, i), "colour component " + FormatGeneral(v[i]) +
                                                      " is outside 0 to 1 (components run from 0 to 1, not 0 to 255)");
        }
    }
}

} // namespace platform
