/*
 * Builds the replies from which the debugger shows the game's state, reading it from the
 * interpreter, the room, the graphics state and the data-structure pools. Blocks follow one
 * another without tags, so their order is the format, and a block that was not asked for still
 * leaves a zero or a marker in its place. Some reads change what they report: output text, error
 * text and the frame-rate sums are emptied once sent. The heap figure is kept between calls until
 * Debug_ForgetHeapFigure runs.
 */
#include "debugger/debug_inspection.h"

#include <malloc.h>

#include <climits>
#include <vector>

#include "core/current_arguments.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/instance_list.h"
#include "core/room_instances.h"
#include "core/value.h"
#include "debugger/debug_game_view.h"
#include "debugger/debug_link.h"
#include "debugger/debug_references.h"
#include "debugger/debug_values.h"
#include "debugger/debug_wire.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/surface.h"
#include "graphics/texture_table.h"
#include "graphics/transform_stack.h"
#include "library/ds_state.h"
#include "script/bytecode/interpreter_state.h"
#include "script/bytecode/vm_context.h"
#include "script/bytecode/vm_stack.h"
#include "script/code.h"
#include "services/profiler.h"

namespace {

namespace FrameFlag {
// Bits of the request's flag word, to be combined: 25 (1 + 8 + 16) asks for the instance list, the
// globals and the locals.
constexpr int32_t InstanceList = 1;
constexpr int32_t GpuState = 2;
constexpr int32_t Surfaces = 4;
constexpr int32_t Globals = 8;
constexpr int32_t Locals = 16;
constexpr int32_t Self = 32;
constexpr int32_t CallStack = 64;
}  // namespace FrameFlag

// 35 render states and the three words written after them; the count word itself is not included.
constexpr uint32_t kGpuStateWords = 38;


void WriteInstanceList(DebugReply& reply, bool wanted)
{
    // The length is known only after the walk, so a placeholder is patched at the end. An unwanted
    // list, or no current list, gives a count of 0.
    const size_t count = reply.Placeholder();
    uint32_t written = 0;
    if (wanted) {
        if (InstanceList* list = RoomInstances_CurrentList()) {
            for (CInstance* instance = list->first; instance; instance = instance->next) {
                reply.U32(static_cast<uint32_t>(instance->id));
                reply.U32(static_cast<uint32_t>(instance->objectIndex));
                ++written;
            }
        }
    }
    reply.Patch(count, written);
}

// The word count, render states 1 to 35 as they are wanted, the draw colour (0xAARRGGBB), the
// draw alpha (0-255) and whether 3D mode is on.
void WriteGpuState(DebugReply& reply, bool wanted)
{
    if (!wanted) {
        reply.U32(0);
        return;
    }
    reply.U32(kGpuStateWords);
    std::vector<uint8_t>& bytes = reply.Bytes();
    GpuStates().WriteRenderStates(bytes);
    // The render states went straight into the reply's byte vector; Adopt comes before the reply's
    // own writers are used again.
    reply.Adopt();
    reply.U32(DrawState_Get().colour);
    reply.U32(static_cast<uint32_t>(DrawState_Get().alpha));
    reply.U32(Transform_State().mode3D ? 1u : 0u);
}

// The texture table's size; when it has entries, the application surface and every surface id.
void WriteSurfaces(DebugReply& reply, bool wanted)
{
    if (!wanted) {
        reply.U32(0);
        return;
    }
    const int32_t textures = static_cast<int32_t>(TextureTable_State().entries.size());
    // An empty table sends the same single 0 as an unwanted block, and nothing follows it.
    reply.S32(textures);
    if (textures <= 0)
        return;
    reply.S32(GameState_Get().applicationSurface);
    reply.U32(static_cast<uint32_t>(Surfaces_State().table.size()));
    for (const auto& [id, surface] : Surfaces_State().table) reply.U32(static_cast<uint32_t>(id));
}

uint64_t CodeReference(const CCode* code) { return code ? DebugReferences_Code(code->bytecode) : 0; }

void WriteArguments(DebugReply& reply, const ScriptValue* values, int32_t count)
{
    // A call without an argument array, or with a negative count, is sent as one with no
    // arguments.
    if (!values || count < 0)
        count = 0;
    reply.U32(static_cast<uint32_t>(count));
    for (int32_t i = 0; i < count; ++i) Debug_WriteValue(reply, VM_Load<ScriptValue>(reinterpret_cast<const uint8_t*>(values + i)));
}

uint32_t InstanceId(const CInstance* instance) { return instance ? static_cast<uint32_t>(instance->id) : 0u; }

// The script calls open in the context, innermost first: each call record gives its caller's code,
// position, self, other and arguments.
void WriteCallStack(DebugReply& reply, VMContext* context, bool wanted)
{
    if (!wanted) {
        // Not 0, since a wanted block opens with the running call's argument count, which may
        // itself be 0.
        reply.U32(0xFFFFFFFFu);
        return;
    }
    // These belong to the innermost call; the records below supply only the arguments of its
    // callers.
    WriteArguments(reply, RunningCall_Get().arguments.values, RunningCall_Get().arguments.count);
    const size_t count = reply.Placeholder();
    uint32_t written = 0;
    const uint8_t* record = context->frame;
    for (int32_t depth = context->depth; depth > 0 && record; --depth) {
        // A record that does not lie wholly inside the stack block ends the walk; the callers
        // written so far are still sent.
        if (record < context->stackBlock || record + sizeof(VMFrame) > context->stackBlock + context->stackSize)
            break;
        const VMFrame frame = VM_Load<VMFrame>(record);
        if (!frame.caller.codeObject)
            break;
        // The caller goes on after its call instruction; its arguments lie just above its own
        // record, which counts them.
        const uint8_t* callerRecord = context->stackBlock + context->stackSize - frame.callerFrameDistance;
        // Distances count back from the end of the block: in a block of 4096 bytes, a distance of
        // 256 puts the record at offset 3840. A distance shorter than a record, such as 0, ends
        // the walk.
        if (frame.callerFrameDistance < 0 || callerRecord + sizeof(VMFrame) > context->stackBlock + context->stackSize)
            break;
        reply.U64(CodeReference(frame.caller.codeObject));
        reply.U32(static_cast<uint32_t>(frame.returnInstruction[-1].next));
        reply.U32(InstanceId(frame.caller.self));
        reply.U32(InstanceId(frame.caller.other));
        WriteArguments(reply, reinterpret_cast<const ScriptValue*>(callerRecord + sizeof(VMFrame)),
                       VM_Load<VMFrame>(callerRecord).argumentCount);
        Debug_WriteLocals(reply, context->locals);
        ++written;
        record = callerRecord;
    }
    reply.Patch(count, written);
}

}  // namespace

void Debug_ForgetHeapFigure() { DebugHeapPass.Get().measured = false; }

uint64_t Debug_HeapWalks() { return DebugHeapPass.Get().walks; }

uint32_t Debug_MeasureHeap(const DebugReply& reply)
{
    DebugHeapFigure& figure = DebugHeapPass.Get();
    // Later calls get the first figure even if their reply's capacity differs by then.
    if (figure.measured)
        return figure.value;
    const struct mallinfo2 info = mallinfo2();
    ++figure.walks;
    // glibc counts blocks it maps separately in hblkhd, outside uordblks, so both are added.
    figure.value = Debug_HeapFigure(uint64_t(info.uordblks) + uint64_t(info.hblkhd),
                                    DebugLinkBuffersPass.Get().receive.capacity(), reply.Capacity(),
                                    DebugLink_State().textBufferExists);
    figure.measured = true;
    return figure.value;
}

uint32_t Debug_HeapFigure(uint64_t heapInUse, uint64_t receiveCapacity, uint64_t replyCapacity, bool textBufferExists)
{
    const uint64_t linkBuffers = receiveCapacity + replyCapacity + (textBufferExists ? kDebugTextBufferSize : 0);
    // The comparison keeps the unsigned subtraction from wrapping. With 1000000 bytes in use,
    // 65536 for receiving, 4096 for the reply and no text buffer, the result is 930368.
    return heapInUse > linkBuffers ? static_cast<uint32_t>(heapInUse - linkBuffers) : 0u;
}

void Debug_WriteOutput(DebugReply& reply)
{
    DebugLinkState& s = DebugLink_State();
    if (!s.textBufferExists) {
        reply.String("");
        return;
    }
    reply.String(s.textBuffer.c_str());
    // Sent text is gone: whichever reply asks first, status or frame state, takes it.
    s.textBuffer.clear();
}

void Debug_WriteErrorText(DebugReply& reply)
{
    DebugLinkState& s = DebugLink_State();
    reply.String(s.hasPendingError ? s.pendingError.c_str() : "");
    // Sending the text uses it up, so the next frame state carries an empty string unless another
    // error has come.
    s.pendingError.clear();
    s.hasPendingError = false;
}

void Debug_WriteDsCounts(DebugReply& reply)
{
    const DataStructureState& d = DataStructures_Get();
    // Six bare counts without names: the reader tells them apart by position alone.
    reply.U32(static_cast<uint32_t>(d.listPool.Count()));
    reply.U32(static_cast<uint32_t>(d.stackPool.Count()));
    reply.U32(static_cast<uint32_t>(d.mapPool.Count()));
    reply.U32(static_cast<uint32_t>(d.queuePool.Count()));
    reply.U32(static_cast<uint32_t>(d.priorityPool.Count()));
    reply.U32(static_cast<uint32_t>(d.gridPool.Count()));
}

void Debug_ReadStatus(DebugRequest& request, DebugReply& reply)
{
    DebugLinkState& s = DebugLink_State();
    const uint32_t echoed = request.U32();
    const int32_t flags = request.S32();
    reply.U32(GameState_Get().debuggerPaused ? 1u : 0u);
    reply.U32(echoed);
    // Mean of the frames since the last report: a sum of 180 over 3 frames gives 60. INT32_MIN
    // stands for no frames, as happens while the game is held, because DebugLink_Tick then adds
    // none.
    reply.S32(s.frameCount == 0 ? INT32_MIN : static_cast<int32_t>(s.frameRateSum / static_cast<float>(s.frameCount)));
    s.frameRateSum = 0.0f;
    s.frameCount = 0;
    reply.U32(Debug_MeasureHeap(reply));
    reply.U64(0);
    Debug_WriteOutput(reply);
    // Both switches are set anew by each status request: flags of 3 turn the profiler on and frame
    // pacing off, while 0 does the reverse.
    Profiler_Get().SetEnabled((flags & 1) != 0);
    DebugGame().SetFramePacing((flags & 2) == 0);
    std::vector<uint8_t>& bytes = reply.Bytes();
    Profiler_Get().WriteToDebugger(bytes);
    reply.Adopt();
}

void Debug_ReadInstances(DebugRequest& request, DebugReply& reply)
{
    const uint32_t count = request.Count(4);
    reply.U32(count);
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t id = request.S32();
        // The id is echoed even when no instance has it; the word after it, 0 or 1, tells whether
        // a record follows.
        reply.U32(static_cast<uint32_t>(id));
        CInstance* instance = Instance_FindById(id);
        if (!instance) {
            reply.U32(0);
            continue;
        }
        reply.U32(1);
        Debug_WriteInstance(reply, *instance);
    }
}

void Debug_ReadFrameState(DebugRequest& request, DebugReply& reply)
{
    const int32_t flags = request.S32();
    const bool paused = GameState_Get().debuggerPaused != 0;
    reply.U32(paused ? 1u : 0u);
    // A running game gets the short form; flags for locals, self, call stack, GPU state and
    // surfaces have no effect here.
    if (!paused) {
        if (flags & FrameFlag::Globals)
            Debug_WriteGlobals(reply);
        else
            reply.U32(0);
        Debug_WriteDsCounts(reply);
        WriteInstanceList(reply, (flags & FrameFlag::InstanceList) != 0);
        return;
    }
    reply.U32(Debug_MeasureHeap(reply));
    reply.U64(0);
    if (VMContext* context = Interpreter_Get().currentContext) {
        reply.U64(CodeReference(context->codeObject));
        reply.U32(static_cast<uint32_t>(context->pc));
        reply.U32(InstanceId(context->self));
        reply.U32(InstanceId(context->other));
        if (flags & FrameFlag::Locals)
            Debug_WriteLocals(reply, context->locals);
        else
            reply.U32(0);
        // An unwanted self and a context without one both send 0.
        if ((flags & FrameFlag::Self) && context->self) {
            reply.U32(1);
            Debug_WriteInstance(reply, *context->self);
        } else {
            reply.U32(0);
        }
        WriteCallStack(reply, context, (flags & FrameFlag::CallStack) != 0);
    } else {
        // The game can be held with no code running. All bits set marks that, as 0 already means a
        // context without a code object, and the remaining context fields are left out.
        reply.U64(~uint64_t(0));
    }
    if (flags & FrameFlag::Globals)
        Debug_WriteGlobals(reply);
    else
        reply.U32(0);
    Debug_WriteOutput(reply);
    Debug_WriteDsCounts(reply);
    WriteInstanceList(reply, (flags & FrameFlag::InstanceList) != 0);
    WriteGpuState(reply, (flags & FrameFlag::GpuState) != 0);
    WriteSurfaces(reply, (flags & FrameFlag::Surfaces) != 0);
    // Error text closes the paused form only, so an error raised through DebugLink_ShowError is
    // delivered while that function waits.
    Debug_WriteErrorText(reply);
}
