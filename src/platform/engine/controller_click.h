#pragma once

#include <type_traits>

#include "platform/engine/button.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"

namespace casino {

// Binds a press of the button to an operation of the scene's controller, reached through
// the handle of the controller's object, so that a press landing while the scene goes away
// does nothing. The operation takes the controller, and the pressed object if it asks for
// it.
template <typename Controller, typename Operation>
void OnClickOf(Button& button, ObjectHandle owner, Operation operation) {
    button.AddClickHandler([owner, operation](GameObject& pressed) {
        GameObject* live = owner.Get();
        Controller* controller = live != nullptr ? live->GetComponent<Controller>() : nullptr;
        if (controller == nullptr) {
            return;
        }
        if constexpr (std::is_invocable_v<Operation, Controller&, GameObject&>) {
            operation(*controller, pressed);
        } else {
            operation(*controller);
        }
    });
}

} // namespace casino
