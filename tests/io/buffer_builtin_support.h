#pragma once
// For the tests of the buffer built-ins: the file built-ins' fixture with the buffer family
// registered instead, each call starting with no error reported.
#include "io/buffer_builtins.h"
#include "io/buffer_table.h"
#include "io/file_builtin_support.h"

namespace file_test {

struct BufferFamily {
    static constexpr const char* kProbe = "buffer_create";
    static void Register() { Buffer_RegisterBuiltins(); }
    static constexpr bool kEachCallClearsErrors = true;
};
class BufferBuiltinTest : public FamilyBuiltinTest<BufferFamily> {};

}  // namespace file_test
