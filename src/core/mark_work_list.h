#pragma once
#include <cstddef>
#include <cstdint>

#include "core/memory_manager.h"

class QMObjectBase;

// Objects marked but not yet walked. Marking through this list instead of recursion keeps a long
// chain of objects from exhausting the native stack; the list is kept between collections.
struct MarkWorkList {
    QMObjectBase** items = nullptr;
    int32_t capacity = 0;
    int32_t count = 0;
    bool draining = false;

    void Push(QMObjectBase* object)
    {
        if (count == capacity) {
            capacity = capacity == 0 ? 256 : capacity * 2;
            items = static_cast<QMObjectBase**>(MemResize(items, sizeof(QMObjectBase*) * static_cast<size_t>(capacity)));
        }
        items[count++] = object;
    }
};
