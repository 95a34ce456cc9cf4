#pragma once
// A growable in-memory byte stream with one read/write position: the staging area of the
// data-structure write/read built-ins (hex text), the reader of zlib blocks inside asset data and
// the holder of scripts' stored texts. Values are little-endian and unaligned. A stream can also
// be a view on bytes of another stream; a view never frees or resizes them and must not outlive
// that stream.
//
// Reads never touch memory outside the data: a read at or past the end, at a negative position,
// or a 4/8-byte value read that would run past the end answers 0 and leaves the position where it
// was. A view cannot grow, so writes that do not fit into its bytes write nothing.
//
// As a saved-game record (core/save_record.h) its items lie back to back, unaligned.
#include <cstdint>
#include <string>

#include "core/save_record.h"

class CByteStream final : public SaveRecordWriter, public SaveRecordReader {
public:
    explicit CByteStream(int64_t size = 0);
    ~CByteStream();
    CByteStream(const CByteStream&) = delete;
    CByteStream& operator=(const CByteStream&) = delete;

    uint8_t* GetBuffer() const { return m_data; }
    int64_t GetSize() const { return m_size; }
    int64_t GetPosition() const { return m_position; }
    void SetPosition(int64_t position) { m_position = position; }
    bool IsView() const { return m_view; }

    // origin 0: from the start, 1: from the position, 2: from the end; others leave it. Not clamped.
    int64_t Seek(int64_t offset, int16_t origin);

    // Copies up to n bytes from the position and advances past them; answers the count.
    int64_t Read(void* destination, int64_t n);
    int64_t ReadBytes(void* destination, int64_t n) { return Read(destination, n); }
    // Writes n bytes at the position, growing the block to max(2 * size, position + n) when they
    // do not fit; answers n, or 0 when nothing was written.
    int64_t Write(const void* source, int64_t n);

    int32_t ReadInt32();
    int64_t ReadInt64();
    double ReadReal();
    // A 32-bit length and that many bytes, as a new zero-terminated memory-manager text; null for
    // length 0. A length beyond the data gives the bytes that remain.
    char* ReadString();

    void WriteInt32(int32_t value);
    void WriteInt64(int64_t value);
    void WriteReal(double value);
    // Writes the byte length (0 for null) and the bytes; answers the number of text bytes written.
    int64_t WriteString(const char* text);

    // Saved-game record items, unaligned.
    void PutS32(int32_t value) override { WriteInt32(value); }
    void PutU32(uint32_t value) override { Write(&value, 4); }
    void PutS16(int16_t value) override { Write(&value, 2); }
    void PutF32(float value) override { Write(&value, 4); }
    void PutF64(double value) override { WriteReal(value); }
    void PutText(const char* text) override;
    bool GetS32(int32_t& value) override { return ReadWhole(&value, 4); }
    bool GetU32(uint32_t& value) override { return ReadWhole(&value, 4); }
    bool GetS16(int16_t& value) override { return ReadWhole(&value, 2); }
    bool GetF32(float& value) override { return ReadWhole(&value, 4); }
    bool GetF64(double& value) override { return ReadWhole(&value, 8); }
    bool GetText(std::string& text) override;
    int64_t RemainingBytes() const override;
    int64_t ReadPlace() const override { return m_position; }
    void ReturnTo(int64_t place) override { m_position = place; }

    // The bytes before the position as upper-case hex text (new memory-manager text); null when
    // the position is 0.
    char* ToHexString() const;
    // Replaces the contents with the bytes of a hex text (either case). Characters other than hex
    // digits are skipped and a lone last digit is dropped. An empty text changes nothing.
    void FromHexString(const char* text);

    // As a view: shows n bytes of `source` from its position (at most what remains). As an owner:
    // appends min(n, remaining) bytes, or for n = 0 the whole source from its start. Advances the
    // source past what was taken and answers that count.
    int64_t CopyFrom(CByteStream* source, int64_t n, bool asView);

    // Replaces the data with the named file (found through FileNames()) without its first `skip`
    // bytes. When the file cannot be found or read, the stream is left empty. The position is not changed.
    void LoadFromFile(const char* name, int64_t skip);

    // Reads one compressed block at the position (a 32-bit length, then that many bytes of a zlib
    // stream) into a new stream at position 0, owned by the caller; null for a damaged block.
    CByteStream* ZDecompressStream();

private:
    void ReleaseData();
    bool MakeRoom(int64_t n);
    bool CanRead(int64_t n) const;
    // n bytes at the position into out when they are all there.
    bool ReadWhole(void* out, int64_t n);

    bool m_view = false;
    int64_t m_size = 0;
    int64_t m_position = 0;
    uint8_t* m_data = nullptr;
};

// Inflates `source` from its position to its end into `destination`. Answers 0 when the zlib
// stream ended, Z_DATA_ERROR (-3) when the data ran out or is damaged or wants a dictionary,
// Z_MEM_ERROR (-4), or -1 when the destination did not take all output.
int CByteStream_Inflate(CByteStream* source, CByteStream* destination);

// The byte substitution of stored script texts: a permutation of the 256 byte values derived from
// `seed`. Scramble maps through it, Unscramble through its inverse. `count` <= 0 means to the end.
void CByteStream_Scramble(CByteStream* stream, uint32_t seed, int64_t start, int64_t count);
void CByteStream_Unscramble(CByteStream* stream, uint32_t seed, int64_t start, int64_t count);

void CByteStream_Delete(CByteStream* stream);
