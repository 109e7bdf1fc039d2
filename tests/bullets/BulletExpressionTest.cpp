/*
 * Checks the arithmetic expressions used in bullet patterns: the values they give, the messages
 * for malformed text, and what a parsed expression reports about its inputs. Each test parses text
 * into a BulletExpression and treats an empty message as success. Evaluation takes parameters, a
 * rank and a random source, and the source here is scripted so that results are exact.
 */
#include "platform/bullets/BulletExpression.h"

#include <gtest/gtest.h>

#include <vector>

using platform::BulletExpression;

namespace {

struct FixedRandom : platform::BulletRandomSource {
    std::vector<float> values;
    size_t next = 0;
    // Starts over after the last value. The list must be filled before the first draw, since the
    // modulo needs a size above zero.
    float NextRandom() override { return values[next++ % values.size()]; }
};

struct Case {
    const char* text;
    float expected;
};

} // namespace

TEST(BulletExpression, EvaluatesTheGrammar) {
    const Case cases[] = {
        {"1", 1.0f},           {"1 + 2 * 3", 7.0f},
        {"(1 + 2) * 3", 9.0f}, {"10 - 4 - 3", 3.0f},
        {"12 / 4 / 3", 1.0f},  {"7 % 4", 3.0f},
        {"-3 + 1", -2.0f},     {"--2", 2.0f},
        {"-(2 * $1)", -3.0f},  {"$1 + $2 * 10", 21.5f},
        {"$3", 1.0f},                                           // a parameter that was not passed reads 1
        {"$rank * 10", 2.5f},  {"$rand * 100 + $rand", 50.25f}, // draws in reading order
        {"360 / 0", 0.0f},     {"5 % 0", 0.0f},
        {".5 + 0.25", 0.75f},  {"1e3 * 2", 2000.0f},
    };
    // $1 reads 1.5 and $2 reads 2, so "$1 + $2 * 10" gives 21.5, while $3 has no entry.
    const std::vector<float> params{1.5f, 2.0f};
    for (const Case& c : cases) {
        BulletExpression e;
        ASSERT_EQ(BulletExpression::Parse(c.text).MoveTo(e).GetMessage(), "") << c.text;
        // Made anew for each case, so draws start at 0.5: "$rand * 100 + $rand" is 50 + 0.25, and
        // the opposite order would give 25.5.
        FixedRandom random;
        random.values = {0.5f, 0.25f};
        EXPECT_FLOAT_EQ(e.Evaluate(params, 0.25f, random), c.expected) << c.text;
    }
}

TEST(BulletExpression, RejectsBadTextWithThePlace) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "empty expression"},
        {"1+", "but the expression ends at column 3"},
        {"(1 + 2", "expected ')' at column 7"},
        {"$rnd * 2", "unknown variable after '$' (expected $rand, $rank or $1 to $n) at column 2"},
        {"$0", "parameter number out of range"},
        {"1 2", "unexpected '2' at column 3"},
        {"abc", "found 'a' at column 1"},
        {"((((((((((((((((((((((((((((((((((((((((((((((((((((1))))))))))))))))))))))))))))))))))))))))))))))))))))",
         "too deeply nested"},
    };
    for (const auto& [text, message] : cases) {
        BulletExpression e;
        const std::string error = BulletExpression::Parse(text).MoveTo(e).GetMessage();
        // Looks for a part of the message only, so the wording around it may change. Columns count
        // from 1.
        EXPECT_NE(error.find(message), std::string::npos) << text << " gave: " << error;
    }
}

TEST(BulletExpression, KnowsWhatItDependsOn) {
    BulletExpression a, b;
    ASSERT_EQ(BulletExpression::Parse("3 * (2 + 1)").MoveTo(a).GetMessage(), "");
    ASSERT_EQ(BulletExpression::Parse("$2 + $rank").MoveTo(b).GetMessage(), "");
    EXPECT_TRUE(a.IsConstant());
    EXPECT_FALSE(b.IsConstant());
    EXPECT_EQ(b.GetHighestParameter(), 2);
}
