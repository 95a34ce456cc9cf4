// Fuzzes the interpreter: the input is read as a list of choices from which two programs are built
// (bytecode_generator.h), the room's creation code and the one script's code. A runner started
// once for the process (living_bytecode_game.h) loads them as a game's code, runs the creation
// code as entering the room runs it, with a budget of branches and calls so that every run ends,
// and puts back what they changed. Runtime errors return to the code that raised them, which goes
// on. Any crash, leak or sanitizer report is a fault.
#include <cstddef>
#include <cstdint>

#include "bytecode_generator.h"
#include "living_bytecode_game.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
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
