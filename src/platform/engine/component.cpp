/*
 * Gives a component its way to the engine's services and forwards its delayed calls and tasks to
 * them. A call is handed to the scheduler under this component and a name, with an absolute due
 * time and a period. The operation comes either with the call or from the map filled by Bind, and
 * the name and component later serve to cancel it.
 */
#include "platform/engine/component.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/task_runner.h"
#include "platform/log.h"

namespace casino {

// `m_object` is still null while a component's constructor runs, so code that needs the engine
// belongs in Awake or later.
Engine& Component::GetEngine() const { return m_object->GetEngine(); }
Tweens& Component::GetTweens() const { return GetEngine().GetTweens(); }
Input& Component::GetInput() const { return GetEngine().GetInput(); }
SceneManager& Component::Scenes() const { return GetEngine().Scenes(); }

// The map is created at the first Bind, so components that bind nothing carry only a null pointer.
void Component::Bind(std::string name, std::function<void()> operation) {
    if (!m_bound) {
        m_bound = std::make_unique<std::unordered_map<std::string, std::function<void()>>>();
    }
    (*m_bound)[std::move(name)] = std::move(operation);
}

const std::function<void()>* Component::FindBound(std::string_view name) const {
    if (!m_bound) {
        return nullptr;
    }
    // The map is small and looked up only when a call fires; a temporary key is cheaper
    // than a transparent hash here.
    for (const auto& [key, operation] : *m_bound) {
        if (key == name) {
            // The pointer leads into the map. Binding other names leaves it valid, as
            // unordered_map keeps its elements in place when it grows; binding this name again
            // changes the operation behind it.
            return &operation;
        }
    }
    return nullptr;
}

void Component::Invoke(std::string_view name, float delaySeconds) {
    if (FindBound(name) == nullptr) {
        log::Error("Invoke of \"{}\" on \"{}\": no operation of that name is bound", name, m_object->Name());
        return;
    }
    // At time 12.0 a delay of 0.5 makes the call due at 12.5. The period 0.0 marks a single call,
    // and the empty function leaves the operation to be found by name.
    GetEngine().GetScheduler().Schedule(*this, name, GetEngine().Time() + static_cast<double>(delaySeconds), 0.0,
                                        {});
}

void Component::Invoke(std::string_view name, float delaySeconds, std::function<void()> operation) {
    GetEngine().GetScheduler().Schedule(*this, name, GetEngine().Time() + static_cast<double>(delaySeconds), 0.0,
                                        std::move(operation));
}

void Component::InvokeRepeating(std::string_view name, float firstSeconds, float periodSeconds) {
    if (FindBound(name) == nullptr) {
        log::Error("InvokeRepeating of \"{}\" on \"{}\": no operation of that name is bound", name,
                   m_object->Name());
        return;
    }
    // The period is checked in the overload called here, so an unbound name is reported before a
    // bad period.
    InvokeRepeating(name, firstSeconds, periodSeconds, {});
}

void Component::InvokeRepeating(std::string_view name, float firstSeconds, float periodSeconds,
                                std::function<void()> operation) {
    // Written as a negation so that NaN is refused too, since every comparison with it is false.
    // Zero must not pass, because it is the period that Invoke gives for a single call.
    if (!(periodSeconds > 0.0F)) {
        log::Error("InvokeRepeating of \"{}\" on \"{}\" with a period of {} s: the period must be positive", name,
                   m_object->Name(), periodSeconds);
        return;
    }
    GetEngine().GetScheduler().Schedule(*this, name, GetEngine().Time() + static_cast<double>(firstSeconds),
                                        static_cast<double>(periodSeconds), std::move(operation));
}

void Component::CancelInvoke(std::string_view name) { GetEngine().GetScheduler().Cancel(*this, name); }
void Component::CancelInvoke() { GetEngine().GetScheduler().CancelAll(*this); }
bool Component::IsInvoking(std::string_view name) const { return GetEngine().GetScheduler().IsPending(*this, name); }

TaskId Component::StartTask(Task task) {
    return GetEngine().Tasks().Start(*this, std::move(task), GetEngine().Time(), GetEngine().FrameCount());
}

void Component::StopTask(TaskId task) { GetEngine().Tasks().Stop(task); }
void Component::StopAllTasks() { GetEngine().Tasks().StopAll(*this); }

} // namespace casino
