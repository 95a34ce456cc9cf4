#pragma once
// MD5 message digest (RFC 1321), fed in pieces: MD5_Init, any number of MD5_Update, MD5_Final.
#include <cstddef>
#include <cstdint>

struct MD5Context {
    uint32_t bitCount[2];  // message length in bits, low word then high word
    uint32_t state[4];     // A, B, C, D
    uint8_t buffer[64];    // bytes of the block being filled
    uint8_t digest[16];    // written by MD5_Final
};

void MD5_Init(MD5Context* context);
void MD5_Update(MD5Context* context, const void* bytes, size_t length);
// Pads the message, processes the last block(s) and stores the 16-byte digest in the context.
void MD5_Final(MD5Context* context);
