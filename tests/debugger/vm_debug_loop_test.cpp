#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "container_writer/assembler.h"
#include "core/clock.h"
#include "core/value.h"
#include "script/bytecode/interpreter_host.h"
#include "script/bytecode/interpreter_state.h"
#include "script/bytecode/vm_context.h"
#include "script/bytecode/vm_debug.h"
#include "script/bytecode/vm_execute.h"
#include "script/code.h"
#include "script/script_pass.h"
#include "script/vm_buffer.h"

namespace {

using namespace container_writer;

// Three lines of three instructions each: line n pushes n and drops it.
const char* const kSource = "a = 1\nb = 2\nc = 3";
const char* const kCode = R"(
    push.i.e 1
    conv.i.v
    popz.v
    push.i.e 2
    conv.i.v
    popz.v
    push.i.e 3
    conv.i.v
    popz.v
)";

class DebuggingHost final : public NullInterpreterHost {
public:
    bool DebuggerConnected() override { return true; }
    void ExecuteDebug(VMContext* context, ScriptValue* result, bool createdLocals) override
    {
        VM_ExecuteDebug(context, result, createdLocals);
    }
};

// Records where the loop stopped and answers each stop as the test says.
class RecordingLink final : public VMDebugLink {
public:
    void Tick() override { ++ticks; }
    void WaitWhilePaused() override
    {
        const VMContext* context = Interpreter_Get().currentContext;
        stops.push_back(context ? context->pc : -1);
        if (onStop)
            onStop(context);
    }

    std::vector<int32_t> stops;
    std::function<void(const VMContext*)> onStop;
    int32_t ticks = 0;
};

// A clock that stands still until the test moves it.
class StandingClock final : public SystemClock {
public:
    int64_t Now() override { return now; }
    int64_t now = 0;
};

class VMDebugLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScriptPass_Begin();
        VMDebug_ResetState();
        VM_Host.Install(&host);
        VM_DebugLink.Install(&link);
        Clock.Install(&clock);
        AssembledProgram out;
        std::string error;
        ASSERT_TRUE(AssembleProgram(BytecodeProgram{.entries = {{.name = "ksl_Script_lines", .source = kCode}}},
                                    [](std::string_view) { return 0u; }, out, error))
            << error;
        words = out.entries[0].words;
        // Each pair names the source offset of the instruction whose word ends at its bytecode offset.
        positions = {4, 0, 16, 6, 28, 12};
    }
    void TearDown() override
    {
        VM_Host.Install(nullptr);
        VM_DebugLink.Install(nullptr);
        Clock.Install(nullptr);
        VMDebug_ResetState();
        ScriptPass_Begin();
    }

    // Runs the code with or without its source positions.
    void Run(bool withSource)
    {
        CCode code(-1, 0);
        code.name = "ksl_Script_lines";
        code.bytecode = new VMBuffer(reinterpret_cast<uint8_t*>(words.data()), int32_t(4 * words.size()), 0, 0);
        if (withSource) {
            code.positionTable =
                new VMBuffer(reinterpret_cast<uint8_t*>(positions.data()), int32_t(4 * positions.size()), 0, 0);
            code.lineSourceText = kSource;
        }
        buffer = code.bytecode;
        ScriptValue result = ScriptValue::MakeUnset();
        VM_Execute(code, nullptr, nullptr, &result, nullptr, 0, nullptr, nullptr);
        result.Release();
        buffer = nullptr;
    }

    DebuggingHost host;
    RecordingLink link;
    StandingClock clock;
    std::vector<uint32_t> words;
    std::vector<int32_t> positions;
    const VMBuffer* buffer = nullptr;
};

TEST_F(VMDebugLoopTest, ABreakpointStopsBeforeItsInstructionEveryRun)
{
    // The breakpoint is set on the buffer the run makes: set it from the first stop of a pending break.
    VMDebug_State().pendingBreak = true;
    link.onStop = [this](const VMContext* context) {
        if (link.stops.size() == 1)
            VM_SetBreakpoint(context->buffer, 12);
    };
    Run(true);
    EXPECT_EQ(link.stops, (std::vector<int32_t>{0, 12}));
    EXPECT_FALSE(VMDebug_State().pendingBreak);
}

TEST_F(VMDebugLoopTest, SteppingIntoStopsAtTheFirstInstructionOfEachOtherLine)
{
    VMDebug_State().pendingBreak = true;
    link.onStop = [](const VMContext* context) { VM_BeginStep(context, VMStepMode::Into); };
    Run(true);
    // From the stop at 0 (line 1): line 2 starts at 12, line 3 at 24.
    EXPECT_EQ(link.stops, (std::vector<int32_t>{0, 12, 24}));
}

TEST_F(VMDebugLoopTest, CodeWithoutSourceNeverStopsForASteppingButForABreak)
{
    VMDebug_State().stepMode = VMStepMode::Into;
    Run(false);
    EXPECT_TRUE(link.stops.empty());
    VMDebug_State().pendingBreak = true;
    Run(false);
    EXPECT_EQ(link.stops, (std::vector<int32_t>{0}));
}

TEST_F(VMDebugLoopTest, TheBreakpointTableKeepsOneEntryPerAddressAndAtMost255)
{
    const VMBuffer* a = reinterpret_cast<const VMBuffer*>(&words);
    EXPECT_TRUE(VM_SetBreakpoint(a, 0));
    EXPECT_FALSE(VM_SetBreakpoint(a, 0));
    EXPECT_EQ(VMDebug_State().breakpointCount, 1);
    for (int32_t pc = 4; VMDebug_State().breakpointCount < kVMBreakpointCapacity; pc += 4) VM_SetBreakpoint(a, pc);
    EXPECT_FALSE(VM_SetBreakpoint(a, 100000));
    EXPECT_FALSE(VM_HasBreakpoint(a, 100000));
    VM_ClearBreakpoint(a, 999999);
    EXPECT_EQ(VMDebug_State().breakpointCount, kVMBreakpointCapacity);
    VM_ClearBreakpoint(a, 0);
    EXPECT_FALSE(VM_HasBreakpoint(a, 0));
    EXPECT_TRUE(VM_SetBreakpoint(a, 100000));
    VM_ClearBreakpoints();
    EXPECT_EQ(VMDebug_State().breakpointCount, 0);
}

TEST_F(VMDebugLoopTest, TheTimeCheckServesTheDebuggerOnlyAfterHalfASecond)
{
    // A run of 9 instructions, repeated: the clock is read once past 20,000 instructions.
    for (int i = 0; i < 2300; ++i) Run(false);
    EXPECT_EQ(link.ticks, 0);   // the clock stands at 0: no time has passed
    clock.now = 500001;
    for (int i = 0; i < 2300; ++i) Run(false);
    EXPECT_EQ(link.ticks, 1);
}

}  // namespace
