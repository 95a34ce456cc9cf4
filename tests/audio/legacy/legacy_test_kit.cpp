/*
 * Builds SOND and AUDO data in memory, brings the runner's global state to a known point around
 * each test, and calls built-in rows directly. Load joins the builder to the readers: SOND is read
 * first, then AUDO, then the sounds are prepared. Call clears the shared error variables before
 * and after a row, so an error belongs to one call and outlives it only as a copied message. SetUp
 * and TearDown have to be changed together, because the options, the built-in table and the
 * installed services are shared by all tests in the program.
 */
#include "audio/legacy/legacy_test_kit.h"

#include <cmath>
#include <cstring>

#include "audio/audio_system.h"
#include "audio/legacy/legacy_sound_builtins.h"
#include "audio/legacy/legacy_sounds.h"
#include "audio/legacy/mci.h"
#include "core/builtin_handler_call.h"
#include "core/builtin_registry.h"
#include "core/core_pass.h"
#include "core/core_service_fakes.h"
#include "core/error_report.h"
#include "core/error_variables.h"
#include "core/runner_options.h"
#include "core/value_test_support.h"

namespace legacy_test {
namespace {

// Overwrites four bytes in little-endian order, so the caller must already have grown the vector
// past at + 3.
void Put(std::vector<uint8_t>& out, size_t at, uint32_t word)
{
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(word >> (8 * i));
}

// The offset returned counts from the start of all the data, not from a chunk, and points at the
// first character.
uint32_t AppendText(std::vector<uint8_t>& out, const std::string& text)
{
    const uint32_t at = uint32_t(out.size());
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
    return at;
}

}  // namespace

// Lists and entries are laid out first, and the texts go behind both chunks. With one sound, SOND
// starts at 8, its entry at 16 and AUDO at 52, so sondSize is 44.
LegacyChunks BuildLegacyChunks(const std::vector<LegacySpec>& sounds)
{
    LegacyChunks c;
    std::vector<uint8_t>& out = c.bytes;
    out.resize(8, 0);   // stands for the container's form header: no offset is 0
    c.sondOffset = out.size();
    out.resize(out.size() + 4 + 4 * sounds.size(), 0);
    Put(out, c.sondOffset, uint32_t(sounds.size()));
    std::vector<size_t> entries(sounds.size(), 0);
    for (size_t i = 0; i < sounds.size(); ++i) {
        // An absent sound keeps offset 0 in the SOND list but still gets an AUDO entry below, so
        // the indices of both lists stay equal.
        if (!sounds[i].present) continue;
        entries[i] = out.size();
        Put(out, c.sondOffset + 4 + 4 * i, uint32_t(out.size()));
        out.resize(out.size() + 36, 0);
    }
    c.sondSize = out.size() - c.sondOffset;
    c.audoOffset = out.size();
    out.resize(out.size() + 4 + 4 * sounds.size(), 0);
    Put(out, c.audoOffset, uint32_t(sounds.size()));
    for (size_t i = 0; i < sounds.size(); ++i) {
        Put(out, c.audoOffset + 4 + 4 * i, uint32_t(out.size()));
        out.resize(out.size() + 4, 0);
        Put(out, out.size() - 4, uint32_t(sounds[i].bytes.size()));
        out.insert(out.end(), sounds[i].bytes.begin(), sounds[i].bytes.end());
    }
    c.audoSize = out.size() - c.audoOffset;
    for (size_t i = 0; i < sounds.size(); ++i) {
        if (!sounds[i].present) continue;
        const LegacySpec& s = sounds[i];
        Put(out, entries[i] + 0, AppendText(out, s.name));
        Put(out, entries[i] + 4, uint32_t(s.kind));
        Put(out, entries[i] + 8, AppendText(out, s.extension));
        Put(out, entries[i] + 12, AppendText(out, s.fileName));
        uint32_t bits;
        // The volume is stored as the float's bit pattern, not converted to an integer.
        std::memcpy(&bits, &s.volume, 4);
        Put(out, entries[i] + 20, bits);
        Put(out, entries[i] + 28, s.preload ? 1 : 0);
        Put(out, entries[i] + 32, uint32_t(i));
    }
    return c;
}

std::vector<uint8_t> Tone(double amplitude) { return audio_test::MakeWav(1, 44100, 16, 1.0, 440.0, amplitude); }

void LegacyTest::SetUp()
{
    CorePass_Begin();
    AudioTest::SetUp();
    // While this flag is set the legacy rows do nothing.
    Audio_SetSystemFlag(false);
    LegacySound_ResetState();
    GameFolder.Install(&m_folder);
    m_savedHeadless = g_RunnerOptions.headless;
    g_RunnerOptions.headless = true;
    TestErrorHost_Install();
    Code_Function_FreeAll();
    LegacySound_RegisterBuiltins();
    CDAudio_RegisterBuiltins();
}

void LegacyTest::TearDown()
{
    Code_Function_FreeAll();
    LegacySound_ResetState();
    TestErrorHost_Remove();
    g_RunnerOptions.headless = m_savedHeadless;
    // The installed folder is a member of this fixture and is destroyed with it, so the service
    // must let go of it here.
    GameFolder.Install(nullptr);
    // The audio system made its sources while it was in use: its shutdown deletes them only then.
    Audio_SetSystemFlag(true);
    AudioTest::TearDown();
    CorePass_End();
}

void LegacyTest::Load(const std::vector<LegacySpec>& sounds)
{
    // Span only points at the bytes, so they are kept in the fixture and not in a local. A failed
    // ASSERT below leaves Load only; the calling test goes on.
    m_legacyChunks = BuildLegacyChunks(sounds);
    ASSERT_TRUE(Sound_Init(m_legacyChunks.Span(), m_legacyChunks.sondOffset, m_legacyChunks.sondSize));
    ASSERT_TRUE(Wave_Init(m_legacyChunks.Span(), m_legacyChunks.audoOffset, m_legacyChunks.audoSize));
    LegacySound_Prepare();
}

ScriptValue LegacyTest::Call(const char* name, std::vector<ScriptValue> arguments)
{
    ErrorVariables_Clear();
    ScriptValue result = ScriptValue::MakeUndefined();
    if (!value_test::CallBuiltinHandler(name, result, arguments)) return result;
    m_reported = Error_Occurred() ? value_test::MessageOfReport(Error_LastText()) : std::string();
    ErrorVariables_Clear();
    return result;
}

double LegacyTest::CallReal(const char* name, std::vector<ScriptValue> arguments)
{
    const ScriptValue result = Call(name, std::move(arguments));
    // EXPECT is used because a gtest ASSERT cannot return from a function that has a result.
    EXPECT_TRUE(result.Is(ValueKind::Real)) << name;
    return result.real;
}

void LegacyTest::Ticks(int count)
{
    for (int i = 0; i < count; ++i) LegacySound_Tick();
}

}  // namespace legacy_test
