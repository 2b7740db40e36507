#pragma once

#include <string>

#include "platform/engine/handle.h"
#include "platform/services/purchase_service.h"

namespace casino {

class Engine;

// The sandbox store's confirm sheet as an overlay of the engine: a dimmed screen with a
// panel, the question and the buttons "Buy" and "Cancel". It lives in the persistent
// scene so that a scene change under it does not lose the answer.
//
// Objects: "PurchaseConfirmSheet" (the overlay), its children "Panel", "m_questionText",
// "Button Buy" and "Button Cancel". The device's back key answers Cancel.
class EngineConfirmSheet final : public ConfirmSheet {
public:
    static constexpr const char* kObjectName = "PurchaseConfirmSheet";

    explicit EngineConfirmSheet(Engine& engine);

    void Ask(const std::string& question, std::function<void(ConfirmAnswer)> answer) override;

private:
    Engine& m_engine;
    ObjectHandle m_open;
};

} // namespace casino
