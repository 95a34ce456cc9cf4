#pragma once
// Recording and playback of the frame input state: "-record" writes one 3,034-byte record per
// frame (little-endian, no header), "-playback" reads them back in the same order.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "runner/input/input_state.h"

constexpr size_t kInputRecordSize = 3034;

// Lays the state out as one record.
void InputRecord_Write(const InputState& state, uint8_t out[kInputRecordSize]);
// Reads one record into the state, every field as it stands. False, with the state untouched, when
// its keyboard string has no terminator.
bool InputRecord_Read(const uint8_t in[kInputRecordSize], InputState& state);

enum class InputRecordMode { Off, Record, Playback };

// The record file of one run. Playback reads record after record; a record cut short (a recording
// that ended part-way through writing one) or one that fails InputRecord_Read ends the recording
// there, with a line on the runner's console: the run stays in playback, reading nothing more.
class InputRecordFile {
public:
    ~InputRecordFile() { Close(); }
    bool Open(const std::string& path, InputRecordMode mode);
    void Close();
    InputRecordMode Mode() const { return m_mode; }
    // Playback: the next frame into `state`. False at the end of the file or when playback stopped;
    // the state is then left as it was.
    bool ReadFrame(InputState& state);
    // Recording: appends the frame and flushes.
    bool WriteFrame(const InputState& state);

private:
    std::FILE* m_file = nullptr;
    InputRecordMode m_mode = InputRecordMode::Off;
    std::string m_path;
};
