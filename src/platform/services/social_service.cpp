/*
 * Answers social requests without a network: Initialize succeeds, while logging in, profiles,
 * invites and requests report kUnavailable. Each answer is queued through Later and delivered when
 * the owner calls Update, so without that call no completion runs.
 */
#include "platform/services/social_service.h"

#include "platform/log.h"

namespace casino {

void LoggedOutSocialService::Later(std::function<void()> completion) { m_pending.push_back(std::move(completion)); }

void LoggedOutSocialService::Initialize(Completion done) {
    // Set at once, so IsInitialized is already true before the completion runs.
    m_initialized = true;
    // An empty completion is not queued, because calling it from Update would throw.
    if (done) {
        Later([done = std::move(done)] { done(SocialResult{}); });
    }
}

void LoggedOutSocialService::Login(Completion done) {
    log::Info("social: log in refused: {}", kUnavailable);
    if (done) {
        Later([done = std::move(done)] { done(SocialResult{std::string(kUnavailable)}); });
    }
}

void LoggedOutSocialService::FetchProfile(std::function<void(const SocialResult&, const SocialProfile&)> done) {
    if (done) {
        Later([done = std::move(done)] { done(SocialResult{std::string(kUnavailable)}, SocialProfile{}); });
    }
}

void LoggedOutSocialService::AppInvite(std::string_view, std::string_view, Completion done) {
    if (done) {
        Later([done = std::move(done)] { done(SocialResult{std::string(kUnavailable)}); });
    }
}

void LoggedOutSocialService::AppRequest(std::string_view, std::string_view, Completion done) {
    if (done) {
        Later([done = std::move(done)] { done(SocialResult{std::string(kUnavailable)}); });
    }
}

void LoggedOutSocialService::LogAppEvent(std::string_view, const std::map<std::string, std::string>&) {}

void LoggedOutSocialService::Update() {
    // Completions may ask for more; those run on the next update.
    std::vector<std::function<void()>> ready;
    // Emptying the queue first keeps the loop valid when a completion calls back in. If one of two
    // completions calls Login, both still run and the new answer waits in m_pending.
    ready.swap(m_pending);
    for (auto& completion : ready) {
        completion();
    }
}

} // namespace casino
