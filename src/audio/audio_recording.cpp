/*
 * Turns the machine's capture devices into numbered recorders and passes their samples on as
 * buffer events. Asking for the count stores the device list, and the information and start calls
 * look up their index in that stored list, so a count must come first: until then the list is
 * empty and no index is accepted. A started recorder keeps its slot until it is stopped or the
 * state is reset, and the tick visits the slots in between.
 */
#include "audio/audio_recording.h"

#include <memory>
#include <string>
#include <vector>

#include "audio/audio_async.h"
#include "audio/audio_buffers.h"
#include "audio/audio_recording_capture.h"
#include "audio/audio_state.h"
#include "audio/audio_system.h"
#include "core/console.h"
#include "core/event_numbers.h"

namespace {

RecordingState& State() { return RecordingPass.Get(); }



// OpenAL errors are read only while a context is current.
void CheckError(const char* label)
{
    if (AudioState_Get().contextLive) Audio_CheckError(label);
}

// The slot a new recorder takes: the first empty one, else a new one at the end.
size_t FreeSlot()
{
    auto& recorders = State().recorders;
    // Filling gaps leaves the ids of the other recorders unchanged: with slots 0 and 2 taken, the
    // next recorder gets 1.
    for (size_t i = 0; i < recorders.size(); ++i) {
        if (!recorders[i]) return i;
    }
    recorders.emplace_back();
    return recorders.size() - 1;
}

// Matches by device name, since the list may have been read again and its indexes moved while a
// recorder runs.
bool AlreadyRecording(const std::string& name)
{
    for (const auto& recorder : State().recorders) {
        if (recorder && recorder->deviceName == name && recorder->recording) return true;
    }
    return false;
}

void Deliver(int32_t id, AudioRecorder& recorder)
{
    const int32_t available = AudioCapture().AvailableSamples(recorder.device);
    // At 16,000 Hz this waits for more than 1,600 samples: exactly 1,600 gives 0.1 and returns,
    // while 1,601 go out as 3,202 bytes. Samples not taken stay in the device for a later tick.
    if (double(available) / double(recorder.sampleRate) <= 0.1) return;
    std::vector<int16_t>& scratch = State().scratch;
    if (scratch.size() < size_t(available)) scratch.resize(size_t(available));
    AudioCapture().Take(recorder.device, scratch.data(), available);
    const int32_t bytes = available * 2;
    const int32_t buffer = AudioBuffers().CreateFilled(reinterpret_cast<const uint8_t*>(scratch.data()), bytes);
    // The samples have already left the device here, so when no buffer can be made they are lost
    // and no event is sent.
    if (buffer < 0) return;
    const int32_t map = AudioAsync().CreateMap();
    AudioAsync().AddReal(map, "buffer_id", buffer);
    AudioAsync().AddReal(map, "channel_index", id);
    AudioAsync().AddReal(map, "data_len", bytes);
    AudioAsync().PostMapEvent(map, AsyncEvent::AudioRecording, buffer);
}

// Ends the device only; the caller must then drop the recorder, whose device pointer must not be
// used again.
void Close(AudioRecorder& recorder)
{
    AudioCapture().Stop(recorder.device);
    AudioCapture().Close(recorder.device);
}

}  // namespace

int32_t Audio_GetRecorderCount()
{
    State().deviceNames = AudioCapture().DeviceNames();
    return int32_t(State().deviceNames.size());
}

int32_t Audio_GetRecorderInfo(int32_t device)
{
    const auto& names = State().deviceNames;
    // The list's length itself is not out of range, but has no entry.
    if (device < 0 || size_t(device) > names.size()) {
        DebugConsole.Output("audio_get_recorder_info: device %d not available\n", device);
        return -1;
    }
    if (size_t(device) == names.size()) {
        DebugConsole.Output("audio_get_recorder_info: device %d no longer attached\n", device);
        return -1;
    }
    const int32_t map = AudioAsync().CreateMap();
    AudioAsync().AddText(map, "name", names[size_t(device)].c_str());
    AudioAsync().AddReal(map, "index", device);
    AudioAsync().AddReal(map, "data_format", kRecordingDataFormat);
    AudioAsync().AddReal(map, "sample_rate", kRecordingSampleRate);
    AudioAsync().AddReal(map, "channels", 0);
    return map;
}

int32_t Audio_StartRecording(int32_t device)
{
    RecordingState& state = State();
    if (device < 0 || size_t(device) > state.deviceNames.size()) {
        DebugConsole.Output("audio_start_recording: device %d out of range\n", device);
        return -1;
    }
    if (size_t(device) == state.deviceNames.size()) {
        DebugConsole.Output("audio_start_recording: device %d not available\n", device);
        return -1;
    }
    const std::string name = state.deviceNames[size_t(device)];
    if (AlreadyRecording(name)) {
        DebugConsole.Output("audio_start_recording: device %d already recording\n", device);
        return -1;
    }
    // The slot stays null until the recorder is complete, so a failed open leaves it free for the
    // next start.
    const size_t slot = FreeSlot();
    AudioCaptureDevice* capture = AudioCapture().Open(name.c_str(), kRecordingSampleRate, kRecordingRingSamples);
    CheckError("alcCaptureOpenDevice");
    if (!capture) {
        DebugConsole.Output("audio_start_recording : Unable to open recording device '%s'\n", name.c_str());
        return -1;
    }
    auto recorder = std::make_unique<AudioRecorder>();
    recorder->device = capture;
    recorder->deviceName = name;
    AudioCapture().Start(capture);
    CheckError("alcCaptureStart");
    recorder->recording = true;
    state.recorders[slot] = std::move(recorder);
    return int32_t(slot);
}

int32_t Audio_StopRecording(int32_t id)
{
    auto& recorders = State().recorders;
    if (id < 0 || size_t(id) >= recorders.size() || !recorders[size_t(id)] || !recorders[size_t(id)]->recording) {
        DebugConsole.Output("audio_stop_recording : recorder %d is not currently recording\n", id);
        return -1;
    }
    Close(*recorders[size_t(id)]);
    recorders[size_t(id)].reset();
    return 0;
}

void AudioRecording_Tick()
{
    auto& recorders = State().recorders;
    // The slot index goes out as channel_index, the same id the start call returned.
    for (size_t i = 0; i < recorders.size(); ++i) {
        if (recorders[i] && recorders[i]->recording) Deliver(int32_t(i), *recorders[i]);
    }
}

void AudioRecording_ResetState()
{
    RecordingState& state = State();
    // AudioRecorder has no destructor that closes its device, so each one is closed before the
    // state is replaced.
    for (auto& recorder : state.recorders) {
        if (recorder) Close(*recorder);
    }
    state = RecordingState{};
}
