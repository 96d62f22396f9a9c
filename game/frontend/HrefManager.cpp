#include "game/frontend/HrefManager.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/LinkText.h"

namespace furrow {

void HrefManager::OnStart() {
    if (LinkText* text = GetComponent<LinkText>()) {
        _subscription = text->onLinkClick.AddListener(*this, &HrefManager::OnLinkTapped);
    }
}

void HrefManager::OnDisable() {
    // Empty when no LinkText was found or the listener is already removed.
    if (!_subscription) {
        return;
    }
    if (LinkText* text = GetComponent<LinkText>()) {
        text->onLinkClick.RemoveListener(*_subscription);
    }
    _subscription.reset();
}

// By value: the call table passes the name by that signature.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void HrefManager::OnHrefClick(std::string hrefName) {
    Log::Debug("Click on the " + hrefName);
    for (const HyperLinkDetails& link : hyperLinkDetails) {
        if (link.hyperlinkName == hrefName) {
            // An empty address is a link the build left unset.
            if (!link.hyperlinkURL.empty()) {
                Application::OpenURL(link.hyperlinkURL);
            }
            return;
        }
    }
}

}  // namespace furrow
