#pragma once
// Stored file positions are 64-bit; the file digests size their reads with the low 32 bits.
#include <cstdint>

inline int32_t FilePos_ToInt(int64_t position) { return static_cast<int32_t>(static_cast<uint32_t>(position)); }
