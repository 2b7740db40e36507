#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace casino {

// A timed sequence: a C++20 coroutine returning Task. It is started on an object with
// Component::StartTask (or awaited from another task, which runs it as a nested step)
// and is destroyed with its object.
//
//   Task PokerMgr::DealSequence() {
//       for (int i = 0; i < 5; ++i) {
//           m_cardObjects[i]->ShowFront();
//           co_await Wait(0.1F);
//       }
//       co_await Until([this] { return !m_isHoldAnimation; });
//   }
//
// Sequences never take reference parameters and are never capturing lambdas: the
// frame outlives the caller's stack, so everything they use must be copied in or be
// reached through the owning component.
namespace task_detail {
// The time and frame number of the task pass that is running (or of the engine).
double Now();
std::uint64_t Frame();
} // namespace task_detail

class Task {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // What the innermost step of a suspended task waits for. The task runner tests it at
    // every pass and resumes the task once it holds.
    struct WaitState {
        enum class Kind { Resume, Time, Frame, Condition };
        Kind kind = Kind::Resume;
        double untilSeconds = 0.0;
        std::uint64_t afterFrame = 0;
        bool (*test)(const void* context) = nullptr;
        const void* context = nullptr;
    };

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        // For awaitables defined outside the engine: suspend this task until
        // test(context) returns true. The context must live in the coroutine frame (a
        // member of the awaiter) so it stays valid while the task waits.
        void WaitUntil(bool (*condition)(const void*), const void* conditionContext) {
            wait = {WaitState::Kind::Condition, 0.0, task_detail::Frame(), condition, conditionContext};
        }

        WaitState wait;
        Handle parent;
        Handle child;
        std::exception_ptr error;
    };

    Task() = default;
    explicit Task(Handle handle) : m_handle(handle) {}
    Task(Task&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool IsValid() const { return static_cast<bool>(m_handle); }
    Handle Release() { return std::exchange(m_handle, {}); }

    // Awaiting a task runs it to completion as a step of the awaiting task.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const;
    };
    Awaiter operator co_await() && { return Awaiter{m_handle}; }

private:
    void Reset() {
        if (m_handle) {
            m_handle.destroy();
            m_handle = {};
        }
    }
    Handle m_handle;
};

// Identifies a running task for StopTask; stale ids are ignored.
struct TaskId {
    std::uint64_t value = 0;
    friend constexpr bool operator==(TaskId, TaskId) = default;
};

// co_await Wait(seconds): resumes once that much game time has passed (at the earliest
// in the next frame).
struct Wait {
    explicit Wait(float waitSeconds) : seconds(waitSeconds) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle task) const noexcept {
        task.promise().wait = {Task::WaitState::Kind::Time, task_detail::Now() + static_cast<double>(seconds),
                               task_detail::Frame(), nullptr, nullptr};
    }
    void await_resume() const noexcept {}
};

// co_await NextFrame(): resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle task) const noexcept {
        task.promise().wait = {Task::WaitState::Kind::Frame, 0.0, task_detail::Frame(), nullptr, nullptr};
    }
    void await_resume() const noexcept {}
};

// co_await Until(predicate): resumes in the first frame (from the next on) in which the
// predicate returns true. The predicate may capture `this` of the owning component.
template <typename Predicate>
struct UntilAwaiter {
    Predicate predicate;
    bool await_ready() const { return false; }
    void await_suspend(Task::Handle task) const noexcept {
        task.promise().WaitUntil(
            [](const void* context) { return (*static_cast<const Predicate*>(context))(); }, &predicate);
    }
    void await_resume() const noexcept {}
};
template <typename Predicate>
UntilAwaiter<Predicate> Until(Predicate predicate) {
    return UntilAwaiter<Predicate>{std::move(predicate)};
}

// A result that something outside the task (an HTTP reply, a popup's button) delivers
// later on the main thread. The task that awaits it resumes at the next task pass after
// Complete. Copies share one state, so the producer keeps one copy and the task awaits
// another.
//
//   Completion<std::string> reply;
//   http.Get(url, [reply](std::string body) mutable { reply.Complete(std::move(body)); });
//   const std::string body = co_await reply;
template <typename T>
class Completion {
    struct State {
        std::optional<T> value;
    };

public:
    Completion() : m_state(std::make_shared<State>()) {}

    void Complete(T value) {
        if (!m_state->value) {
            m_state->value.emplace(std::move(value));
        }
    }
    bool IsDone() const { return m_state->value.has_value(); }

    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->value.has_value(); }
        void await_suspend(Task::Handle task) const noexcept {
            task.promise().WaitUntil(
                [](const void* context) { return static_cast<const State*>(context)->value.has_value(); },
                state.get());
        }
        T await_resume() const { return std::move(*state->value); }
    };
    Awaiter operator co_await() const { return Awaiter{m_state}; }

private:
    std::shared_ptr<State> m_state;
};

template <>
class Completion<void> {
public:
    Completion() : m_state(std::make_shared<bool>(false)) {}
    void Complete() { *m_state = true; }
    bool IsDone() const { return *m_state; }

    struct Awaiter {
        std::shared_ptr<bool> state;
        bool await_ready() const noexcept { return *state; }
        void await_suspend(Task::Handle task) const noexcept {
            task.promise().WaitUntil([](const void* context) { return *static_cast<const bool*>(context); },
                                     state.get());
        }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{m_state}; }

private:
    std::shared_ptr<bool> m_state;
};

} // namespace casino
