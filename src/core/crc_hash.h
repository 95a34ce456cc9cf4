#pragma once
// CRC-32 with the reflected polynomial 0xEDB88320, started at 0xFFFFFFFF and without the final
// inversion: the bucket hash of named variable lists, also used by the data structures and the
// network code. ("abc" gives 0xCADBBE3D, the inverse of the usual CRC-32 0x352441C2.)
#include <cstddef>
#include <cstdint>

// Builds the 256-entry table; the hash functions build it on first use when nobody has yet.
void CRC_InitTable();
// The CRC of the bytes up to the terminator; a null text gives 0xFFFFFFFF, as the empty text does.
uint32_t CRC_HashString(const char* text);
// The same over a block; a length of 0 or less gives 0xFFFFFFFF.
uint32_t CRC_HashBuffer(const void* data, int64_t length);
