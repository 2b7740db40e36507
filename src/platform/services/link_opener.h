#pragma once

#include <string>
#include <string_view>

namespace casino {

// Opens web pages, store pages and mail drafts outside the program, and shows pages in
// a web view. Only http, https and mailto addresses are accepted; every other scheme
// (file, javascript, custom handlers, ...) is refused with a log line.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;

    // Returns false when the address was refused or could not be handed over.
    virtual bool OpenLink(std::string_view address) = 0;
    // The in-app web view. The desktop has none of its own and shows the page in the
    // user's browser; on devices without a web view it returns false.
    virtual bool ShowWebView(std::string_view address) = 0;
};

// True for http:, https: and mailto: addresses without blanks or control characters.
bool IsOpenableAddress(std::string_view address);

// "mailto:<to>?subject=<subject>&body=<body>" with subject and body percent-encoded.
std::string MailDraftAddress(std::string_view to, std::string_view subject, std::string_view body);

// Hands addresses to the desktop's opener (xdg-open) through posix_spawn: the address
// is one argument of the program, never a shell's command line.
class DesktopLinkOpener final : public LinkOpener {
public:
    // The program is found on PATH; tests substitute a recorder of their own.
    explicit DesktopLinkOpener(std::string program = "xdg-open");

    bool OpenLink(std::string_view address) override;
    bool ShowWebView(std::string_view address) override;

private:
    std::string m_program;
};

} // namespace casino
