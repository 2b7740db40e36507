#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/engine/task.h"

namespace casino {

class Component;

// Resumes the engine's tasks once a frame, in the order they were started.
class TaskRunner {
public:
    TaskRunner() { m_tasks.reserve(64); }
    ~TaskRunner();
    TaskRunner(const TaskRunner&) = delete;
    TaskRunner& operator=(const TaskRunner&) = delete;

    // Runs the task up to its first wait and keeps it if it has not finished.
    TaskId Start(Component& owner, Task task, double nowSeconds, std::uint64_t frame);
    void Stop(TaskId task);
    void StopAll(const Component& owner);
    // Destroys the tasks of objects that are gone; called when objects are destroyed.
    void DropOrphans();
    void DestroyAll();
    void Run(double nowSeconds, std::uint64_t frame);
    std::size_t Count() const;

private:
    struct Record {
        TaskId id;
        ObjectHandle owner;
        const Component* component = nullptr;
        Task::Handle root;
        bool stopped = false;
    };
    // Resumes the innermost step of a task if its wait is over. False once it finished.
    bool Step(Task::Handle root, double nowSeconds, std::uint64_t frame);
    void Destroy(Record& record);
    void Compact();

    std::vector<Record> m_tasks;
    std::uint64_t m_nextId = 1;
    int m_depth = 0;
    bool m_needsCompaction = false;
};

} // namespace casino
