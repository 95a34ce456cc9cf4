#pragma once
// Sound capture: scripts list the machine's capture devices, start a recorder on one and receive
// what it captures as data buffers through asynchronous event 73, delivered by the audio tick.
// Capture is 16,000 Hz mono signed 16-bit; a recorder's id is its slot in the recorder table.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/pass_slot.h"

constexpr int32_t kRecordingSampleRate = 16000;
constexpr int32_t kRecordingRingSamples = 32000;
// data_format of the recorder information map (signed 16-bit samples).
constexpr int32_t kRecordingDataFormat = 4;

struct AudioCaptureDevice;

struct AudioRecorder {
    int32_t sampleRate = kRecordingSampleRate;
    std::string deviceName;
    bool recording = false;
    AudioCaptureDevice* device = nullptr;
};

struct RecordingState {
    std::vector<std::string> deviceNames;
    // Empty slots are null; a recorder's id is its slot.
    std::vector<std::unique_ptr<AudioRecorder>> recorders;
    // Where captured samples land before they are copied into a data buffer; kept between frames.
    std::vector<int16_t> scratch;
};
extern constinit PassSlot<RecordingState> RecordingPass;

// audio_get_recorder_count: reads the device list again and answers its length.
int32_t Audio_GetRecorderCount();
// audio_get_recorder_info: a new map {name, index, data_format, sample_rate, channels}, or -1 with
// a console line when the device is not in the list read last.
int32_t Audio_GetRecorderInfo(int32_t device);
// audio_start_recording: the new recorder's id, or -1 with a console line (a device outside the
// list, one already recording, or one that does not open).
int32_t Audio_StartRecording(int32_t device);
// audio_stop_recording: 0 when the recorder was recording (it is closed and its slot freed), else
// -1 with a console line.
int32_t Audio_StopRecording(int32_t recorder);

// The audio tick's capture step: every recording recorder holding more than a tenth of a second of
// samples delivers them all in a new buffer with event 73 {buffer_id, channel_index, data_len}.
void AudioRecording_Tick();

// Closes every recorder and forgets the device list (the state at process start).
void AudioRecording_ResetState();

// The recording rows of the audio family (audio_start_recording, audio_stop_recording,
// audio_get_recorder_count, audio_get_recorder_info), registered at their place in its order.
void AudioRecording_RegisterBuiltins();
