#pragma once
/// A compiled number expression of a bullet pattern: numbers, + - * / %, parentheses, unary minus, $rand,
/// $rank and the parameters $1 to $n. Evaluated in single precision; never yields a non-finite value.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.h"

namespace platform {

/// What an expression reads while it is evaluated.
class BulletRandomSource {
public:
    virtual ~BulletRandomSource() = default;
    /// A number in [0, 1).
    virtual float NextRandom() = 0;
};

class BulletExpression {
public:
    /// Deepest nesting of parentheses and operators an expression may have.
    static constexpr int32_t kMaxDepth = 48;

    BulletExpression() = default;
    /// A constant expression.
    explicit BulletExpression(float value);

    /// Compiles `text`; fails with what is wrong (with the column, from 1).
    static Result<BulletExpression> Parse(std::string_view text);

    /// The value for the given parameters ($1 is params[0]; a parameter that was not passed reads 1), rank
    /// and random source. Division or remainder by zero gives 0; a non-finite result gives 0.
    float Evaluate(std::span<const float> params, float rank, BulletRandomSource& random) const;

    /// True when the value depends on nothing ($rand, $rank and parameters absent).
    bool IsConstant() const;
    /// Highest parameter number used ($3 gives 3); 0 when none.
    int32_t GetHighestParameter() const;
    bool IsEmpty() const { return ops_.empty(); }

private:
    enum class OpKind : uint8_t { Number, Random, Rank, Param, Add, Sub, Mul, Div, Mod, Neg };
    struct Op {
        OpKind kind = OpKind::Number;
        int32_t index = 0;
        float value = 0.0f;
    };
    friend class BulletExpressionParser;
    std::vector<Op> ops_; // postfix order
};

} // namespace platform
