#pragma once
/// The named collision layers of a scene's 2D physics and which of them meet. Layer i is category bit i of
/// the physics library and its mask holds the bits of the layers it meets. "default" is always layer 0;
/// 16 layers at most. Until a matrix is given every layer meets every layer (with no layers named, the
/// library's own defaults: category 1, every mask bit set).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class CollisionLayers {
public:
    static constexpr int32_t kMaxLayers = 16;
    static constexpr const char* kDefaultName = "default";

    CollisionLayers();

    /// The layer's index, or -1 when there is none of that name.
    int32_t Find(std::string_view name) const;
    /// Layer names by index, "default" first.
    const std::vector<std::string>& GetNames() const { return names_; }
    /// Adds a layer (meeting every layer until a matrix is given); an existing name returns its index, a
    /// 17th layer -1.
    int32_t Add(const std::string& name);

    /// Starts a matrix: no pair meets any more, except that the default layer meets every layer when
    /// `defaultMeetsAll`.
    void ClearMatrix(bool defaultMeetsAll);
    /// Both ways: a meets b exactly when b meets a. Out-of-range indices are ignored.
    void SetMeet(int32_t a, int32_t b, bool meet);
    bool Meets(int32_t a, int32_t b) const;

    /// The library's category bit of a layer (that of "default" for an unknown index).
    uint16_t GetCategoryBits(int32_t layer) const;
    /// The library's mask of a layer: the bits of the layers it meets.
    uint16_t GetMaskBits(int32_t layer) const;

private:
    std::vector<std::string> names_;
    std::array<uint16_t, kMaxLayers> masks_;
};

} // namespace platform
