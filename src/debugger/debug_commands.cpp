#include "debugger/debug_commands.h"

#include "core/console.h"
#include "core/game_state.h"
#include "debugger/debug_data_pages.h"
#include "debugger/debug_ds_views.h"
#include "debugger/debug_game_structure.h"
#include "debugger/debug_images.h"
#include "debugger/debug_game_view.h"
#include "debugger/debug_inspection.h"
#include "debugger/debug_link.h"
#include "debugger/debug_object_pages.h"
#include "debugger/debug_references.h"
#include "debugger/debug_watches.h"
#include "debugger/debug_wire.h"
#include "script/bytecode/interpreter_state.h"
#include "script/bytecode/vm_debug.h"
#include "services/profiler.h"

namespace {

DebugReply& Reply() { return DebugLinkBuffersPass.Get().reply; }

void ReadCommands(uint32_t command, DebugRequest& request)
{
    Debug_ForgetHeapFigure();
    DebugReply& reply = Reply();
    reply.Begin(command);
    if (command == DebugCommand::Batch) {
        const uint32_t count = request.Count(4);
        reply.U32(count);
        for (uint32_t i = 0; i < count; ++i) {
            const int32_t sub = request.S32();
            reply.U32(static_cast<uint32_t>(sub));
            Debug_ReadCommand(static_cast<uint32_t>(sub), request, reply);
        }
    } else {
        Debug_ReadCommand(command, request, reply);
    }
    DebugLink_Send(reply.Finish());
}

void SetBreakpoints(DebugRequest& request)
{
    const uint32_t count = request.Count(12);
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t address = request.U64();
        const uint32_t set = request.U32();
        const VMBuffer* buffer = nullptr;
        int32_t offset = 0;
        // Addresses that name no instruction of code we sent are ignored.
        if (!DebugReferences_FindCode(address, buffer, offset))
            continue;
        if (set)
            VM_SetBreakpoint(buffer, offset);
        else
            VM_ClearBreakpoint(buffer, offset);
    }
}

void Pause()
{
    Profiler_Get().SetPaused(true);
    VMDebug_State().stepLine = -1;
    VMDebug_State().stepSource = nullptr;
    GameState_Get().debuggerPaused = 1;
}

void Resume()
{
    Profiler_Get().SetPaused(false);
    GameState_Get().debuggerPaused = 0;
    VMDebug_State().stepSource = nullptr;
    VMDebug_State().stepLine = -1;
    DebugGame().BringWindowToFront();
}

void Step(DebugRequest& request)
{
    const int32_t mode = request.S32();
    VM_BeginStep(Interpreter_Get().currentContext, mode);
    GameState_Get().debuggerPaused = 0;
}

void SendPickedInstance()
{
    DebugReply& reply = Reply();
    reply.Begin(DebugCommand::PickedInstance);
    reply.U32(static_cast<uint32_t>(DebugLink_State().pickedInstance));
    DebugLink_Send(reply.Finish());
}

}  // namespace

DebugReply& Debug_ReplyBuffer() { return Reply(); }

bool Debug_ReadCommand(uint32_t command, DebugRequest& request, DebugReply& reply)
{
    switch (command) {
    case DebugCommand::Status:
        Debug_ReadStatus(request, reply);
        return true;
    case DebugCommand::Instances:
        Debug_ReadInstances(request, reply);
        return true;
    case DebugCommand::Objects:
        Debug_ReadObjects(request, reply);
        return true;
    case DebugCommand::Watches:
        Debug_EvaluateWatches(request, reply);
        return true;
    case DebugCommand::FrameState:
        Debug_ReadFrameState(request, reply);
        return true;
    case DebugCommand::Arrays:
        Debug_ReadArrays(request, reply);
        return true;
    case DebugCommand::DataStructures:
        Debug_ReadDataStructures(request, reply);
        return true;
    case DebugCommand::Buffers:
        Debug_ReadBuffers(request, reply);
        return true;
    case DebugCommand::SetElement:
        Debug_SetDataStructureElement(request, reply);
        return true;
    case DebugCommand::Images:
        Debug_ReadImages(request, reply);
        return true;
    default:
        ReleaseConsole.Output("Debug_ReadCommand: unknown command %d\n", static_cast<int>(command));
        return false;
    }
}

void Debug_ProcessPacket(const uint8_t* bytes, size_t length)
{
    DebugRequest request(bytes, length);
    request.U32();
    request.U32();
    request.U32();
    const uint32_t command = request.U32();
    switch (command) {
    case DebugCommand::GameStructure:
        Debug_SendGameStructure(Reply());
        DebugLink_Send(Reply().Finish());
        return;
    case DebugCommand::Pause:
        Pause();
        return;
    case DebugCommand::Resume:
        Resume();
        return;
    case DebugCommand::Step:
        Step(request);
        return;
    case DebugCommand::Breakpoints:
        SetBreakpoints(request);
        return;
    case DebugCommand::Restart:
        DebugGame().RequestRestart();
        return;
    case DebugCommand::PickedInstance:
        SendPickedInstance();
        return;
    case DebugCommand::Status:
    case DebugCommand::Instances:
    case DebugCommand::Objects:
    case DebugCommand::Watches:
    case DebugCommand::FrameState:
    case DebugCommand::Arrays:
    case DebugCommand::DataStructures:
    case DebugCommand::Buffers:
    case DebugCommand::SetElement:
    case DebugCommand::Images:
    case DebugCommand::Batch:
        ReadCommands(command, request);
        return;
    default:
        ReleaseConsole.Output("ProcessDebugPacket called with unknown command %d\n", static_cast<int>(command));
        return;
    }
}
