#include "debugger/debug_watches.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/builtin_registry.h"
#include "core/instance.h"
#include "core/value.h"
#include "core/value_string.h"
#include "core/variable_names.h"
#include "debugger/debug_guarded_run.h"
#include "debugger/debug_values.h"
#include "debugger/debug_wire.h"
#include "script/bytecode/interpreter_state.h"
#include "script/bytecode/vm_context.h"
#include "script/bytecode/vm_execute.h"
#include "script/code.h"
#include "script/vm_buffer.h"

namespace {

constexpr uint32_t kFixupWord = 0xC0070000u;
constexpr const char* kUnableToEvaluate = "Unable to evaluate";
// A watch larger than this is not linked (requests are capped well below it anyway).
constexpr uint32_t kMaxWatchCode = 1u << 20;

std::vector<std::string>& WatchStrings() { return DebugWatchesPass.Get().strings; }

constexpr size_t kWatchTailWords = 2;

struct Watch {
    uint32_t id = 0;
    std::vector<uint32_t> words;   // the code, word-aligned
    uint32_t size = 0;
    bool linkable = true;
};

uint32_t ReadWord(const Watch& watch, uint32_t at)
{
    uint32_t word;
    std::memcpy(&word, reinterpret_cast<const uint8_t*>(watch.words.data()) + at, 4);
    return word;
}

void WriteWord(Watch& watch, uint32_t at, uint32_t word)
{
    std::memcpy(reinterpret_cast<uint8_t*>(watch.words.data()) + at, &word, 4);
}

// The byte offset of the word `delta` bytes from a use's offset, when that word lies inside the
// code; false (the watch is not run) otherwise.
bool WordAt(const Watch& watch, uint32_t offset, int64_t delta, uint32_t& at)
{
    const int64_t place = int64_t(offset) + delta;
    if (place < 0 || (place & 3) != 0 || place + 4 > int64_t(watch.size))
        return false;
    at = static_cast<uint32_t>(place);
    return true;
}

// Reads one watch and links its names into its code.
void ReadWatch(DebugRequest& request, Watch& watch)
{
    watch.id = request.U32();
    request.String();   // the expression's name
    watch.size = request.U32();
    if (watch.size > kMaxWatchCode || watch.size > request.Remaining()) {
        watch.linkable = false;
        watch.size = 0;
        return;
    }
    // Two zero words follow the code: an operand read past the last instruction reads zeros
    // inside the block, whatever the code says.
    watch.words.assign((watch.size + 3) / 4 + kWatchTailWords, 0);
    request.Bytes(reinterpret_cast<uint8_t*>(watch.words.data()), watch.size);

    const uint32_t variables = request.U32();
    for (uint32_t v = 0; v < variables && request.Remaining() > 0; ++v) {
        const std::string name = request.String();
        const int32_t id = Code_Variable_Intern(name.c_str());
        const uint32_t uses = request.U32();
        for (uint32_t u = 0; u < uses && request.Remaining() > 0; ++u) {
            uint32_t at = 0;
            if (!WordAt(watch, request.U32(), 4, at)) {
                watch.linkable = false;
                continue;
            }
            WriteWord(watch, at, (ReadWord(watch, at) & 0xF0000000u) | ((static_cast<uint32_t>(id) + 1u) & 0x0FFFFFFFu));
        }
    }
    const uint32_t functions = request.U32();
    for (uint32_t f = 0; f < functions && request.Remaining() > 0; ++f) {
        const std::string name = request.String();
        int32_t id = -1;
        Code_Function_IdFromName(name.c_str(), id);
        const uint32_t uses = request.U32();
        for (uint32_t u = 0; u < uses && request.Remaining() > 0; ++u) {
            uint32_t at = 0;
            if (!WordAt(watch, request.U32(), 4, at)) {
                watch.linkable = false;
                continue;
            }
            WriteWord(watch, at, static_cast<uint32_t>(id));
        }
    }
    WatchStrings().clear();
    const uint32_t strings = request.U32();
    for (uint32_t s = 0; s < strings && request.Remaining() > 0; ++s) WatchStrings().push_back(request.String());
    const uint32_t fixups = request.U32();
    for (uint32_t x = 0; x < fixups && request.Remaining() > 0; ++x) {
        uint32_t at = 0;
        if (!WordAt(watch, request.U32(), -4, at)) {
            watch.linkable = false;
            continue;
        }
        WriteWord(watch, at, kFixupWord);
    }
}

// Runs the linked code guarded; result receives its value, or the failure text.
void RunWatch(Watch& watch, CInstance* standBy, ScriptValue& result)
{
    result.Release();
    result.i64 = 0;
    result.flags = 0;
    result.kindWord = ValueKind::Unset;
    DebugGuardedRun guard;
    bool failed = !watch.linkable || watch.size == 0;
    if (!failed) {
        VMContext* current = Interpreter_Get().currentContext;
        CInstance* self = current && current->self ? current->self : standBy;
        CInstance* other = current && current->other ? current->other : standBy;
        QMObjectBase* locals = current ? VM_FrameLocals(current) : nullptr;
        CCode code(-1, 0);
        code.name = "watch";
        // The buffer reads the watch's words in place; they outlive the run.
        code.bytecode = new VMBuffer(reinterpret_cast<uint8_t*>(watch.words.data()), static_cast<int32_t>(watch.size), 0, 0);
        VM_Execute(code, self, other, &result, locals, 0, nullptr, nullptr);
        Interpreter_Get().currentContext = current;
        failed = guard.Failed();
    }
    if (failed) {
        result.Release();
        ScriptValue_InitString(result, kUnableToEvaluate);
    }
}

}  // namespace

void StandByInstanceDeleter::operator()(CInstance* instance) const { delete instance; }

const char* Debug_WatchString(uint32_t index)
{
    return index < WatchStrings().size() ? WatchStrings()[index].c_str() : nullptr;
}

void Debug_EvaluateWatches(DebugRequest& request, DebugReply& reply)
{
    const uint32_t count = request.Count(12);
    reply.U32(count);
    auto& standBy = DebugWatchesPass.Get().standBy;
    if (!standBy) standBy.reset(new CInstance(0.0f, 0.0f, 0, 0));
    for (uint32_t i = 0; i < count; ++i) {
        Watch watch;
        ReadWatch(request, watch);
        ScriptValue result = ScriptValue::MakeUnset();
        RunWatch(watch, standBy.get(), result);
        reply.U32(watch.id);
        Debug_WriteValue(reply, result);
        result.Release();
    }
    WatchStrings().clear();
}
