#pragma once

namespace casino {

// Remembers the lobby's game page between visits and signals page turns, so the lobby
// can play its page sound.
class Common2Mgr {
public:
    static constexpr int DEFAULT_SCROLL_LAST_PAGE = 2;

    static Common2Mgr& Instance();
    static bool Exists();
    // Drops the instance. The remembered page is process-wide and outlives it.
    static void Destroy();

    // The page the lobby's paged game list showed last; the list opens on it.
    int g_ScrollLastPage() const;
    void SetG_ScrollLastPage(int page);

    // The paged list has turned to `page`: a turn to another page than the remembered
    // one raises SlideSound, and the page is remembered.
    void OnPageChanged(int page);

    // Raised by a page turn; the lobby plays "PageSlide" and clears it.
    bool SlideSound = false;

    ~Common2Mgr();
    Common2Mgr(const Common2Mgr&) = delete;
    Common2Mgr& operator=(const Common2Mgr&) = delete;

private:
    Common2Mgr();
};

} // namespace casino
