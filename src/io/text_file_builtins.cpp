/*
 * Gives scripts text files through numbered handles, backed by a slot table in FilesState_Get()
 * that the handlers here share. The open handlers work out a path or take the text itself, and
 * Adopt stores the resulting file in a slot with a state of Reading or Writing. Each read and
 * write handler then goes through SlotIn, which yields the slot only if its state matches, so a
 * file opened for writing cannot be read through its handle. Closing resets the slot. An open that
 * fails answers -1, and TextFile_RegisterBuiltins makes the handlers known by name.
 */
#include "io/text_file_builtins.h"

#include <charconv>
#include <string>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/console.h"
#include "core/error_report.h"
#include "core/value_string.h"
#include "io/file_state.h"
#include "io/save_area.h"
#include "platform/file_system.h"

namespace {

using Args = ScriptValue*;

constexpr const char* kNotForReading = "File is not opened for reading.";
constexpr const char* kNotForWriting = "File not opened for writing.";
constexpr const char* kFailedToOpen = "ERROR!!! :: Failed to open file: %s\n";

// The slot of a handle in the given state, or null after reporting `message`.
TextFileSlot* SlotIn(const ScriptValue* args, TextFileState state, const char* message)
{
    // The handle is taken from argument 0, so a built-in that uses this must have the handle as
    // its first argument. Slot 0 is never handed out, hence the lower bound of 1.
    const int32_t handle = Arg_GetInt32(args, 0);
    if (handle >= 1 && handle < kFileSlots) {
        TextFileSlot& slot = FilesState_Get().textFiles[size_t(handle)];
        if (slot.state == state && slot.file) return &slot;
    }
    // Reached for a handle out of range, a closed one and one open in the other state alike.
    // Callers then return without touching `result`.
    Error_ReportRuntime(message, false);
    return nullptr;
}

// Puts the file into the lowest free handle and answers it; -1 (reported) when all are taken.
int32_t Adopt(std::unique_ptr<LoadSaveFile> file, const std::string& name, TextFileState state)
{
    auto& slots = FilesState_Get().textFiles;
    for (int32_t handle = 1; handle < kFileSlots; ++handle) {
        TextFileSlot& slot = slots[size_t(handle)];
        // The state alone marks a slot as free. With handles 1 and 3 open, the next file gets 2,
        // so scripts see the numbers of closed files again.
        if (slot.state != TextFileState::Closed) continue;
        slot.name = name;
        slot.file = std::move(file);
        slot.state = state;
        return handle;
    }
    // The file is still owned by the parameter here, so it is destroyed on return.
    Error_ReportRuntime("Cannot open another file (maximum exceeded).", false);
    return -1;
}

// Lets OpenInto find out that no handle is free before it opens anything.
bool AllHandlesTaken()
{
    for (int32_t handle = 1; handle < kFileSlots; ++handle)
        if (FilesState_Get().textFiles[size_t(handle)].state == TextFileState::Closed) return false;
    return true;
}

// Opens `path` in `mode` into a new handle; prints the failure with `shown` and answers -1.
int32_t OpenInto(const std::string& path, const char* mode, const char* shown, TextFileState state)
{
    // With no Closed slot left, Adopt never stores the null file: the call only reports the error
    // and answers -1, and the file at `path` is not opened.
    if (AllHandlesTaken()) return Adopt(nullptr, {}, state);
    std::unique_ptr<LoadSaveFile> file = LoadSaveFile::Open(path, mode);
    if (!file) {
        DebugConsole.Output(kFailedToOpen, shown);
        return -1;
    }
    return Adopt(std::move(file), path, state);
}

void file_text_open_from_string(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    // Set first, so that the return for a wrong type already answers -1.
    result = ScriptValue::MakeReal(-1);
    if (!args[0].Is(ValueKind::String)) {
        DebugConsole.Output("ERROR!!! :: wrong type for filename\n");
        return;
    }
    const char* text = ScriptValue_GetText(args[0]);
    // A null text counts as an empty file.
    const std::string bytes = text ? text : "";
    result = ScriptValue::MakeReal(Adopt(LoadSaveFile::FromBytes(bytes.data(), bytes.size()), "FileFromString", TextFileState::Reading));
}

void file_text_open_read(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    const char* name = Arg_GetString(args, 0);
    const std::string path = LoadSave_ReadPath(name);
    if (path.empty()) {
        // There is no path to show here, so the line prints the name the script gave, or nothing
        // for a null one.
        DebugConsole.Output(kFailedToOpen, name ? name : "");
        result = ScriptValue::MakeReal(-1);
        return;
    }
    result = ScriptValue::MakeReal(OpenInto(path, "rt", path.c_str(), TextFileState::Reading));
}

// The save-area path a text file named so is written to: "" for a refused name and for one that
// names a folder.
std::string WritePath(const char* name) { return LoadSave_NamesFolder(name) ? std::string() : LoadSave_MapSavePath(name); }

void file_text_open_write(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    const char* name = Arg_GetString(args, 0);
    const std::string path = WritePath(name);
    if (!path.empty()) Directory_CreateFor(path);
    // A refused name leaves `path` empty, so the name the script asked for is shown instead of a
    // blank.
    result = ScriptValue::MakeReal(OpenInto(path, "w", path.empty() && name ? name : path.c_str(), TextFileState::Writing));
}

void file_text_open_append(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    const char* name = Arg_GetString(args, 0);
    const std::string path = WritePath(name);
    if (!path.empty()) {
        // Appending to one of the game's own files appends to a copy of it in the save area. A game
        // file that cannot be copied whole is not appended to: a copy holding only the appended text
        // would shadow it for every later read.
        std::vector<uint8_t> bytes;
        // The copy is made only when the save area has no such file and the game does. If neither
        // has it, nothing is copied and the append starts a new file. The read has to come first,
        // as it fills the `bytes` that the write stores.
        if (!LoadSave_SaveFileExists(name) && LoadSave_BundleFileExists(name) &&
            !(LoadSave_ReadBundleFile(name, bytes) && LoadSave_WriteSaveFile(name, bytes.data(), bytes.size()))) {
            DebugConsole.Output(kFailedToOpen, path.c_str());
            result = ScriptValue::MakeReal(-1);
            return;
        }
        Directory_CreateFor(path);
    }
    result = ScriptValue::MakeReal(OpenInto(path, "a+", path.empty() && name ? name : path.c_str(), TextFileState::Writing));
}

// An in-range handle that is not open is reset again without an error; only one out of range is
// reported.
void file_text_close(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    const int32_t handle = Arg_GetInt32(args, 0);
    if (handle < 1 || handle >= kFileSlots) {
        Error_ReportRuntime("Trying to close text file that has not been opened.", false);
        return;
    }
    TextFileSlot& slot = FilesState_Get().textFiles[size_t(handle)];
    if (slot.file) slot.file->Close();
    // Assigning a fresh slot also destroys the LoadSaveFile, so it must follow Close.
    slot = TextFileSlot{};
}

void file_text_read_string(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    TextFileSlot* slot = SlotIn(args, TextFileState::Reading, kNotForReading);
    if (!slot) return;
    LoadSaveFile& file = *slot->file;
    std::string text;
    while (!file.Eof()) {
        const int c = file.Getc();
        if (c == '\r' || c == '\n') {
            // Steps back so the line end stays unread. From "ab\ncd" the first call gives "ab" and
            // further calls give "" until file_text_readln takes the "\n"; the next then gives
            // "cd".
            file.Seek(-1, 1);
            break;
        }
        // A value of 255 is left out of the text, whereas file_text_readln keeps it.
        if (c != 255) text += char(c);
    }
    ScriptValue_SetString(result, text.c_str());
}

// Answers the rest of the current line with its line end included, so after file_text_read_string
// has taken the text, only the line end comes back.
void file_text_readln(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    TextFileSlot* slot = SlotIn(args, TextFileState::Reading, kNotForReading);
    if (!slot) return;
    LoadSaveFile& file = *slot->file;
    std::string text;
    while (!file.Eof()) {
        const int c = file.Getc();
        text += char(c);
        if (c == '\n') break;
        // A CR ends the line too, with the LF after it when there is one: old text ends its lines
        // with a CR alone.
        if (c == '\r') {
            if (file.Eof()) break;
            // Looks one character past the CR and gives it back unless it is an LF. "a\rb" answers
            // "a\r" and the next read starts at "b"; "a\r\nb" answers "a\r\n".
            if (file.Getc() == '\n') text += '\n';
            else file.Seek(-1, 1);
            break;
        }
    }
    ScriptValue_SetString(result, text.c_str());
}

void file_text_read_real(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    TextFileSlot* slot = SlotIn(args, TextFileState::Reading, kNotForReading);
    if (!slot) return;
    // Starts at 0, which is the answer if ReadReal stores nothing.
    double value = 0;
    slot->file->ReadReal(value);
    result = ScriptValue::MakeReal(value);
}

void file_text_eof(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    if (TextFileSlot* slot = SlotIn(args, TextFileState::Reading, kNotForReading))
        result = ScriptValue::MakeReal(slot->file->Eof() ? 1 : 0);
}

void file_text_eoln(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    if (TextFileSlot* slot = SlotIn(args, TextFileState::Reading, kNotForReading))
        result = ScriptValue::MakeReal(slot->file->Eoln() ? 1 : 0);
}

void file_text_write_string(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    const char* text = Arg_GetString(args, 1);
    if (TextFileSlot* slot = SlotIn(args, TextFileState::Writing, kNotForWriting)) slot->file->Puts(text);
}

void file_text_write_real(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    const double value = Arg_GetReal(args, 1);
    TextFileSlot* slot = SlotIn(args, TextFileState::Writing, kNotForWriting);
    if (!slot) return;
    char text[64];
    // Six significant digits, whatever the locale: 3.14159265 becomes "3.14159" and 1234567
    // becomes "1.23457e+06". The two bytes held back are for the space, which keeps numbers
    // written in a row apart, and the closing zero.
    std::to_chars_result written = std::to_chars(text, text + sizeof text - 2, value, std::chars_format::general, 6);
    *written.ptr++ = ' ';
    *written.ptr = '\0';
    slot->file->Puts(text);
}

// The other write built-ins add no line end, so a script finishes each line with this call.
void file_text_writeln(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    if (TextFileSlot* slot = SlotIn(args, TextFileState::Writing, kNotForWriting)) slot->file->Puts("\n");
}

}  // namespace

void TextFile_RegisterBuiltins()
{
    // Handlers ignore the count they are passed and read `args` by position, so the number in a
    // row must cover the highest argument its handler reads: 2 for the two that read args 1.
    static constexpr BuiltinRow kRows[] = {
        {"file_text_open_from_string", file_text_open_from_string, 1},
        {"file_text_open_read", file_text_open_read, 1},
        {"file_text_open_write", file_text_open_write, 1},
        {"file_text_open_append", file_text_open_append, 1},
        {"file_text_close", file_text_close, 1},
        {"file_text_read_string", file_text_read_string, 1},
        {"file_text_read_real", file_text_read_real, 1},
        {"file_text_readln", file_text_readln, 1},
        {"file_text_eof", file_text_eof, 1},
        {"file_text_eoln", file_text_eoln, 1},
        {"file_text_write_string", file_text_write_string, 2},
        {"file_text_write_real", file_text_write_real, 2},
        {"file_text_writeln", file_text_writeln, 1},
    };
    Code_Function_RegisterRows(kRows);
}
