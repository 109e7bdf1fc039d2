#pragma once
/// A parsed BulletML pattern: an immutable tree of nodes with resolved references, checked at load so that
/// running it can neither fail nor loop without end. Shared by every runner that plays it.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bullets/BulletExpression.h"

namespace platform {

enum class BulletNodeKind : uint8_t {
    BulletML,
    Bullet,
    Action,
    Fire,
    ChangeDirection,
    ChangeSpeed,
    Accel,
    Wait,
    Vanish,
    Repeat,
    Direction,
    Speed,
    Horizontal,
    Vertical,
    Term,
    Times,
    BulletRef,
    ActionRef,
    FireRef,
    Param,
    Trigger,
};

/// The `type` attribute of direction, speed, horizontal and vertical (Default when it is absent).
enum class BulletValueType : uint8_t { Default, Aim, Absolute, Relative, Sequence };

/// The `type` attribute of the root element.
enum class BulletOrientation : uint8_t { None, Vertical, Horizontal };

/// One problem in a pattern file.
struct BulletPatternError {
    int32_t line = 0; ///< from 1; 0 when the problem is the file as a whole (missing, too large)
    std::string message;
};

struct BulletNode {
    BulletNodeKind kind = BulletNodeKind::Action;
    BulletValueType valueType = BulletValueType::Default;
    int32_t line = 0;
    std::string label;                  ///< own label; for references, the label referred to
    BulletExpression expression;        ///< wait, times, term, direction, speed, horizontal, vertical, param
    std::string text;                   ///< trigger: its name
    const BulletNode* target = nullptr; ///< references: the labelled node

    // Children by role.
    const BulletNode* direction = nullptr;
    const BulletNode* speed = nullptr;
    const BulletNode* term = nullptr;
    const BulletNode* times = nullptr;
    const BulletNode* horizontal = nullptr;
    const BulletNode* vertical = nullptr;
    const BulletNode* body = nullptr;        ///< fire: bullet or bulletRef; repeat: action or actionRef
    std::vector<const BulletNode*> params;   ///< references: the parameters in order
    std::vector<const BulletNode*> commands; ///< action: its commands in order; bullet: its actions, run order
};

class BulletPattern {
public:
    /// Largest repeat count a pattern may state; counts computed at run time are clamped to it.
    static constexpr int32_t kMaxRepeat = 100000;
    /// Largest pattern file read.
    static constexpr size_t kMaxFileBytes = 4 * 1024 * 1024;
    /// Actions, references and repeats one runner may hold at once; a pattern that could nest deeper (a
    /// long chain of <actionRef>s) is refused at load.
    static constexpr int32_t kMaxNesting = 128;

    struct Result {
        std::shared_ptr<BulletPattern> pattern; ///< null when there are errors
        std::string file;                       ///< the name messages use
        std::vector<BulletPatternError> errors;
        /// "FILE:LINE: problem", or "FILE: problem" for the file as a whole.
        std::string Text(const BulletPatternError& e) const;
    };

    /// Parses a pattern file; `displayName` names it in messages (defaults to the path).
    static Result Load(const std::filesystem::path& path, const std::string& displayName = {});
    static Result Parse(std::string_view text, const std::string& displayName);

    BulletOrientation GetOrientation() const { return orientation_; }
    /// The actions whose label begins with "top", in document order.
    const std::vector<const BulletNode*>& GetTopActions() const { return topActions_; }
    const std::string& GetName() const { return name_; }
    /// Path the pattern was loaded by, as given in the scene file (for dumps).
    const std::string& GetAssetPath() const { return assetPath_; }
    void SetAssetPath(std::string path) { assetPath_ = std::move(path); }

private:
    friend class BulletPatternParser;
    std::deque<BulletNode> nodes_;
    std::vector<const BulletNode*> topActions_;
    BulletOrientation orientation_ = BulletOrientation::None;
    std::string name_;
    std::string assetPath_;
};

} // namespace platform
