#pragma once
// MurmurHash3, x86 32-bit variant, as published.
#include <cstddef>
#include <cstdint>

uint32_t Hash_MurmurHash3(const void* bytes, size_t length, uint32_t seed);
// The hash of a zero-terminated text with seed 0 (maps mask it with 0x7FFFFFFF).
uint32_t Hash_MurmurHash3String(const char* text);
