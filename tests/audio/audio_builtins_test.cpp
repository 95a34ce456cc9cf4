// The audio built-ins as scripts call them: each row read from the built-in table, its arguments
// read by position, its result as scripts see it, and what the loopback device then renders.
#include <AL/al.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/audio_builtins.h"
#include "audio/audio_emitter.h"
#include "audio/audio_emitters.h"
#include "audio/audio_fakes.h"
#include "audio/audio_recording.h"
#include "audio/audio_state.h"
#include "audio/audio_system.h"
#include "audio/audio_test_kit.h"
#include "audio/audio_voices.h"
#include "audio/buffer_sounds.h"
#include "audio/console_lines.h"
#include "audio/sync_groups.h"
#include "core/builtin_registry.h"
#include "core/core_service_fakes.h"
#include "core/runner_options.h"
#include "core/value_string.h"
#include "source_dir.h"

namespace audio_test {
namespace {

// The family's rows after the legacy and CD rows, in order, with their argument counts.
struct Row {
    // Held as a pointer, not a copy, so the name of a row read from the registry should not be
    // used after Code_Function_FreeAll.
    const char* name;
    int32_t arguments;
};
// The order is part of what is tested: a row's position in the registry is its id, so a row
// inserted in the middle would move the ids of the rows behind it.
const Row kRowsBeforeRecording[] = {
    {"audio_listener_position", 3}, {"audio_listener_velocity", 3}, {"audio_listener_orientation", 6},
    {"audio_emitter_position", 4}, {"audio_emitter_velocity", 4}, {"audio_system", 0}, {"audio_emitter_create", 0},
    {"audio_emitter_free", 1}, {"audio_play_sound", 3}, {"audio_play_sound_on", 4}, {"audio_play_sound_at", 9},
    {"audio_falloff_set_model", 1}, {"audio_stop_sound", 1}, {"audio_pause_sound", 1}, {"audio_resume_sound", 1},
    {"audio_pause_all", 0}, {"audio_resume_all", 0}, {"audio_is_playing", 1}, {"audio_is_paused", 1},
    {"audio_exists", 1}, {"audio_master_gain", 1}, {"audio_emitter_exists", 1}, {"audio_get_type", 1},
    {"audio_emitter_gain", 2}, {"audio_emitter_pitch", 2}, {"audio_emitter_falloff", 4}, {"audio_channel_num", 1},
    {"audio_play_music", 2}, {"audio_stop_music", 0}, {"audio_pause_music", 0}, {"audio_resume_music", 0},
    {"audio_music_is_playing", 0}, {"audio_music_gain", 2}, {"audio_sound_gain", 3}, {"audio_sound_pitch", 2},
    {"audio_stop_all", 0}, {"audio_sound_length", 1}, {"audio_emitter_get_gain", 1}, {"audio_emitter_get_pitch", 1},
    {"audio_emitter_get_x", 1}, {"audio_emitter_get_y", 1}, {"audio_emitter_get_z", 1}, {"audio_emitter_get_vx", 1},
    {"audio_emitter_get_vy", 1}, {"audio_emitter_get_vz", 1}, {"audio_listener_set_position", 4},
    {"audio_listener_set_velocity", 4}, {"audio_listener_set_orientation", 7}, {"audio_listener_get_data", 1},
    {"audio_set_master_gain", 2}, {"audio_get_master_gain", 1}, {"audio_sound_get_gain", 1},
    {"audio_sound_get_pitch", 1}, {"audio_get_name", 1}, {"audio_sound_set_track_position", 2},
    {"audio_sound_get_track_position", 1}, {"audio_group_load", 1}, {"audio_group_unload", 1},
    {"audio_group_is_loaded", 1}, {"audio_group_load_progress", 1}, {"audio_group_name", 1},
    {"audio_group_stop_all", 1}, {"audio_group_set_gain", 3}, {"audio_create_buffer_sound", 6},
    {"audio_free_buffer_sound", 1}, {"audio_create_play_queue", 3}, {"audio_free_play_queue", 1},
    {"audio_queue_sound", 4},
};
// Kept apart because the recording registrar may add no rows at all; the order test puts these in
// only when it does.
const Row kRecordingRows[] = {
    {"audio_start_recording", 1}, {"audio_stop_recording", 1}, {"audio_get_recorder_count", 0},
    {"audio_get_recorder_info", 1},
};
const Row kRowsAfterRecording[] = {
    {"audio_sound_get_listener_mask", 1}, {"audio_sound_set_listener_mask", 2},
    {"audio_emitter_get_listener_mask", 1}, {"audio_emitter_set_listener_mask", 2}, {"audio_get_listener_mask", 0},
    {"audio_set_listener_mask", 1}, {"audio_get_listener_info", 1}, {"audio_get_listener_count", 0},
    {"audio_create_sync_group", 1}, {"audio_destroy_sync_group", 1}, {"audio_play_in_sync_group", 4},
    {"audio_start_sync_group", 1}, {"audio_pause_sync_group", 1}, {"audio_resume_sync_group", 1},
    {"audio_stop_sync_group", 1}, {"audio_sync_group_get_track_pos", 1}, {"audio_sync_group_debug", 1},
    {"audio_sync_group_is_playing", 1}, {"audio_create_stream", 1}, {"audio_destroy_stream", 1}, {"audio_debug", 1},
};

// Walks the ids from 0 upwards, so the index in the returned list is the id of the row.
std::vector<Row> RegisteredRows()
{
    std::vector<Row> rows;
    for (int32_t i = 0; i < Code_Function_Count(); ++i) {
        const BuiltinFunction* row = Code_Function_Row(i);
        rows.push_back({row->name, row->argumentCount});
    }
    return rows;
}

// A quarter second of a 441 Hz tone: whole periods, so a loop has no seam.
SoundSpec Tone(const char* name) { return {.name = name, .bytes = MakeWav(1, 44100, 16, 0.25, 441.0, 0.5)}; }

// The samples are interleaved stereo, left at even and right at odd indexes, so half of them
// belong to each channel. For {0.5, 0, 0.5, 0} channel 0 gives 0.5 and channel 1 gives 0. An empty
// list would divide by zero.
double ChannelRms(const std::vector<float>& samples, size_t channel)
{
    double sum = 0.0;
    for (size_t i = channel; i < samples.size(); i += 2) sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(samples.size() / 2));
}

class AudioBuiltinsTest : public AudioTest {
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        TestErrorHost_Install();
        // Empties the registry first, so that the ids start at 0 and no rows of an earlier test
        // remain.
        Code_Function_FreeAll();
        Audio_RegisterBuiltins();
        // The two tones become sounds 0 and 1, which the tests name by number; 2 is therefore the
        // first id without a sound.
        LoadSounds({Tone("snd_tone"), Tone("snd_other")});
    }
    void TearDown() override
    {
        // The options are global and outlive the fixture, so a test that changed them would
        // otherwise affect the next one.
        g_RunnerOptions.noAudio = false;
        g_RunnerOptions.debugOverlayFlags = 0;
        Code_Function_FreeAll();
        AudioTest::TearDown();
        TestErrorHost_Remove();
    }

    // Runs the row of that name as the call path does: the arguments padded with undefined values
    // up to the row's count, the result starting as `prepared`.
    ScriptValue Call(const char* name, std::vector<ScriptValue> arguments = {},
                     ScriptValue prepared = ScriptValue::MakeUndefined())
    {
        int32_t id = -1;
        // EXPECT_TRUE records a failure but goes on, which is why the row is checked for null
        // before its handler is called.
        EXPECT_TRUE(Code_Function_IdFromName(name, id)) << name;
        const BuiltinFunction* row = Code_Function_Row(id);
        if (!row) return ScriptValue::MakeUndefined();
        // Taken before the padding: the handler is told how many arguments were really given,
        // although the array is filled up to the row's count.
        const auto given = int32_t(arguments.size());
        while (int32_t(arguments.size()) < row->argumentCount) arguments.push_back(ScriptValue::MakeUndefined());
        ScriptValue result = prepared;
        row->handler(result, nullptr, nullptr, given, arguments.data());
        // Call uses up its arguments. A string value passed in is released here, so a test has to
        // initialise it again before the next call.
        for (ScriptValue& argument : arguments) argument.Release();
        // The stored copy is the one that gets released, after the test has ended; callers may
        // read the returned value but must not release it.
        m_results.push_back(result);
        return result;
    }
    double Real(const char* name, std::initializer_list<double> arguments = {})
    {
        std::vector<ScriptValue> values;
        for (double a : arguments) values.push_back(ScriptValue::MakeReal(a));
        const ScriptValue result = Call(name, values);
        EXPECT_TRUE(result.Is(ValueKind::Real)) << name << " gave kind " << result.Kind();
        // NaN compares unequal to everything, so after a result of the wrong kind an equality
        // check on the number fails too.
        return result.Is(ValueKind::Real) ? result.real : std::nan("");
    }
    // A row that answers nothing: the result stays undefined.
    void Run(const char* name, std::initializer_list<double> arguments = {})
    {
        // The result starts out undefined, so a handler that writes another kind of value into it
        // is caught here.
        std::vector<ScriptValue> values;
        for (double a : arguments) values.push_back(ScriptValue::MakeReal(a));
        EXPECT_TRUE(Call(name, values).Is(ValueKind::Undefined)) << name;
    }
    std::string Text(const char* name, double argument)
    {
        const ScriptValue result = Call(name, {ScriptValue::MakeReal(argument)});
        EXPECT_TRUE(result.Is(ValueKind::String)) << name << " gave kind " << result.Kind();
        const char* text = ScriptValue_GetText(result);
        return text ? text : "";
    }
    // The id must name a voice that exists, since the pointer is used unchecked. A voice with a
    // source index of -1 makes at() throw instead of reading outside the list.
    ALuint SourceOf(double voiceId) { return AudioState_Get().sources.at(size_t(Audio_FindVoice(int32_t(voiceId))->sourceIndex)); }

    // Runs after TearDown, so the texts of string results stay readable for the whole test.
    ~AudioBuiltinsTest() override
    {
        for (ScriptValue& result : m_results) result.Release();
    }

    std::vector<ScriptValue> m_results;
    // The three fakes are members so that they exist before SetUp and until after TearDown. Tests
    // read the maps that rows create from the first, and give the other two their buffers and file
    // paths.
    FakeAudioAsync m_async;
    FakeAudioBuffers m_buffers;
    FakeAudioFiles m_files;
};

TEST_F(AudioBuiltinsTest, TheFamilyRegistersItsRowsInOrderWithRecordingAtItsPlace)
{
    // SetUp has registered the whole family already. The registry is emptied so that the recording
    // registrar can run alone and show whether it adds rows, then emptied again for the full
    // registration.
    Code_Function_FreeAll();
    AudioRecording_RegisterBuiltins();
    const std::vector<Row> recording = RegisteredRows();
    Code_Function_FreeAll();
    Audio_RegisterBuiltins();

    std::vector<Row> expected(std::begin(kRowsBeforeRecording), std::end(kRowsBeforeRecording));
    // Only the size of this list is used from here on, as its registry has been emptied since it
    // was read.
    if (!recording.empty()) {
        ASSERT_EQ(recording.size(), std::size(kRecordingRows)) << "the recording registrar gives all its rows or none";
        expected.insert(expected.end(), std::begin(kRecordingRows), std::end(kRecordingRows));
    }
    expected.insert(expected.end(), std::begin(kRowsAfterRecording), std::end(kRowsAfterRecording));
    const std::vector<Row> rows = RegisteredRows();
    // Has to stop the test on a mismatch, because the loop below indexes both lists by the same
    // number.
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_STREQ(rows[i].name, expected[i].name) << "row " << i;
        EXPECT_EQ(rows[i].arguments, expected[i].arguments) << expected[i].name;
    }
}

TEST_F(AudioBuiltinsTest, ASoundPlayedByTheBuiltinIsHeardUntilItIsStopped)
{
    EXPECT_LT(Level(), 1e-4);
    // Sound 0 at priority 1, looping: without the loop the quarter-second tone could end by itself
    // and make the later silence prove nothing.
    const double voice = Real("audio_play_sound", {0, 1, 1});
    ASSERT_GE(voice, kFirstVoiceId);
    EXPECT_GT(Level(), 0.1);
    EXPECT_EQ(Real("audio_is_playing", {voice}), 1.0);
    // Sounds and voices share one number space, with voices from kFirstVoiceId upwards, so the row
    // can tell which of the two it was given.
    EXPECT_EQ(Real("audio_is_playing", {0}), 1.0) << "a sound id asks for any of its voices";
    EXPECT_EQ(Real("audio_exists", {voice}), 1.0);

    // Call is used instead of Run here, which leaves the kind of the result unchecked.
    Call("audio_pause_sound", {ScriptValue::MakeReal(voice)});
    EXPECT_EQ(Real("audio_is_paused", {voice}), 1.0);
    EXPECT_LT(Level(), 1e-4);
    Call("audio_resume_sound", {ScriptValue::MakeReal(voice)});
    EXPECT_GT(Level(), 0.1);

    Call("audio_stop_sound", {ScriptValue::MakeReal(voice)});
    Audio_Tick();
    Audio_Tick();
    EXPECT_LT(Level(), 1e-4);
    EXPECT_EQ(Real("audio_is_playing", {voice}), 0.0);
}

TEST_F(AudioBuiltinsTest, PlayRowsReadTheirArgumentsInTheirOwnOrder)
{
    // audio_play_sound(sound, priority, loop): a looping play outlives the quarter-second sound.
    const double looping = Real("audio_play_sound", {1, 7, 1});
    EXPECT_EQ(Audio_FindVoice(int32_t(looping))->priority, 7.0f);
    EXPECT_EQ(Audio_FindVoice(int32_t(looping))->soundId, 1);
    const double once = Real("audio_play_sound", {0, 2, 0});
    const double negativeLoop = Real("audio_play_sound", {0, 2, -1});
    // 0.4 seconds is longer than the 0.25 seconds of the sound, so by the end each play that does
    // not loop has run out.
    Render(size_t(0.4 * 44100));
    EXPECT_EQ(Real("audio_is_playing", {looping}), 1.0);
    EXPECT_EQ(Real("audio_is_playing", {once}), 0.0);
    EXPECT_EQ(Real("audio_is_playing", {negativeLoop}), 0.0) << "only a loop argument above 0 loops";

    // audio_play_sound_on(emitter, sound, loop, priority).
    const double emitter = Real("audio_emitter_create");
    // Set before the play, as the new voice is expected to take its distances from the emitter.
    Run("audio_emitter_falloff", {emitter, 5, 600, 2});
    const double onEmitter = Real("audio_play_sound_on", {emitter, 1, 1, 3});
    ASSERT_GE(onEmitter, kFirstVoiceId);
    EXPECT_EQ(Audio_FindVoice(int32_t(onEmitter))->soundId, 1);
    EXPECT_EQ(Audio_FindVoice(int32_t(onEmitter))->priority, 3.0f);
    EXPECT_TRUE(Audio_FindVoice(int32_t(onEmitter))->loop);
    float reference = 0, maximum = 0, factor = 0;
    // Read back from the OpenAL source and not from the voice record, which shows that the values
    // reached the device.
    alGetSourcef(SourceOf(onEmitter), AL_REFERENCE_DISTANCE, &reference);
    alGetSourcef(SourceOf(onEmitter), AL_MAX_DISTANCE, &maximum);
    alGetSourcef(SourceOf(onEmitter), AL_ROLLOFF_FACTOR, &factor);
    EXPECT_EQ(reference, 5.0f);
    EXPECT_EQ(maximum, 600.0f);
    EXPECT_EQ(factor, 2.0f);

    // audio_play_sound_at(sound, x, y, z, reference, maximum, factor, loop, priority).
    const double at = Real("audio_play_sound_at", {1, 10, 20, 30, 40, 500, 0.5, 1, 9});
    // Stops the test when nothing was played, because the next line dereferences the voice that
    // was found.
    ASSERT_GE(at, kFirstVoiceId);
    const AudioVoice& voice = *Audio_FindVoice(int32_t(at));
    EXPECT_EQ(voice.soundId, 1);
    EXPECT_TRUE(voice.loop);
    EXPECT_EQ(voice.priority, 9.0f);
    float x = 0, y = 0, z = 0;
    // The coordinates and distances passed in all differ, so two arguments read in swapped order
    // would show up in these checks.
    alGetSource3f(SourceOf(at), AL_POSITION, &x, &y, &z);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(y, 20.0f);
    EXPECT_EQ(z, 30.0f);
    alGetSourcef(SourceOf(at), AL_REFERENCE_DISTANCE, &reference);
    alGetSourcef(SourceOf(at), AL_MAX_DISTANCE, &maximum);
    alGetSourcef(SourceOf(at), AL_ROLLOFF_FACTOR, &factor);
    EXPECT_EQ(reference, 40.0f);
    EXPECT_EQ(maximum, 500.0f);
    EXPECT_EQ(factor, 0.5f);
}

TEST_F(AudioBuiltinsTest, EmitterRowsStoreAndReportTheirValues)
{
    const double e = Real("audio_emitter_create");
    // The first emitter gets index 0, so 7 can serve below as an index that names none.
    ASSERT_EQ(e, 0.0);
    EXPECT_EQ(Real("audio_emitter_exists", {e}), 1.0);
    Run("audio_emitter_position", {e, 1, 2, 3});
    Run("audio_emitter_velocity", {e, 4, 5, 6});
    // Listed in the order in which the values 1 to 6 were stored, so getter i has to answer i + 1.
    const char* getters[] = {"audio_emitter_get_x", "audio_emitter_get_y", "audio_emitter_get_z",
                             "audio_emitter_get_vx", "audio_emitter_get_vy", "audio_emitter_get_vz"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Real(getters[i], {e}), i + 1.0) << getters[i];
        EXPECT_EQ(Real(getters[i], {7}), 0.0) << getters[i] << " of no emitter";
    }
    Run("audio_emitter_gain", {e, 0.5});
    Run("audio_emitter_gain", {e, -1});
    EXPECT_EQ(Real("audio_emitter_get_gain", {e}), 0.5) << "a negative gain is ignored";
    Run("audio_emitter_pitch", {e, 0});
    EXPECT_EQ(Real("audio_emitter_get_pitch", {e}), 0.0) << "a pitch of 0 is accepted";
    EXPECT_EQ(Real("audio_emitter_get_gain", {7}), 0.0);
    // A missing emitter answers the neutral pitch 1, but a gain of 0.
    EXPECT_EQ(Real("audio_emitter_get_pitch", {7}), 1.0);

    // Freeing gives up the index but keeps the settings, so a script that creates an emitter again
    // can meet old values: here the gain of 0.5 set before.
    Run("audio_emitter_free", {e});
    EXPECT_EQ(Real("audio_emitter_exists", {e}), 0.0);
    EXPECT_EQ(Real("audio_emitter_create"), e) << "the freed emitter is taken again";
    EXPECT_EQ(Real("audio_emitter_get_gain", {e}), 0.5) << "with its settings kept";
}

TEST_F(AudioBuiltinsTest, AnEmitterOnTheListenersRightIsHeardInTheLeftChannelAsTheListenerFacesPlusZ)
{
    const double e = Real("audio_emitter_create");
    // Facing +z with +y up, the listener's right is forward cross up, which is -x. An emitter at x
    // = 50 is therefore on the left, channel 0.
    Run("audio_emitter_position", {e, 50, 0, 0});
    Real("audio_play_sound_on", {e, 0, 1, 1});
    Audio_Tick();
    // These frames are thrown away, so that the measured ones do not contain the start of the
    // sound or the change of position.
    Render(2048);
    std::vector<float> samples = Render(4410);
    EXPECT_GT(ChannelRms(samples, 0), 2.0 * ChannelRms(samples, 1)) << "+x lies to the left when facing +z with +y up";

    // The listener moved past the emitter, turned to face -z, hears it on the other side.
    Run("audio_listener_position", {100, 0, 0});
    // With the listener at x = 100 the emitter lies 50 towards -x, which is the right side while
    // still facing +z, so channel 1 has to be louder.
    Audio_Tick();
    Render(2048);
    samples = Render(4410);
    EXPECT_GT(ChannelRms(samples, 1), 2.0 * ChannelRms(samples, 0));
    // The first three numbers are the look direction and the last three the up vector. Facing -z
    // turns right into +x, so the same emitter is on the left again.
    Run("audio_listener_orientation", {0, 0, -1, 0, 1, 0});
    Audio_Tick();
    Render(2048);
    samples = Render(4410);
    EXPECT_GT(ChannelRms(samples, 0), 2.0 * ChannelRms(samples, 1));
}

TEST_F(AudioBuiltinsTest, ListenerRowsReportTheListenerAsMaps)
{
    Run("audio_listener_set_position", {0, 1, 2, 3});
    Run("audio_listener_set_velocity", {0, 4, 5, 6});
    Run("audio_listener_set_orientation", {0, 7, 8, 9, 10, 11, 12});
    // If this were not ignored, the map read below would give 100 for x, y and z instead of 1, 2
    // and 3.
    Run("audio_listener_set_position", {1, 100, 100, 100});   // only listener 0 exists
    const double map = Real("audio_listener_get_data", {0});
    // A failed row answers -1, which would become a huge index in the cast to size_t below, so the
    // test stops here.
    ASSERT_GE(map, 0.0);
    const char* keys[] = {"x", "y", "z", "vx", "vy", "vz", "lookat_x", "lookat_y", "lookat_z", "up_x", "up_y", "up_z"};
    const FakeMap& data = m_async.maps.at(size_t(map));
    // The count catches additional keys, which the loop over the expected names would miss.
    EXPECT_EQ(data.reals.size(), 12u);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(data.reals.at(keys[i]), i + 1.0) << keys[i];
    EXPECT_EQ(Real("audio_listener_get_data", {1}), -1.0);

    const double info = Real("audio_get_listener_info", {0});
    ASSERT_GE(info, 0.0);
    EXPECT_EQ(m_async.maps.at(size_t(info)).texts.at("name"), "default");
    EXPECT_EQ(m_async.maps.at(size_t(info)).reals.at("mask"), 1.0);
    EXPECT_EQ(m_async.maps.at(size_t(info)).reals.at("index"), 0.0);
    EXPECT_EQ(Real("audio_get_listener_info", {1}), -1.0);
    EXPECT_EQ(Real("audio_get_listener_count"), 1.0);
}

TEST_F(AudioBuiltinsTest, GainPitchAndMasterGainChangeWhatIsHeard)
{
    const double voice = Real("audio_play_sound", {0, 1, 1});
    // The later levels are compared with this one as ratios, so the test does not depend on how
    // loud the tone itself is.
    const double full = Level();
    Run("audio_sound_gain", {voice, 0.5, 0});
    EXPECT_EQ(Real("audio_sound_get_gain", {voice}), 0.5);
    EXPECT_NEAR(Level() / full, 0.5, 0.02);
    Run("audio_set_master_gain", {0, 0.5});
    EXPECT_EQ(Real("audio_get_master_gain", {0}), 0.5);
    // The gains multiply: 0.5 of the voice times 0.5 of the listener leaves a quarter of the full
    // level.
    EXPECT_NEAR(Level() / full, 0.25, 0.02);
    // The older row takes no listener index. Setting 1 undoes the master gain, and only the
    // voice's own 0.5 remains.
    Run("audio_master_gain", {1});
    EXPECT_NEAR(Level() / full, 0.5, 0.02);
    Run("audio_set_master_gain", {1, 0.1});
    EXPECT_EQ(Real("audio_get_master_gain", {1}), 0.0) << "only listener 0 exists";
    EXPECT_EQ(Real("audio_get_master_gain", {0}), 1.0);

    const int before = ZeroCrossings(Render(44100));
    Run("audio_sound_pitch", {voice, 2});
    EXPECT_EQ(Real("audio_sound_get_pitch", {voice}), 2.0);
    Render(2048);
    // Both renders have the same length, so the ratio of their zero crossings is the ratio of the
    // frequencies, and pitch 2 has to double it.
    EXPECT_NEAR(double(ZeroCrossings(Render(44100))) / before, 2.0, 0.05);

    struct Case {
        double given, kept;
    };
    // The pitch is held within limits: 0 is raised to 0.0039, 1000 is lowered to 256 and 0.5
    // passes unchanged. The lower limit is written as a float because its widened value is not
    // equal to the double 0.0039.
    for (const Case c : {Case{0, 0.0039f}, Case{1000, 256}, Case{0.5, 0.5}}) {
        // Uses sound 1 itself and not a voice, so this also covers a pitch kept for a sound that
        // is not playing.
        Run("audio_sound_pitch", {1, c.given});
        EXPECT_EQ(Real("audio_sound_get_pitch", {1}), c.kept) << c.given;
    }
}

TEST_F(AudioBuiltinsTest, IdsThatNameNothingGiveTheirEmptyAnswers)
{
    const double voice = Real("audio_play_sound", {0, 1, 0});
    EXPECT_EQ(Text("audio_get_name", 0), "snd_tone");
    EXPECT_EQ(Text("audio_get_name", voice), "snd_tone");
    EXPECT_EQ(Text("audio_get_name", 2), "<undefined>");
    EXPECT_EQ(Text("audio_get_name", 450000), "<undefined>");

    struct Case {
        const char* row;
        double argument;
        double expected;
    };
    // The empty answer depends on the row: -1 for a length or type, 0 for a gain or position, 1
    // for a pitch or mask. Group 0 answers as loaded, with progress 100.
    const Case cases[] = {
        {"audio_sound_length", 0, 0.25},  {"audio_sound_length", 2, -1},    {"audio_sound_length", voice, 0.25},
        {"audio_get_type", 0, 0},         {"audio_get_type", -1, -1},       {"audio_get_type", 100000, -1},
        {"audio_exists", 1, 1},           {"audio_exists", 2, 0},           {"audio_exists", 450000, 0},
        {"audio_is_playing", 450000, 0},  {"audio_is_paused", 450000, 0},   {"audio_sound_get_gain", 2, 0},
        {"audio_sound_get_pitch", 2, 1},  {"audio_sound_get_track_position", 2, 0},
        {"audio_emitter_exists", -1, 0},  {"audio_free_buffer_sound", 100000, 0},
        {"audio_free_play_queue", 200000, 0}, {"audio_destroy_stream", 300000, -1},
        {"audio_group_is_loaded", 0, 1},  {"audio_group_load_progress", 0, 100},
        {"audio_group_load", 0, 0},       {"audio_group_unload", 0, 0},     {"audio_sound_get_listener_mask", 450000, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(Real(c.row, {c.argument}), c.expected) << c.row << "(" << c.argument << ")";
    EXPECT_EQ(Text("audio_group_name", 3), "<undefined>");
    // 0 lies below kFirstVoiceId, so a script can tell this answer from a voice.
    EXPECT_EQ(Real("audio_play_sound", {2, 1, 0}), 0.0) << "no sound";

    // A buffer sound exists and plays, but audio_exists reports only sound assets.
    const double samples = 4410;
    // 4410 samples of two bytes each; at 44100 samples per second they last the 0.1 seconds
    // checked below.
    const int32_t buffer = m_buffers.Add(std::vector<uint8_t>(size_t(samples) * 2, 0x40));
    const double bufferSound = Real("audio_create_buffer_sound", {double(buffer), 4, 44100, 0, 0, 0});
    // The first buffer sound gets id 100000, the id for which the table above expected nothing to
    // be found.
    EXPECT_EQ(bufferSound, 100000.0);
    EXPECT_EQ(Real("audio_exists", {bufferSound}), 0.0);
    EXPECT_NEAR(Real("audio_sound_length", {bufferSound}), 0.1, 1e-6);
    EXPECT_EQ(Real("audio_free_buffer_sound", {bufferSound}), 1.0);
    // The second free finds nothing and answers 0, so freeing twice is answered and not an error.
    EXPECT_EQ(Real("audio_free_buffer_sound", {bufferSound}), 0.0);
}

TEST_F(AudioBuiltinsTest, MasksReachScriptsAsUnsignedNumbers)
{
    EXPECT_EQ(Real("audio_get_listener_mask"), 1.0);
    Run("audio_set_listener_mask", {-1});
    // -1 sets all 32 bits of the mask. Read as unsigned that is 4294967295, and a signed
    // conversion would give -1 instead.
    EXPECT_EQ(Real("audio_get_listener_mask"), 4294967295.0);
    const double e = Real("audio_emitter_create");
    EXPECT_EQ(Real("audio_emitter_get_listener_mask", {e}), 4294967295.0) << "a new emitter takes the default mask";
    Run("audio_emitter_set_listener_mask", {e, 6});
    EXPECT_EQ(Real("audio_emitter_get_listener_mask", {e}), 6.0);
    const double voice = Real("audio_play_sound_on", {e, 0, 1, 1});
    EXPECT_EQ(Real("audio_sound_get_listener_mask", {voice}), 6.0) << "a voice takes its emitter's mask";
    Run("audio_sound_set_listener_mask", {voice, 12});
    EXPECT_EQ(Real("audio_sound_get_listener_mask", {voice}), 12.0);
    Run("audio_sound_set_listener_mask", {0, 3});
    // The answer is neither the 3 just set nor the 12 of the voice playing this sound, but the 1
    // that any id without a voice gets.
    EXPECT_EQ(Real("audio_sound_get_listener_mask", {0}), 1.0) << "a sound id is not a voice";
}

TEST_F(AudioBuiltinsTest, TheRetiredMusicRowsSaySoOnEveryCallAndPlayNothing)
{
    // Made before the first call, because it has to collect every line that the rows print.
    ConsoleLines console;
    EXPECT_EQ(Real("audio_music_is_playing"), 0.0);
    EXPECT_EQ(Real("audio_music_is_playing"), 0.0);
    Call("audio_play_music", {ScriptValue::MakeReal(0), ScriptValue::MakeReal(1)});
    for (const char* row : {"audio_stop_music", "audio_pause_music", "audio_resume_music"}) Call(row);
    Call("audio_music_gain", {ScriptValue::MakeReal(0), ScriptValue::MakeReal(1)});
    // The two equal lines at the start show that the notice is printed for each call and not just
    // for the first.
    EXPECT_EQ(console.Text(),
              "audio_music_is_playing :: deprecated function\n"
              "audio_music_is_playing :: deprecated function\n"
              "audio_play_music :: deprecated function\n"
              "audio_stop_music :: deprecated function\n"
              "audio_pause_music :: deprecated function\n"
              "audio_resume_music :: deprecated function\n"
              "audio_music_gain :: deprecated function\n");
    EXPECT_LT(Level(), 1e-4);
    // The list may hold records of voices that are not playing, so each one is checked instead of
    // expecting an empty list.
    for (const auto& voice : AudioState_Get().voices) EXPECT_FALSE(voice->active);
}

TEST_F(AudioBuiltinsTest, WithAudioOffEveryRowLeavesTheResultAsPreparedAndDoesNothing)
{
    // Switched off only after SetUp, so the rows are registered and the sounds loaded; what is
    // tested is the check made by each handler.
    g_RunnerOptions.noAudio = true;
    const std::vector<Row> rows = RegisteredRows();
    ASSERT_FALSE(rows.empty());
    for (const Row& row : rows) {
        std::vector<ScriptValue> arguments;
        // The first argument is 0 and the others are 1, values that would do something with audio
        // on: audio_play_sound(0, 1, 1) would start a looping voice.
        for (int32_t i = 0; i < row.arguments; ++i) arguments.push_back(ScriptValue::MakeReal(i == 0 ? 0 : 1));
        // 77 serves as a marker: a handler that writes a result of its own replaces it.
        const ScriptValue result = Call(row.name, arguments, ScriptValue::MakeReal(77));
        // Stopping a recorder always runs, so one started before can be closed.
        if (std::string(row.name) == "audio_stop_recording") EXPECT_EQ(result.real, -1.0);
        else EXPECT_TRUE(result.Is(ValueKind::Real) && result.real == 77.0) << row.name;
    }
    // An untouched result does not prove that a row did nothing, so its possible effects on the
    // shared state are checked separately.
    EXPECT_TRUE(AudioState_Get().voices.empty()) << "nothing played";
    EXPECT_TRUE(AudioState_Get().emitters.empty()) << "no emitter made";
    EXPECT_TRUE(AudioState_Get().syncGroups.empty()) << "no sync group made";
    // With audio on, audio_sync_group_debug called with 0 would have left 0x20 here.
    EXPECT_EQ(g_RunnerOptions.debugOverlayFlags, 0u) << "no overlay switched on";
    EXPECT_EQ(AudioState_Get().sourceCount, 128) << "the channel count stayed";
    EXPECT_LT(Level(), 1e-4);
}

TEST_F(AudioBuiltinsTest, TrackPositionsChannelCountAndStreamsThroughTheirRows)
{
    // Sets the position of the sound itself, not of a voice; later plays of it begin there. 0.125
    // is the middle of the tone.
    Run("audio_sound_set_track_position", {0, 0.125});
    EXPECT_FLOAT_EQ(float(Real("audio_sound_get_track_position", {0})), 0.125f);
    // 0.25 is exactly the length of the tone, so the upper limit is excluded and the earlier
    // position stays.
    Run("audio_sound_set_track_position", {0, 0.25});
    EXPECT_FLOAT_EQ(float(Real("audio_sound_get_track_position", {0})), 0.125f) << "a position at the length is ignored";
    const double voice = Real("audio_play_sound", {0, 1, 0});
    EXPECT_NEAR(Real("audio_sound_get_track_position", {voice}), 0.125, 0.001) << "a play starts at the sound's position";

    Run("audio_channel_num", {5});
    // The row makes one source more than the number asked for: 5 gives 6.
    EXPECT_EQ(AudioState_Get().sourceCount, 6);

    // The fake file layer maps the script's name to a real file; a name that is not entered, like
    // the next one, finds nothing.
    m_files.paths["music.ogg"] = test_support::SourceDir() + "/tests/audio/data/tone_440hz_1s_stereo.ogg";
    const std::string missing = "missing.ogg";
    ScriptValue name;
    ScriptValue_InitString(name, missing.c_str());
    EXPECT_EQ(Call("audio_create_stream", {name}).real, -1.0);
    // Initialised again because Call has released the value it was given before.
    ScriptValue_InitString(name, "music.ogg");
    const double stream = Call("audio_create_stream", {name}).real;
    EXPECT_EQ(stream, 300000.0);
    EXPECT_EQ(Real("audio_get_type", {stream}), 1.0);
    EXPECT_EQ(Real("audio_destroy_stream", {stream}), 1.0);
    EXPECT_EQ(Real("audio_get_type", {stream}), -1.0) << "a destroyed stream names nothing";
    // Destroying only marks the stream. Its type is gone at once, but the record stays until
    // Audio_Tick removes it, so a second destroy still answers 1 before the tick and -1 after it.
    EXPECT_EQ(Real("audio_destroy_stream", {stream}), 1.0) << "until the tick frees it";
    Audio_Tick();
    EXPECT_EQ(Real("audio_destroy_stream", {stream}), -1.0);
}

TEST_F(AudioBuiltinsTest, SyncGroupRowsReachTheirGroups)
{
    const SoundSpec compressed{.name = "ogg", .kind = kKindCompressed, .bytes = ReadFixture("tone_1khz_half_s_mono.ogg")};
    // Replaces the sounds of SetUp: 0 is again a wave tone and 1 is now the compressed sound, the
    // kind that a sync group takes.
    LoadSounds({Tone("snd_tone"), compressed});
    const double group = Real("audio_create_sync_group", {1});
    EXPECT_EQ(group, 0.0);
    EXPECT_EQ(Real("audio_create_sync_group", {0}), 1.0);
    // Four arguments, of which the last two are not read (a string would be refused as a number).
    ScriptValue unread;
    ScriptValue_InitString(unread, "not read");
    // 0 comes back both here, where the sound is taken, and below for a group that does not exist;
    // only the wave sound is refused with -1.
    EXPECT_EQ(Call("audio_play_in_sync_group", {ScriptValue::MakeReal(group), ScriptValue::MakeReal(1), unread,
                                                 ScriptValue::MakeUndefined()})
                  .real,
              0.0);
    EXPECT_EQ(Real("audio_play_in_sync_group", {group, 0, 0, 0}), -1.0) << "a wave sound";
    EXPECT_EQ(Real("audio_play_in_sync_group", {7, 1, 0, 0}), 0.0) << "no group";
    // Adding a sound does not start the group; it stays silent until audio_start_sync_group.
    EXPECT_EQ(Real("audio_sync_group_is_playing", {group}), 0.0);
    Run("audio_start_sync_group", {group});
    EXPECT_EQ(Real("audio_sync_group_is_playing", {group}), 1.0);
    EXPECT_EQ(Real("audio_sync_group_get_track_pos", {9}), -1.0);
    Run("audio_stop_sync_group", {group});
    EXPECT_EQ(Real("audio_sync_group_is_playing", {group}), 0.0);
    Run("audio_destroy_sync_group", {group});
    // A destroyed group answers just like index 9, which was never made, until its slot is taken
    // again.
    EXPECT_EQ(Real("audio_sync_group_get_track_pos", {group}), -1.0) << "destroyed";
    EXPECT_EQ(Real("audio_create_sync_group", {1}), group) << "its slot is taken again";

    Run("audio_debug", {1});
    EXPECT_EQ(g_RunnerOptions.debugOverlayFlags, 0x10u);
    Run("audio_sync_group_debug", {0});
    // The 0x10 set by audio_debug is gone, so the two overlays cannot be shown together.
    EXPECT_EQ(g_RunnerOptions.debugOverlayFlags, 0x20u) << "each switch replaces the whole word";
    Run("audio_debug", {0});
    // Switching audio_debug off clears the 0x20 of the other overlay as well.
    EXPECT_EQ(g_RunnerOptions.debugOverlayFlags, 0u);
}

}  // namespace
}  // namespace audio_test
