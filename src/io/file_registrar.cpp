/*
 * Registers the file-related built-ins by calling each family's own registration function in turn,
 * HTTP included, so that a caller needs one call; a family left out here is not registered by it.
 */
#include "io/file_registrar.h"

#include "io/binary_file_builtins.h"
#include "io/file_name_builtins.h"
#include "io/file_system_builtins.h"
#include "io/ini_builtins.h"
#include "io/legacy_file_builtins.h"
#include "io/net/http_builtins.h"
#include "io/program_builtins.h"
#include "io/text_file_builtins.h"
#include "io/zip_extract.h"

void File_RegisterBuiltins()
{
    Ini_RegisterBuiltins();
    BinaryFile_RegisterBuiltins();
    TextFile_RegisterBuiltins();
    LegacyFile_RegisterBuiltins();
    FileSystem_RegisterBuiltins();
    FileName_RegisterBuiltins();
    Program_RegisterBuiltins();
    Zip_RegisterBuiltins();
    Http_RegisterBuiltins();
}
