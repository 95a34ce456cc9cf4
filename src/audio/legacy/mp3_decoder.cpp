/*
 * Decodes an MP3 image through mpg123 in feed mode: the whole image is handed over once, then PCM
 * blocks are read until the library has no more to give. The output formats are narrowed to 16-bit
 * mono or stereo beforehand, which the fixed sample size in the result relies on. On failure the
 * output is empty and `failure` holds the reason.
 */
#include "audio/legacy/mp3_decoder.h"

#include <mpg123.h>

namespace {

bool LibraryReady()
{
    // Runs once per process and keeps the result, so a failed start is not tried again.
    static const bool ready = mpg123_init() == MPG123_OK;
    return ready;
}

// Owns the handle so that each return from Mp3_Decode frees it. Copying is barred because two
// owners would delete it twice. The handle may be null and must be tested before use.
struct Decoder {
    mpg123_handle* handle = nullptr;
    Decoder() : handle(mpg123_new(nullptr, nullptr)) {}
    ~Decoder()
    {
        if (handle) mpg123_delete(handle);
    }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
};

// Every rate MPEG audio has, as signed 16-bit mono or stereo only.
bool SetOutputFormats(mpg123_handle* handle)
{
    if (mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0) != MPG123_OK) return false;
    // Clears the accepted formats first, so that only those added in the loop remain.
    if (mpg123_format_none(handle) != MPG123_OK) return false;
    for (long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L}) {
        if (mpg123_format(handle, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK) return false;
    }
    return true;
}

}  // namespace

bool Mp3_Decode(const uint8_t* bytes, size_t size, PcmData& out, const char*& failure)
{
    out = PcmData{};
    if (!bytes || size == 0) {
        failure = "no data";
        return false;
    }
    Decoder decoder;
    if (!LibraryReady() || !decoder.handle || !SetOutputFormats(decoder.handle)) {
        failure = "the MP3 decoder did not start";
        return false;
    }
    if (mpg123_open_feed(decoder.handle) != MPG123_OK || mpg123_feed(decoder.handle, bytes, size) != MPG123_OK) {
        failure = "the MP3 data could not be read";
        return false;
    }
    unsigned char block[16384];
    for (;;) {
        size_t done = 0;
        const int result = mpg123_read(decoder.handle, block, sizeof block, &done);
        // The last read may answer "done" together with data: it is kept.
        if (done > kMp3MaxDecodedBytes - out.bytes.size()) {
            failure = "the MP3 sound is too long";
            out = PcmData{};
            return false;
        }
        out.bytes.insert(out.bytes.end(), block, block + done);
        if (result == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(decoder.handle, &rate, &channels, &encoding);
            // The first format holds for the whole sound.
            if (out.sampleRate == 0) {
                out.sampleRate = int32_t(rate);
                out.channels = channels;
                out.bitsPerSample = 16;
            }
            continue;
        }
        // A successful read without data also ends the loop; going on could spin for ever.
        if (result == MPG123_OK && done > 0) continue;
        // The whole image was fed: needing more means it ended; anything else is damage.
        break;
    }
    if (out.sampleRate == 0 || out.channels < 1 || out.channels > 2 || out.bytes.empty()) {
        failure = "no MP3 frame";
        out = PcmData{};
        return false;
    }
    // Drops a partial frame at the end, so that the size divides evenly: with 4-byte frames, 4098
    // bytes become 4096.
    out.bytes.resize(out.bytes.size() - out.bytes.size() % size_t(out.BytesPerFrame()));
    return true;
}
