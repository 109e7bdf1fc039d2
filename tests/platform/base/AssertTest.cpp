/*
 * Tests the assertion macros by swapping the handler for one that throws, so a failed check
 * becomes an exception whose text can be compared. FailureOf runs a piece of code and turns that
 * exception into a string, while the fixture puts the old handler back after each test. The final
 * death test stays outside the fixture because it needs the default handler, which aborts the
 * process.
 */
#include "platform/base/Assert.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "../../support/TestWorld.h"
#include "platform/base/Result.h"
#include "platform/data/Registry.h"
#include "platform/fsm/Action.h"
#include "platform/scene/SceneObject.h"

namespace {

struct AssertionFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Leaving by exception keeps the code after a failed check from running, which matters where that
// code would use a bad index or a missing value.
void Throw(const char* /*condition*/, const std::string& message, const char* /*file*/, int /*line*/) {
    throw AssertionFailure(message);
}

/// Installs the throwing handler for one test and restores the previous one.
class AssertTest : public ::testing::Test {
protected:
    void SetUp() override { previous_ = platform::SetAssertHandler(&Throw); }
    void TearDown() override { platform::SetAssertHandler(previous_); }

    /// The message of the assertion `f` fails with, or "" when it passes.
    template <class F>
    static std::string FailureOf(F&& f) {
        // Catches just AssertionFailure; another exception escapes and fails the test under its
        // own name.
        try {
            f();
        } catch (const AssertionFailure& e) {
            return e.what();
        }
        return "";
    }

private:
    platform::AssertHandler previous_ = nullptr;
};

struct Component : platform::Component {};
struct Probe : platform::Action {};

TEST_F(AssertTest, CheckCallsTheHandlerInEveryBuildAndEvaluatesTheMessageOnlyOnFailure) {
    int built = 0;
    auto message = [&] {
        ++built;
        return std::string("broken");
    };
    EXPECT_EQ(FailureOf([&] { SHMUP_CHECK(1 + 1 == 2, message()); }), "");
    EXPECT_EQ(built, 0);
    EXPECT_EQ(FailureOf([&] { SHMUP_CHECK(1 + 1 == 3, message()); }), "broken");
    EXPECT_EQ(built, 1);
}

TEST_F(AssertTest, AssertChecksOnlyInBuildsWithAssertions) {
    int evaluated = 0;
    // The condition is false whenever it runs, since the counter is already 1 when compared with
    // 0. The counter therefore shows whether a build evaluates it at all, and why a condition must
    // not have side effects the program needs.
    const std::string failure = FailureOf([&] { SHMUP_ASSERT(++evaluated == 0, "counted"); });
#ifdef SHMUP_ASSERTIONS
    EXPECT_EQ(failure, "counted");
    EXPECT_EQ(evaluated, 1);
#else
    EXPECT_EQ(failure, "");
    EXPECT_EQ(evaluated, 0);
#endif
}

TEST_F(AssertTest, ATypeRegisteredTwiceStopsInEveryBuild) {
    platform::Registry registry;
    platform::RegisterComponent<Component>(registry, "Thing");
    EXPECT_EQ(FailureOf([&] { platform::RegisterComponent<Component>(registry, "Thing"); }),
              "type \"Thing\" is registered twice");
}

#ifdef SHMUP_ASSERTIONS
TEST_F(AssertTest, ProgrammerMistakesAreCaught) {
    Probe detached;
    EXPECT_EQ(FailureOf([&] { static_cast<void>(detached.GetMachine()); }),
              "Action::GetMachine before the action was added to a state");
    EXPECT_EQ(FailureOf([&] { static_cast<void>(detached.GetState()); }),
              "Action::GetState before the action was added to a state");

    testsupport::TestWorld world;
    platform::SceneObject* parent = world.Scene().CreateObject("Parent");
    world.Scene().CreateObject("Child", parent);
    EXPECT_EQ(FailureOf([&] { static_cast<void>(parent->GetChild(0)); }), "");
    // With one child, index 0 is the whole valid range, and -1 and 1 are its nearest neighbours on
    // either side.
    for (int index : {-1, 1}) {
        EXPECT_EQ(FailureOf([&] { static_cast<void>(parent->GetChild(index)); }),
                  "SceneObject::GetChild: index out of range")
            << index;
    }

    const platform::Result<int> failed = platform::Result<int>::Error("x: broken");
    EXPECT_EQ(FailureOf([&] { static_cast<void>(*failed); }), "the value of a failed Result was read: x: broken");
}
#endif

TEST(AssertDeathTest, TheDefaultHandlerPrintsTheMessageAndAborts) {
    // The expected text is a regular expression, hence the escaped parentheses. The statement runs
    // in a child process, so the abort does not end the test run.
    EXPECT_DEATH(SHMUP_CHECK(false, "type \"Thing\" is registered twice"),
                 "type \"Thing\" is registered twice\n  \\(assertion false failed at .*AssertTest.cpp:[0-9]+\\)");
}

} // namespace
