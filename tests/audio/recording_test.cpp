// Recording: the device list, recorders opened and closed by id, captured samples delivered as data
// buffers with event 73 once more than a tenth of a second has gathered, and the failure roads.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <map>
#include <set>

#include "audio/audio_fakes.h"
#include "audio/audio_recording.h"
#include "audio/audio_recording_capture.h"
#include "audio/audio_system.h"
#include "audio/audio_test_kit.h"
#include "audio/console_lines.h"
#include "core/builtin_registry.h"
#include "core/runner_options.h"
#include "core/value.h"
#include "scoped_env.h"

// POSIX leaves this declaration to the program. ToneServer copies the whole list from it to build
// its daemon's environment.
extern char** environ;

namespace audio_test {
namespace {

// Capture devices whose samples the test supplies.
class FakeCapture final : public AudioCaptureService {
public:
    // The state behind one handle. The oldest sample is at the front of captured: Capture appends
    // at the back and Take removes from the front. The started flag just notes the last Start or
    // Stop and does not hold samples back.
    struct Device {
        std::string name;
        bool started = false;
        std::deque<int16_t> captured;
    };

    std::vector<std::string> DeviceNames() override { return names; }
    AudioCaptureDevice* Open(const char* name, int32_t rate, int32_t ringSamples) override
    {
        // A refused name returns before a Device is added, so the size of devices counts the opens
        // that succeeded.
        if (refused.count(name)) return nullptr;
        EXPECT_EQ(rate, 16000);
        // 32000 samples at 16000 a second are two seconds of single-channel sound, the room a
        // recorder has to ask for.
        EXPECT_EQ(ringSamples, 32000);
        // Each Device has its own allocation, so the address handed out as the handle stays good
        // when the vector grows with later opens.
        devices.push_back(std::make_unique<Device>());
        devices.back()->name = name;
        return reinterpret_cast<AudioCaptureDevice*>(devices.back().get());
    }
    void Start(AudioCaptureDevice* device) override { Of(device).started = true; }
    void Stop(AudioCaptureDevice* device) override { Of(device).started = false; }
    // Closing notes the name and keeps the Device in the list, which lets a test look at its
    // started flag afterwards.
    void Close(AudioCaptureDevice* device) override { closed.push_back(Of(device).name); }
    int32_t AvailableSamples(AudioCaptureDevice* device) override { return int32_t(Of(device).captured.size()); }
    void Take(AudioCaptureDevice* device, int16_t* out, int32_t samples) override
    {
        std::deque<int16_t>& captured = Of(device).captured;
        // In a void function a failed ASSERT returns at once. Asking for more than was captured
        // therefore fails the test here, before the loop could call front() on an empty queue.
        ASSERT_LE(size_t(samples), captured.size());
        for (int32_t i = 0; i < samples; ++i) {
            out[i] = captured.front();
            captured.pop_front();
        }
    }

    static Device& Of(AudioCaptureDevice* device) { return *reinterpret_cast<Device*>(device); }
    // The open device of that name (the last one opened).
    Device* Find(const std::string& name)
    {
        // The search runs backwards because closed devices stay in the list: after a stop and a
        // new start there are two entries named "Microphone", and the later one is meant.
        for (auto it = devices.rbegin(); it != devices.rend(); ++it)
            if ((*it)->name == name) return it->get();
        return nullptr;
    }
    // Queues a rising run of values, so that a lost or reordered sample shows. Capture("Line In",
    // 1600, 5000) appends 5000 to 6599, which is why that test goes on with 6600.
    void Capture(const std::string& name, int32_t count, int16_t first)
    {
        Device* device = Find(name);
        ASSERT_NE(device, nullptr);
        for (int32_t i = 0; i < count; ++i) device->captured.push_back(int16_t(first + i));
    }

    std::vector<std::string> names;
    std::set<std::string> refused;
    std::vector<std::unique_ptr<Device>> devices;
    std::vector<std::string> closed;
};

class RecordingTest : public AudioTest {
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        // Recorder state is global and outlives a test, so it is cleared here as well as in
        // TearDown. The fake goes in afterwards, with two devices that a test can replace before
        // it reads the list.
        AudioRecording_ResetState();
        AudioCapture.Install(&capture);
        capture.names = {"Microphone", "Line In"};
    }
    void TearDown() override
    {
        // The reset comes while the fake is still installed, because recorders that a test left
        // open hold handles only the fake can read. The fake is then taken out before the fixture,
        // and the capture member with it, is destroyed.
        AudioRecording_ResetState();
        AudioCapture.Install(nullptr);
        AudioTest::TearDown();
    }

    FakeCapture capture;
    FakeAudioAsync async;
    FakeAudioBuffers buffers;
};

TEST_F(RecordingTest, StartingBeforeTheListIsReadFindsNoDevice)
{
    ConsoleLines console;
    // The fake offers two names, but Audio_GetRecorderCount has not been called and so no list has
    // been read. Index 0 counts as "not available" here, not as "out of range", and no open is
    // tried.
    EXPECT_EQ(Audio_StartRecording(0), -1);
    EXPECT_TRUE(console.Contains("audio_start_recording: device 0 not available\n")) << console.Text();
    EXPECT_TRUE(capture.devices.empty());
}

TEST_F(RecordingTest, RecordersTakeTheFirstFreeSlotAndADeviceRecordsOnce)
{
    // This call reads the device list as well as counting it, so it has to come before the starts
    // below.
    ASSERT_EQ(Audio_GetRecorderCount(), 2);
    struct Step {
        const char* what;
        int32_t (*call)(int32_t);
        int32_t argument;
        int32_t result;
        const char* line;   // printed, or null for none
    };
    // The rows run in order on shared state, so moving one changes the results of those after it.
    // With two devices, index 2 passes the range check and is then not available, while 3 is
    // already out of range. The results are recorder slots, not device indices: the last row gets
    // 0 because stopping the first recorder freed slot 0.
    const Step steps[] = {
        {"below the list", Audio_StartRecording, -1, -1, "audio_start_recording: device -1 out of range\n"},
        {"above the list", Audio_StartRecording, 3, -1, "audio_start_recording: device 3 out of range\n"},
        {"the list's length", Audio_StartRecording, 2, -1, "audio_start_recording: device 2 not available\n"},
        {"first device", Audio_StartRecording, 0, 0, nullptr},
        {"first device again", Audio_StartRecording, 0, -1, "audio_start_recording: device 0 already recording\n"},
        {"second device", Audio_StartRecording, 1, 1, nullptr},
        {"stop the first", Audio_StopRecording, 0, 0, nullptr},
        {"stop it again", Audio_StopRecording, 0, -1, "audio_stop_recording : recorder 0 is not currently recording\n"},
        {"stop past the table", Audio_StopRecording, 7, -1, "audio_stop_recording : recorder 7 is not currently recording\n"},
        {"stop below the table", Audio_StopRecording, -1, -1, "audio_stop_recording : recorder -1 is not currently recording\n"},
        {"the freed slot is taken again", Audio_StartRecording, 0, 0, nullptr},
    };
    for (const Step& step : steps) {
        // A new capture of the console for each step, so that the exact comparison sees the text
        // of that step alone.
        ConsoleLines console;
        EXPECT_EQ(step.call(step.argument), step.result) << step.what;
        if (step.line) EXPECT_EQ(console.Text(), step.line) << step.what;
        else EXPECT_EQ(console.Text(), "") << step.what;
    }
    // Three opens: Microphone, Line In, and Microphone again after its stop. The start refused as
    // already recording did not reach Open.
    ASSERT_EQ(capture.devices.size(), 3u);
    EXPECT_EQ(capture.closed, std::vector<std::string>{"Microphone"});
    EXPECT_TRUE(capture.Find("Microphone")->started);
    EXPECT_TRUE(capture.Find("Line In")->started);
    // Index 0 is the first Microphone, closed by now. Find above returned the second one, at index
    // 2.
    EXPECT_FALSE(capture.devices[0]->started) << "a stopped recorder stops its capture before closing";
}

TEST_F(RecordingTest, ADeviceThatDoesNotOpenLeavesNoRecorder)
{
    // The OpenAL capture itself refuses a device that the machine does not have.
    AudioCaptureService& openAl = (AudioCapture.Install(nullptr), AudioCapture());
    // The comma expression above takes the fake out first and then asks for the service, so this
    // Open goes to the OpenAL capture. The fake must be back before the recorder calls below.
    EXPECT_EQ(openAl.Open("gelshape test: no such capture device", 16000, 32000), nullptr);
    AudioCapture.Install(&capture);

    // "Gone" is listed and refused at once, so it passes the index checks and fails in Open
    // itself.
    capture.names = {"Microphone", "Gone"};
    capture.refused = {"Gone"};
    ASSERT_EQ(Audio_GetRecorderCount(), 2);
    ConsoleLines console;
    EXPECT_EQ(Audio_StartRecording(1), -1);
    EXPECT_EQ(console.Text(), "audio_start_recording : Unable to open recording device 'Gone'\n");
    EXPECT_EQ(Audio_StartRecording(0), 0) << "the failed open left its slot free";
    // The failed start gave out no recorder and the good one took slot 0, so slot 1 has nothing to
    // stop.
    EXPECT_EQ(Audio_StopRecording(1), -1);
}

TEST_F(RecordingTest, RecorderInfoIsANewMapOrMinusOne)
{
    ASSERT_EQ(Audio_GetRecorderCount(), 2);
    // The result is the number of the new map, used below as an index into the maps that the fake
    // has made.
    const int32_t map = Audio_GetRecorderInfo(1);
    ASSERT_GE(map, 0);
    const FakeMap& info = async.maps.at(size_t(map));
    EXPECT_EQ(info.texts.at("name"), "Line In");
    EXPECT_EQ(info.reals.at("index"), 1);
    EXPECT_EQ(info.reals.at("data_format"), 4);
    EXPECT_EQ(info.reals.at("sample_rate"), 16000);
    EXPECT_EQ(info.reals.at("channels"), 0);
    EXPECT_TRUE(async.events.empty()) << "the map is the script's, not an event's";

    // The edges are worded differently from those of Audio_StartRecording: here the list's length,
    // 2, is "no longer attached", and 3 is "not available".
    const std::pair<int32_t, const char*> refused[] = {
        {-1, "audio_get_recorder_info: device -1 not available\n"},
        {3, "audio_get_recorder_info: device 3 not available\n"},
        {2, "audio_get_recorder_info: device 2 no longer attached\n"},
    };
    for (const auto& [device, line] : refused) {
        ConsoleLines console;
        EXPECT_EQ(Audio_GetRecorderInfo(device), -1) << device;
        EXPECT_EQ(console.Text(), line);
    }
    // The list is the one read last: a device unplugged since is still listed until the next count.
    capture.names = {};
    // The names are already gone from the fake, but the stored list still has two entries. The
    // count on the next line reads the list anew, and only then does the lookup fail.
    EXPECT_GE(Audio_GetRecorderInfo(1), 0);
    EXPECT_EQ(Audio_GetRecorderCount(), 0);
    EXPECT_EQ(Audio_GetRecorderInfo(0), -1);
}

TEST_F(RecordingTest, CapturedSamplesArriveInABufferOnceMoreThanATenthOfASecondGathered)
{
    ASSERT_EQ(Audio_GetRecorderCount(), 2);
    ASSERT_EQ(Audio_StartRecording(0), 0);
    ASSERT_EQ(Audio_StartRecording(1), 1);

    // The mark is 1600 samples, a tenth of 16000. Microphone has 1000 and Line In exactly 1600, so
    // the first tick delivers nothing and both queues stay as they are.
    capture.Capture("Microphone", 1000, 0);   // 0.0625 s
    capture.Capture("Line In", 1600, 5000);   // exactly 0.1 s: not above it
    Audio_Tick();
    EXPECT_TRUE(async.events.empty());

    // Continues the run at 1000. Together with the samples left waiting this makes 0 to 1999, and
    // 2000 samples of two bytes each give the 4000 bytes expected below.
    capture.Capture("Microphone", 1000, 1000);
    Audio_Tick();   // the capture step runs inside the audio tick
    ASSERT_EQ(async.events.size(), 1u);
    const PostedEvent& event = async.events[0];
    EXPECT_EQ(event.eventNumber, 73);
    EXPECT_EQ(event.map.reals.at("buffer_id"), event.buffer);
    EXPECT_EQ(event.map.reals.at("channel_index"), 0);
    EXPECT_EQ(event.map.reals.at("data_len"), 4000);
    const FakeBuffer& buffer = buffers.buffers.at(size_t(event.buffer));
    ASSERT_EQ(buffer.bytes.size(), 4000u);
    EXPECT_EQ(buffer.usedSize, 4000);
    for (int16_t i = 0; i < 2000; ++i) {
        int16_t sample;
        // The buffer is plain bytes, so each sample is copied out instead of being read through a
        // cast pointer.
        std::memcpy(&sample, buffer.bytes.data() + 2 * i, 2);
        ASSERT_EQ(sample, i) << "every sample in capture order, the early ones included";
    }
    EXPECT_EQ(capture.Find("Microphone")->captured.size(), 0u);

    // One more sample takes Line In from 1600 to 1601, just above the mark. The event holds all
    // 1601, or 3202 bytes, not just a tenth of a second.
    capture.Capture("Line In", 1, 6600);
    AudioRecording_Tick();
    ASSERT_EQ(async.events.size(), 2u);
    EXPECT_EQ(async.events[1].map.reals.at("channel_index"), 1);
    EXPECT_EQ(async.events[1].map.reals.at("data_len"), 1601 * 2);

    ASSERT_EQ(Audio_StopRecording(1), 0);
    // 3000 samples arrive at once and still make a single event, which takes the count from 2 to
    // 3.
    capture.Capture("Microphone", 3000, 0);
    AudioRecording_Tick();
    EXPECT_EQ(async.events.size(), 3u) << "only recorders still recording deliver";
}

// The rows as scripts call them: every one stands still while audio is off, except the stop.
TEST_F(RecordingTest, TheRowsKeepToTheAudioOffSwitchExceptTheStop)
{
    Code_Function_FreeAll();
    AudioRecording_RegisterBuiltins();
    // Goes the way from name to id to row to handler. The result starts as undefined, so a handler
    // that returns without setting it is seen as undefined too.
    const auto call = [](const char* name, std::vector<ScriptValue> arguments) {
        int32_t id = -1;
        EXPECT_TRUE(Code_Function_IdFromName(name, id)) << name;
        const BuiltinFunction* row = Code_Function_Row(id);
        ScriptValue result = ScriptValue::MakeUndefined();
        if (row) row->handler(result, nullptr, nullptr, int32_t(arguments.size()), arguments.data());
        return result;
    };
    const ScriptValue zero = ScriptValue::MakeReal(0);
    EXPECT_EQ(call("audio_get_recorder_count", {}).real, 2.0);
    EXPECT_EQ(call("audio_start_recording", {zero}).real, 0.0);
    EXPECT_EQ(call("audio_get_recorder_info", {zero}).real, 0.0) << "the first map";

    // The switch is global, so its old value is kept and put back for the tests that follow.
    const bool wasOff = g_RunnerOptions.noAudio;
    g_RunnerOptions.noAudio = true;
    EXPECT_TRUE(call("audio_get_recorder_count", {}).Is(ValueKind::Undefined));
    EXPECT_TRUE(call("audio_start_recording", {ScriptValue::MakeReal(1)}).Is(ValueKind::Undefined));
    EXPECT_TRUE(call("audio_get_recorder_info", {zero}).Is(ValueKind::Undefined));
    EXPECT_EQ(call("audio_stop_recording", {zero}).real, 0.0);
    g_RunnerOptions.noAudio = wasOff;
    // The name in the closed list shows that the stop reached the device with audio off, and did
    // not merely return 0.
    EXPECT_EQ(capture.closed, std::vector<std::string>{"Microphone"});
    Code_Function_FreeAll();
}


// A sound server of the test's own: Debian's PulseAudio as a user daemon with a null sink and a
// sine source, on a runtime folder nothing else uses. Stopped with the object.
class ToneServer {
public:
    explicit ToneServer(const std::filesystem::path& folder) : m_folder(folder)
    {
        std::filesystem::create_directories(folder / "runtime");
        std::filesystem::create_directories(folder / "home");
        const std::string runtime = (folder / "runtime").string(), home = (folder / "home").string();
        std::vector<std::string> env;
        // The inherited entries are left out before the new ones are added, since with two entries
        // of one name a lookup may find the old one. The lengths 16 and 5 include the equals sign.
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "XDG_RUNTIME_DIR=", 16) != 0 && std::strncmp(*e, "HOME=", 5) != 0) env.emplace_back(*e);
        env.push_back("XDG_RUNTIME_DIR=" + runtime);
        env.push_back("HOME=" + home);
        std::vector<char*> envp;
        // These pointers lead into the strings of env, so env must not change from here until the
        // spawn.
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        // With -n the daemon skips its default script and loads just the modules named here.
        // Staying in the foreground makes the spawned process the server itself, so that m_pid is
        // the one to stop, and the idle time of -1 keeps it up while no client is connected.
        const char* argv[] = {kPulse, "-n", "--daemonize=no", "--use-pid-file=no", "--exit-idle-time=-1",
                              "--disable-shm=yes", "-L", "module-native-protocol-unix auth-anonymous=1", "-L",
                              "module-null-sink sink_name=quiet", "-L",
                              "module-sine-source source_name=tone frequency=440 rate=16000", nullptr};
        if (posix_spawn(&m_pid, kPulse, nullptr, nullptr, const_cast<char**>(argv), envp.data()) != 0) m_pid = -1;
        m_socket = folder / "runtime" / "pulse" / "native";
        // The socket file is the sign that the server is up. The wait ends after 200 rounds of 50
        // ms, ten seconds, and is skipped when the spawn failed.
        for (int wait = 0; m_pid > 0 && wait < 200 && !std::filesystem::exists(m_socket); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~ToneServer()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            // Waiting collects the child and makes sure that it has ended before its folder is
            // removed. The removal takes an error code so that the destructor does not throw.
            waitpid(m_pid, nullptr, 0);
        }
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    bool Running() const { return m_pid > 0 && std::filesystem::exists(m_socket); }
    std::string Address() const { return "unix:" + m_socket.string(); }

    static constexpr const char* kPulse = "/usr/bin/pulseaudio";

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_socket;
    pid_t m_pid = -1;
};

// Runs in a child with the server named in the environment: OpenAL Soft, loaded fresh, captures
// from the server's sine source through the recorders; the delivered buffers are measured and the
// result printed on one line.
void RecordTheTone(FakeAudioAsync& async, FakeAudioBuffers& buffers)
{
    AudioCapture.Install(nullptr);
    AudioRecording_ResetState();
    const std::vector<std::string> names = AudioCapture().DeviceNames();
    int32_t tone = -1;
    // "ine" matches both "Sine" and "sine", and the last match wins. The index found here is used
    // on the recorders' own list, so both must have the same order.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].find("ine") != std::string::npos) tone = int32_t(i);
    if (Audio_GetRecorderCount() < 1 || tone < 0) {
        std::fprintf(stderr, "no sine source among %zu capture devices\n", names.size());
        std::_Exit(2);
    }
    const int32_t recorder = Audio_StartRecording(tone);
    if (recorder < 0) std::_Exit(3);
    std::vector<int16_t> samples;
    // Stops at 8000 samples, half a second of sound, or after 300 rounds of 10 ms, so a silent
    // server cannot hang the child.
    for (int i = 0; i < 300 && samples.size() < 8000; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        AudioRecording_Tick();
        for (const PostedEvent& event : async.events) {
            const FakeBuffer& buffer = buffers.buffers.at(size_t(event.buffer));
            for (size_t at = 0; at + 1 < size_t(buffer.usedSize); at += 2) {
                int16_t sample;
                std::memcpy(&sample, buffer.bytes.data() + at, 2);
                samples.push_back(sample);
            }
        }
        // Without this the next round would add the same buffers again.
        async.events.clear();
    }
    Audio_StopRecording(recorder);
    // The tone: loud enough, and crossing zero about 880 times a second at 16,000 samples a second.
    const size_t skip = std::min<size_t>(samples.size(), 800);   // the device's first moments
    double energy = 0;
    int32_t crossings = 0;
    for (size_t i = skip; i < samples.size(); ++i) {
        energy += double(samples[i]) * samples[i];
        if (i > skip && (samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
    }
    const size_t measured = samples.size() - skip;
    const double rms = measured ? std::sqrt(energy / double(measured)) : 0;
    // A wave crosses zero twice in each cycle, hence the half. For example, 396 crossings in 7200
    // samples give 396 * 16000 / 2 / 7200 = 440 Hz.
    const double hertz = measured ? crossings * 16000.0 / 2.0 / double(measured) : 0;
    const bool loud = rms > 500, pitched = std::fabs(hertz - 440.0) < 20.0;
    // The death test matches the start of this line, so the wording here and the pattern there
    // must change together.
    std::fprintf(stderr, "samples %s loud %d pitch %d (rms %.0f, %.1f Hz)\n", measured >= 4000 ? "enough" : "missing",
                 int(loud), int(pitched), rms, hertz);
    std::fflush(stderr);
    std::_Exit(0);
}

TEST_F(RecordingTest, TheOpenAlCaptureRecordsASoundServersToneIntoTheBuffers)
{
    if (!std::filesystem::exists(ToneServer::kPulse)) GTEST_SKIP() << "no PulseAudio (Debian's pulseaudio package)";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The death test's child runs this program again and finds the server through the environment;
    // OpenAL Soft reads its back ends when first loaded, so the child loads it fresh.
    std::optional<ToneServer> server;
    // The variable is set by the parent and inherited by the child, which therefore uses the
    // running server and leaves its own optional empty.
    if (!std::getenv("GS_TEST_TONE_SERVER")) {
        const std::filesystem::path folder =
            std::filesystem::path(::testing::TempDir()) / ("tone_server_" + std::to_string(getpid()));
        server.emplace(folder);
        ASSERT_TRUE(server->Running()) << "PulseAudio did not start";
        setenv("GS_TEST_TONE_SERVER", server->Address().c_str(), 1);
    }
    setenv("PULSE_SERVER", std::getenv("GS_TEST_TONE_SERVER"), 1);
    {
        // Set before the child starts, so that its OpenAL Soft tries the PulseAudio back end
        // alone.
        const test_support::ScopedEnv pulseOnly("ALSOFT_DRIVERS", "pulse");
        EXPECT_EXIT(RecordTheTone(async, buffers), ::testing::ExitedWithCode(0), "samples enough loud 1 pitch 1 ");
    }
    // Cleared so that a repeated run in this process starts a server of its own instead of looking
    // for the one stopped at the end of this test.
    unsetenv("GS_TEST_TONE_SERVER");
    unsetenv("PULSE_SERVER");
}

}  // namespace
}  // namespace audio_test
