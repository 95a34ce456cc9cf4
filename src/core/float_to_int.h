#pragma once
// Float to int32 as the processor's conversion does it: a NaN or a value outside the int32 range
// gives INT32_MIN.
#include <cstdint>

int32_t Float_ToInt32Nearest(float value);   // ties to even
int32_t Float_ToInt32Trunc(float value);     // toward zero
int32_t Float_ToInt32Floor(float value);
