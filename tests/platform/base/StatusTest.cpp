/*
 * Pins down how success and failure travel through Status and Result: success has an empty
 * message, failure keeps its text unchanged, and a Result converts to and from a Status without
 * losing it.
 */
#include "platform/base/Result.h"
#include "platform/base/Status.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::Result;
using platform::Status;

TEST(StatusTest, OkHasNoMessageAndAnErrorKeepsItsText) {
    const Status ok = Status::Ok();
    EXPECT_TRUE(ok.IsOk());
    EXPECT_TRUE(static_cast<bool>(ok));
    EXPECT_EQ(ok.GetMessage(), "");
    EXPECT_TRUE(Status().IsOk());

    const Status error = Status::Error("a.txt: No such file or directory");
    EXPECT_FALSE(error.IsOk());
    EXPECT_FALSE(static_cast<bool>(error));
    EXPECT_EQ(error.GetMessage(), "a.txt: No such file or directory");
}

TEST(StatusTest, ResultCarriesAValueOrTheMessage) {
    Result<int> value = 7;
    ASSERT_TRUE(value.IsOk());
    EXPECT_EQ(*value, 7);
    EXPECT_EQ(value.GetMessage(), "");
    EXPECT_TRUE(value.GetStatus().IsOk());

    const Result<int> error = Result<int>::Error("x.png: not a PNG file");
    EXPECT_FALSE(error.IsOk());
    EXPECT_EQ(error.GetMessage(), "x.png: not a PNG file");
    EXPECT_EQ(error.GetStatus().GetMessage(), "x.png: not a PNG file");

    // A failed Status converts implicitly, so a function returning a Result can pass on an error
    // from a step that has no value.
    const Result<int> fromStatus = Status::Error("bad");
    EXPECT_EQ(fromStatus.GetMessage(), "bad");
}

TEST(StatusTest, ResultHoldsMoveOnlyValues) {
    Result<std::unique_ptr<int>> r = std::make_unique<int>(3);
    ASSERT_TRUE(r);
    // The move is needed because a unique_ptr cannot be copied out.
    std::unique_ptr<int> taken = std::move(r).GetValue();
    EXPECT_EQ(*taken, 3);
}

TEST(StatusTest, MoveToFillsTheTargetOnlyOnSuccess) {
    int target = 1;
    EXPECT_EQ(Result<int>(5).MoveTo(target).GetMessage(), "");
    EXPECT_EQ(target, 5);
    EXPECT_EQ(Result<int>::Error("broken").MoveTo(target).GetMessage(), "broken");
    // Still 5 from the earlier success, so the failed result wrote nothing.
    EXPECT_EQ(target, 5);
}

} // namespace
