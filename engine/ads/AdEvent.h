#pragma once
// AdEvent: the handlers attached to one kind of advert event. Events are raised on the
// main loop only (see AdEventQueue); handlers may attach or detach others while it runs.

#include <functional>
#include <utility>
#include <vector>

namespace furrow {

template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    // Returns an id for Remove.
    int Add(Handler handler) {
        _handlers.emplace_back(_nextId, std::move(handler));
        return _nextId++;
    }
    void Remove(int id) {
        std::erase_if(_handlers, [id](const auto& h) { return h.first == id; });
    }
    AdEvent& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }
    size_t size() const { return _handlers.size(); }

    void Raise(Args... args) const {
        auto handlers = _handlers;
        for (const auto& h : handlers) {
            h.second(args...);
        }
    }

private:
    std::vector<std::pair<int, Handler>> _handlers;
    int _nextId = 1;
};

}  // namespace furrow
