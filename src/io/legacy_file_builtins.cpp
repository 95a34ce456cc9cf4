/*
 * Gives scripts one text file at a time, held in slot 0 of the shared text file table. An open
 * call first closes whatever the slot holds, then fills in path, file and state; the state decides
 * whether the read or the write built-ins accept it. Reads go byte by byte through NextByte,
 * except for numbers, and note in legacyHitEnd that the data ran out, which is what file_eof
 * answers. Writes turn line ends into CR LF and stay in memory until the file is closed.
 */
#include "io/legacy_file_builtins.h"

#include <charconv>
#include <cstring>
#include <string>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/value_string.h"
#include "io/file_state.h"
#include "io/save_area.h"
#include "platform/file_system.h"

namespace {

using Args = ScriptValue*;

// A longer line comes in pieces: of 1500 characters and an LF, the first file_readln returns 1024
// and the second the other 476 with the LF.
constexpr size_t kLineLimit = 1024;
constexpr const char* kWriteMode = "w";
constexpr const char* kAppendMode = "a+";

TextFileSlot& Legacy() { return FilesState_Get().textFiles[0]; }

void CloseLegacy()
{
    TextFileSlot& slot = Legacy();
    // Close puts the written text on disk: a "w" file is replaced whole, an "a+" file gets the new
    // bytes at its end.
    if (slot.file) slot.file->Close();
    slot = TextFileSlot{};
    FilesState_Get().legacyHitEnd = false;
}

// The legacy file when open in `state`, or null after reporting `message`.
LoadSaveFile* LegacyIn(TextFileState state, const char* message)
{
    TextFileSlot& slot = Legacy();
    // A file open in the other state is refused with the same message as no file at all.
    if (slot.state == state && slot.file) return slot.file.get();
    Error_ReportRuntime(message, false);
    return nullptr;
}

// The next byte, or -1 (noting the end) when there is none.
int NextByte(LoadSaveFile& file)
{
    // Tested before Getc, which answers 255 past the end, a value a real byte can have too.
    if (file.Eof()) {
        FilesState_Get().legacyHitEnd = true;
        return -1;
    }
    return file.Getc();
}

// The file is a stream in text mode: every LF written becomes CR LF, one that follows a CR too.
void WriteText(LoadSaveFile& file, const char* text)
{
    if (!text) return;
    const char* run = text;
    for (const char* lineEnd = std::strchr(run, '\n'); lineEnd; lineEnd = std::strchr(run, '\n')) {
        file.Write(run, size_t(lineEnd - run));
        file.Write("\r\n", 2);
        run = lineEnd + 1;
    }
    file.Write(run, std::strlen(run));
}

void OpenForWriting(const char* name, const char* mode, const char* nullMessage)
{
    CloseLegacy();
    if (!name) {
        Error_ReportRuntime(nullMessage, false);
        return;
    }
    const std::string path = LoadSave_MapSavePath(name);
    // These failures report nothing here and leave the slot closed; the next write built-in then
    // reports that no file is open.
    if (path.empty() || LoadSave_NamesFolder(name) || !Directory_CreateFor(path)) return;
    // A stream opened to write makes the file, or empties it, at once; one that cannot is not open.
    if (std::strcmp(mode, kWriteMode) == 0 && !LoadSave_WriteSaveFile(path.c_str(), "", 0)) return;
    std::unique_ptr<LoadSaveFile> file = LoadSaveFile::Open(path, mode);
    if (!file) return;
    Legacy().name = path;
    Legacy().file = std::move(file);
    Legacy().state = TextFileState::Writing;
}

void file_open_read(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    const char* name = Arg_GetString(args, 0);
    // Closing comes before the read, so text just written to the same file is on disk when it is
    // loaded.
    CloseLegacy();
    const std::string path = LoadSave_ReadPath(name);
    std::unique_ptr<LoadSaveFile> file = LoadSaveFile::Open(path, "r");
    if (!file) return;
    Legacy().name = path;
    Legacy().file = std::move(file);
    Legacy().state = TextFileState::Reading;
}

void file_open_write(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    OpenForWriting(Arg_GetString(args, 0), kWriteMode, "Error opening file for writing.");
}

void file_open_append(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    OpenForWriting(Arg_GetString(args, 0), kAppendMode, "Error opening file for appending.");
}

void file_close(ScriptValue&, CInstance*, CInstance*, int32_t, Args) { CloseLegacy(); }

void file_eof(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    // The flag tells that a read met the end, not that no bytes are left: after file_read_string
    // takes "ab" and its LF from a file holding just that, this still answers 0, and 1 after one
    // more read.
    if (LegacyIn(TextFileState::Reading, "File is not opened for reading."))
        result = ScriptValue::MakeReal(FilesState_Get().legacyHitEnd ? 1 : 0);
}

// A CR LF pair counts as one line end, as a text stream reads it.
void file_read_string(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    LoadSaveFile* file = LegacyIn(TextFileState::Reading, "File not opened for reading.");
    if (!file) return;
    std::string text;
    while (text.size() < kLineLimit) {
        const int c = NextByte(*file);
        if (c < 0 || c == '\n') break;
        if (c == '\r') {
            // A lone CR ends the line too, and the byte read to check for an LF is put back:
            // "a\rb" gives "a", then "b". Eof is asked directly, so a CR as the last byte does not
            // set legacyHitEnd.
            if (!file->Eof() && file->Getc() != '\n') file->Seek(-1, 1);
            break;
        }
        text += char(c);
    }
    ScriptValue_SetString(result, text.c_str());
}

void file_readln(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    LoadSaveFile* file = LegacyIn(TextFileState::Reading, "File not opened for reading.");
    if (!file) return;
    std::string text;
    while (text.size() < kLineLimit) {
        int c = NextByte(*file);
        if (c < 0) break;
        // A text stream reads a CR LF pair as its LF.
        if (c == '\r' && !file->Eof()) {
            // Unlike in file_read_string, a lone CR is kept as text and the line runs on: "a\rb\n"
            // comes back whole in one call.
            if (file->Getc() == '\n') c = '\n';
            else file->Seek(-1, 1);
        }
        text += char(c);
        if (c == '\n') break;
    }
    ScriptValue_SetString(result, text.c_str());
}

void file_read_real(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    LoadSaveFile* file = LegacyIn(TextFileState::Reading, "File not opened for reading.");
    if (!file) return;
    double value = 0;
    // Blanks and line ends before the number are skipped, so "5\n7" gives 5 and then 7 without a
    // file_readln between. What follows the number stays unread.
    file->ReadReal(value);
    // A number that runs to the end of the data meets the end, as a stream read would.
    if (file->Eof()) FilesState_Get().legacyHitEnd = true;
    result = ScriptValue::MakeReal(value);
}

void file_write_string(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    const char* text = Arg_GetString(args, 0);
    if (LoadSaveFile* file = LegacyIn(TextFileState::Writing, "File not opened for writing.")) WriteText(*file, text);
}

void file_write_real(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    const double value = Arg_GetReal(args, 0);
    LoadSaveFile* file = LegacyIn(TextFileState::Writing, "File not opened for writing.");
    if (!file) return;
    // "%10.4f": four decimals, right-aligned in ten columns.
    char number[400];
    // The longest double in this form has a sign, 309 digits, a point and four decimals, 315
    // characters, so the buffer holds every value.
    const std::to_chars_result written = std::to_chars(number, number + sizeof number, value, std::chars_format::fixed, 4);
    std::string text(number, written.ptr);
    // 3.14159 becomes "3.1416" with four blanks before it; 12345678.5 becomes "12345678.5000",
    // already over ten, and is written uncut.
    if (text.size() < 10) text.insert(0, 10 - text.size(), ' ');
    WriteText(*file, text.c_str());
}

void file_writeln(ScriptValue&, CInstance*, CInstance*, int32_t, Args)
{
    if (LoadSaveFile* file = LegacyIn(TextFileState::Writing, "File not opened for writing.")) WriteText(*file, "\n");
}

}  // namespace

void LegacyFile_RegisterBuiltins()
{
    // The number in a row is 1 for the built-ins that read args[0] and 0 for the others.
    static constexpr BuiltinRow kRows[] = {
        {"file_open_read", file_open_read, 1},
        {"file_open_write", file_open_write, 1},
        {"file_open_append", file_open_append, 1},
        {"file_close", file_close, 0},
        {"file_read_string", file_read_string, 0},
        {"file_read_real", file_read_real, 0},
        {"file_readln", file_readln, 0},
        {"file_write_string", file_write_string, 1},
        {"file_write_real", file_write_real, 1},
        {"file_writeln", file_writeln, 0},
        {"file_eof", file_eof, 0},
    };
    Code_Function_RegisterRows(kRows);
}
