#pragma once
// The components of one object, in the order they were added. Nearly every object has one
// (a field's tiles: their tile component alone), so the first lives in the list itself and
// only a second one moves them all to the heap; the list is no bigger than a std::vector.

#include <cstdint>
#include <memory>
#include <utility>

namespace furrow {

class Component;

class ComponentList {
public:
    using Item = std::unique_ptr<Component>;
    using const_iterator = const Item*;

    ComponentList() = default;
    ComponentList(const ComponentList&) = delete;
    ComponentList& operator=(const ComponentList&) = delete;
    ~ComponentList() { clear(); }

    const Item* begin() const { return _data; }
    const Item* end() const { return _data + _size; }
    Item* begin() { return _data; }
    Item* end() { return _data + _size; }
    size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    const Item& operator[](size_t i) const { return _data[i]; }
    Item& operator[](size_t i) { return _data[i]; }

    void push_back(Item item) {
        if (_size == _capacity) {
            Grow();
        }
        _data[_size++] = std::move(item);
    }

    // Removes (and so destroys) the component at `at`; the ones after it move up.
    void erase(const Item* at) {
        Item gone = std::move(_data[at - _data]);
        for (Item* p = _data + (at - _data); p + 1 < end(); ++p) {
            *p = std::move(p[1]);
        }
        --_size;
        gone.reset();
    }

    // Destroys the components first to last, as a vector would, and keeps the storage.
    void clear() {
        for (uint32_t i = 0; i < _size; ++i) {
            _data[i].reset();
        }
        _size = 0;
        if (_data != &_one) {
            delete[] _data;
            _data = &_one;
            _capacity = 1;
        }
    }

private:
    void Grow() {
        const uint32_t capacity = _capacity * 2;
        auto* grown = new Item[capacity];
        for (uint32_t i = 0; i < _size; ++i) {
            grown[i] = std::move(_data[i]);
        }
        if (_data != &_one) {
            delete[] _data;
        }
        _data = grown;
        _capacity = capacity;
    }

    Item* _data = &_one;
    uint32_t _size = 0;
    uint32_t _capacity = 1;
    Item _one;
};

}  // namespace furrow
