#pragma once
// How set orders two texts, shared by its handler and the dispatch loop's compare of a text with a
// string constant.
#include <cstring>

#include "core/counted_string.h"

// -1, 0 or 1 as the texts compare byte by byte up to their first zero, a missing record or text
// reading as the empty text; but a missing text against a non-empty one gives 1 whichever side the
// missing one is on. One record is always equal to itself.
inline int VM_CompareTexts(const CountedString* left, const CountedString* right)
{
    if (left == right)
        return 0;
    const char* a = left && left->text ? left->text : "";
    const char* b = right && right->text ? right->text : "";
    const bool leftNull = !left || !left->text;
    const bool rightNull = !right || !right->text;
    if ((leftNull && *b) || (rightNull && *a))
        return 1;
    const int c = std::strcmp(a, b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}
