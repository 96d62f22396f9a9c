#pragma once
// HrefManager: sits beside a LinkText and opens the page of a tapped link, looked up by the
// link's name in a list. It listens from its first start until it is disabled; enabling it
// again does not bring the listener back.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"

namespace furrow {

struct HyperLinkDetails {
    std::string hyperlinkName;
    std::string hyperlinkURL;
};

class HrefManager : public Component {
public:
    std::vector<HyperLinkDetails> hyperLinkDetails;

    void OnStart() override;
    void OnDisable() override;

    void OnHrefClick(std::string hrefName);

private:
    void OnLinkTapped(const std::string& name) { OnHrefClick(name); }

    std::optional<ListenerId> _subscription;

public:
    FURROW_CALLS(HrefManager, FURROW_CALL(OnHrefClick))
};

}  // namespace furrow
