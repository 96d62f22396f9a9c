#pragma once
// BannerView: a banner of a fixed size at a screen position. It shows itself once it has
// loaded, unless hidden.

#include "engine/ads/Ad.h"

namespace furrow {

class BannerView : public Ad {
public:
    BannerView(const std::shared_ptr<AdService>& service, std::string unitId, AdSize size,
               AdPosition position, uint64_t serial);

    AdSize size() const { return _size; }
    AdPosition position() const { return _position; }

    void Show();
    void Hide();
    bool hidden() const { return _hidden; }
    // Loaded, not hidden, not destroyed: on screen.
    bool visible() const { return IsLoaded() && !_hidden && !destroyed(); }

private:
    AdSize _size;
    AdPosition _position;
    bool _hidden = false;
};

}  // namespace furrow
