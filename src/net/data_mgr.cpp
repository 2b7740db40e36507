#include "net/data_mgr.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "platform/engine/engine.h"
#include "platform/log.h"
#include "platform/services/http_client.h"
#include "state/common_mgr.h"

namespace casino {

namespace {

DataMgr* g_instance = nullptr;

// The sale's seconds left count from the moment the settings arrived: the deadline is
// kept on the engine's monotonic clock, so that a sale that ended while the store was
// closed is over when the store opens.
void KeepSaleDeadline() {
    CommonMgr& store = CommonMgr::Instance();
    const Engine* const engine = Engine::Current();
    if (store.SALE1_TIME_LEFT_SEC <= 0 || engine == nullptr) {
        store.SALE1_ENDS_AT.reset();
        return;
    }
    store.SALE1_ENDS_AT = engine->ClockTime() + static_cast<double>(store.SALE1_TIME_LEFT_SEC);
}

// The operations of the requests on their way, oldest first.
std::vector<std::string_view>& InFlightOperations() {
    static std::vector<std::string_view> operations;
    return operations;
}

// A transfer that belongs to a sequence: when the sequence is destroyed before the
// reply (its object went away), the transfer is abandoned so its completion never runs.
class InFlight {
public:
    // Without a client it only marks a step (the player record) as under way.
    InFlight(HttpClient* http, std::string_view operation) : m_http(http), m_operation(operation) {
        InFlightOperations().push_back(m_operation);
    }
    ~InFlight() {
        if (!m_finished && m_id != 0 && m_http != nullptr) {
            m_http->Cancel(m_id);
        }
        std::vector<std::string_view>& operations = InFlightOperations();
        const auto mine = std::find(operations.begin(), operations.end(), m_operation);
        if (mine != operations.end()) {
            operations.erase(mine);
        }
    }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;

    void Started(RequestId id) { m_id = id; }
    void Finished() { m_finished = true; }

private:
    HttpClient* m_http;
    std::string_view m_operation;
    RequestId m_id = 0;
    bool m_finished = false;
};

// A busy overlay waits for the replies of the bank, the ranking and the memory game's
// free-play time: their failure is raised so that it is said at once rather than at the
// overlay's time limit.
void RaiseFailure(ReplyAction action) {
    CommonMgr& store = CommonMgr::Instance();
    switch (action) {
    case ReplyAction::BankCash:
        store.bank_request_failed = true;
        break;
    case ReplyAction::RankNoWeb:
        store.rank_request_failed = true;
        break;
    case ReplyAction::JumpGameTime:
        store.jump_time_request_failed = true;
        break;
    case ReplyAction::BonusTime:
        store.bonus_time_request_failed = true;
        break;
    case ReplyAction::SPGameCnt:
        store.slide_count_request_failed = true;
        break;
    case ReplyAction::DuckGameTime:
        store.duck_time_request_failed = true;
        break;
    default:
        break;
    }
}

} // namespace

DataMgr::DataMgr(DataMgrWiring wiring) : m_wiring(std::move(wiring)) {
    static_cast<ServerAddresses&>(*this) = ServerAddresses::ForBase(m_wiring.m_serverBaseAddress);
}

DataMgr::~DataMgr() {
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

DataMgr* DataMgr::instance() { return g_instance; }

void DataMgr::Awake() {
    if (g_instance != nullptr && g_instance != this) {
        log::Warn("DataMgr: a second server link started; it replaces the first");
    }
    g_instance = this;
    if (m_wiring.m_deviceIdentifier) {
        CommonMgr::Instance().DEVICE_UUID = m_wiring.m_deviceIdentifier();
    } else {
        log::Warn("DataMgr: no device identifier is wired; the server cannot tell this device apart");
    }
    FillSlidePictures(m_wiring.m_serverBaseAddress);
}

void DataMgr::OnDestroy() {
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

// --- Requests ----------------------------------------------------------------------------

Task DataMgr::MakeDeviceId() {
    const CommonMgr& store = CommonMgr::Instance();
    // The identifier is the key of the player's record, so the log shows only its start.
    log::Info("MakeDeviceId UUID: {}", AbbreviatedDeviceId(store.DEVICE_UUID));
    log::Info("MakeDeviceId USER_NAME: {}", store.USER_NAME);
    return Sequence(server_requests::MakeDeviceId(*this, store));
}

Task DataMgr::Get_QV_Point() { return Sequence(server_requests::Get_QV_Point(*this, CommonMgr::Instance())); }

Task DataMgr::Get_QV_SystemInfo() { return Sequence(server_requests::Get_QV_SystemInfo(*this)); }

Task DataMgr::Save_QV_Name() { return Sequence(server_requests::Save_QV_Name(*this, CommonMgr::Instance())); }

Task DataMgr::Save_QV_Point(std::int64_t point) {
    return Sequence(server_requests::Save_QV_Point(*this, CommonMgr::Instance(), point));
}

Task DataMgr::Get_QV_BonusTime() {
    return Sequence(server_requests::Get_QV_BonusTime(*this, CommonMgr::Instance()));
}

Task DataMgr::Set_QV_BonusTime() {
    return Sequence(server_requests::Set_QV_BonusTime(*this, CommonMgr::Instance()));
}

Task DataMgr::Get_QV_BonusCash() {
    return Sequence(server_requests::Get_QV_BonusCash(*this, CommonMgr::Instance()));
}

Task DataMgr::Save_QV_MoreGameType() {
    return Sequence(server_requests::Save_QV_MoreGameType(*this, CommonMgr::Instance()));
}

Task DataMgr::Save_QV_ReviewType() {
    return Sequence(server_requests::Save_QV_ReviewType(*this, CommonMgr::Instance()));
}

Task DataMgr::Set_QV_BonusSlideTime() {
    return Sequence(server_requests::Set_QV_BonusSlideTime(*this, CommonMgr::Instance()));
}

Task DataMgr::Get_QV_SPGameCntAndTime() {
    return Sequence(server_requests::Get_QV_SPGameCntAndTime(*this, CommonMgr::Instance()));
}

Task DataMgr::Save_QV_SPGameCnt(int nCount) {
    return Sequence(server_requests::Save_QV_SPGameCnt(*this, CommonMgr::Instance(), nCount));
}

Task DataMgr::Get_QV_JumpGameTime() {
    return Sequence(server_requests::Get_QV_JumpGameTime(*this, CommonMgr::Instance()));
}

Task DataMgr::Set_QV_JumpGameTime() {
    return Sequence(server_requests::Set_QV_JumpGameTime(*this, CommonMgr::Instance()));
}

Task DataMgr::Get_QV_DuckGameTime() {
    return Sequence(server_requests::Get_QV_DuckGameTime(*this, CommonMgr::Instance()));
}

Task DataMgr::Set_QV_DuckGameTime() {
    return Sequence(server_requests::Set_QV_DuckGameTime(*this, CommonMgr::Instance()));
}

Task DataMgr::Get_QV_BankCash() { return Sequence(server_requests::Get_QV_BankCash(*this, CommonMgr::Instance())); }

Task DataMgr::Add_QV_BankCashAndCredits(int type, std::int64_t credit) {
    return Sequence(server_requests::Add_QV_BankCashAndCredits(*this, CommonMgr::Instance(), type, credit));
}

Task DataMgr::Save_QV_BuyItem(std::string_view buy_name, std::string_view buy_price) {
    return Sequence(server_requests::Save_QV_BuyItem(*this, CommonMgr::Instance(), buy_name, buy_price));
}

Task DataMgr::Get_QV_RankNoWeb() { return Sequence(server_requests::Get_QV_RankNoWeb(*this)); }

void DataMgr::RequestSystemInfo() { StartTask(Get_QV_SystemInfo()); }

void DataMgr::SaveBalance() {
    CommonMgr::Instance().KeepCashUnsent();
    if (m_balanceSending == BalanceSending::Idle) {
        m_balanceSending = BalanceSending::Sending;
        StartTask(BalanceSync());
    }
}

void BookCashChange() {
    if (DataMgr* link = DataMgr::instance()) {
        link->SaveBalance();
        return;
    }
    CommonMgr::Instance().KeepCashUnsent();
}

Task DataMgr::BalanceSync() {
    float delay = FIRST_RETRY_SECONDS;
    while (CommonMgr::Instance().CashUnsent()) {
        const std::int64_t point = CommonMgr::Instance().Cash();
        m_balanceSending = BalanceSending::Sending;
        const Completion<bool> saved;
        co_await SendPoint(point, saved);
        if (co_await saved) {
            CommonMgr::Instance().AcknowledgeCash(point);
            delay = FIRST_RETRY_SECONDS;
            continue;
        }
        m_balanceSending = BalanceSending::Waiting;
        log::Warn("the balance was not saved on the server; it is sent again in {} s", delay);
        co_await Wait(delay);
        delay = std::min(delay * 2.0F, LONGEST_RETRY_SECONDS);
    }
    m_balanceSending = BalanceSending::Idle;
}

Task DataMgr::FetchPlayerRecord() {
    // The step counts as a request on its way from the start, so that nobody waiting for
    // the sync sees a quiet moment between the balance save and the record.
    const InFlight underWay(nullptr, "Get_QV_Point");
    if (CommonMgr::Instance().CashUnsent()) {
        SaveBalance();
        co_await Until([this] { return m_balanceSending != BalanceSending::Sending; });
    }
    co_await Get_QV_Point();
}

int DataMgr::InFlightCount() { return static_cast<int>(InFlightOperations().size()); }

std::string_view DataMgr::PendingOperation() {
    const std::vector<std::string_view>& operations = InFlightOperations();
    return operations.empty() ? std::string_view() : operations.front();
}

// --- The request sequence ------------------------------------------------------------------

Task DataMgr::SendPoint(std::int64_t point, Completion<bool> saved) const {
    return Send(Exchange{server_requests::Save_QV_Point(*this, CommonMgr::Instance(), point), m_wiring.m_http,
                         m_wiring.m_analytics},
                std::move(saved));
}

Task DataMgr::Sequence(ServerRequest request) const {
    return Send(Exchange{std::move(request), m_wiring.m_http, m_wiring.m_analytics}, Completion<bool>());
}

Task DataMgr::Send(Exchange exchange, Completion<bool> outcome) {
    if (exchange.m_http == nullptr) {
        log::Error("Error : {}: no HTTP client is wired", exchange.m_request.m_operation);
        outcome.Complete(false);
        co_return;
    }
    // The reply is handled as it arrives, in the HTTP client's completion, so replies are
    // applied in their order of arrival; the sequence only keeps the request alive for as
    // long as its owner lives.
    const auto shared = std::make_shared<const Exchange>(std::move(exchange));
    Completion<void> finished;
    InFlight inFlight(shared->m_http, shared->m_request.m_operation);
    auto done = [finished, outcome, shared](const HttpResult& result) mutable {
        // Any answer of the server shows it is there again; any failure shows the player
        // that the game plays offline for now.
        CommonMgr::Instance().server_offline = !result.IsSuccess();
        if (result.IsSuccess()) {
            HandleSuccess(*shared, result.m_text);
        } else {
            log::Error("Error : {}", result.m_error);
            RaiseFailure(shared->m_request.m_onSuccess);
        }
        outcome.Complete(result.IsSuccess());
        finished.Complete();
    };
    const ServerRequest& request = shared->m_request;
    inFlight.Started(request.m_method == HttpMethod::Get
                         ? shared->m_http->Get(request.m_url, std::move(done))
                         : shared->m_http->PostForm(request.m_url, request.m_fields, std::move(done)));
    co_await finished;
    inFlight.Finished();
}

void DataMgr::HandleSuccess(const Exchange& exchange, const std::string& body) {
    const ServerRequest& request = exchange.m_request;
    switch (request.m_onSuccess) {
    case ReplyAction::Nothing: return;
    case ReplyAction::LogBody: log::Info("{}: {}", request.m_operation, body); return;
    case ReplyAction::StartGetPoint:
        if (DataMgr* link = instance()) {
            link->StartTask(link->FetchPlayerRecord());
        }
        return;
    case ReplyAction::BonusTimeSaved: {
        const CommonMgr& store = CommonMgr::Instance();
        if (store.m_bFlurryLogTest && exchange.m_analytics) {
            exchange.m_analytics("Free SPin",
                                 {{store.USER_NAME, fmt::format("ReSet SpinTime : Index({})", store.SpinTimeReset_Index)}});
        }
        return;
    }
    case ReplyAction::Point:
    case ReplyAction::SystemInfo:
    case ReplyAction::BonusTime:
    case ReplyAction::BonusCash:
    case ReplyAction::SPGameCnt:
    case ReplyAction::JumpGameTime:
    case ReplyAction::DuckGameTime:
    case ReplyAction::BankCash:
    case ReplyAction::RankNoWeb:
        if (server_replies::Apply(request.m_onSuccess, CommonMgr::Instance(), body) != ReplyOutcome::Applied) {
            RaiseFailure(request.m_onSuccess);
        }
        break;
    }
    if (request.m_onSuccess == ReplyAction::SystemInfo) {
        KeepSaleDeadline();
    }
    // A credit the server added to an older balance has been added to the unsent one,
    // which now has to reach the server.
    if (request.m_onSuccess == ReplyAction::BonusCash && CommonMgr::Instance().CashUnsent()) {
        if (DataMgr* link = instance()) {
            link->SaveBalance();
        }
    }
}

// --- Reply handlers ------------------------------------------------------------------------

ReplyOutcome DataMgr::DispGetQVPoint(std::string_view strJsonData) {
    return server_replies::DispGetQVPoint(CommonMgr::Instance(), strJsonData);
}
ReplyOutcome DataMgr::DispGetQVSystemInfo(std::string_view strJsonData) {
    return server_replies::DispGetQVSystemInfo(CommonMgr::Instance(), strJsonData);
}
ReplyOutcome DataMgr::DispGetQVBonusCash(std::string_view strJsonData) {
    return server_replies::DispGetQVBonusCash(CommonMgr::Instance(), strJsonData);
}
ReplyOutcome DataMgr::DispGetQVBonusTime(std::string_view strJsonData) {
    return server_replies::DispGetQVBonusTime(CommonMgr::Instance(), strJsonData);
}
ReplyOutcome DataMgr::DispGetQVJumpGameTime(std::string_view strJsonData) {
    return server_replies::DispGetQVJumpGameTime(CommonMgr::Instance(), strJsonData);
}
ReplyOutcome DataMgr::DispGetQVDuckGameTime(std::string_view strJsonData) {
    return server_replies::DispGetQVDuckGameTime(CommonMgr::Instance(), strJsonData);
}
ReplyOutcome DataMgr::DispGetQVSPGameCnt(std::string_view strJsonData) {
    return server_replies::DispGetQVSPGameCnt(CommonMgr::Instance(), strJsonData);
}
ReplyOutcome DataMgr::DispGetQVBankCash(std::string_view strJsonData) {
    return server_replies::DispGetQVBankCash(CommonMgr::Instance(), strJsonData);
}
ReplyOutcome DataMgr::DispGetQVRankNoWeb(std::string_view strJsonData) {
    return server_replies::DispGetQVRankNoWeb(CommonMgr::Instance(), strJsonData);
}

} // namespace casino
