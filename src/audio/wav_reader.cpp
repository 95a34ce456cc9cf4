/*
 * Walks the chunks of a RIFF WAVE image from byte 12 on, keeps the format from "fmt " and finishes
 * at the first "data" chunk. Wav_Find answers a pointer into the caller's image, good only as long
 * as that image stays; Wav_Read runs the same search and copies the samples. Both write their
 * result only on success and the reason only on failure.
 */
#include "audio/wav_reader.h"

#include <algorithm>

#include "core/byte_span.h"

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

bool TagAt(const ByteSpan& span, size_t offset, const char* tag)
{
    return span.Contains(offset, 4) && std::memcmp(span.data + offset, tag, 4) == 0;
}

uint16_t U16At(const ByteSpan& span, size_t offset)
{
    // Little-endian, and without a bounds check: the caller tests the range with Contains first.
    return uint16_t(span.data[offset] | span.data[offset + 1] << 8);
}

}  // namespace

bool Wav_Find(const uint8_t* bytes, size_t size, WavSamples& out, const char*& failure)
{
    const ByteSpan span{bytes, size};
    if (!TagAt(span, 0, "RIFF") || !TagAt(span, 8, "WAVE")) {
        failure = "not a RIFF WAVE image";
        return false;
    }
    bool haveFormat = false;
    uint16_t channels = 0, bits = 0;
    uint32_t rate = 0;
    size_t at = 12;
    while (span.Contains(at, 8)) {
        uint32_t chunkSize = 0;
        span.ReadU32(at + 4, chunkSize);
        const size_t body = at + 8;
        if (TagAt(span, at, "fmt ")) {
            if (chunkSize < 16 || !span.Contains(body, 16)) {
                failure = "the format chunk is too short";
                return false;
            }
            uint16_t tag = U16At(span, body);
            // An extensible header keeps the real tag in the first two bytes of its subformat, at
            // offset 24, hence the 26 bytes. A shorter one keeps the extensible tag and is refused
            // below.
            if (tag == kFormatExtensible && chunkSize >= 26 && span.Contains(body, 26)) tag = U16At(span, body + 24);
            if (tag != kFormatPcm) {
                failure = "the samples are not integer PCM";
                return false;
            }
            channels = U16At(span, body + 2);
            span.ReadU32(body + 4, rate);
            bits = U16At(span, body + 14);
            haveFormat = true;
        } else if (TagAt(span, at, "data")) {
            if (!haveFormat) {
                failure = "the data chunk comes before the format chunk";
                return false;
            }
            if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate == 0 || rate > 384000) {
                failure = "unsupported channel count, sample size or rate";
                return false;
            }
            out.channels = channels;
            out.bitsPerSample = bits;
            out.sampleRate = static_cast<int32_t>(rate);
            size_t length = span.Contains(body, chunkSize) ? chunkSize : size - std::min(size, body);
            // In 16-bit stereo a frame is 4 bytes, so 601 bytes present are cut to 600.
            length -= length % size_t(channels * (bits / 8));
            out.bytes = bytes + body;
            out.size = length;
            return true;
        }
        // Chunks are padded to an even size.
        const size_t next = body + size_t(chunkSize) + (chunkSize & 1u);
        // The sum can wrap where size_t has 32 bits; going on from a smaller offset could repeat
        // the same chunks for ever.
        if (next <= at) break;
        at = next;
    }
    failure = haveFormat ? "no data chunk" : "no format chunk";
    return false;
}

bool Wav_Read(const uint8_t* bytes, size_t size, PcmData& out, const char*& failure)
{
    WavSamples samples;
    if (!Wav_Find(bytes, size, samples, failure)) return false;
    out.channels = samples.channels;
    out.bitsPerSample = samples.bitsPerSample;
    out.sampleRate = samples.sampleRate;
    out.bytes.assign(samples.bytes, samples.bytes + samples.size);
    return true;
}
