#pragma once
// Upper and lower case of 16-bit code points by our own tables (the simple one-to-one case
// mappings of Unicode 14 in the Basic Multilingual Plane), so that case changes never depend on
// the process locale.
#include <cstdint>

// c itself when it has no mapping.
uint32_t Char_ToLower(uint32_t c);
uint32_t Char_ToUpper(uint32_t c);
