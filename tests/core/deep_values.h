#pragma once
// Values nested as deep as a game can make them: arrays whose one element is the next array.
#include <cstdint>

#include "core/counted_array.h"
#include "core/value.h"

namespace deep_values {

// Makes `value` (holding nothing that needs release) an array chain `depth` arrays deep; the
// innermost array holds the real 7.
inline void MakeArrayChain(ScriptValue& value, int32_t depth)
{
    ScriptValue* at = &value;
    for (int32_t level = 0; level < depth; ++level) {
        at->kindWord = ValueKind::Array;
        at->flags = 0;
        at->arr = CountedArray_Create(at);
        CountedArray_EnsureRows(at->arr, 1);
        CountedArrayRow_EnsureLength(at->arr->rows[0], 1);
        at = &at->arr->rows[0].values[0];
    }
    *at = ScriptValue::MakeReal(7);
}

}  // namespace deep_values
