/*
 * Runs the platform services and the engine together, joined by the link object, against a
 * loopback HTTP server. Stepping the engine is what moves requests, waiting tasks and purchases
 * forward, so tests start something and then step until a condition holds. The fixture installs
 * the platform, then builds the engine, then the link, and takes them down in the opposite order.
 * Tests cover replies reaching coroutines, cancellation through destroyed objects, the purchase
 * sheet, and pause and quit requests.
 */
#include <chrono>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "loopback_server.h"
#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/layout.h"
#include "platform/engine/scene.h"
#include "platform/services/engine_confirm_sheet.h"
#include "platform/services/engine_link.h"
#include "platform/services/http_task.h"
#include "platform/services/platform.h"
#include "temporary_folder.h"
#include "tests/support/required.h"

namespace casino {
namespace {

using testing::CannedReply;
using testing::LoopbackServer;
using testing::ReceivedRequest;

// "/never" leaves the request unanswered. Other targets are echoed as method, target and body with
// spaces between, so a GET without a body ends in a space: "GET /ping ".
CannedReply Route(const ReceivedRequest& request) {
    if (request.m_target == "/never") {
        CannedReply reply;
        reply.m_never = true;
        return reply;
    }
    return CannedReply{200, request.m_method + " " + request.m_target + " " + request.m_body};
}

// A component whose timed sequences wait on requests, as the server link's do.
class Requester final : public Component {
public:
    // The address is taken by value because the coroutine is suspended while the request runs. Its
    // frame then owns the text, and the caller's temporary string may be gone by that time.
    Task Fetch(std::string url) {
        m_result = co_await AwaitGet(Platform::Instance().Http(), url);
        m_resumedOnFrame = GetEngine().FrameCount();
    }
    // Both arguments are by value for the same reason as in Fetch: the test passes temporaries
    // that die once the task has been started.
    Task Post(std::string url, FormFields fields) {
        m_result = co_await AwaitPostForm(Platform::Instance().Http(), url, fields);
    }

    // Empty until the reply has come, which is the condition the tests step for.
    std::optional<HttpResult> m_result;
    std::uint64_t m_resumedOnFrame = 0;
};

class EngineLinkTest : public ::testing::Test {
protected:
    EngineLinkTest() {
        PlatformSettings settings;
        settings.m_dataFolder = m_folder.Path();
        // Makes a purchase wait for an answer from the confirm sheet, which the purchase test
        // gives by clicking.
        settings.m_purchaseTestMode = PurchaseTestMode::Ask;
        settings.m_purchaseDelaySeconds = 0.5;
        Platform::Install(settings, AudioOutput::Null, PlatformServices{});
        m_engine = std::make_unique<Engine>(EngineOptions{});
        // The link takes references to both the platform and the engine, so it is built after them
        // and released before them.
        m_link = std::make_unique<PlatformEngineLink>(Platform::Instance(), *m_engine);
    }
    ~EngineLinkTest() override {
        m_link.reset();
        m_engine.reset();
        Platform::Destroy();
    }

    Requester& MakeRequester() {
        GameObject& object = Spawn(m_engine->Scenes().Persistent().Root(), "Requester", {});
        return object.AddComponent<Requester>();
    }

    // Steps 60 frames a second of virtual time, giving the loopback server real time too.
    template <typename Predicate>
    bool StepUntil(Predicate done, double virtualSeconds = 30.0) {
        // Two limits apply. The default 30 virtual seconds are about 1800 steps, and the real
        // clock stops the loop after 20 seconds if steps are slow. The condition is tested before
        // each step and once more at the end, so a change made by the last step still counts.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (double elapsed = 0.0; elapsed < virtualSeconds && std::chrono::steady_clock::now() < deadline;
             elapsed += 1.0 / 60.0) {
            if (done()) {
                return true;
            }
            m_engine->StepVirtual(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    // Declared first and so destroyed last, after the services that were given its path have been
    // taken down in the destructor body.
    testing::TemporaryFolder m_folder;
    LoopbackServer m_server{Route};
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<PlatformEngineLink> m_link;
};

TEST_F(EngineLinkTest, ATaskAwaitingARequestResumesWithTheReply) {
    Requester& requester = MakeRequester();
    requester.StartTask(requester.Fetch(m_server.Address("/ping")));
    ASSERT_TRUE(StepUntil([&] { return requester.m_result.has_value(); }));
    EXPECT_TRUE(requester.m_result->IsSuccess()) << requester.m_result->m_error;
    EXPECT_EQ(requester.m_result->m_text, "GET /ping ");
    // The task noted the frame it resumed on, and a number above zero means the engine had already
    // been stepped by then.
    EXPECT_GT(requester.m_resumedOnFrame, 0U);

    Requester& poster = MakeRequester();
    poster.StartTask(poster.Post(m_server.Address("/form"), {{"a", "1 2"}, {"b", "&"}}));
    ASSERT_TRUE(StepUntil([&] { return poster.m_result.has_value(); }));
    // The & in the second value arrives as %26, so it can't be mistaken for the separator between
    // fields.
    EXPECT_EQ(poster.m_result->m_text, "POST /form a=1%202&b=%26");
}

TEST_F(EngineLinkTest, ARequestOfADestroyedTaskIsCancelled) {
    Requester& requester = MakeRequester();
    requester.StartTask(requester.Fetch(m_server.Address("/never")));
    // Waits until the request is really pending. Otherwise the later check for zero could pass
    // before the request had even started.
    ASSERT_TRUE(StepUntil([] { return Platform::Instance().Http().PendingCount() == 1; }, 1.0));
    requester.Object().Destroy();
    // The server will not answer this target, so the count can fall within one virtual second only
    // because destroying the object dropped the request.
    ASSERT_TRUE(StepUntil([] { return Platform::Instance().Http().PendingCount() == 0; }, 1.0));
}

TEST_F(EngineLinkTest, ACallbackOwnedByADestroyedObjectDoesNotRun) {
    GameObject& object = Spawn(m_engine->Scenes().Persistent().Root(), "Owner", {});
    bool ran = false;
    // The owner handle ties the callback to the object's life. The object is destroyed before the
    // engine is stepped, so the request must leave the pending count without the callback running.
    Platform::Instance().Http().Get(m_server.Address("/late"), [&ran](const HttpResult&) { ran = true; },
                                    OwnerOf(object.Handle()));
    object.Destroy();
    ASSERT_TRUE(StepUntil([] { return Platform::Instance().Http().PendingCount() == 0; }));
    EXPECT_FALSE(ran);
}

TEST_F(EngineLinkTest, TheConfirmSheetAsksAndItsButtonsAnswer) {
    struct Case {
        const char* m_button;
        bool m_bought;
    };
    for (const Case& one : {Case{"Button Buy", true}, Case{"Button Cancel", false}}) {
        SCOPED_TRACE(one.m_button);
        int completed = 0;
        std::optional<PurchaseFailureReason> failure;
        PurchaseCallbacks callbacks;
        // The callbacks write to locals of this round, so each round has to pass a new set to
        // Initialize before it buys anything.
        callbacks.m_onPurchaseComplete = [&completed](const PurchaseReceipt&) {
            ++completed;
            return PurchaseProcessing::Complete;
        };
        callbacks.m_onPurchaseFailed = [&failure](const std::string&, PurchaseFailureReason reason) {
            failure = reason;
        };
        PurchaseService& store = Platform::Instance().Purchases();
        store.Initialize({{"com.casino.cash_item1", "1,200 credits", "US $1.99"}}, callbacks);
        ASSERT_TRUE(StepUntil([&] { return store.IsInitialized(); }));
        store.Purchase("com.casino.cash_item1");
        const std::string button = std::string(EngineConfirmSheet::kObjectName) + "/" + one.m_button;
        // The sheet is built while the engine steps, not inside Purchase, so its button has to be
        // waited for before it can be clicked.
        ASSERT_TRUE(StepUntil([&] { return m_engine->FindObject(button) != nullptr; }));
        const Text& question = test::RequiredComponent<Text>(
            *m_engine, std::string(EngineConfirmSheet::kObjectName) + "/m_questionText");
        EXPECT_EQ(question.String(), "Buy 1,200 credits for US $1.99?");
        // The sheet says the purchase is a sandbox test.
        const Text& note = test::RequiredComponent<Text>(
            *m_engine, std::string(EngineConfirmSheet::kObjectName) + "/m_sandboxText");
        EXPECT_EQ(note.String(), "A sandbox test purchase: nothing is charged.");
        test::RequiredComponent<Button>(*m_engine, button).Click();
        // Either outcome ends the wait, so a wrong answer fails at the checks below instead of
        // running into the time limit.
        ASSERT_TRUE(StepUntil([&] { return completed > 0 || failure.has_value(); }));
        EXPECT_EQ(completed, one.m_bought ? 1 : 0);
        EXPECT_EQ(failure, one.m_bought ? std::nullopt : std::optional(PurchaseFailureReason::UserCancelled));
        // A condition that is never true makes this a plain wait of about six steps, giving the
        // clicked sheet time to be removed.
        StepUntil([] { return false; }, 0.1);
        EXPECT_EQ(m_engine->FindObject(EngineConfirmSheet::kObjectName), nullptr) << "the sheet closes";
    }
}

TEST_F(EngineLinkTest, BackgroundAndQuitGoThroughTheEngine) {
    Platform::Instance().Device().SendToBackground();
    // The two calls are checked separately, because going to the background must pause the engine
    // without also asking it to quit.
    EXPECT_TRUE(m_engine->IsPaused());
    EXPECT_FALSE(m_engine->IsQuitting());
    Platform::Instance().Device().Quit();
    EXPECT_TRUE(m_engine->IsQuitting());
}

TEST_F(EngineLinkTest, TheLinkOutlivesAPlatformDestroyedFirst) {
    // Reverses the usual order on purpose. The link has to bear a step and its own destruction
    // without a platform, and the fixture's destructor then calls Destroy a second time.
    Platform::Destroy();
    m_engine->StepVirtual(1.0 / 60.0);
    m_link.reset();
    m_engine->StepVirtual(1.0 / 60.0);
}

} // namespace
} // namespace casino
