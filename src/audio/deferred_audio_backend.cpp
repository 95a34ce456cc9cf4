/*
 * Records audio calls in tables of buffers, sources and listener settings until a real device is
 * attached, then replays that state once and forwards what comes later. A call tests m_device
 * without the lock, tests it again under m_lock, and only then touches the tables, so it lands
 * either in the record that Attach replays or on the device. Names given out while recording are
 * table indices added to kFirstSource or kFirstBuffer. ToDevice and FromDevice translate them
 * through tables that Attach fills before it publishes the device pointer.
 */
#include "audio/deferred_audio_backend.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

namespace {

// Overwrites the value already held for the parameter or appends a new pair, so a parameter
// appears once with its latest value, and Attach replays parameters in the order they were first
// set.
template <typename Value>
void Keep(std::vector<std::pair<int32_t, Value>>& settings, int32_t parameter, const Value& value)
{
    for (auto& setting : settings) {
        if (setting.first == parameter) {
            setting.second = value;
            return;
        }
    }
    settings.emplace_back(parameter, value);
}

// The pointer leads into the vector and holds only until the vector next changes; null means the
// parameter was never set.
template <typename Value>
const Value* Kept(const std::vector<std::pair<int32_t, Value>>& settings, int32_t parameter)
{
    for (const auto& setting : settings) {
        if (setting.first == parameter) return &setting.second;
    }
    return nullptr;
}

// A source's float settings before anything set them, as a device answers.
bool DefaultFloat(int32_t parameter, float& value)
{
    switch (parameter) {
        case snd::kGain:
        case snd::kPitch:
        case snd::kReferenceDistance:
        case snd::kRolloffFactor: value = 1.0f; return true;
        case snd::kMaxDistance: value = FLT_MAX; return true;
        case snd::kSecOffset: value = 0.0f; return true;
        default: return false;
    }
}

// Only a queue that does not loop gives its played buffers back: a device reports none played on a
// source holding one buffer, or on a looping one, and takes none off it.
bool GivesBuffersBack(bool queued, const std::vector<std::pair<int32_t, int32_t>>& ints)
{
    const int32_t* loop = Kept(ints, snd::kLooping);
    return queued && !(loop && *loop != snd::kFalse);
}

// A frame is one sample for each channel: 16-bit stereo takes 2 * 2 = 4 bytes.
int32_t BytesPerFrame(int32_t format)
{
    switch (format) {
        case snd::kFormatMono8: return 1;
        case snd::kFormatMono16:
        case snd::kFormatStereo8: return 2;
        case snd::kFormatStereo16: return 4;
        default: return 0;
    }
}

}  // namespace

// Every call: on to the device once it is attached, otherwise kept under the lock (a call that
// meets Attach under way goes on to the device when it gets the lock).
#define GS_FORWARD_OR_KEEP(forward)                                                   \
    if (AudioBackend* device = m_device.load(std::memory_order_acquire)) {           \
        forward;                                                                      \
    }                                                                                 \
    std::lock_guard<std::mutex> hold(m_lock);                                         \
    if (AudioBackend* device = m_device.load(std::memory_order_relaxed)) {           \
        forward;                                                                      \
    }

// The lower bound is tested before the subtraction, which would wrap round for a smaller unsigned
// name. Deleted buffers keep their slot but are not found. The caller holds m_lock, and the
// pointer must not be kept past it, since GenBuffers can move the vector.
DeferredAudioBackend::Buffer* DeferredAudioBackend::FindBuffer(uint32_t name)
{
    if (name < kFirstBuffer || name - kFirstBuffer >= m_buffers.size()) return nullptr;
    Buffer& buffer = m_buffers[name - kFirstBuffer];
    return buffer.live ? &buffer : nullptr;
}

// Source names end where buffer names begin, so the second test keeps a buffer name from being
// read as a source far up the table.
DeferredAudioBackend::Source* DeferredAudioBackend::FindSource(uint32_t name)
{
    if (name < kFirstSource || name >= kFirstBuffer || name - kFirstSource >= m_sources.size()) return nullptr;
    Source& source = m_sources[name - kFirstSource];
    return source.live ? &source : nullptr;
}

// Buffers are tested first because their range lies above that of the sources: 0xC0000002 reads
// entry 2 of m_deviceBuffers. Names below kFirstSource pass unchanged, which covers 0 for no
// buffer and names the device itself gave after Attach. An own name beyond the tables becomes 0.
uint32_t DeferredAudioBackend::ToDevice(uint32_t name) const
{
    if (name >= kFirstBuffer) return name - kFirstBuffer < m_deviceBuffers.size() ? m_deviceBuffers[name - kFirstBuffer] : 0;
    if (name >= kFirstSource) return name - kFirstSource < m_deviceSources.size() ? m_deviceSources[name - kFirstSource] : 0;
    return name;
}

// Binary search over pairs sorted by device name. Searching for the name paired with 0 lands on
// its first entry, since own names are far above 0. A name without an entry, or whose own buffer
// was deleted, is returned as the device's own.
uint32_t DeferredAudioBackend::FromDevice(uint32_t name) const
{
    const auto found = std::lower_bound(m_bufferNames.begin(), m_bufferNames.end(), std::make_pair(name, 0u));
    if (found == m_bufferNames.end() || found->first != name) return name;
    return m_bufferLive[found->second - kFirstBuffer].load(std::memory_order_relaxed) ? found->second : name;
}

// Holds m_lock throughout, so calls arriving meanwhile wait and then go to the device. Buffers are
// made before sources because sources refer to them through ToDevice. Only the address of the
// device is stored, so it must outlive its use here; a second Attach changes nothing.
void DeferredAudioBackend::Attach(AudioBackend& device)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_device.load(std::memory_order_relaxed)) return;
    if (m_distanceModel != 0) device.SetDistanceModel(m_distanceModel);
    for (const auto& [parameter, value] : m_listenerFloats) device.SetListenerFloat(parameter, value);
    for (const auto& [parameter, v] : m_listenerVectors) device.SetListenerVector(parameter, v.x, v.y, v.z);
    if (m_orientation.size() == 6) device.SetListenerValues(snd::kOrientation, m_orientation.data());

    // The tables match the recorded ones index for index; a buffer deleted before now keeps its
    // place with device name 0, so later names still translate correctly.
    m_deviceBuffers.assign(m_buffers.size(), 0);
    m_bufferLive = std::make_unique<std::atomic<bool>[]>(m_buffers.size());
    for (size_t i = 0; i < m_buffers.size(); ++i) {
        Buffer& buffer = m_buffers[i];
        if (!buffer.live) continue;
        device.GenBuffers(1, &m_deviceBuffers[i]);
        // Format 0 means no data was ever given: the buffer then exists on the device but stays
        // unfilled.
        if (buffer.format != 0)
            device.BufferData(m_deviceBuffers[i], buffer.format, buffer.Samples(), int32_t(buffer.Size()), buffer.frequency);
        // The kept samples are given up once handed over; later calls go to the device and no
        // longer read them.
        buffer.copy = {};
        buffer.inPlace = nullptr;
        // Relaxed order is enough here, as the release store of m_device at the end publishes this
        // flag along with the tables.
        m_bufferLive[i].store(true, std::memory_order_relaxed);
        m_bufferNames.emplace_back(m_deviceBuffers[i], kFirstBuffer + uint32_t(i));
    }
    // FromDevice searches with lower_bound, which needs this order.
    std::sort(m_bufferNames.begin(), m_bufferNames.end());

    m_deviceSources.assign(m_sources.size(), 0);
    for (size_t i = 0; i < m_sources.size(); ++i) {
        const Source& source = m_sources[i];
        if (!source.live) continue;
        uint32_t& name = m_deviceSources[i];
        device.GenSources(1, &name);
        for (const auto& [parameter, value] : source.floats) device.SetSourceFloat(name, parameter, value);
        for (const auto& [parameter, v] : source.vectors) device.SetSourceVector(name, parameter, v.x, v.y, v.z);
        for (const auto& [parameter, value] : source.ints) {
            // The buffer setting is held in source.buffers and needs a translated name, so it is
            // applied separately below.
            if (parameter != snd::kBuffer) device.SetSourceInt(name, parameter, value);
        }
        // Buffers are queued one by one in recorded order, which is the order they will play in.
        if (source.queued) {
            for (uint32_t buffer : source.buffers) {
                const uint32_t onDevice = ToDevice(buffer);
                device.QueueBuffers(name, 1, &onDevice);
            }
        } else if (!source.buffers.empty()) {
            device.SetSourceInt(name, snd::kBuffer, int32_t(ToDevice(source.buffers.front())));
        }
        // Nothing played while the device was opening: what was started starts now.
        if (source.state == snd::kPlaying || source.state == snd::kPaused) device.Play(name);
        // A pause acts only on a playing source, so a paused one is started first and paused
        // straight after.
        if (source.state == snd::kPaused) device.Pause(name);
        if (source.state == snd::kStopped) device.Stop(name);
    }
    // Must stay last: a caller whose acquire load sees this pointer reads the translation tables
    // without the lock, so they have to be complete by now.
    m_device.store(&device, std::memory_order_release);
}

int32_t DeferredAudioBackend::TakeError()
{
    GS_FORWARD_OR_KEEP(return device->TakeError())
    return snd::kNoError;
}

void DeferredAudioBackend::SetDistanceModel(int32_t model)
{
    GS_FORWARD_OR_KEEP(return device->SetDistanceModel(model))
    m_distanceModel = model;
}

// Names come from the table's size and deleted slots are not reused, so an old name cannot come to
// mean a newer source. The first two sources get 0x80000000 and 0x80000001.
void DeferredAudioBackend::GenSources(int32_t count, uint32_t* sources)
{
    GS_FORWARD_OR_KEEP(return device->GenSources(count, sources))
    for (int32_t i = 0; i < count; ++i) {
        sources[i] = kFirstSource + uint32_t(m_sources.size());
        m_sources.emplace_back();
    }
}

// Names are translated and deleted one at a time, which needs no temporary array for the
// translated list.
void DeferredAudioBackend::DeleteDeviceSources(AudioBackend& device, int32_t count, const uint32_t* sources) const
{
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t name = ToDevice(sources[i]);
        device.DeleteSources(1, &name);
    }
}

// Resetting the entry drops its settings and queue, while the dead entry stays in the table to
// keep the indices of the other sources. Unknown names are skipped.
void DeferredAudioBackend::DeleteSources(int32_t count, const uint32_t* sources)
{
    GS_FORWARD_OR_KEEP(return DeleteDeviceSources(*device, count, sources))
    for (int32_t i = 0; i < count; ++i) {
        if (Source* source = FindSource(sources[i])) {
            *source = Source{};
            source->live = false;
        }
    }
}

void DeferredAudioBackend::SetSourceFloat(uint32_t source, int32_t parameter, float value)
{
    GS_FORWARD_OR_KEEP(return device->SetSourceFloat(ToDevice(source), parameter, value))
    if (Source* kept = FindSource(source)) Keep(kept->floats, parameter, value);
}

void DeferredAudioBackend::SetSourceInt(uint32_t source, int32_t parameter, int32_t value)
{
    // For the buffer setting the value is itself a buffer name and is translated as well; 0 stays
    // 0.
    GS_FORWARD_OR_KEEP(return device->SetSourceInt(ToDevice(source), parameter,
                                                   parameter == snd::kBuffer ? int32_t(ToDevice(uint32_t(value))) : value))
    Source* kept = FindSource(source);
    if (!kept) return;
    if (parameter == snd::kBuffer) {
        // The buffer setting replaces the queue with that one buffer, or with none.
        kept->queued = false;
        kept->processed = 0;
        kept->buffers.clear();
        if (value != 0) kept->buffers.push_back(uint32_t(value));
        return;
    }
    Keep(kept->ints, parameter, value);
}

void DeferredAudioBackend::SetSourceVector(uint32_t source, int32_t parameter, float x, float y, float z)
{
    GS_FORWARD_OR_KEEP(return device->SetSourceVector(ToDevice(source), parameter, x, y, z))
    if (Source* kept = FindSource(source)) Keep(kept->vectors, parameter, Vector3{x, y, z});
}

// Answers the recorded value, else the default. A parameter with neither, or an unknown source,
// leaves *value untouched, so the caller should set it beforehand.
void DeferredAudioBackend::GetSourceFloat(uint32_t source, int32_t parameter, float* value)
{
    GS_FORWARD_OR_KEEP(return device->GetSourceFloat(ToDevice(source), parameter, value))
    Source* kept = FindSource(source);
    if (!kept) return;
    if (const float* set = Kept(kept->floats, parameter)) *value = *set;
    else DefaultFloat(parameter, *value);
}

// The device answers the buffer setting with its own name; it is turned back so that callers can
// compare it with the name they were given.
void DeferredAudioBackend::GetDeviceSourceInt(AudioBackend& device, uint32_t source, int32_t parameter, int32_t* value) const
{
    device.GetSourceInt(ToDevice(source), parameter, value);
    if (parameter == snd::kBuffer) *value = int32_t(FromDevice(uint32_t(*value)));
}

void DeferredAudioBackend::GetSourceInt(uint32_t source, int32_t parameter, int32_t* value)
{
    GS_FORWARD_OR_KEEP(return GetDeviceSourceInt(*device, source, parameter, value))
    Source* kept = FindSource(source);
    if (!kept) return;
    switch (parameter) {
        case snd::kSourceState: *value = kept->state; break;
        case snd::kBuffersQueued: *value = int32_t(kept->buffers.size()); break;
        // Three queued buffers on a stopped source read as 3 played, but as 0 if the source is set
        // to loop.
        case snd::kBuffersProcessed: *value = GivesBuffersBack(kept->queued, kept->ints) ? kept->processed : 0; break;
        case snd::kBuffer: *value = kept->buffers.empty() ? 0 : int32_t(kept->buffers.back()); break;
        // Playback does not advance while recording, so the position stays at the start.
        case snd::kSampleOffset: *value = 0; break;
        default:
            if (const int32_t* set = Kept(kept->ints, parameter)) *value = *set;
            break;
    }
}

// Play makes the whole queue pending again by clearing the played count. The state then stays
// playing until a pause, stop or rewind, since no recorded sound runs out by itself.
void DeferredAudioBackend::Play(uint32_t source)
{
    GS_FORWARD_OR_KEEP(return device->Play(ToDevice(source)))
    if (Source* kept = FindSource(source)) {
        kept->state = snd::kPlaying;
        kept->processed = 0;
    }
}

// A source that is not playing keeps its state; otherwise Attach, which plays a paused source
// before pausing it, would start one that was never played.
void DeferredAudioBackend::Pause(uint32_t source)
{
    GS_FORWARD_OR_KEEP(return device->Pause(ToDevice(source)))
    Source* kept = FindSource(source);
    if (kept && kept->state == snd::kPlaying) kept->state = snd::kPaused;
}

void DeferredAudioBackend::Stop(uint32_t source)
{
    GS_FORWARD_OR_KEEP(return device->Stop(ToDevice(source)))
    if (Source* kept = FindSource(source)) {
        // A stopped source's queue counts as played.
        kept->state = snd::kStopped;
        // With three buffers queued the count becomes 3, so UnqueueBuffers can then hand back up
        // to three.
        kept->processed = int32_t(kept->buffers.size());
    }
}

// Back to the initial state, in which Attach sets the source up but does not start it.
void DeferredAudioBackend::Rewind(uint32_t source)
{
    GS_FORWARD_OR_KEEP(return device->Rewind(ToDevice(source)))
    if (Source* kept = FindSource(source)) {
        kept->state = snd::kInitial;
        kept->processed = 0;
    }
}

// Each Stop checks for the device and takes the lock by itself, so if Attach finishes midway the
// earlier sources were stopped in the record and the later ones are stopped on the device.
void DeferredAudioBackend::StopSources(int32_t count, const uint32_t* sources)
{
    for (int32_t i = 0; i < count; ++i) Stop(sources[i]);
}

void DeferredAudioBackend::QueueDeviceBuffers(AudioBackend& device, uint32_t source, int32_t count, const uint32_t* buffers) const
{
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t name = ToDevice(buffers[i]);
        device.QueueBuffers(ToDevice(source), 1, &name);
    }
}

void DeferredAudioBackend::QueueBuffers(uint32_t source, int32_t count, const uint32_t* buffers)
{
    GS_FORWARD_OR_KEEP(return QueueDeviceBuffers(*device, source, count, buffers))
    Source* kept = FindSource(source);
    if (!kept) return;
    // The first queued buffer replaces a single buffer given through the buffer setting, since a
    // source has either the one or a queue.
    if (!kept->queued) kept->buffers.clear();
    kept->queued = true;
    // The played count is left alone: with two buffers queued and stopped, adding one gives 3
    // queued and 2 played.
    kept->buffers.insert(kept->buffers.end(), buffers, buffers + count);
}

// The device writes its own names into the caller's array, and they are then translated in place.
void DeferredAudioBackend::UnqueueDeviceBuffers(AudioBackend& device, uint32_t source, int32_t count, uint32_t* buffers) const
{
    device.UnqueueBuffers(ToDevice(source), count, buffers);
    for (int32_t i = 0; i < count; ++i) buffers[i] = FromDevice(buffers[i]);
}

void DeferredAudioBackend::UnqueueBuffers(uint32_t source, int32_t count, uint32_t* buffers)
{
    GS_FORWARD_OR_KEEP(return UnqueueDeviceBuffers(*device, source, count, buffers))
    Source* kept = FindSource(source);
    // Only played buffers come off, as a device allows.
    if (!kept || !GivesBuffersBack(kept->queued, kept->ints) || count > kept->processed) return;
    // The oldest buffers come off first. With 3 queued and 3 played, taking 2 leaves 1 queued and
    // 1 played.
    std::copy(kept->buffers.begin(), kept->buffers.begin() + count, buffers);
    kept->buffers.erase(kept->buffers.begin(), kept->buffers.begin() + count);
    kept->processed -= count;
}

void DeferredAudioBackend::GenBuffers(int32_t count, uint32_t* buffers)
{
    GS_FORWARD_OR_KEEP(return device->GenBuffers(count, buffers))
    for (int32_t i = 0; i < count; ++i) {
        buffers[i] = kFirstBuffer + uint32_t(m_buffers.size());
        m_buffers.emplace_back();
    }
}

// The live flag is cleared before the device deletes the buffer. After the deletion the device may
// give the same name to a new buffer, which FromDevice would otherwise report under the old own
// name.
void DeferredAudioBackend::DeleteDeviceBuffers(AudioBackend& device, int32_t count, const uint32_t* buffers)
{
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t own = buffers[i];
        if (own >= kFirstBuffer && own - kFirstBuffer < m_deviceBuffers.size())
            m_bufferLive[own - kFirstBuffer].store(false, std::memory_order_relaxed);
        const uint32_t name = ToDevice(own);
        device.DeleteBuffers(1, &name);
    }
}

// As with sources, the slot stays in the table as a dead entry, so the other buffers keep their
// names.
void DeferredAudioBackend::DeleteBuffers(int32_t count, const uint32_t* buffers)
{
    GS_FORWARD_OR_KEEP(return DeleteDeviceBuffers(*device, count, buffers))
    for (int32_t i = 0; i < count; ++i) {
        if (Buffer* buffer = FindBuffer(buffers[i])) {
            *buffer = Buffer{};
            buffer->live = false;
        }
    }
}

DeferredAudioBackend::Buffer* DeferredAudioBackend::TakeDataFormat(uint32_t buffer, int32_t format, int32_t size,
                                                                    int32_t frequency)
{
    Buffer* kept = FindBuffer(buffer);
    if (!kept || size < 0) return nullptr;
    kept->format = format;
    kept->frequency = frequency;
    return kept;
}

void DeferredAudioBackend::BufferData(uint32_t buffer, int32_t format, const void* data, int32_t size, int32_t frequency)
{
    GS_FORWARD_OR_KEEP(return device->BufferData(ToDevice(buffer), format, data, size, frequency))
    Buffer* kept = TakeDataFormat(buffer, format, size, frequency);
    if (!kept) return;
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Copied, so the caller may release its samples on return; a refill replaces the earlier
    // contents.
    kept->copy.assign(bytes, bytes + size);
    kept->inPlace = nullptr;
}

// Only the pointer is recorded: the samples must stay valid and unchanged until Attach hands them
// over, or until the buffer is refilled or deleted. Clearing the copy frees the samples of an
// earlier BufferData.
void DeferredAudioBackend::BufferDataInPlace(uint32_t buffer, int32_t format, const void* data, int32_t size, int32_t frequency)
{
    GS_FORWARD_OR_KEEP(return device->BufferDataInPlace(ToDevice(buffer), format, data, size, frequency))
    Buffer* kept = TakeDataFormat(buffer, format, size, frequency);
    if (!kept) return;
    kept->copy = {};
    kept->inPlace = static_cast<const uint8_t*>(data);
    kept->inPlaceSize = size_t(size);
}

// A buffer that is unknown or was never filled leaves *value as the caller set it.
void DeferredAudioBackend::GetBufferInt(uint32_t buffer, int32_t parameter, int32_t* value)
{
    GS_FORWARD_OR_KEEP(return device->GetBufferInt(ToDevice(buffer), parameter, value))
    const Buffer* kept = FindBuffer(buffer);
    if (!kept || kept->format == 0) return;
    const bool stereo = kept->format == snd::kFormatStereo8 || kept->format == snd::kFormatStereo16;
    const bool eight = kept->format == snd::kFormatMono8 || kept->format == snd::kFormatStereo8;
    switch (parameter) {
        // Rounded down to whole frames: 10 bytes of 16-bit stereo give 10 / 4 = 2 frames, so the
        // size reads 8.
        case snd::kSize: *value = int32_t(kept->Size() / size_t(BytesPerFrame(kept->format)) * size_t(BytesPerFrame(kept->format))); break;
        case snd::kBits: *value = eight ? 8 : 16; break;
        case snd::kChannels: *value = stereo ? 2 : 1; break;
        case snd::kFrequency: *value = kept->frequency; break;
        default: break;
    }
}

// Name 0, which stands for no buffer, answers true.
bool DeferredAudioBackend::IsBuffer(uint32_t buffer)
{
    GS_FORWARD_OR_KEEP(return device->IsBuffer(ToDevice(buffer)))
    return buffer == 0 || FindBuffer(buffer) != nullptr;
}

void DeferredAudioBackend::SetListenerFloat(int32_t parameter, float value)
{
    GS_FORWARD_OR_KEEP(return device->SetListenerFloat(parameter, value))
    Keep(m_listenerFloats, parameter, value);
}

void DeferredAudioBackend::SetListenerVector(int32_t parameter, float x, float y, float z)
{
    GS_FORWARD_OR_KEEP(return device->SetListenerVector(parameter, x, y, z))
    Keep(m_listenerVectors, parameter, Vector3{x, y, z});
}

// Orientation takes six floats, the forward vector and then the up vector, so the array must hold
// that many. Attach takes a stored size of 6 as the sign that it was set; other parameters are not
// recorded.
void DeferredAudioBackend::SetListenerValues(int32_t parameter, const float* values)
{
    GS_FORWARD_OR_KEEP(return device->SetListenerValues(parameter, values))
    if (parameter == snd::kOrientation) m_orientation.assign(values, values + 6);
}
