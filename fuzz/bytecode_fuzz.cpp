// Fuzzes the interpreter: the input is read as a list of choices from which two programs are built
// (bytecode_generator.h), the room's creation code and the one script's code. A runner started
// once for the process (living_bytecode_game.h) loads them as a game's code, runs the creation
// code as entering the room runs it, with bounds on its branches and calls, its runtime errors and
// its memory so that every run ends soon (input_cost_bounds.h), and puts back what they changed.
// Runtime errors return to the code that raised them, which goes on. Any crash, leak or sanitizer
// report is a fault.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "bytecode_generator.h"
#include "living_bytecode_game.h"

// libFuzzer's limit on the process's memory, 2 GB unless one is given, is near what the living
// runner takes under the sanitizers (its shadow memory and the quarantine of freed blocks) with an
// input's texts beside it. The limit here is 4 GB unless the command line gives another (it comes
// later and wins).
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static char memoryLimit[] = "-rss_limit_mb=4096";
    static std::vector<char*> arguments;
    arguments.assign(*argv, *argv + *argc);
    arguments.insert(arguments.begin() + 1, memoryLimit);
    arguments.push_back(nullptr);
    *argv = arguments.data();
    *argc = static_cast<int>(arguments.size()) - 1;
    bytecode_fuzz::LivingBytecodeGame::Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    bytecode_fuzz::Choices choices(data, size);
    const std::string roomCode = bytecode_fuzz::Generator(choices).Program();
    const std::string scriptCode = bytecode_fuzz::Generator(choices).Program();
    bytecode_fuzz::LivingBytecodeGame& game = bytecode_fuzz::LivingBytecodeGame::Get();
    if (game.Load(roomCode, scriptCode))
        game.RunRoomCreationCode();
    game.Reset();
    return 0;
}
