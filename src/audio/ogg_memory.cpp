/*
 * Feeds Ogg Vorbis data to the Tremor decoder from memory or from a file, and reads stream
 * information or decodes whole streams to PCM. Memory images go through four callbacks that move a
 * position within the caller's bytes. A scoped decoder pairs each successful open with one clear,
 * so the reading functions can return early. The bytes must outlive the decoder that reads them.
 */
#include "audio/ogg_memory.h"

#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "audio/audio_sound.h"
#include "core/console.h"

namespace {

// Behaves like fread: it copies what is left when less remains than was asked, and returns whole
// items. With 10 bytes left, a request for 1 x 4096 copies 10 and returns 10; at the end it
// returns 0.
size_t ReadMemory(void* out, size_t itemSize, size_t count, void* source)
{
    auto* reader = static_cast<OggMemoryReader*>(source);
    if (itemSize == 0) return 0;
    // Cannot wrap, because opening starts the position at 0 and both reading and seeking keep it
    // within the size.
    const size_t left = reader->size - reader->position;
    const size_t n = std::min(count * itemSize, left);
    std::memcpy(out, reader->bytes + reader->position, n);
    reader->position += n;
    return n / itemSize;
}

// Positions past the end stop at the end and answer -1.
int SeekMemory(void* source, ogg_int64_t offset, int whence)
{
    auto* reader = static_cast<OggMemoryReader*>(source);
    // Unsigned sums let one comparison catch both ends. From position 40 of 100 bytes, an offset
    // of -10 gives 30, while -50 wraps to a huge value and is refused like a target past the end.
    uint64_t target;
    switch (whence) {
    case SEEK_SET: target = uint64_t(offset); break;
    case SEEK_CUR: target = uint64_t(reader->position) + uint64_t(offset); break;
    case SEEK_END: target = uint64_t(reader->size) + uint64_t(offset); break;
    default: return -1;
    }
    if (target > reader->size) {
        reader->position = reader->size;
        return -1;
    }
    reader->position = size_t(target);
    return 0;
}

// Nothing to release, since the reader does not own its bytes.
int CloseMemory(void*) { return 0; }

long TellMemory(void* source) { return long(static_cast<OggMemoryReader*>(source)->position); }

constexpr ov_callbacks kMemoryCallbacks = {ReadMemory, SeekMemory, CloseMemory, TellMemory};

}  // namespace

int Ogg_OpenMemory(OggMemoryReader& reader, OggVorbis_File* file)
{
    reader.position = 0;
    // The decoder keeps the reader's address for later reads, so the reader must stay in place
    // until the decoder is cleared.
    return ov_open_callbacks(&reader, file, nullptr, 0, kMemoryCallbacks);
}

int Ogg_OpenSound(const AudioSound& sound, OggMemoryReader& reader, OggVorbis_File* file)
{
    if (!sound.streamed) {
        reader = OggMemoryReader{sound.data, sound.dataSize, 0};
        return Ogg_OpenMemory(reader, file);
    }
    FILE* opened = std::fopen(sound.streamPath.c_str(), "rb");
    if (!opened) return kOggFileNotOpened;
    // The decoder closes the file when it is cleared.
    const int error = ov_open(opened, file, nullptr, 0);
    // A failed open leaves the file with the caller, so it is closed here.
    if (error != 0) std::fclose(opened);
    return error;
}

namespace {

// An open decoder that is cleared when it goes out of scope.
class Decoder {
public:
    Decoder(const uint8_t* bytes, size_t size) : m_reader{bytes, size, 0}
    {
        // A failed open needs no clearing, so the destructor looks at the stored code first.
        m_error = Ogg_OpenMemory(m_reader, &m_file);
    }
    explicit Decoder(FILE* file)
    {
        m_error = ov_open(file, &m_file, nullptr, 0);
        if (m_error != 0) std::fclose(file);
    }
    ~Decoder()
    {
        if (m_error == 0) ov_clear(&m_file);
    }
    // A copy would clear the same decoder twice, and its callbacks would still point at the first
    // object's reader.
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    int Error() const { return m_error; }
    OggVorbis_File* File() { return &m_file; }

    bool Info(OggInfo& info)
    {
        const vorbis_info* vi = ov_info(&m_file, -1);
        if (!vi) return false;
        info.channels = vi->channels;
        info.sampleRate = int32_t(vi->rate);
        const ogg_int64_t total = ov_pcm_total(&m_file, -1);
        // A negative total is an error code, for example from a stream that cannot seek; it is
        // reported as no samples.
        info.totalSamples = total < 0 ? 0 : total;
        return info.channels > 0 && info.sampleRate > 0;
    }

private:
    OggMemoryReader m_reader{nullptr, 0, 0};
    OggVorbis_File m_file{};
    int m_error = 0;
};

}  // namespace

bool Ogg_ReadInfo(const uint8_t* bytes, size_t size, OggInfo& info, int& error)
{
    Decoder decoder(bytes, size);
    error = decoder.Error();
    // False with error 0 means the stream opened but gave no usable channel count or rate.
    return error == 0 && decoder.Info(info);
}

bool Ogg_ReadFileInfo(const std::string& path, OggInfo& info, int& error)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        // A file that does not open is reported with the decoder's own read error, so callers
        // handle one set of codes.
        error = OV_EREAD;
        return false;
    }
    Decoder decoder(file);
    error = decoder.Error();
    return error == 0 && decoder.Info(info);
}

bool Ogg_DecodeWhole(const uint8_t* bytes, size_t size, const char* name, PcmData& out, tagIConsole& console)
{
    if (!bytes || size == 0) return false;
    console.Output("Decoding ogg %s ...\n", name);
    Decoder decoder(bytes, size);
    OggInfo info;
    if (decoder.Error() != 0 || !decoder.Info(info)) {
        console.Output("Error %d opening ogg stream for %s\n", decoder.Error() != 0 ? decoder.Error() : OV_EBADHEADER, name);
        return false;
    }
    // The buffer formats hold one or two channels; more would be read as the wrong frames.
    if (info.channels > 2) {
        console.Output("Ogg stream for %s has %d channels: only mono and stereo are played\n", name, info.channels);
        return false;
    }
    out.channels = info.channels;
    out.bitsPerSample = 16;
    out.sampleRate = info.sampleRate;
    // One frame is a 16-bit sample per channel: 2 bytes for mono, 4 for stereo.
    const int64_t frameBytes = info.channels == 1 ? 2 : 4;
    const int64_t expected = info.totalSamples * frameBytes;
    // The limit is compared in frames: 256 MiB allows 67,108,864 stereo frames.
    if (info.totalSamples > kOggMaxDecodedBytes / frameBytes) {
        console.Output("ERROR: failed to allocate buffer of %lld bytes for sound %s\n", (long long)expected, name);
        return false;
    }
    // Room for what the stream announces, filled as it decodes: a stream that announces more than
    // it holds costs no more than it decodes.
    out.bytes.reserve(size_t(expected));
    size_t filled = 0;
    int bitstream = 0;
    while (filled < size_t(expected)) {
        // Grows the output by at most 64 KiB ahead of the data; a single read often returns less,
        // and the next round continues from what was filled.
        const size_t want = std::min<size_t>(size_t(expected) - filled, 1 << 16);
        out.bytes.resize(filled + want);
        const long got = ov_read(decoder.File(), reinterpret_cast<char*>(out.bytes.data() + filled), int(want), &bitstream);
        if (got < 0) {
            console.Output("ov_read error: %ld\n", got);
            break;
        }
        if (got == 0) break;
        filled += size_t(got);
    }
    if (int64_t(filled) != expected)
        console.Output("Ogg unexpected decompressed size: %lld (expected: %lld)\n", (long long)filled, (long long)expected);
    // Drops the unused tail of the last growth and any partial frame: 4,098 stereo bytes become
    // 4,096.
    out.bytes.resize(filled - filled % size_t(frameBytes));
    return !out.bytes.empty();
}
