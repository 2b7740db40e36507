/*
 * Checks an address, then starts the desktop's opener with it as a child process. Opening a link
 * and showing a web view take the same path: the check, the spawn, then a detached thread that
 * waits for the child. The caller does not wait for the opener, and a true result means only that
 * it was started, not that a page appeared.
 */
#include "platform/services/link_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "platform/services/http_client.h"

extern char** environ;

namespace casino {

namespace {

std::string LowerScheme(std::string_view address) {
    const auto colon = address.find(':');
    if (colon == std::string_view::npos) {
        return {};
    }
    std::string scheme(address.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char character) { return static_cast<char>(std::tolower(character)); });
    return scheme;
}

} // namespace

bool IsOpenableAddress(std::string_view address) {
    const bool clean = std::none_of(address.begin(), address.end(), [](char character) {
        // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there
        // and count as a control character.
        const auto byte = static_cast<unsigned char>(character);
        return byte <= 0x20 || byte == 0x7F;
    });
    if (!clean) {
        return false;
    }
    const std::string scheme = LowerScheme(address);
    if (scheme == "http" || scheme == "https") {
        // An address with a scheme but nothing after "//" is not a page.
        const std::string_view rest = address.substr(scheme.size() + 1);
        // After "https:" a rest of "//a" has three characters and passes; a bare "//" has two and
        // is refused.
        return rest.starts_with("//") && rest.size() > 2;
    }
    if (scheme == "mailto") {
        return address.size() > scheme.size() + 1;
    }
    return false;
}

std::string MailDraftAddress(std::string_view to, std::string_view subject, std::string_view body) {
    return "mailto:" + std::string(to) + "?subject=" + PercentEncode(subject) + "&body=" + PercentEncode(body);
}

DesktopLinkOpener::DesktopLinkOpener(std::string program) : m_program(std::move(program)) {}

bool DesktopLinkOpener::OpenLink(std::string_view address) {
    if (!IsOpenableAddress(address)) {
        log::Warn("links: the address \"{}\" was refused: only http, https and mailto addresses are opened",
                  address.substr(0, 200));
        return false;
    }
    std::string program = m_program;
    std::string argument(address);
    // posix_spawnp takes writable strings and a null pointer as the end mark, hence the local
    // copies; by custom the first argument is the program's own name.
    std::vector<char*> arguments = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int failure = posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments.data(), environ);
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (failure != 0) {
        log::Error("links: {} could not be started: {}", program, std::strerror(failure));
        return false;
    }
    // Reap the opener when it is done, so it does not linger as a zombie.
    std::thread([child, program] {
        int status = 0;
        // A signal can interrupt the wait, which is then started again. The thread holds copies of
        // the process id and the name because it can outlive both this call and the object.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            log::Warn("links: {} ended with status {}", program, WEXITSTATUS(status));
        }
    }).detach();
    return true;
}

bool DesktopLinkOpener::ShowWebView(std::string_view address) { return OpenLink(address); }

} // namespace casino
