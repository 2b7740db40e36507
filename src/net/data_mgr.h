#pragma once

// The client of the game server. One DataMgr lives on a persistent object for the whole
// run and is reached through DataMgr::instance().
//
// A scene sends a request by starting the operation's sequence on one of its own
// components, which makes the reply belong to that scene:
//
//     if (DataMgr* link = DataMgr::instance()) {
//         StartTask(link->Save_QV_Point(CommonMgr::Instance().Cash()));
//     }
//
// The operation builds its form at once, from the store's values of that moment; the
// request goes out when the sequence starts and the sequence then waits for the reply.
// When the starting object is destroyed first (its scene was replaced), the sequence
// dies with it, the transfer is cancelled and the reply is never handled. A request that
// another request starts (the player record after the device registration) runs on the
// link's own object instead.
//
// Replies are handled by the DispGetQV operations, which write into the player state
// store and raise its one-shot flags; nothing calls back into the scene.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "net/server_addresses.h"
#include "net/server_replies.h"
#include "net/server_request.h"
#include "platform/engine/component.h"
#include "platform/engine/task.h"
#include "state/common_mgr_wiring.h"

namespace casino {

class HttpClient;

// What the link reaches outside itself. Everything borrowed must outlive the link and
// every sequence it started (the application destroys the engine before the platform).
struct DataMgrWiring {
    // The HTTP client that carries the requests; its completions run on the main thread.
    HttpClient* m_http = nullptr;
    // Scheme and host of the game server, for example "http://127.0.0.1:8080".
    std::string m_serverBaseAddress;
    // The device's identifier, read once when the link starts.
    std::function<std::string()> m_deviceIdentifier;
    // Receives the link's analytics events ("Free SPin").
    AnalyticsSink m_analytics;
};

class DataMgr : public Component, public ServerAddresses {
public:
    // The name of the persistent object the application creates for the link.
    static constexpr std::string_view OBJECT_NAME = "DataMgr";

    explicit DataMgr(DataMgrWiring wiring);
    ~DataMgr() override;

    // The running link, or nullptr before its object exists and after it is gone.
    static DataMgr* instance();

    // Registers the link, copies the device identifier into the store and fills the
    // slide puzzle picture addresses.
    void Awake() override;
    void OnDestroy() override;

    // --- Requests: each returns the sequence to start on the caller's own object --------
    Task MakeDeviceId();
    Task Get_QV_Point();
    Task Get_QV_SystemInfo();
    Task Save_QV_Name();
    Task Save_QV_Point(std::int64_t point);
    Task Get_QV_BonusTime();
    Task Set_QV_BonusTime();
    Task Get_QV_BonusCash();
    Task Save_QV_MoreGameType();
    Task Save_QV_ReviewType();
    Task Set_QV_BonusSlideTime();
    Task Get_QV_SPGameCntAndTime();
    Task Save_QV_SPGameCnt(int nCount);
    Task Get_QV_JumpGameTime();
    Task Set_QV_JumpGameTime();
    Task Get_QV_DuckGameTime();
    Task Set_QV_DuckGameTime();
    Task Get_QV_BankCash();
    Task Add_QV_BankCashAndCredits(int type, std::int64_t credit);
    Task Save_QV_BuyItem(std::string_view buy_name, std::string_view buy_price);
    Task Get_QV_RankNoWeb();

    // Starts the settings request on the link's own object; the player state store calls
    // it when the app returns to the foreground.
    void RequestSystemInfo();

    // Books the store's balance after a change: it is kept on the device at once with the
    // unsent mark, and sent to the server on the link's own object. Saves go one at a
    // time, each with the balance of its moment, so a save that is on its way or waiting
    // to be retried carries the latest balance when its turn comes. A refused or failed
    // save is retried after a delay that doubles up to a limit, until the server has
    // acknowledged the latest balance.
    void SaveBalance();
    // Whether a balance save is on its way now (not waiting out a retry delay).
    bool IsSendingBalance() const { return m_balanceSending == BalanceSending::Sending; }

    static constexpr float FIRST_RETRY_SECONDS = 1.0F;
    static constexpr float LONGEST_RETRY_SECONDS = 16.0F;

    // Request sequences that have sent their request and not yet finished (or been
    // dropped with their owner), over every link.
    static int InFlightCount();
    // The operation of the oldest request still on its way ("Save_QV_Point"), or "".
    static std::string_view PendingOperation();

    // --- Reply handlers (the body as text) -------------------------------------------------
    ReplyOutcome DispGetQVPoint(std::string_view strJsonData);
    ReplyOutcome DispGetQVSystemInfo(std::string_view strJsonData);
    ReplyOutcome DispGetQVBonusCash(std::string_view strJsonData);
    ReplyOutcome DispGetQVBonusTime(std::string_view strJsonData);
    ReplyOutcome DispGetQVJumpGameTime(std::string_view strJsonData);
    ReplyOutcome DispGetQVDuckGameTime(std::string_view strJsonData);
    ReplyOutcome DispGetQVSPGameCnt(std::string_view strJsonData);
    ReplyOutcome DispGetQVBankCash(std::string_view strJsonData);
    ReplyOutcome DispGetQVRankNoWeb(std::string_view strJsonData);

private:
    // Everything a request's sequence needs, copied in so the sequence holds no
    // reference into the link or the caller.
    struct Exchange {
        ServerRequest m_request;
        HttpClient* m_http = nullptr;
        AnalyticsSink m_analytics;
    };

    enum class BalanceSending { Idle, Sending, Waiting };

    Task Sequence(ServerRequest request) const;
    // The balance save of `point`, whose success lands in `saved`.
    Task SendPoint(std::int64_t point, Completion<bool> saved) const;
    // Sends the request and handles its reply; `outcome` receives whether it succeeded.
    static Task Send(Exchange exchange, Completion<bool> outcome);
    static void HandleSuccess(const Exchange& exchange, const std::string& body);
    // Sends the balance until the server has acknowledged the latest one.
    Task BalanceSync();
    // After the registration: an unsent local balance goes to the server first, then the
    // player record is read.
    Task FetchPlayerRecord();

    DataMgrWiring m_wiring;
    BalanceSending m_balanceSending = BalanceSending::Idle;
};

// Books a change of the store's balance through the running link (DataMgr::SaveBalance),
// or, with no link, keeps it on the device as unsent for the next start to send.
void BookCashChange();

} // namespace casino
