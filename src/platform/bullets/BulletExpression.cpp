/*
 * Compiles a small arithmetic expression into a postfix list of operations and evaluates that list
 * on a fixed-size stack. Parsing happens once: the recursive-descent parser appends each operation
 * after its operands and then measures how much stack the program needs. Evaluation can then run
 * the list repeatedly without the text, taking parameters, rank and random numbers from the
 * caller. Arithmetic that has no finite result yields 0 instead of an error.
 */
#include "platform/bullets/BulletExpression.h"

#include "platform/math/TextFormat.h"

#include <charconv>
#include <cmath>

namespace platform {

namespace {

// Replaces NaN and infinities by 0, so that one bad operation does not spoil everything computed
// from it.
float Finite(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

} // namespace

// Recursive descent over the grammar
//   sum     := product (('+' | '-') product)*
//   product := unary (('*' | '/' | '%') unary)*
//   unary   := ('-' | '+') unary | primary
//   primary := number | '$rand' | '$rank' | '$' digits | '(' sum ')'
class BulletExpressionParser {
public:
    // Keeps a view of the text and a reference to the target, so both must outlive the parser.
    BulletExpressionParser(std::string_view text, BulletExpression& out) : text_(text), out_(out) {}

    // Returns an empty string on success and the problem otherwise. After a failure the target may
    // hold part of a program, so it must not be used.
    std::string Run() {
        out_.ops_.clear();
        SkipSpace();
        if (pos_ >= text_.size()) {
            return "empty expression";
        }
        if (!Sum(0)) {
            return error_;
        }
        SkipSpace();
        // Sum stops at the first character it cannot continue with, so leftovers are caught here:
        // "1 2" fails with "unexpected '2' at column 3".
        if (pos_ < text_.size()) {
            // Fail returns false in every case, so this expression always yields `error_`.
            return Fail("unexpected '" + std::string(1, text_[pos_]) + "'") ? std::string() : error_;
        }
        // The postfix program must fit the evaluator's fixed stack.
        int32_t depth = 0;
        // Replays only the stack height: operands push one, negation leaves it alone, and a binary
        // operator takes two and leaves one. "1+2*3" becomes 1 2 3 Mul Add with heights 1, 2, 3,
        // 2, 1, so it needs 3 slots. The nesting limit in Unary does not cover this, because each
        // open parenthesis can leave two operands waiting, as in "1+2*(".
        int32_t maxDepth = 0;
        for (const auto& op : out_.ops_) {
            switch (op.kind) {
            case BulletExpression::OpKind::Number:
            case BulletExpression::OpKind::Random:
            case BulletExpression::OpKind::Rank:
            case BulletExpression::OpKind::Param:
                ++depth;
                break;
            case BulletExpression::OpKind::Neg:
                break;
            default:
                --depth;
                break;
            }
            maxDepth = depth > maxDepth ? depth : maxDepth;
        }
        if (maxDepth > BulletExpression::kMaxDepth) {
            return "expression too deeply nested";
        }
        return {};
    }

private:
    bool Fail(std::string message) {
        // The first message is kept, as it is raised closest to the problem. Columns count from 1.
        if (error_.empty()) {
            error_ = message + " at column " + std::to_string(pos_ + 1);
        }
        return false;
    }
    void SkipSpace() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r')) {
            ++pos_;
        }
    }
    // Looks without consuming the character, but does move past white space, so after a match
    // `text_[pos_]` is the character asked for.
    bool Peek(char c) {
        SkipSpace();
        return pos_ < text_.size() && text_[pos_] == c;
    }
    void Emit(BulletExpression::OpKind kind, float value = 0.0f, int32_t index = 0) {
        out_.ops_.push_back({kind, index, value});
    }

    bool Sum(int32_t depth) {
        if (!Product(depth)) {
            return false;
        }
        // Looping instead of recursing makes operators of equal rank group from the left: "8-3-2"
        // becomes 8 3 Sub 2 Sub, which is 3. It also means that a long chain does not add to the
        // nesting depth.
        while (Peek('+') || Peek('-')) {
            const char op = text_[pos_++];
            if (!Product(depth)) {
                return false;
            }
            Emit(op == '+' ? BulletExpression::OpKind::Add : BulletExpression::OpKind::Sub);
        }
        return true;
    }
    bool Product(int32_t depth) {
        if (!Unary(depth)) {
            return false;
        }
        while (Peek('*') || Peek('/') || Peek('%')) {
            const char op = text_[pos_++];
            if (!Unary(depth)) {
                return false;
            }
            Emit(op == '*' ? BulletExpression::OpKind::Mul
                           : (op == '/' ? BulletExpression::OpKind::Div : BulletExpression::OpKind::Mod));
        }
        return true;
    }
    bool Unary(int32_t depth) {
        // Signs and parentheses are what deepen the recursion, and both come back through here, so
        // this bounds the call stack for input such as a long run of "-" or "(".
        if (depth > BulletExpression::kMaxDepth) {
            return Fail("expression too deeply nested");
        }
        if (Peek('-')) {
            ++pos_;
            if (!Unary(depth + 1)) {
                return false;
            }
            // Emitted after the operand, and binds tighter than the binary operators: "-2*3"
            // becomes 2 Neg 3 Mul.
            Emit(BulletExpression::OpKind::Neg);
            return true;
        }
        if (Peek('+')) {
            ++pos_;
            return Unary(depth + 1);
        }
        return Primary(depth);
    }
    bool Primary(int32_t depth) {
        SkipSpace();
        if (pos_ >= text_.size()) {
            return Fail("expected a number, $rand, $rank, $N or '(' but the expression ends");
        }
        const char c = text_[pos_];
        if (c == '(') {
            ++pos_;
            if (!Sum(depth + 1)) {
                return false;
            }
            if (!Peek(')')) {
                return Fail("expected ')'");
            }
            ++pos_;
            return true;
        }
        if (c == '$') {
            ++pos_;
            const std::string_view rest = text_.substr(pos_);
            // Only the prefix is matched; whatever follows is left for the callers, so "$random"
            // fails at its "o".
            if (rest.starts_with("rand")) {
                pos_ += 4;
                Emit(BulletExpression::OpKind::Random);
                return true;
            }
            if (rest.starts_with("rank")) {
                pos_ += 4;
                Emit(BulletExpression::OpKind::Rank);
                return true;
            }
            size_t end = pos_;
            while (end < text_.size() && text_[end] >= '0' && text_[end] <= '9') {
                ++end;
            }
            if (end == pos_) {
                return Fail("unknown variable after '$' (expected $rand, $rank or $1 to $n)");
            }
            int32_t index = 0;
            const auto r = std::from_chars(text_.data() + pos_, text_.data() + end, index);
            // Too many digits for 32 bits show up in `r.ec`. Zero is refused because Evaluate
            // subtracts 1 to index the parameters.
            if (r.ec != std::errc() || index < 1 || index > 1000) {
                return Fail("parameter number out of range (expected $1 to $1000)");
            }
            pos_ = end;
            Emit(BulletExpression::OpKind::Param, 0.0f, index);
            return true;
        }
        // No sign is accepted here, since Unary has already consumed it.
        if ((c >= '0' && c <= '9') || c == '.') {
            float value = 0.0f;
            const size_t length = ParseFloatPrefix(text_.substr(pos_), value);
            if (length == 0 || !std::isfinite(value)) {
                return Fail("bad number");
            }
            pos_ += length;
            Emit(BulletExpression::OpKind::Number, value);
            return true;
        }
        return Fail("expected a number, $rand, $rank, $N or '(' but found '" + std::string(1, c) + "'");
    }

    std::string_view text_;
    BulletExpression& out_;
    size_t pos_ = 0;
    std::string error_;
};

BulletExpression::BulletExpression(float value) {
    ops_.push_back({OpKind::Number, 0, Finite(value)});
}

Result<BulletExpression> BulletExpression::Parse(std::string_view text) {
    BulletExpression compiled;
    // The parser fills a local object, so a failed parse hands nothing half-built to the caller.
    if (std::string error = BulletExpressionParser(text, compiled).Run(); !error.empty()) {
        return Status::Error(std::move(error));
    }
    return compiled;
}

float BulletExpression::Evaluate(std::span<const float> params, float rank, BulletRandomSource& random) const {
    // Not checked while pushing: Run has refused programs that need more than kMaxDepth slots.
    float stack[kMaxDepth + 1];
    int32_t top = 0;
    for (const Op& op : ops_) {
        switch (op.kind) {
        case OpKind::Number:
            stack[top++] = op.value;
            break;
        case OpKind::Random:
            // Drawn anew for each occurrence, from left to right, so "$rand-$rand" takes two
            // numbers from the source and is not 0 by construction.
            stack[top++] = random.NextRandom();
            break;
        case OpKind::Rank:
            stack[top++] = rank;
            break;
        case OpKind::Param: {
            const size_t i = static_cast<size_t>(op.index - 1);
            // A parameter the caller did not pass counts as 1, which leaves a product unchanged.
            stack[top++] = i < params.size() ? params[i] : 1.0f;
            break;
        }
        case OpKind::Neg:
            stack[top - 1] = -stack[top - 1];
            break;
        default: {
            // The right operand was pushed last, so it comes off first; the result then overwrites
            // the left one. For 8 3 Sub, `b` is 3 and `a` is 8.
            const float b = stack[--top];
            const float a = stack[top - 1];
            float r = 0.0f;
            switch (op.kind) {
            case OpKind::Add:
                r = a + b;
                break;
            case OpKind::Sub:
                r = a - b;
                break;
            case OpKind::Mul:
                r = a * b;
                break;
            case OpKind::Div:
                r = b == 0.0f ? 0.0f : a / b;
                break;
            case OpKind::Mod:
                r = b == 0.0f ? 0.0f : std::fmod(a, b);
                // The result takes the sign of the left operand: "-5 % 3" gives -2.
                break;
            default:
                break;
            }
            stack[top - 1] = Finite(r);
            break;
        }
        }
    }
    // A complete program leaves exactly one value; an empty one leaves none and gives 0. The last
    // Finite also covers a non-finite parameter, rank or random number that went through no binary
    // operator.
    return top == 1 ? Finite(stack[0]) : 0.0f;
}

// Judges by the operations present, not by the result: "$1*0" does not count as constant.
bool BulletExpression::IsConstant() const {
    for (const Op& op : ops_) {
        if (op.kind == OpKind::Random || op.kind == OpKind::Rank || op.kind == OpKind::Param) {
            return false;
        }
    }
    return true;
}

// The highest number used, not how many are used: "$3+$1" gives 3, and an expression without
// parameters gives 0.
int32_t BulletExpression::GetHighestParameter() const {
    int32_t highest = 0;
    for (const Op& op : ops_) {
        if (op.kind == OpKind::Param && op.index > highest) {
            highest = op.index;
        }
    }
    return highest;
}

} // namespace platform
