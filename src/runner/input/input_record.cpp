/*
 * Converts an InputState to and from a fixed-size byte record and streams those records through a
 * file, one per frame. RecordWriter and RecordReader walk a buffer with a running offset, so the
 * field order in InputRecord_Write and InputRecord_Read is the file format, and the two must
 * change together. InputRecordFile adds the mode: ReadFrame works only in playback and WriteFrame
 * only in recording.
 */
#include "runner/input/input_record.h"

#include <cstring>

#include "core/console.h"

namespace {

// Appends to a buffer the caller owns. No bounds are checked: the fields written must add up to no
// more than kInputRecordSize.
class RecordWriter {
public:
    explicit RecordWriter(uint8_t* out) : m_out(out) {}
    void U16(uint16_t v)
    {
        // Low byte first, whatever the machine's own order: 0x1234 becomes 34 12.
        m_out[m_at++] = uint8_t(v);
        m_out[m_at++] = uint8_t(v >> 8);
    }
    void I32(int32_t v)
    {
        // Unsigned, so that the shifts work on the plain bit pattern: -2 is written as FE FF FF
        // FF.
        const uint32_t u = uint32_t(v);
        for (int shift = 0; shift < 32; shift += 8) m_out[m_at++] = uint8_t(u >> shift);
    }
    void Bytes(const uint8_t* bytes, size_t count)
    {
        std::memcpy(m_out + m_at, bytes, count);
        m_at += count;
    }
    size_t At() const { return m_at; }

private:
    uint8_t* m_out;
    size_t m_at = 0;
};

class RecordReader {
public:
    explicit RecordReader(const uint8_t* in) : m_in(in) {}
    uint16_t U16()
    {
        const uint16_t v = uint16_t(m_in[m_at] | (m_in[m_at + 1] << 8));
        m_at += 2;
        return v;
    }
    int32_t I32()
    {
        uint32_t u = 0;
        // The byte is widened before the shift; as an int, a top byte of 0x80 or more would be
        // shifted into the sign bit.
        for (int shift = 0; shift < 32; shift += 8) u |= uint32_t(m_in[m_at++]) << shift;
        return int32_t(u);
    }
    void Bytes(uint8_t* out, size_t count)
    {
        std::memcpy(out, m_in + m_at, count);
        m_at += count;
    }
    size_t At() const { return m_at; }

private:
    const uint8_t* m_in;
    size_t m_at = 0;
};

}  // namespace

// The string is written as its whole array, used or not, which keeps each record the same size.
// Its length is not written; InputRecord_Read works it out again. The three key arrays take 3 x
// 256 = 768 bytes and the three button arrays 3 x 30 = 90.
void InputRecord_Write(const InputState& s, uint8_t out[kInputRecordSize])
{
    RecordWriter w(out);
    w.U16(s.lastChar);
    for (uint16_t c : s.keyboardString) w.U16(c);
    w.I32(s.lastKey);
    w.I32(s.currentKey);
    w.Bytes(s.keyHeld, sizeof s.keyHeld);
    w.Bytes(s.keyReleased, sizeof s.keyReleased);
    w.Bytes(s.keyPressed, sizeof s.keyPressed);
    for (int32_t v : s.lastMouseButton) w.I32(v);
    for (int32_t v : s.mouseButton) w.I32(v);
    w.Bytes(s.mouseHeld, sizeof s.mouseHeld);
    w.Bytes(s.mouseReleased, sizeof s.mouseReleased);
    w.Bytes(s.mousePressed, sizeof s.mousePressed);
    w.Bytes(s.wheelUp, sizeof s.wheelUp);
    w.Bytes(s.wheelDown, sizeof s.wheelDown);
    w.I32(s.cursorX);
    w.I32(s.cursorY);
    w.I32(s.mouseX);
    w.I32(s.mouseY);
}

bool InputRecord_Read(const uint8_t in[kInputRecordSize], InputState& state)
{
    // Decoding goes into a local, and the caller's state is assigned only after the string check
    // has passed.
    InputState s;
    RecordReader r(in);
    s.lastChar = r.U16();
    for (uint16_t& c : s.keyboardString) c = r.U16();
    s.lastKey = r.I32();
    s.currentKey = r.I32();
    r.Bytes(s.keyHeld, sizeof s.keyHeld);
    r.Bytes(s.keyReleased, sizeof s.keyReleased);
    r.Bytes(s.keyPressed, sizeof s.keyPressed);
    for (int32_t& v : s.lastMouseButton) v = r.I32();
    for (int32_t& v : s.mouseButton) v = r.I32();
    r.Bytes(s.mouseHeld, sizeof s.mouseHeld);
    r.Bytes(s.mouseReleased, sizeof s.mouseReleased);
    r.Bytes(s.mousePressed, sizeof s.mousePressed);
    r.Bytes(s.wheelUp, sizeof s.wheelUp);
    r.Bytes(s.wheelDown, sizeof s.wheelDown);
    s.cursorX = r.I32();
    s.cursorY = r.I32();
    s.mouseX = r.I32();
    s.mouseY = r.I32();
    // The string is read up to its terminator: one without it would be read past its end.
    int32_t length = 0;
    while (length <= kKeyboardStringMax && s.keyboardString[length]) ++length;
    // A terminator in the last element, at index kKeyboardStringMax, is still valid; one step
    // further means none was found.
    if (length > kKeyboardStringMax) return false;
    s.keyboardStringLength = length;
    state = s;
    return true;
}

bool InputRecordFile::Open(const std::string& path, InputRecordMode mode)
{
    // Any earlier file is closed first, so opening with mode Off amounts to a close.
    Close();
    if (mode == InputRecordMode::Off) return false;
    // Recording truncates an existing file of that name.
    std::FILE* file = std::fopen(path.c_str(), mode == InputRecordMode::Playback ? "rb" : "w+b");
    if (!file) {
        DebugConsole.Output("Input record file %s could not be opened\n", path.c_str());
        return false;
    }
    std::setvbuf(file, nullptr, _IONBF, 0);
    m_file = file;
    // The mode changes only once the file is open. After a failed open it stays Off, and IO_Update
    // keeps using the window's input.
    m_mode = mode;
    m_path = path;
    return true;
}

void InputRecordFile::Close()
{
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    m_mode = InputRecordMode::Off;
}

bool InputRecordFile::ReadFrame(InputState& state)
{
    // Once a damaged record has stopped playback, the mode is still Playback but the file is null,
    // so later calls end here.
    if (!m_file || m_mode != InputRecordMode::Playback) return false;
    uint8_t record[kInputRecordSize];
    const size_t got = std::fread(record, 1, sizeof record, m_file);
    // The state keeps its last recorded values: held keys stay held, while IO_Update has already
    // cleared the edges.
    if (got == 0) return false;   // the end of the recording
    // A short read is rejected before InputRecord_Read could decode bytes that were never filled.
    if (got != sizeof record || !InputRecord_Read(record, state)) {
        DebugConsole.Output("Input playback file %s holds a damaged record: playback stopped\n", m_path.c_str());
        // The recording ends here, as at the end of the file: the run stays in playback, so the
        // window's input does not take over.
        std::fclose(m_file);
        // Nulled so that a later Close does not close the file twice.
        m_file = nullptr;
        return false;
    }
    return true;
}

bool InputRecordFile::WriteFrame(const InputState& state)
{
    if (!m_file || m_mode != InputRecordMode::Record) return false;
    uint8_t record[kInputRecordSize];
    InputRecord_Write(state, record);
    const bool ok = std::fwrite(record, 1, sizeof record, m_file) == sizeof record;
    std::fflush(m_file);
    return ok;
}
