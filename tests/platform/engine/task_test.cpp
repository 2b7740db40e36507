/*
 * Tests coroutine tasks that a component starts and the frame loop resumes. One component offers a
 * sequence that passes through each kind of wait and another that never ends; both note their
 * steps in a journal. The tests step frames and read the journal to see how far a task has come,
 * and watch a flag and the runner's count to see that finished or cancelled tasks are gone.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/engine/task.h"
#include "platform/engine/task_runner.h"

namespace casino::testing {
namespace {

// Records what a sequence did, so tests can follow it from outside.
struct Journal {
    std::vector<std::string> steps;
    bool frameDestroyed = false;
};

// Sets a flag when the coroutine frame that holds it is destroyed.
struct FrameGuard {
    // Shared ownership keeps the journal alive for the test after the component and the coroutine
    // frame are destroyed.
    std::shared_ptr<Journal> journal;
    ~FrameGuard() { journal->frameDestroyed = true; }
};

class Sequencer : public Component {
public:
    std::shared_ptr<Journal> m_journal = std::make_shared<Journal>();
    bool m_ready = false;
    Completion<int> m_reply;

    // The guard is a local of the coroutine, so it lives in the coroutine frame and reports its
    // destruction, whether the sequence finished or was cancelled.
    Task Waits() {
        const FrameGuard guard{m_journal};
        m_journal->steps.push_back("start");
        co_await Wait(0.5F);
        m_journal->steps.push_back("after wait");
        co_await NextFrame();
        m_journal->steps.push_back("after next frame");
        co_await Until([this] { return m_ready; });
        m_journal->steps.push_back("after until");
        // Waits for the nested task to finish, which takes three frames here.
        co_await Inner(3);
        m_journal->steps.push_back("after inner");
        const int reply = co_await m_reply;
        m_journal->steps.push_back("reply " + std::to_string(reply));
    }

    Task Inner(int count) {
        for (int i = 0; i < count; ++i) {
            co_await NextFrame();
            m_journal->steps.push_back("inner " + std::to_string(i));
        }
    }

    // Has no end of its own, so its guard can fire only when the task is cancelled.
    Task Forever() {
        const FrameGuard guard{m_journal};
        while (true) {
            co_await Wait(0.1F);
            m_journal->steps.push_back("tick");
        }
    }
};

using TaskTest = EngineTest;

TEST_F(TaskTest, SequencesRunToTheirFirstWaitAtOnceAndResumeWithTheFrameLoop) {
    Sequencer* sequencer = nullptr;
    Load([&](Scene& scene) { sequencer = &scene.Root().CreateChild("seq").AddComponent<Sequencer>(); });
    const auto journal = sequencer->m_journal;
    sequencer->StartTask(sequencer->Waits());
    EXPECT_EQ(journal->steps, std::vector<std::string>{"start"});

    // 29 frames stop just short of the 0.5 s wait, and the 30th completes it.
    Frames(29);
    EXPECT_EQ(journal->steps.size(), 1U) << "0.5 s have not passed";
    Frames(1);
    EXPECT_EQ(journal->steps.back(), "after wait");
    Frames(1);
    EXPECT_EQ(journal->steps.back(), "after next frame");
    Frames(5);
    EXPECT_EQ(journal->steps.back(), "after next frame") << "the predicate is still false";
    sequencer->m_ready = true;
    Frames(1);
    EXPECT_EQ(journal->steps.back(), "after until");
    Frames(3);
    EXPECT_EQ(journal->steps.back(), "after inner");
    // Extra frames without a reply: the task has to stay suspended until Complete is called.
    Frames(3);
    sequencer->m_reply.Complete(42);
    EXPECT_EQ(journal->steps.back(), "after inner") << "a completion resumes the task in the task pass";
    Frames(1);
    EXPECT_EQ(journal->steps.back(), "reply 42");
    EXPECT_TRUE(journal->frameDestroyed);
    EXPECT_EQ(GetEngine().Tasks().Count(), 0U);
}

TEST_F(TaskTest, ATaskIsCancelledWhenItsOwnerIsDestroyed) {
    Sequencer* sequencer = nullptr;
    Load([&](Scene& scene) { sequencer = &scene.Root().CreateChild("seq").AddComponent<Sequencer>(); });
    // Copied out now, because the component must not be touched once its object is destroyed.
    const auto journal = sequencer->m_journal;
    sequencer->StartTask(sequencer->Forever());
    // 13 frames are about 0.217 s: enough for two waits of 0.1 s, not for a third.
    Frames(13);
    EXPECT_EQ(journal->steps.size(), 2U);
    sequencer->Object().Destroy();
    Frames(1);
    EXPECT_TRUE(journal->frameDestroyed) << "the coroutine frame goes with its object";
    Frames(60);
    EXPECT_EQ(journal->steps.size(), 2U) << "a task of a destroyed object never resumes";
    EXPECT_EQ(GetEngine().Tasks().Count(), 0U);
}

TEST_F(TaskTest, UnloadingTheSceneCancelsItsTasksAndStopTaskStopsOne) {
    Sequencer* sequencer = nullptr;
    Load([&](Scene& scene) { sequencer = &scene.Root().CreateChild("seq").AddComponent<Sequencer>(); });
    const auto journal = sequencer->m_journal;
    const TaskId first = sequencer->StartTask(sequencer->Forever());
    sequencer->StartTask(sequencer->Forever());
    EXPECT_EQ(GetEngine().Tasks().Count(), 2U);
    sequencer->StopTask(first);
    // Checked without stepping a frame, as StopTask takes effect at once and leaves the other task
    // running.
    EXPECT_EQ(GetEngine().Tasks().Count(), 1U);
    GetEngine().Scenes().UnloadScene("TestScene");
    // The count is read only after a frame, which gives the unload time to take effect.
    Frames(1);
    EXPECT_EQ(GetEngine().Tasks().Count(), 0U);
}

} // namespace
} // namespace casino::testing
