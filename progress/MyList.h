#pragma once

#include <cstddef>
#include <deque>
#include <utility>

#include "progress/SaveSystem.h"

namespace vexmoor {

// The ordered lists of the save record. A plain growable list, except that Add writes the whole
// record once the element is in. The record only ever grows its lists through Add: nothing
// removes, replaces or reorders elements.
//
// Elements never move once added (a deque keeps their addresses when it grows), so a reference
// to an element, such as a theme's progress record, stays valid for the life of the list.
template <class T>
class MyList {
public:
    MyList() = default;
    // A list holding `items`, without saving (the save-file reader, tests).
    explicit MyList(std::deque<T> items) : items_(std::move(items)) {}

    // Appends `item`, then saves the whole record. Returns the element in the list.
    T& Add(T item) {
        T& added = items_.emplace_back(std::move(item));
        SaveSystem::SavePlayer();
        return added;
    }

    [[nodiscard]] int Count() const { return static_cast<int>(items_.size()); }
    [[nodiscard]] bool IsEmpty() const { return items_.empty(); }

    // Element `position`, 0 to Count() - 1.
    [[nodiscard]] T& operator[](int position) { return items_[static_cast<std::size_t>(position)]; }
    [[nodiscard]] const T& operator[](int position) const { return items_[static_cast<std::size_t>(position)]; }

    [[nodiscard]] auto begin() { return items_.begin(); }
    [[nodiscard]] auto end() { return items_.end(); }
    [[nodiscard]] auto begin() const { return items_.begin(); }
    [[nodiscard]] auto end() const { return items_.end(); }

private:
    std::deque<T> items_;
};

}  // namespace vexmoor
