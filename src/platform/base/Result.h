#pragma once
/// The outcome of a fallible call that yields a value: the value, or the message saying what went wrong.
/// Reading the value of a failed result is a programmer mistake (checked by SHMUP_ASSERT).

#include <string>
#include <utility>
#include <variant>

#include "platform/base/Assert.h"
#include "platform/base/Status.h"

namespace platform {

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    /// A failure from a failed Status (an ok Status has no value to carry and is a mistake).
    Result(Status error) : state_(std::in_place_index<1>, error.GetMessage()) {
        SHMUP_ASSERT(!error.IsOk(), "a Result made from an ok Status has no value");
    }
    static Result Error(std::string message) { return Result(Status::Error(std::move(message))); }

    bool IsOk() const { return state_.index() == 0; }
    explicit operator bool() const { return IsOk(); }
    /// What went wrong; empty when ok.
    const std::string& GetMessage() const {
        static const std::string kNone;
        return IsOk() ? kNone : std::get<1>(state_);
    }
    /// The failure without the value type (ok when there is a value).
    Status GetStatus() const { return IsOk() ? Status::Ok() : Status::Error(std::get<1>(state_)); }

    T& GetValue() & { return Checked(); }
    const T& GetValue() const& { return const_cast<Result*>(this)->Checked(); }
    T&& GetValue() && { return std::move(Checked()); }
    T& operator*() & { return Checked(); }
    const T& operator*() const& { return GetValue(); }
    T&& operator*() && { return std::move(Checked()); }
    T* operator->() { return &Checked(); }
    const T* operator->() const { return &GetValue(); }
    /// For filling an object that exists already: moves the value into `out` when there is one (`out` is
    /// untouched otherwise) and returns the outcome.
    Status MoveTo(T &out) && {
        if (!IsOk()) {
            return GetStatus();
        }
        out = std::move(std::get<0>(state_));
        return Status::Ok();
    }

private:
    T& Checked() {
        SHMUP_ASSERT(IsOk(), "the value of a failed Result was read: " + GetMessage());
        return std::get<0>(state_);
    }

    std::variant<T, std::string> state_;
};

} // namespace platform
