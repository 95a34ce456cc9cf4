#pragma once
// One runner for the bytecode target's whole process. It starts once, through the runner's own
// start-up (headless, without audio), on a game of the shape every input's game has: one room and
// the script "scr", code entry 0 the room's creation code and entry 1 the script. Each input's two
// programs are then assembled, laid out as a CODE chunk in a block the harness owns and loaded into
// that living pass with the loaders' own steps (each variable reference checked, the slots named and
// written into the code, the code checked, each call checked and bound to its function), made into
// code objects (the script's through its own compile step) and run as the room's creation code
// runs. Afterwards what a program can change is put back, so that every input meets the pass as the
// first did.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bytecode_generator.h"
#include "input_cost_bounds.h"
#include "container_writer/assembler.h"
#include "container_writer/container_writer.h"
#include "core/builtin_registry.h"
#include "core/counted_string.h"
#include "core/error_report.h"
#include "core/game_state.h"
#include "core/gc_object_table.h"
#include "core/global_variables.h"
#include "core/instance_record_state.h"
#include "core/memory_manager.h"
#include "core/pending_room_change.h"
#include "core/process_exit_service.h"
#include "core/runtime_error.h"
#include "core/script_object.h"
#include "core/value.h"
#include "core/variable_names.h"
#include "library/ds_state.h"
#include "platform/large_blocks.h"
#include "runner/app/command_line.h"
#include "runner/app/runner_main.h"
#include "runner/app/startup.h"
#include "runner/instances/instance_lifecycle.h"
#include "runner/load/code_chunk_loaders.h"
#include "runner/load/game_link_record.h"
#include "runner/load/load_state.h"
#include "script/bytecode/code_chunk.h"
#include "script/bytecode/code_chunk_references.h"
#include "script/bytecode/interpreter_state.h"
#include "script/bytecode/vari_chunk.h"
#include "script/bytecode/vm_string_handles.h"
#include "script/bytecode_entry_service.h"
#include "script/code.h"
#include "script/object/runtime_state.h"
#include "script/script_table.h"
#include "script/with_iterator.h"

namespace bytecode_fuzz {

constexpr int32_t kRoomCodeEntry = 0;
constexpr int32_t kScriptEntry = 1;
constexpr int32_t kScriptIndex = 0;
// The input's code as the loaders and the code objects read it: a CODE chunk of two entries at the
// start of a block, the entries' names and the local-variable name list after it (the block stands
// in for the game data; the code objects' words lie in it until the next input's replace them).
// The block keeps its room from input to input, so that an input's run allocates no more blocks
// than it frees (else the fuzzer runs it again to look for a leak).
class InputCode final : public BytecodeEntrySource {
public:
    static constexpr uint32_t kEntries = 2;
    static constexpr uint32_t kEntryHeaderSize = 20;
    static constexpr uint32_t kFirstCode = 4 + (4 + kEntryHeaderSize) * kEntries;

    InputCode() { m_block.reserve(size_t(1) << 16); }

    // Lays the assembled entries out as the container writer does (format 15, a block each).
    void LayOut(const container_writer::AssembledProgram& program)
    {
        m_block.clear();
        uint32_t at = kFirstCode;
        for (uint32_t e = 0; e < kEntries; ++e) {
            m_codeStarts[e] = at;
            at += static_cast<uint32_t>(program.entries[e].words.size() * 4);
        }
        m_codeEnd = at;
        Word(kEntries);
        for (uint32_t e = 0; e < kEntries; ++e) Word(EntryOffset(e));
        for (uint32_t e = 0; e < kEntries; ++e) {
            const container_writer::AssembledEntry& entry = program.entries[e];
            Word(0);   // the name, written below
            Word(static_cast<uint32_t>(entry.words.size() * 4));
            Word(uint32_t(entry.localNames.size() & 0xFFFF) | uint32_t(entry.argumentCount) << 16);
            Word(m_codeStarts[e] - (EntryOffset(e) + 12));
            Word(0);
        }
        for (uint32_t e = 0; e < kEntries; ++e)
            for (uint32_t word : program.entries[e].words) Word(word);
        // The names, then the FUNC chunk's local-variable list: an entry count, then per entry its
        // local count, its name and per local a slot word and a name (names as offsets).
        uint32_t names[kEntries];
        for (uint32_t e = 0; e < kEntries; ++e) {
            names[e] = Text(program.entries[e].name);
            std::memcpy(m_block.data() + EntryOffset(e), &names[e], 4);
        }
        while (m_block.size() % 4 != 0) m_block.push_back(0);
        const size_t listAt = m_block.size();
        Word(kEntries);
        for (uint32_t e = 0; e < kEntries; ++e) {
            const std::vector<std::string>& locals = program.entries[e].localNames;
            Word(static_cast<uint32_t>(locals.size()));
            Word(names[e]);
            for (size_t slot = 0; slot < locals.size(); ++slot) {
                Word(static_cast<uint32_t>(slot));
                Word(0);   // the name, written below
            }
        }
        size_t field = listAt + 4;
        for (uint32_t e = 0; e < kEntries; ++e) {
            field += 8;
            for (const std::string& local : program.entries[e].localNames) {
                const uint32_t name = Text(local);
                std::memcpy(m_block.data() + field + 4, &name, 4);
                field += 8;
            }
        }
        m_localNameList = listAt;
    }

    WritableGameData Data() { return WritableGameData{m_block.data(), m_block.size()}; }
    ChunkRange Code() const { return ChunkRange{0, m_codeEnd}; }
    size_t LocalNameList() const { return m_localNameList; }
    // Where the instruction that a reference names starts in the block.
    uint32_t PositionOf(const container_writer::CodeReference& reference) const
    {
        return m_codeStarts[reference.entry] + 4 * reference.word;
    }

    bool Describe(int32_t index, BytecodeEntryInfo& info) override
    {
        return index >= 0 && uint32_t(index) < kEntries && m_codeEnd != 0 &&
               Code_ReadEntry(Data(), Code(), EntryOffset(uint32_t(index)), true, info);
    }

private:
    static uint32_t EntryOffset(uint32_t e) { return 4 + 4 * kEntries + kEntryHeaderSize * e; }
    void Word(uint32_t value)
    {
        for (int i = 0; i < 4; ++i) m_block.push_back(uint8_t(value >> (8 * i)));
    }
    uint32_t Text(const std::string& text)
    {
        const uint32_t at = static_cast<uint32_t>(m_block.size());
        m_block.insert(m_block.end(), text.begin(), text.end());
        m_block.push_back(0);
        return at;
    }

    std::vector<uint8_t> m_block;
    uint32_t m_codeStarts[kEntries] = {};
    size_t m_codeEnd = 0;
    size_t m_localNameList = 0;
};

class LivingBytecodeGame {
public:
    // Started on first use; lives for the rest of the process (no destructor runs at its exit).
    static LivingBytecodeGame& Get()
    {
        static LivingBytecodeGame* const game = new LivingBytecodeGame();
        return *game;
    }

    // Assembles and loads the two programs. False when the assembler or a loader's check refuses
    // them: a game holding such code does not start, so nothing of it runs.
    bool Load(const std::string& roomCode, const std::string& scriptCode)
    {
        using namespace container_writer;
        const BytecodeProgram program{.entries = {{.name = kRoomEntryName, .source = roomCode},
                                                  {.name = kScriptEntryName, .source = scriptCode, .argumentCount = 1}}};
        AssembledProgram assembled;
        std::string fault;
        const StringInterner strings = [this](std::string_view text) { return m_stringIndex.at(std::string(text)); };
        if (!AssembleProgram(program, strings, assembled, fault) || assembled.entries.size() != InputCode::kEntries)
            return false;
        m_code.LayOut(assembled);
        if (!LoadVariables(assembled, fault) || !Code_FixupBytecode(m_code.Data(), m_code.Code(), true, fault) ||
            !LoadFunctions(assembled, fault))
            return false;
        Script_Get(kScriptIndex)->Compile();
        return true;
    }

    // The room's creation code, run as entering the room runs it: on a stand-in instance that no
    // list knows.
    void RunRoomCreationCode()
    {
        CCode* code = new CCode(kRoomCodeEntry, 0);
        CInstance* standIn = Instance_Create(0.0f, 0.0f, 0, 0, false);
        ScriptValue result;
        AllocationBound::Start();
        Code_RunChecked(standIn, standIn, code, &result, 0);
        AllocationBound::Stop();
        Instance_Delete(standIn);
        delete code;
    }

    // Puts back what a program can change: its data structures, the global object, the script
    // objects it made and the exception it threw, the interpreter's counters, string handles and
    // caught error, the error report's and the game's end state.
    void Reset()
    {
        // The script's code object made again: what its runs prepared goes with the old one.
        Script_Get(kScriptIndex)->Compile();
        // Every run has ended: none may be left going, nor a with-block of one left open.
        if (Interpreter_Get().currentContext != nullptr || Interpreter_Get().nestedRuns != 0 ||
            WithIteratorPass.Get().depth != 0) {
            std::fprintf(stderr, "a run of the input's code was left going\n");
            std::abort();
        }
        DataStructures_DestroyAll();
        GlobalVar_FreeObject();
        ClearException();
        FreeInputObjects();
        InterpreterState& interpreter = Interpreter_Get();
        interpreter.budgetUsed = 0;
        m_errorsGoOn.Reset();
        interpreter.branchCount = 0;
        CountedString_SafeRelease(interpreter.pendingErrorText);
        // A run that ends with values still on its stack (stopped by the budget or an error, or
        // left by exit) does not give back the string handles among them; the end of a pass frees
        // the table, and so does each input's end here.
        VMString_FreeAll();
        AllocationBound::GiveBackLeftTexts();
        // The error report's state is the harness's own, made anew for every input as a pass makes
        // its own: an input's fatal error ends only its own game, and the next meets a report that
        // shows and records errors again, naming what the start-up left running.
        m_inputErrors = ErrorState{};
        m_inputErrors.context = m_startContext;
        ErrorPass.Bind(&m_inputErrors);
        RuntimeError_ResetState();
        GameState_Get().pendingRoomChange = kRoomChangeNone;
        GameState_Get().runState = 1;
        // The variable name tables the input's code filled, as at a pass's end; the version the
        // game's header set is put back.
        Code_Variable_FreeNameTables();
        Code_Variable_SetFormatVersion(kFormatVersion);
    }

private:
    static constexpr int32_t kFormatVersion = 15;
    static constexpr const char* kRoomEntryName = "ksl_RoomCC_room0_Create";
    static constexpr const char* kScriptEntryName = "ksl_Script_scr";

    LivingBytecodeGame()
    {
        m_container = FixedGame();
        m_link.container = m_container.data();
        m_link.containerSize = m_container.size();
        VM_Budget().branchesAndCalls = kBudget;
        VM_Budget().longestText = int64_t(kBytesPerInput);
        ProcessExits.Install(&m_errorsGoOn);
        AllocationBound::Install();
        Platform_MapLargeBlocksApart();
        MemoryManager::Init("runner -headless -noaudio");
        Runner_ParseArguments({"runner", "-headless", "-noaudio"});
        if (!Runner_InitSubsystems() || !Runner_StartUp(&m_link)) {
            std::fprintf(stderr, "the bytecode target's game did not start\n");
            std::abort();
        }
        // The fixed game's string table holds every text a program pushes.
        for (uint32_t i = 0; const char* text = Bytecode_ContainerString(i); ++i)
            m_stringIndex.emplace(text, i);
        BytecodeEntries.Install(&m_code);
        // What the error report names as running when the room's creation code runs: what the
        // start-up left.
        m_startContext = ErrorState_Get().context;
        // The script objects the start-up registered, but for the global object that each input
        // replaces.
        for (int32_t i = 0; i < GCObjectTable::Capacity(); ++i)
            if (QMObjectBase* object = GCObjectTable::At(i); object != nullptr && object != GlobalVar_Object())
                m_startObjects.push_back({i, object});
        Reset();
    }

    // The exception state a throw left: a throw that no handler took keeps its value pending.
    static void ClearException()
    {
        JSRuntimeState& runtime = JSRuntime_Get();
        runtime.pendingException.Release();
        runtime.pendingException = ScriptValue::MakeUndefined();
        runtime.thrown = false;
        runtime.unwinding = false;
        runtime.catchingRun = nullptr;
    }

    // Frees every script object the input's code made. The fixed game is not of the object model,
    // where the collector frees nothing, yet object-mode instructions (which a game's compiler
    // writes only for games of the object model) make objects all the same (an error object for
    // each throw): kept, they would pile up from input to input. With the data structures and
    // the global object gone nothing reaches them; what the start-up made stays.
    void FreeInputObjects()
    {
        size_t kept = 0;
        for (int32_t i = 0; i < GCObjectTable::Capacity(); ++i) {
            QMObjectBase* object = GCObjectTable::At(i);
            if (object == nullptr)
                continue;
            if (kept < m_startObjects.size() && m_startObjects[kept].index == i && m_startObjects[kept].object == object) {
                ++kept;
                continue;
            }
            QMObjectBase_Free(object);
        }
        if (kept != m_startObjects.size()) {
            std::fprintf(stderr, "an object the start-up made was freed by an input\n");
            std::abort();
        }
    }

    // The game every input's programs are loaded into.
    static std::vector<uint8_t> FixedGame()
    {
        using namespace container_writer;
        std::string texts;
        for (const char* text : kGeneratedTexts) texts += std::string("push.s \"") + text + "\"\npopz.s\n";
        ContainerWriter w;
        w.Gen8({.formatVersion = kFormatVersion, .name = "fuzz", .gameName = "fuzz", .roomOrder = {0}});
        w.Scripts({{.name = "scr", .codeIndex = kScriptEntry}});
        w.Rooms({{.name = "room0", .creationCodeId = -1}});
        w.Bytecode(BytecodeProgram{.entries = {{.name = kRoomEntryName, .source = "exit.i\n"},
                                               {.name = kScriptEntryName, .source = texts + "exit.i\n",
                                                .argumentCount = 1}}});
        return w.Finish();
    }

    // As the VARI chunk's loading does: every reference checked to name a variable instruction
    // before anything changes, then the scopes' slot counts and names, each variable's id written
    // into its instructions, and the global object made for the counts.
    bool LoadVariables(const container_writer::AssembledProgram& assembled, std::string& fault)
    {
        std::vector<std::vector<size_t>> operands;
        if (!CollectReferences(assembled.variables, ReferenceChainKind::Variable, operands, fault))
            return false;
        VariableCounts counts{assembled.globalCount, assembled.instanceCount, assembled.localCount};
        if (counts.instances == 0)
            counts.instances = 2;
        Interpreter_Get().variableCounts = counts;
        Code_Variable_InitNames(counts.globals, counts.instances);
        for (size_t v = 0; v < assembled.variables.size(); ++v) {
            const container_writer::AssembledVariable& variable = assembled.variables[v];
            const int32_t id = Code_Variable_SetName(variable.name.c_str(),
                                                     variable.slot == kScopeBuiltin ? kScopeBuiltin : variable.scope,
                                                     variable.slot);
            Code_PatchReferenceChain(m_code.Data(), operands[v], ReferenceChainKind::Variable, id);
        }
        LoadState_Get().gameData.globalVariableCount = counts.globals;
        LoadState_Get().gameData.instanceVariableCount = counts.instances;
        InstanceRecordState_Get().variableCount = counts.instances;
        GlobalVar_CreateObject(std::max(counts.globals, counts.instances));
        return true;
    }

    // As the FUNC chunk's loading does: every reference checked to be a call, the entries' local
    // names taken, then each call's function id (a script, an extension function, a built-in).
    bool LoadFunctions(const container_writer::AssembledProgram& assembled, std::string& fault)
    {
        std::vector<std::vector<size_t>> operands;
        if (!CollectReferences(assembled.functions, ReferenceChainKind::Function, operands, fault))
            return false;
        if (!Code_Variable_LoadLocalNames(m_code.Data().data, m_code.Data().size, m_code.LocalNameList())) {
            fault = "the local-variable name list does not fit";
            return false;
        }
        for (size_t f = 0; f < assembled.functions.size(); ++f) {
            int32_t id = kFunctionIdNone;
            if (!Code_Function_IdFromName(assembled.functions[f].name.c_str(), id))
                id = kFunctionIdNone;
            Code_PatchReferenceChain(m_code.Data(), operands[f], ReferenceChainKind::Function, id);
        }
        return true;
    }

    // The operand words of each name's references (variables or functions), every reference checked
    // as the loaders check a chain's links; nothing is changed.
    template <class Named>
    bool CollectReferences(const std::vector<Named>& names, ReferenceChainKind kind,
                           std::vector<std::vector<size_t>>& operands, std::string& fault)
    {
        const CodeInstructionMap map(m_code.Data(), m_code.Code(), true);
        operands.resize(names.size());
        for (size_t n = 0; n < names.size(); ++n)
            for (const container_writer::CodeReference& reference : names[n].references)
                if (!Code_CollectReferenceChain(m_code.Data(), m_code.Code(), map, m_code.PositionOf(reference), 1, kind,
                                                operands[n], fault))
                    return false;
        return true;
    }

    std::vector<uint8_t> m_container;
    GameLinkRecord m_link;
    InputCode m_code;
    std::map<std::string, uint32_t> m_stringIndex;
    ErrorContext m_startContext;
    ErrorState m_inputErrors;
    ErrorsGoOn m_errorsGoOn;
    struct RegisteredObject {
        int32_t index;
        QMObjectBase* object;
    };
    std::vector<RegisteredObject> m_startObjects;
};

}  // namespace bytecode_fuzz
