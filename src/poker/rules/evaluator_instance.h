#pragma once

#include <memory>

namespace casino {

// The lazily created instance of one evaluator class, one per thread: an evaluator keeps
// the winning cards of its last grading, so threads that grade at once (the analysis, the
// simulator) must not share one. Each class keeps its own, so a derived class never
// shares its base's instance.
template <typename Evaluator>
class EvaluatorInstance {
public:
    static Evaluator& Get() {
        std::unique_ptr<Evaluator>& slot = Slot();
        if (!slot) {
            slot = std::make_unique<Evaluator>();
        }
        return *slot;
    }

    static void Destroy() { Slot().reset(); }

private:
    static std::unique_ptr<Evaluator>& Slot() {
        thread_local std::unique_ptr<Evaluator> instance;
        return instance;
    }
};

} // namespace casino
