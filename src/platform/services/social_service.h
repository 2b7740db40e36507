#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace casino {

struct SocialResult {
    std::string m_error; // empty on success
    bool IsSuccess() const { return m_error.empty(); }
};

struct SocialProfile {
    std::string m_name;
    std::string m_pictureAddress;
};

// The social network's SDK by kind: log in, the player's profile, invites, requests and
// app events. Completions run from Update, never inside the call that asked.
class SocialService {
public:
    using Completion = std::function<void(const SocialResult&)>;

    virtual ~SocialService() = default;

    virtual void Initialize(Completion done) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual void Login(Completion done) = 0;
    virtual void FetchProfile(std::function<void(const SocialResult&, const SocialProfile&)> done) = 0;
    virtual void AppInvite(std::string_view appLink, std::string_view pictureAddress, Completion done) = 0;
    virtual void AppRequest(std::string_view message, std::string_view filter, Completion done) = 0;
    virtual void LogAppEvent(std::string_view name, const std::map<std::string, std::string>& parameters) = 0;

    virtual void Update() = 0;
};

// The desktop has no social network: a service that stays logged out and says so.
class LoggedOutSocialService final : public SocialService {
public:
    static constexpr std::string_view kUnavailable = "not available on this platform";

    void Initialize(Completion done) override;
    bool IsInitialized() const override { return m_initialized; }
    bool IsLoggedIn() const override { return false; }
    void Login(Completion done) override;
    void FetchProfile(std::function<void(const SocialResult&, const SocialProfile&)> done) override;
    void AppInvite(std::string_view appLink, std::string_view pictureAddress, Completion done) override;
    void AppRequest(std::string_view message, std::string_view filter, Completion done) override;
    void LogAppEvent(std::string_view name, const std::map<std::string, std::string>& parameters) override;
    void Update() override;

private:
    void Later(std::function<void()> completion);

    bool m_initialized = false;
    std::vector<std::function<void()>> m_pending;
};

} // namespace casino
