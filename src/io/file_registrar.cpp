#include "io/file_registrar.h"

#include "io/file_state.h"
#include "io/ini_builtins.h"

void File_RegisterBuiltins()
{
    Files_ResetState();
    Ini_RegisterBuiltins();
}
