/*
 * Ties the player state store to the persistent scene. Attach finds or builds the object and its
 * component, and the notification methods pass the application's events to the store.
 */
#include "state/common_mgr_object.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "state/common_mgr.h"

namespace casino {

CommonMgrObject& CommonMgrObject::Attach(Engine& engine) {
    GameObject& root = engine.Scenes().Persistent().Root();
    GameObject* object = FindInTree(root, OBJECT_NAME, Preference::Any);
    if (object == nullptr) {
        object = &root.CreateChild(OBJECT_NAME);
    }
    CommonMgrObject* component = object->GetComponent<CommonMgrObject>();
    if (component == nullptr) {
        component = &object->AddComponent<CommonMgrObject>();
    }
    // Called for its side effect: a first access creates the store and loads it, before any
    // notification arrives.
    CommonMgr::Instance();
    return *component;
}

void CommonMgrObject::OnApplicationPause(bool paused) {
    CommonMgr::Instance().OnApplicationPause(paused ? AppFocus::Background : AppFocus::Foreground);
}

void CommonMgrObject::OnApplicationQuit() { CommonMgr::Instance().OnApplicationQuit(); }

} // namespace casino
