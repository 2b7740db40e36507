#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/engine/overlap.h"

namespace casino::testing {
namespace {

// A gallery of targets: a plain one, one turned by 45 degrees, one under a parent scaled
// by two, a hidden one, one without a size, and one inside a clipping frame that shows
// only its left half.
class OverlapTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Load([this](Scene& scene) {
            GameObject& root = scene.Root();
            Add(root, "plain", {0.0F, 0.0F}, {100.0F, 100.0F});
            Add(root, "turned", {300.0F, 0.0F}, {100.0F, 100.0F}).SetLocalRotation({0.0F, 0.0F, 45.0F});
            GameObject& scaled = Add(root, "scaled", {-400.0F, 0.0F}, {0.0F, 0.0F});
            scaled.SetLocalScale({2.0F, 2.0F, 1.0F});
            Add(scaled, "small", {10.0F, 0.0F}, {20.0F, 20.0F});
            Add(root, "hidden", {0.0F, 0.0F}, {500.0F, 500.0F}).SetActive(false);
            Add(root, "sizeless", {0.0F, 0.0F}, {0.0F, 0.0F});
            GameObject& frame = Add(root, "frame", {0.0F, 300.0F}, {100.0F, 100.0F});
            frame.SetClipping(Clipping::ClipChildren);
            Add(frame, "clipped", {50.0F, 0.0F}, {100.0F, 100.0F});
            // Drawn over "plain": a smaller z is nearer the viewer.
            Add(root, "front", {20.0F, 0.0F}, {40.0F, 40.0F}).SetLocalPosition(Vec3{20.0F, 0.0F, -1.0F});
        });
    }
    GameObject& Add(GameObject& parent, const std::string& name, Vec2 position, Vec2 size) {
        GameObject& object = parent.CreateChild(name);
        object.SetLocalPosition(position);
        object.SetSize(size);
        return object;
    }
    static std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
        std::vector<std::string> names;
        for (const GameObject* object : objects) {
            names.push_back(object->Name());
        }
        return names;
    }
    std::vector<GameObject*> m_found;
};

TEST_F(OverlapTest, ThePointFindsTheObjectsDrawnThereTopmostFirst) {
    struct Case {
        Vec2 point;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {{25.0F, 0.0F}, {"front", "plain"}},
        {{-45.0F, 45.0F}, {"plain"}},
        // The turned square's corner reaches 70 along the axis but not 60 off the diagonal.
        {{300.0F + 68.0F, 0.0F}, {"turned"}},
        {{300.0F + 45.0F, 45.0F}, {}},
        // 10 in the parent's scale of two is 20 on the canvas, and 20 wide is 40.
        {{-400.0F + 20.0F + 18.0F, 0.0F}, {"small"}},
        {{-400.0F + 20.0F + 22.0F, 0.0F}, {}},
        {{20.0F, 300.0F}, {"clipped", "frame"}},
        {{70.0F, 300.0F}, {}},
        {{0.0F, -200.0F}, {}},
    };
    for (const Case& test : cases) {
        ObjectsAtPoint(GetEngine(), test.point, m_found);
        EXPECT_EQ(Names(m_found), test.expected) << "at " << test.point.x << ", " << test.point.y;
    }
}

TEST_F(OverlapTest, TheRectangleFindsWhatTouchesItOrLiesInside) {
    struct Case {
        Rect rect;
        RectOverlap overlap;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {{{0.0F, 0.0F}, {120.0F, 120.0F}}, RectOverlap::Inside, {"front", "plain"}},
        {{{0.0F, 0.0F}, {90.0F, 90.0F}}, RectOverlap::Inside, {"front"}},
        {{{0.0F, 0.0F}, {90.0F, 90.0F}}, RectOverlap::Touches, {"front", "plain"}},
        // A box beside the turned square's flat side overlaps its bounding box only.
        {{{300.0F + 60.0F, 60.0F}, {20.0F, 20.0F}}, RectOverlap::Touches, {}},
        {{{300.0F + 65.0F, 0.0F}, {20.0F, 20.0F}}, RectOverlap::Touches, {"turned"}},
        {{{300.0F, 0.0F}, {120.0F, 120.0F}}, RectOverlap::Inside, {}},
        {{{300.0F, 0.0F}, {150.0F, 150.0F}}, RectOverlap::Inside, {"turned"}},
        // Inside the clipped child's right half, which the frame hides.
        {{{90.0F, 300.0F}, {10.0F, 10.0F}}, RectOverlap::Touches, {}},
    };
    for (const Case& test : cases) {
        ObjectsInRect(GetEngine(), test.rect, test.overlap, m_found);
        EXPECT_EQ(Names(m_found), test.expected)
            << "rect at " << test.rect.center.x << ", " << test.rect.center.y << " size " << test.rect.size.x;
    }
}

TEST_F(OverlapTest, AQueryBelowOneObjectSeesOnlyItsSubtreeInCanvasPlace) {
    GameObject* scaled = GetEngine().FindObject("scaled");
    ASSERT_NE(scaled, nullptr);
    ObjectsAtPoint(*scaled, {-400.0F + 20.0F, 0.0F}, m_found);
    EXPECT_EQ(Names(m_found), std::vector<std::string>{"small"});
    ObjectsInRect(*scaled, {{0.0F, 0.0F}, {100.0F, 100.0F}}, RectOverlap::Touches, m_found);
    EXPECT_TRUE(m_found.empty()) << "the plain target lies outside the subtree";
}

} // namespace
} // namespace casino::testing
