#pragma once
// What the value rules need from the script-object runtime, which sits above the core: the object
// runtime fills these at start-up. Until it does, objects read as NaN and print nothing (a null
// object prints "null"), and white space in number texts is the basic set.
#include <cstddef>
#include <cstdint>

#include "core/value.h"

struct ValueObjectHooks {
    // The number an object reads as through its primitive value (NaN when it has none).
    double (*toNumber)(const ScriptValue& object) = nullptr;
    // Appends the text of the object's "toString" to a growable text buffer (see TextBuffer_Append).
    // Called once per walk and object; the visit-stamp check is the hook's.
    void (*appendText)(char*& cursor, char*& buffer, size_t& capacity, const ScriptValue& object) = nullptr;
    // The object runtime's white-space test for number texts.
    bool (*isWhiteSpace)(uint32_t codePoint) = nullptr;
};

extern ValueObjectHooks g_ValueObjectHooks;
