#include <gtest/gtest.h>

#include "state/common2_mgr.h"

namespace casino {
namespace {

class Common2MgrTest : public ::testing::Test {
protected:
    // The remembered page is process-wide, as it must outlive the instance; each case
    // starts from the page a fresh run opens on.
    void SetUp() override {
        Common2Mgr::Destroy();
        Common2Mgr::Instance().SetG_ScrollLastPage(Common2Mgr::DEFAULT_SCROLL_LAST_PAGE);
    }
    void TearDown() override { Common2Mgr::Destroy(); }
};

TEST_F(Common2MgrTest, FirstVisitOpensOnPageTwoAndTheSamePagePlaysNoSound) {
    Common2Mgr& pages = Common2Mgr::Instance();
    EXPECT_EQ(pages.g_ScrollLastPage(), 2);
    pages.OnPageChanged(2);
    EXPECT_FALSE(pages.SlideSound);
}

TEST_F(Common2MgrTest, TurningToAnotherPageRaisesTheSoundAndRemembersIt) {
    Common2Mgr& pages = Common2Mgr::Instance();
    pages.OnPageChanged(3);
    EXPECT_TRUE(pages.SlideSound);
    EXPECT_EQ(pages.g_ScrollLastPage(), 3);
    pages.SlideSound = false;
    pages.OnPageChanged(3);
    EXPECT_FALSE(pages.SlideSound);
}

TEST_F(Common2MgrTest, ThePageOutlivesTheInstance) {
    Common2Mgr::Instance().OnPageChanged(0);
    Common2Mgr::Destroy();
    EXPECT_FALSE(Common2Mgr::Exists());
    const Common2Mgr& fresh = Common2Mgr::Instance();
    EXPECT_EQ(fresh.g_ScrollLastPage(), 0);
    EXPECT_FALSE(fresh.SlideSound);
}

} // namespace
} // namespace casino
