#include "debugger/debug_game_structure.h"

#include <string>
#include <vector>

#include "core/builtin_registry.h"
#include "core/builtin_variables.h"
#include "core/console.h"
#include "core/variable_names.h"
#include "debugger/debug_commands.h"
#include "debugger/debug_game_view.h"
#include "debugger/debug_references.h"
#include "debugger/debug_wire.h"
#include "script/bytecode/interpreter_host.h"
#include "script/bytecode/vari_chunk.h"
#include "script/code.h"
#include "script/script_table.h"
#include "script/vm_buffer.h"

namespace {

constexpr uint32_t kTagVersion = 0x5645525F;    // VER_
constexpr uint32_t kTagCode = 0x434F4445;       // CODE
constexpr uint32_t kTagObjects = 0x4F424A5F;    // OBJ_
constexpr uint32_t kTagScripts = 0x53435254;    // SCRT
constexpr uint32_t kTagNames = 0x46554E43;      // FUNC
constexpr uint32_t kTagRoomCode = 0x43434F44;   // CCOD
constexpr uint32_t kTagTimelines = 0x544D4C4E;  // TMLN
// The string table is named by a handle of its own; the debugger never sends it back.
constexpr uint64_t kStringTableReference = 4ull << 48;
constexpr int32_t kInstanceVariableBase = 100000;
constexpr int32_t kLocalBase = 200000;

uint64_t CodeAddress(const CCode* code) { return code ? DebugReferences_Code(code->bytecode) : 0; }
uint32_t CodeIndex(const CCode* code) { return code ? static_cast<uint32_t>(code->index) : 0xFFFFFFFFu; }

void WriteCodeObjects(DebugReply& reply)
{
    reply.U32(kTagCode);
    const size_t count = reply.Placeholder();
    uint32_t written = 0;
    for (const CCode* code = Code_ListHead(); code; code = code->next) {
        reply.U32(static_cast<uint32_t>(code->index));
        reply.String(code->name);
        const VMBuffer* bytecode = code->bytecode;
        const uint32_t size = bytecode && bytecode->data ? static_cast<uint32_t>(bytecode->size) : 0u;
        reply.U32(size);
        if (size > 0)
            reply.Raw(bytecode->data, size);
        static const uint8_t kPadding[3] = {};
        reply.Raw(kPadding, (4 - size % 4) % 4);
        // Referenced here so that breakpoints may name this block's instructions.
        CodeAddress(code);
        ++written;
    }
    reply.Patch(count, written);
}

void WriteObjects(DebugReply& reply)
{
    reply.U32(kTagObjects);
    std::vector<DebugObjectEntry> objects;
    DebugGame().Objects(objects);
    reply.U32(static_cast<uint32_t>(objects.size()));
    for (const DebugObjectEntry& object : objects) {
        reply.U32(static_cast<uint32_t>(object.index));
        reply.U32(object.flags);
        reply.U32(static_cast<uint32_t>(object.sprite));
        reply.U32(static_cast<uint32_t>(object.mask));
        reply.U32(static_cast<uint32_t>(object.depth));
        reply.U32(static_cast<uint32_t>(object.parent));
        reply.String(object.name);
        for (const std::vector<DebugEventEntry>& events : object.events) {
            reply.U32(static_cast<uint32_t>(events.size()));
            for (const DebugEventEntry& event : events) {
                reply.U32(static_cast<uint32_t>(event.number));
                reply.U32(CodeIndex(event.code));
                reply.U64(CodeAddress(event.code));
                reply.String(event.code ? event.code->name : nullptr);
            }
        }
    }
}

void WriteScripts(DebugReply& reply)
{
    reply.U32(kTagScripts);
    const int32_t count = Script_GetCount();
    reply.U32(static_cast<uint32_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const CScript* script = Script_Get(i);
        const CCode* code = script ? script->GetCode() : nullptr;
        const int32_t index = code ? code->index : -1;
        reply.U32(static_cast<uint32_t>(index));
        if (index >= 0)
            reply.U64(CodeAddress(code));
        reply.String(script ? script->name : nullptr);
    }
}

void WriteNameTables(DebugReply& reply)
{
    reply.U32(kTagNames);
    const int32_t functions = Code_Function_Count();
    reply.U32(static_cast<uint32_t>(functions));
    for (int32_t i = 0; i < functions; ++i) {
        const BuiltinFunction* row = Code_Function_Row(i);
        reply.String(row ? row->name : nullptr);
    }
    int32_t named = 0;
    while (named < BuiltinVariable_Count() && BuiltinVariable_Row(named) && BuiltinVariable_Row(named)->name) ++named;
    reply.U32(static_cast<uint32_t>(named));
    for (int32_t i = 0; i < named; ++i) reply.String(BuiltinVariable_Row(i)->name);

    const VariableCounts& counts = VARI_Counts();
    reply.U32(static_cast<uint32_t>(counts.globals));
    for (int32_t i = 0; i < counts.globals; ++i) {
        reply.S32(i);
        reply.String(Code_Variable_NameOfId("", kScopeGlobal, kGameVariableIdBase + i));
    }
    reply.U32(static_cast<uint32_t>(counts.instances));
    for (int32_t i = 0; i < counts.instances; ++i) {
        reply.S32(kInstanceVariableBase + i);
        reply.String(Code_Variable_NameOfId("", kScopeSelf, kGameVariableIdBase + i));
    }
    const size_t lists = reply.Placeholder();
    uint32_t listCount = 0;
    for (const CCode* code = Code_ListHead(); code; code = code->next) {
        if (code->localsCount <= 0)
            continue;
        reply.String(code->name);
        reply.U32(static_cast<uint32_t>(code->localsCount));
        for (int32_t k = 0; k < code->localsCount; ++k) {
            reply.S32(kLocalBase + k);
            reply.String(Code_Variable_NameOfId(code->name, kScopeLocal, kGameVariableIdBase + k));
        }
        ++listCount;
    }
    reply.Patch(lists, listCount);

    reply.U64(kStringTableReference);
    const size_t strings = reply.Placeholder();
    uint32_t stringCount = 0;
    while (const char* text = VM_Host().ConstantString(stringCount)) {
        reply.String(text);
        ++stringCount;
    }
    reply.Patch(strings, stringCount);
}

void WriteRoomCode(DebugReply& reply)
{
    reply.U32(kTagRoomCode);
    std::vector<DebugRoomEntry> rooms;
    DebugGame().Rooms(rooms);
    reply.U32(static_cast<uint32_t>(rooms.size()));
    // Names are taken in order over all rooms, one per entry written.
    uint32_t named = 0;
    for (const DebugRoomEntry& room : rooms) {
        reply.String(room.name);
        if (room.creationCode && room.creationCode->index >= 0) {
            reply.U32(static_cast<uint32_t>(room.creationCode->index));
            reply.U64(CodeAddress(room.creationCode));
        } else {
            reply.U32(0xFFFFFFFFu);
        }
        const size_t count = reply.Placeholder();
        uint32_t written = 0;
        for (const DebugPlacedCode& placed : room.instances) {
            if (placed.objectIndex < 0 || !placed.code || placed.code->index == -1)
                continue;
            reply.U32(static_cast<uint32_t>(placed.code->index));
            reply.U64(CodeAddress(placed.code));
            reply.String(DebugGame().PlacedInstanceName(named++));
            reply.U32(static_cast<uint32_t>(placed.objectIndex));
            ++written;
        }
        reply.Patch(count, written);
    }
}

void WriteTimelines(DebugReply& reply)
{
    reply.U32(kTagTimelines);
    std::vector<DebugTimelineEntry> timelines;
    DebugGame().Timelines(timelines);
    reply.U32(static_cast<uint32_t>(timelines.size()));
    for (const DebugTimelineEntry& timeline : timelines) {
        reply.String(timeline.name ? timeline.name : "<undefined>");
        reply.U32(static_cast<uint32_t>(timeline.moments.size()));
        for (const DebugMoment& moment : timeline.moments) {
            reply.U32(static_cast<uint32_t>(moment.time));
            reply.U32(CodeIndex(moment.code));
            reply.U64(CodeAddress(moment.code));
        }
    }
}

}  // namespace

void Debug_SendGameStructure(DebugReply& reply)
{
    reply.Begin(DebugCommand::GameStructure);
    reply.U32(kTagVersion);
    reply.U32(kDebugStructureVersion);
    reply.U32(kDebugPlatformNumber);
    WriteCodeObjects(reply);
    WriteObjects(reply);
    WriteScripts(reply);
    WriteNameTables(reply);
    WriteRoomCode(reply);
    WriteTimelines(reply);
    ReleaseConsole.Output("Debug_SendGameStructure: packet size %d\n", static_cast<int>(reply.Position()));
}
