/*
 * Follows objects through destruction, slot reuse and deactivation to pin down what handles and
 * lookups answer. A handle pairs a slot index with a generation, so an old handle to a reused slot
 * differs from the new one only in the generation.
 */
#include "engine_fixture.h"
#include "platform/engine/object_registry.h"

namespace casino::testing {
namespace {

using HandleTest = EngineTest;

TEST_F(HandleTest, AHandleStopsResolvingWhenItsObjectIsDestroyedAndItsSlotReused) {
    GameObject* first = nullptr;
    Load([&](Scene& scene) { first = &scene.Root().CreateChild("first"); });
    const ObjectHandle handle = first->Handle();
    EXPECT_EQ(handle.Get(), first);
    first->Destroy();
    EXPECT_EQ(handle.Get(), nullptr) << "marked objects resolve to nothing at once";
    // The frame lets the marked object be removed, which frees its slot for the next child.
    Frames(1);
    GameObject& second = GetEngine().Scenes().Find("TestScene")->Root().CreateChild("second");
    EXPECT_EQ(second.Handle().index, handle.index) << "the slot is reused";
    EXPECT_NE(second.Handle().generation, handle.generation);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(second.Handle().Get(), &second);
    EXPECT_EQ(ObjectHandle{}.Get(), nullptr);
}

TEST_F(HandleTest, ActiveInTheHierarchyNeedsEveryParentActive) {
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
    Load([&](Scene& scene) {
        parent = &scene.Root().CreateChild("parent");
        child = &parent->CreateChild("child");
    });
    parent->SetActive(false);
    EXPECT_TRUE(child->IsActiveSelf());
    EXPECT_FALSE(child->IsActive());
    parent->SetActive(true);
    EXPECT_TRUE(child->IsActive());
    EXPECT_EQ(child->Path(), "TestScene/parent/child");
    // The lookup path leaves out the scene name that Path puts in front.
    EXPECT_EQ(GetEngine().FindObject("parent/child"), child);
}

} // namespace
} // namespace casino::testing
