#pragma once

// The purchases of a scene that sells (the bank, the store, the slide puzzle).
//
// Each opening initialises the platform's purchase service with the scene's own
// catalogue, which replaces the catalogue of the last scene that sold, and routes the
// service's answers to the scene's controller for as long as it lives. A purchase of a
// product outside the catalogue (one the buyer made in another scene, which the store
// delivers to whoever listens by then) is answered Pending and not shown to the
// controller: the service keeps it open and delivers it again when the scene that
// sells it opens, instead of this scene completing it with nothing.
//
//   void KenoBankMgr::Start() { InitializeCatalogue(*this, {{"com.casino.bank1", "Bank", "$0.99"}}); }
//
// The controller provides
//   void OnInitialized(PurchaseService&);
//   void OnInitializeFailed(const std::string& reason);
//   PurchaseProcessing ProcessPurchase(const PurchaseReceipt&);
//   void OnPurchaseFailed(const std::string& productId, PurchaseFailureReason);

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/log.h"
#include "platform/services/engine_link.h"
#include "platform/services/platform.h"
#include "platform/services/purchase_service.h"

namespace casino {

template <typename Seller>
void InitializeCatalogue(Seller& seller, std::vector<ProductDefinition> products) {
    auto own = std::make_shared<std::vector<std::string>>();
    for (const ProductDefinition& product : products) {
        own->push_back(product.m_id);
    }
    const auto isOwn = [own](const std::string& productId) {
        return std::find(own->begin(), own->end(), productId) != own->end();
    };
    // The controller behind the handle, or nullptr once its object is gone.
    const ObjectHandle self = seller.Object().Handle();
    const auto live = [self]() -> Seller* {
        GameObject* object = self.Get();
        return object != nullptr ? object->template GetComponent<Seller>() : nullptr;
    };
    PurchaseService& service = Platform::Instance().Purchases();
    PurchaseCallbacks callbacks;
    callbacks.m_onInitialized = [live, &service] {
        if (Seller* controller = live()) {
            controller->OnInitialized(service);
        }
    };
    callbacks.m_onInitializeFailed = [live](const std::string& reason) {
        if (Seller* controller = live()) {
            controller->OnInitializeFailed(reason);
        }
    };
    callbacks.m_onPurchaseComplete = [live, isOwn](const PurchaseReceipt& receipt) {
        if (!isOwn(receipt.m_productId)) {
            log::Info("purchases: {} is not sold here; it stays open for the scene that sells it",
                      receipt.m_productId);
            return PurchaseProcessing::Pending;
        }
        if (Seller* controller = live()) {
            return controller->ProcessPurchase(receipt);
        }
        return PurchaseProcessing::Pending;
    };
    callbacks.m_onPurchaseFailed = [live, isOwn](const std::string& productId, PurchaseFailureReason reason) {
        if (!isOwn(productId)) {
            log::Info("purchases: the purchase of {}, which is not sold here, failed: {}", productId,
                      ToString(reason));
            return;
        }
        if (Seller* controller = live()) {
            controller->OnPurchaseFailed(productId, reason);
        }
    };
    service.Initialize(std::move(products), std::move(callbacks), OwnerOf(self));
}

} // namespace casino
