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
#include "container_writer/assembler.h"
#include "container_writer/container_writer.h"
#include "core/builtin_registry.h"
#include "core/counted_string.h"
#include "core/error_report.h"
#include "core/game_state.h"
#include "core/global_variables.h"
#include "core/instance_record_state.h"
#include "core/memory_manager.h"
#include "core/pending_room_change.h"
#include "core/process_exit_service.h"
#include "core/runtime_error.h"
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
#include "script/bytecode/vari_chunk.h"
#include "script/bytecode/interpreter_state.h"
#include "script/bytecode_entry_service.h"
#include "script/code.h"
#include "script/bytecode/vm_string_handles.h"
#include "script/with_iterator.h"
#include "script/script_table.h"

namespace bytecode_fuzz {

constexpr int32_t kRoomCodeEntry = 0;
constexpr int32_t kScriptEntry = 1;
constexpr int32_t kScriptIndex = 0;
// Branches and script calls an input's programs may make together, so that every input ends.
constexpr uint64_t kBudget = 3000;

// A runtime error returns to the code that raised it, which goes on (with the stack in its shape).
class ErrorsGoOn final : public ProcessExitService {
public:
    void Exit(int) override {}
};

// The input's code as the loaders and the code objects read it: a CODE chunk of two entries at the
// start of a block, the entries' names and the local-variable name list after it (the block stands
// in for the game data; the code objects' words lie in it until the next input's replace them).
class InputCode final : public BytecodeEntrySource {
public:
    static constexpr uint32_t kEntryHeaderSize = 20;

    // Lays the assembled entries out as the container writer does (format 15, a block each).
    void LayOut(const container_writer::AssembledProgram& program)
    {
        const uint32_t count = static_cast<uint32_t>(program.entries.size());
        m_block.clear();
        m_entryOffsets.clear();
        m_wordPositions.assign(count, {});
        uint32_t at = 4 + 4 * count + kEntryHeaderSize * count;
        for (uint32_t e = 0; e < count; ++e)
            for (size_t w = 0; w < program.entries[e].words.size(); ++w, at += 4)
                m_wordPositions[e].push_back(at);
        m_codeEnd = at;
        std::vector<size_t> nameFields;
        Word(count);
        for (uint32_t e = 0; e < count; ++e) Word(4 + 4 * count + kEntryHeaderSize * e);
        for (uint32_t e = 0; e < count; ++e) {
            const container_writer::AssembledEntry& entry = program.entries[e];
            const uint32_t header = static_cast<uint32_t>(m_block.size());
            m_entryOffsets.push_back(header);
            nameFields.push_back(m_block.size());
            Word(0);
            Word(static_cast<uint32_t>(entry.words.size() * 4));
            Word(uint32_t(entry.localNames.size() & 0xFFFF) | uint32_t(entry.argumentCount) << 16);
            const uint32_t codeStart = entry.words.empty() ? m_codeEnd : m_wordPositions[e][0];
            Word(codeStart - (header + 12));
            Word(0);
        }
        for (const container_writer::AssembledEntry& entry : program.entries)
            for (uint32_t word : entry.words) Word(word);
        // The names, then the FUNC chunk's local-variable list: an entry count, then per entry its
        // local count, its name and per local a slot word and a name (names as offsets).
        std::vector<uint32_t> localNames;
        for (uint32_t e = 0; e < count; ++e) {
            const uint32_t name = Text(program.entries[e].name);
            std::memcpy(m_block.data() + nameFields[e], &name, 4);
            for (const std::string& local : program.entries[e].localNames) localNames.push_back(Text(local));
        }
        while (m_block.size() % 4 != 0) m_block.push_back(0);
        m_localNameList = m_block.size();
        Word(count);
        size_t local = 0;
        for (const container_writer::AssembledEntry& entry : program.entries) {
            Word(static_cast<uint32_t>(entry.localNames.size()));
            Word(ReadWord(nameFields[size_t(&entry - program.entries.data())]));
            for (size_t slot = 0; slot < entry.localNames.size(); ++slot) {
                Word(static_cast<uint32_t>(slot));
                Word(localNames[local++]);
            }
        }
    }

    WritableGameData Data() { return WritableGameData{m_block.data(), m_block.size()}; }
    ChunkRange Code() const { return ChunkRange{0, m_codeEnd}; }
    size_t LocalNameList() const { return m_localNameList; }
    // Where the instruction that a reference names starts in the block.
    size_t PositionOf(const container_writer::CodeReference& reference) const
    {
        return m_wordPositions[reference.entry][reference.word];
    }

    bool Describe(int32_t index, BytecodeEntryInfo& info) override
    {
        return index >= 0 && size_t(index) < m_entryOffsets.size() &&
               Code_ReadEntry(Data(), Code(), m_entryOffsets[size_t(index)], true, info);
    }

private:
    void Word(uint32_t value)
    {
        for (int i = 0; i < 4; ++i) m_block.push_back(uint8_t(value >> (8 * i)));
    }
    uint32_t ReadWord(size_t at) const
    {
        uint32_t value;
        std::memcpy(&value, m_block.data() + at, 4);
        return value;
    }
    uint32_t Text(const std::string& text)
    {
        const uint32_t at = static_cast<uint32_t>(m_block.size());
        m_block.insert(m_block.end(), text.begin(), text.end());
        m_block.push_back(0);
        return at;
    }

    std::vector<uint8_t> m_block;
    std::vector<uint32_t> m_entryOffsets;
    std::vector<std::vector<uint32_t>> m_wordPositions;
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
        m_assembled.entries.clear();
        m_assembled.variables.clear();
        m_assembled.functions.clear();
        m_assembled.globalCount = m_assembled.instanceCount = m_assembled.localCount = 0;
        std::string fault;
        const StringInterner strings = [this](std::string_view text) { return m_stringIndex.at(std::string(text)); };
        if (!AssembleProgram(program, strings, m_assembled, fault) || m_assembled.entries.size() != 2)
            return false;
        m_code.LayOut(m_assembled);
        if (!LoadVariables(fault) || !Code_FixupBytecode(m_code.Data(), m_code.Code(), true, fault) ||
            !LoadFunctions(fault))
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
        Code_RunChecked(standIn, standIn, code, &result, 0);
        Instance_Delete(standIn);
        delete code;
    }

    // Puts back what a program can change: its data structures, the global object, the
    // interpreter's counters, string handles and caught error, the error report's and the game's
    // end state.
    void Reset()
    {
        // Every run has ended: none may be left going, nor a with-block of one left open.
        if (Interpreter_Get().currentContext != nullptr || Interpreter_Get().nestedRuns != 0 ||
            WithIteratorPass.Get().depth != 0) {
            std::fprintf(stderr, "a run of the input's code was left going\n");
            std::abort();
        }
        DataStructures_DestroyAll();
        GlobalVar_FreeObject();
        InterpreterState& interpreter = Interpreter_Get();
        interpreter.budgetUsed = 0;
        interpreter.branchCount = 0;
        CountedString_SafeRelease(interpreter.pendingErrorText);
        // A run that ends with values still on its stack (stopped by the budget or an error, or
        // left by exit) does not give back the string handles among them; the end of a pass frees
        // the table, and so does each input's end here.
        VMString_FreeAll();
        Error_ResetState();
        ErrorState_Get().context = m_startContext;
        RuntimeError_ResetState();
        GameState_Get().pendingRoomChange = kRoomChangeNone;
        GameState_Get().runState = 1;
    }

private:
    static constexpr const char* kRoomEntryName = "ksl_RoomCC_room0_Create";
    static constexpr const char* kScriptEntryName = "ksl_Script_scr";

    LivingBytecodeGame()
    {
        m_container = FixedGame();
        m_link.container = m_container.data();
        m_link.containerSize = m_container.size();
        VM_Budget().branchesAndCalls = kBudget;
        static ErrorsGoOn goOn;
        ProcessExits.Install(&goOn);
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
        Reset();
    }

    // The game every input's programs are loaded into.
    static std::vector<uint8_t> FixedGame()
    {
        using namespace container_writer;
        std::string texts;
        for (const char* text : kGeneratedTexts) texts += std::string("push.s \"") + text + "\"\npopz.s\n";
        ContainerWriter w;
        w.Gen8({.formatVersion = 15, .name = "fuzz", .gameName = "fuzz", .roomOrder = {0}});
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
    bool LoadVariables(std::string& fault)
    {
        const CodeInstructionMap map(m_code.Data(), m_code.Code(), true);
        m_operands.resize(m_assembled.variables.size());
        for (size_t v = 0; v < m_assembled.variables.size(); ++v) {
            m_operands[v].clear();
            for (const container_writer::CodeReference& reference : m_assembled.variables[v].references)
                if (!Code_CollectReferenceChain(m_code.Data(), m_code.Code(), map, uint32_t(m_code.PositionOf(reference)),
                                                1, ReferenceChainKind::Variable, m_operands[v], fault))
                    return false;
        }
        VariableCounts counts{m_assembled.globalCount, m_assembled.instanceCount, m_assembled.localCount};
        if (counts.instances == 0)
            counts.instances = 2;
        Interpreter_Get().variableCounts = counts;
        Code_Variable_InitNames(counts.globals, counts.instances);
        for (size_t v = 0; v < m_assembled.variables.size(); ++v) {
            const container_writer::AssembledVariable& variable = m_assembled.variables[v];
            const int32_t id = Code_Variable_SetName(variable.name.c_str(),
                                                     variable.slot == kScopeBuiltin ? kScopeBuiltin : variable.scope,
                                                     variable.slot);
            Code_PatchReferenceChain(m_code.Data(), m_operands[v], ReferenceChainKind::Variable, id);
        }
        LoadState_Get().gameData.globalVariableCount = counts.globals;
        LoadState_Get().gameData.instanceVariableCount = counts.instances;
        InstanceRecordState_Get().variableCount = counts.instances;
        GlobalVar_CreateObject(std::max(counts.globals, counts.instances));
        return true;
    }

    // As the FUNC chunk's loading does: every reference checked to be a call, the entries' local
    // names taken, then each call's function id (a script, an extension function, a built-in).
    bool LoadFunctions(std::string& fault)
    {
        const CodeInstructionMap map(m_code.Data(), m_code.Code(), true);
        m_operands.resize(std::max(m_operands.size(), m_assembled.functions.size()));
        for (size_t f = 0; f < m_assembled.functions.size(); ++f) {
            m_operands[f].clear();
            for (const container_writer::CodeReference& reference : m_assembled.functions[f].references)
                if (!Code_CollectReferenceChain(m_code.Data(), m_code.Code(), map, uint32_t(m_code.PositionOf(reference)),
                                                1, ReferenceChainKind::Function, m_operands[f], fault))
                    return false;
        }
        if (!Code_Variable_LoadLocalNames(m_code.Data().data, m_code.Data().size, m_code.LocalNameList())) {
            fault = "the local-variable name list does not fit";
            return false;
        }
        for (size_t f = 0; f < m_assembled.functions.size(); ++f) {
            int32_t id = kFunctionIdNone;
            if (!Code_Function_IdFromName(m_assembled.functions[f].name.c_str(), id))
                id = kFunctionIdNone;
            Code_PatchReferenceChain(m_code.Data(), m_operands[f], ReferenceChainKind::Function, id);
        }
        return true;
    }

    std::vector<uint8_t> m_container;
    GameLinkRecord m_link;
    InputCode m_code;
    std::map<std::string, uint32_t> m_stringIndex;
    container_writer::AssembledProgram m_assembled;
    std::vector<std::vector<size_t>> m_operands;   // per variable, then per function
    ErrorContext m_startContext;
};

}  // namespace bytecode_fuzz
