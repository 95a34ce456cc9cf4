/*
 * Gives the script byte-wise access to files through a table of slots, where a handle is the index
 * of its slot. file_bin_open takes the lowest free slot and records path and mode in it; the other
 * functions reach the slot through OpenSlot, which reports a bad handle. The recorded mode decides
 * later whether a byte may be read or written, and file_bin_close resets the slot so that its
 * handle can be given out again.
 */
#include "io/binary_file_builtins.h"

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/console.h"
#include "core/error_report.h"
#include "io/file_state.h"
#include "io/save_area.h"
#include "platform/file_system.h"

namespace {

using Args = ScriptValue*;

constexpr const char* kTooManyFiles = "Cannot open another file (maximum exceeded).";
constexpr const char* kNotOpened = "File is not opened.";

// The slot of an open handle, or null after reporting `message`.
BinaryFileSlot* OpenSlot(const ScriptValue* args, const char* message)
{
    const int32_t handle = Arg_GetInt32(args, 0);
    // The range is tested before the table is indexed. Handle 0 is refused, as file_bin_open never
    // gives it out.
    if (handle >= 1 && handle < kFileSlots) {
        BinaryFileSlot& slot = FilesState_Get().binaryFiles[size_t(handle)];
        if (slot.inUse && slot.file) return &slot;
    }
    Error_ReportRuntime(message, false);
    return nullptr;
}

void file_bin_open(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    result = ScriptValue::MakeReal(-1);
    const char* name = Arg_GetString(args, 0);
    const int32_t mode = Arg_GetInt32(args, 1);
    auto& slots = FilesState_Get().binaryFiles;
    // The search starts at 1: with slots 1 and 2 in use the new handle is 3. Reaching kFileSlots
    // means that no slot is free.
    int32_t handle = 1;
    while (handle < kFileSlots && slots[size_t(handle)].inUse) ++handle;
    if (handle == kFileSlots) {
        Error_ReportRuntime(kTooManyFiles, false);
        return;
    }
    BinaryFileSlot& slot = slots[size_t(handle)];
    // A path found for reading is preferred; only without one is the name mapped into the save
    // area.
    std::string path = LoadSave_ReadPath(name);
    if (path.empty()) path = LoadSave_MapSavePath(name);
    // A name that names a folder is no file to write.
    if (mode != 0 && LoadSave_NamesFolder(name)) path.clear();
    if (mode != 0 && !path.empty()) Directory_CreateFor(path);
    slot.file = LoadSaveFile::Open(path, mode == 0 ? "rb" : mode == 1 ? "wb" : "rw");
    if (!slot.file) {
        DebugConsole.Output("Error opening binary file %s\n", name ? name : "");
        return;
    }
    // The slot is marked in use only once the file is open, so a failed open leaves it free and
    // the answer at -1.
    slot.path = path;
    slot.mode = mode;
    slot.inUse = true;
    result = ScriptValue::MakeReal(handle);
}

void file_bin_rewrite(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    BinaryFileSlot* slot = OpenSlot(args, "Trying to rewrite unopened file.");
    if (!slot) return;
    // Closed first, because the same path is opened again. From then on mode 1 applies whatever
    // the file was opened with: bytes can be written, and reading one reports an error.
    slot->file->Close();
    slot->file = LoadSaveFile::Open(slot->path, "wb+");
    slot->mode = 1;
}

void file_bin_close(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    BinaryFileSlot* slot = OpenSlot(args, "Trying to close unopened file.");
    if (!slot) return;
    slot->file->Close();
    *slot = BinaryFileSlot{};
}

void file_bin_position(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    if (BinaryFileSlot* slot = OpenSlot(args, kNotOpened)) result = ScriptValue::MakeReal(double(slot->file->Tell()));
}

void file_bin_size(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    if (BinaryFileSlot* slot = OpenSlot(args, kNotOpened)) result = ScriptValue::MakeReal(double(slot->file->Size()));
}

void file_bin_seek(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    // The offset is read as a 32-bit integer, so 2147483647 is the furthest a script can ask for.
    if (BinaryFileSlot* slot = OpenSlot(args, kNotOpened)) slot->file->Seek(Arg_GetInt32(args, 1), 0);
}

void file_bin_read_byte(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    BinaryFileSlot* slot = OpenSlot(args, kNotOpened);
    if (!slot) return;
    uint8_t byte = 0;
    // In mode 1 the file is not touched at all. A failed read answers 0, which the script cannot
    // tell from a real zero byte except by the reported error.
    if (slot->mode == 1 || slot->file->Read(&byte, 1) != 1) {
        Error_ReportRuntime("Error reading byte.", false);
        byte = 0;
    }
    result = ScriptValue::MakeReal(byte);
}

void file_bin_write_byte(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    BinaryFileSlot* slot = OpenSlot(args, kNotOpened);
    // Writing to a file opened for reading is ignored without a report, unlike a bad handle.
    if (!slot || slot->mode == 0) return;
    // Only the low eight bits are kept: 256 writes 0, 257 writes 1 and -1 writes 255.
    const uint8_t byte = uint8_t(Arg_GetInt32(args, 1) & 0xFF);
    slot->file->Write(&byte, 1);
}

}  // namespace

void BinaryFile_RegisterBuiltins()
{
    static constexpr BuiltinRow kRows[] = {
        {"file_bin_open", file_bin_open, 2},
        {"file_bin_rewrite", file_bin_rewrite, 1},
        {"file_bin_close", file_bin_close, 1},
        {"file_bin_position", file_bin_position, 1},
        {"file_bin_size", file_bin_size, 1},
        {"file_bin_seek", file_bin_seek, 2},
        {"file_bin_read_byte", file_bin_read_byte, 1},
        {"file_bin_write_byte", file_bin_write_byte, 2},
    };
    Code_Function_RegisterRows(kRows);
}
