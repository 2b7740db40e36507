/*
 * Runs coroutine tasks: starts them, resumes each one when its wait is over, and destroys their
 * frames. A pass goes from a root task down to its innermost child, tests that child's wait and
 * resumes it; a finished child passes control straight back to its parent. Stopping only marks a
 * record, and compaction destroys marked frames later. The depth counter, raised while task code
 * or frame destructors may run, holds compaction back so that records keep their places.
 */
#include "platform/engine/task_runner.h"

#include <algorithm>
#include <exception>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/log.h"

namespace casino {

namespace task_detail {
double Now() {
    const Engine* engine = Engine::Current();
    return engine != nullptr ? engine->Time() : 0.0;
}
std::uint64_t Frame() {
    const Engine* engine = Engine::Current();
    return engine != nullptr ? engine->FrameCount() : 0;
}
} // namespace task_detail

std::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle finished) noexcept {
    const Handle parent = finished.promise().parent;
    if (parent) {
        // Unlinked first, so that the next pass treats the parent as the innermost step again.
        parent.promise().child = {};
        return parent;
    }
    // Without a parent, control returns to whoever resumed the task. The frame stays suspended at
    // its end, so its done state and error can still be read until it is destroyed.
    return std::noop_coroutine();
}

// Links both ways: the runner follows child to find the innermost step, and the final awaiter
// follows parent to get back. Returning the child starts it at once, in the same pass.
std::coroutine_handle<> Task::Awaiter::await_suspend(Handle parent) noexcept {
    parent.promise().child = child;
    child.promise().parent = parent;
    return child;
}

// An error in a nested task surfaces at the parent's co_await, where the parent may catch it;
// otherwise it travels up to the root and is logged.
void Task::Awaiter::await_resume() const {
    if (child && child.promise().error) {
        std::rethrow_exception(child.promise().error);
    }
}

namespace {

// Wait ends are sums of frame lengths; this keeps a wait of exactly 1 s from slipping a
// frame on rounding.
constexpr double kTimeEpsilon = 1e-6;

void LogFailure(const std::exception_ptr& error, const std::string& owner) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        log::Error("a task of \"{}\" stopped on an error: {}", owner, exception.what());
    } catch (...) {
        log::Error("a task of \"{}\" stopped on an unknown error", owner);
    }
}

bool WaitIsOver(const Task::WaitState& wait, double nowSeconds, std::uint64_t frame) {
    switch (wait.kind) {
    case Task::WaitState::Kind::Resume: return true;
    // The frame test makes even a zero wait last until a later frame. With an end at 2.5 s, a
    // clock reading of 2.4999995 already counts as reached.
    case Task::WaitState::Kind::Time: return frame > wait.afterFrame && nowSeconds + kTimeEpsilon >= wait.untilSeconds;
    case Task::WaitState::Kind::Frame: return frame > wait.afterFrame;
    case Task::WaitState::Kind::Condition: return frame > wait.afterFrame && wait.test(wait.context);
    }
    return true;
}

} // namespace

TaskRunner::~TaskRunner() { DestroyAll(); }

// Runs the task up to its first suspension before returning. A task that finishes in that stretch
// is never recorded, so its id matches nothing when passed to Stop.
TaskId TaskRunner::Start(Component& owner, Task task, double nowSeconds, std::uint64_t frame) {
    Task::Handle root = task.Release();
    if (!root) {
        return {};
    }
    const TaskId id{m_nextId++};
    ++m_depth;
    root.resume();
    --m_depth;
    if (root.done()) {
        if (root.promise().error) {
            LogFailure(root.promise().error, owner.Object().Name());
        }
        root.destroy();
        return id;
    }
    static_cast<void>(nowSeconds);
    static_cast<void>(frame);
    // The object handle tells whether the owner is still alive; the component address serves for
    // matching in StopAll.
    m_tasks.push_back(Record{id, owner.Object().Handle(), &owner, root, false});
    return id;
}

void TaskRunner::Stop(TaskId task) {
    for (Record& record : m_tasks) {
        if (record.id == task && !record.stopped) {
            record.stopped = true;
            m_needsCompaction = true;
        }
    }
    // While task code is running, the frame to be stopped may be the one executing, so its
    // destruction waits for a later compaction.
    if (m_depth == 0) {
        Compact();
    }
}

void TaskRunner::StopAll(const Component& owner) {
    for (Record& record : m_tasks) {
        if (record.component == &owner && !record.stopped) {
            record.stopped = true;
            m_needsCompaction = true;
        }
    }
    if (m_depth == 0) {
        Compact();
    }
}

void TaskRunner::DropOrphans() {
    for (Record& record : m_tasks) {
        if (!record.stopped && !record.owner.IsAlive()) {
            record.stopped = true;
            m_needsCompaction = true;
        }
    }
    if (m_depth == 0) {
        Compact();
    }
}

void TaskRunner::DestroyAll() {
    for (Record& record : m_tasks) {
        record.stopped = true;
    }
    m_needsCompaction = true;
    Compact();
}

std::size_t TaskRunner::Count() const {
    return static_cast<std::size_t>(
        std::count_if(m_tasks.begin(), m_tasks.end(), [](const Record& record) { return !record.stopped; }));
}

// Returns false once the root has finished. One resume can carry through several levels: a child
// that ends here continues its parent, which runs on to its own next wait.
bool TaskRunner::Step(Task::Handle root, double nowSeconds, std::uint64_t frame) {
    Task::Handle leaf = root;
    while (leaf.promise().child) {
        leaf = leaf.promise().child;
    }
    if (!WaitIsOver(leaf.promise().wait, nowSeconds, frame)) {
        return true;
    }
    // Back to Resume, so a suspension that sets no wait of its own is resumed at the next pass.
    leaf.promise().wait = {};
    leaf.resume();
    return !root.done();
}

void TaskRunner::Run(double nowSeconds, std::uint64_t frame) {
    ++m_depth;
    // Tasks started during the pass are appended past this count and are first tested in the next
    // pass.
    const std::size_t count = m_tasks.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (m_tasks[i].stopped) {
            continue;
        }
        if (!m_tasks[i].owner.IsAlive()) {
            m_tasks[i].stopped = true;
            m_needsCompaction = true;
            continue;
        }
        // A resumed task may start others, which can move the vector: copy the handle.
        const Task::Handle root = m_tasks[i].root;
        if (!Step(root, nowSeconds, frame)) {
            if (root.promise().error) {
                const GameObject* owner = m_tasks[i].owner.Get();
                LogFailure(root.promise().error, owner != nullptr ? owner->Name() : std::string("?"));
            }
            // The finished frame still exists and is destroyed by the compaction after the loop.
            m_tasks[i].stopped = true;
            m_needsCompaction = true;
        }
    }
    --m_depth;
    Compact();
}

void TaskRunner::Destroy(Record& record) {
    if (record.root) {
        record.root.destroy();
        record.root = {};
    }
}

void TaskRunner::Compact() {
    if (!m_needsCompaction || m_depth > 0) {
        return;
    }
    m_needsCompaction = false;
    // Destroying a frame runs the destructors of its locals, which may stop other tasks:
    // collect first, then destroy.
    std::size_t kept = 0;
    // Live records move forward in their existing order, so tasks keep running in the order they
    // were started; stopped ones collect at the end.
    for (std::size_t i = 0; i < m_tasks.size(); ++i) {
        if (m_tasks[i].stopped) {
            continue;
        }
        if (kept != i) {
            std::swap(m_tasks[kept], m_tasks[i]);
        }
        ++kept;
    }
    // With the depth raised, a Stop call from a destructor only marks its record instead of
    // compacting again in the middle of this loop.
    ++m_depth;
    for (std::size_t i = kept; i < m_tasks.size(); ++i) {
        Destroy(m_tasks[i]);
    }
    --m_depth;
    m_tasks.resize(kept);
    // Set again if a destructor stopped a task among the kept records; another round removes it.
    if (m_needsCompaction) {
        Compact();
    }
}

} // namespace casino
