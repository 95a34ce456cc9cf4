#pragma once
// The runner's built-in constants in the order Code_Constant_Init defines them; all are reals.
#include <cstdint>

struct BuiltinConstant {
    const char* name;
    double value;
};

extern const BuiltinConstant kBuiltinConstants[];
extern const int32_t kBuiltinConstantCount;
