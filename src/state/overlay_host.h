#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace casino {

// The component of the notice popup scene that shows a message (text and title; the
// title decides the buttons).
class NoticePopupReceiver {
public:
    virtual ~NoticePopupReceiver() = default;
    virtual void ShowPopup(std::string_view strContents, std::string_view strTitle) = 0;
};

// The component of the bank scene that shows the savings pot.
class BankPopupReceiver {
public:
    virtual ~BankPopupReceiver() = default;
    virtual void ShowPopup(std::int64_t bankCash, int bankStep) = 0;
};

// The component of the ranking scene that fills its rows from the store.
class RankReceiver {
public:
    virtual ~RankReceiver() = default;
    virtual void SetRank() = 0;
};

enum class ObjectActive { No, Yes };

// What the overlay openers need of the scene system. The application implements it over
// the engine; tests implement it with fakes.
class OverlayHost {
public:
    virtual ~OverlayHost() = default;

    // Starts loading the named scene on top of the current one. `loaded` runs once, on
    // the main thread, after the load has completed. Returns false, and never runs
    // `loaded`, when the load cannot start (no scene of that name).
    virtual bool LoadSceneAdditive(std::string_view sceneName, std::function<void()> loaded) = 0;

    // Live objects by name, and the receiving components on them. Each lookup returns
    // nullptr when no live object has that name or it lacks the component.
    virtual bool SetObjectActive(std::string_view objectName, ObjectActive active) = 0;
    virtual NoticePopupReceiver* FindNoticePopup(std::string_view objectName) = 0;
    virtual BankPopupReceiver* FindBankPopup(std::string_view objectName) = 0;
    virtual RankReceiver* FindRank(std::string_view objectName) = 0;
};

} // namespace casino
