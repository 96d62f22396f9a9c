#pragma once
// The components of one object, in the order they were added. Nearly every object has one
// (a field's tiles: their tile component alone), so the first lives in the list itself and
// only a second one moves them all to the heap; the list is two thirds of a std::vector.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace furrow {

class Component;

class ComponentList {
public:
    using Item = std::unique_ptr<Component>;
    using const_iterator = const Item*;

    ComponentList() {}
    ComponentList(const ComponentList&) = delete;
    ComponentList& operator=(const ComponentList&) = delete;
    ~ComponentList() {
        clear();
        _at.one.~Item();
    }

    const Item* begin() const { return data(); }
    const Item* end() const { return data() + _size; }
    Item* begin() { return data(); }
    Item* end() { return data() + _size; }
    size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    const Item& operator[](size_t i) const { return data()[i]; }
    Item& operator[](size_t i) { return data()[i]; }

    void push_back(Item item) {
        if (_size == _capacity) {
            Grow();
        }
        data()[_size++] = std::move(item);
    }

    // Removes (and so destroys) the component at `at`; the ones after it move up.
    void erase(const Item* at) {
        Item* const first = data();
        Item gone = std::move(first[at - first]);
        for (Item* p = first + (at - first); p + 1 < end(); ++p) {
            *p = std::move(p[1]);
        }
        --_size;
        gone.reset();
    }

    // Destroys the components first to last, as a vector would, and goes back to holding one
    // in place.
    void clear() {
        for (uint32_t i = 0; i < _size; ++i) {
            data()[i].reset();
        }
        _size = 0;
        if (_capacity > 1) {
            delete[] _at.heap;
            new (&_at.one) Item();
            _capacity = 1;
        }
    }

private:
    Item* data() { return _capacity == 1 ? &_at.one : _at.heap; }
    const Item* data() const { return _capacity == 1 ? &_at.one : _at.heap; }

    void Grow() {
        const uint32_t capacity = _capacity * 2;
        auto* grown = new Item[capacity];
        for (uint32_t i = 0; i < _size; ++i) {
            grown[i] = std::move(data()[i]);
        }
        if (_capacity == 1) {
            _at.one.~Item();
        } else {
            delete[] _at.heap;
        }
        _at.heap = grown;
        _capacity = capacity;
    }

    // The one component in place while there is room for one, else the heap's array.
    union Storage {
        Storage() : one() {}
        ~Storage() {}
        Item one;
        Item* heap;
    } _at;
    uint32_t _size = 0;
    uint32_t _capacity = 1;
};

}  // namespace furrow
