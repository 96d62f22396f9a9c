#pragma once
// FallbackAdInitializer: starts the fallback ad network when its object starts, with the
// game identifier of the running platform and the test flag. Set the identifiers and
// the flag before then (in OnCreate of a neighbour). Once the network reports it is
// ready, `isReady` turns true and the FallbackInterstitial on the same object starts
// loading.

#include <string>

#include "engine/core/Component.h"

namespace furrow {

class FallbackAdInitializer : public Component {
public:
    std::string androidGameId;
    std::string iosGameId;
    bool testMode = false;

    bool isReady() const { return _ready; }

    void OnStart() override;

private:
    bool _ready = false;
};

}  // namespace furrow
