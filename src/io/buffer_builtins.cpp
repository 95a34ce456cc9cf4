/*
 * Exposes buffers to scripts as a set of thin handlers over the buffer table and the IBuffer
 * methods. A typical handler checks its argument count, turns argument 0 into a buffer through
 * ArgBuffer, reads the other arguments and makes one buffer call. Many handlers store a default
 * result first, so that an early return still gives the script a defined answer. Errors found here
 * are reported and end the call without touching a buffer. The two creators that fill a buffer
 * from a file or from text share NewFilledBuffer, and the row table at the end binds script names
 * to handlers.
 */
#include "io/buffer_builtins.h"

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/value_string.h"
#include "io/async_save_group.h"
#include "io/buffer_surfaces.h"
#include "io/buffer_table.h"
#include "io/buffer_vertex_buffers.h"

namespace {

using Args = ScriptValue*;

// The default message of ArgBuffer; a handler that wants its own name in the report passes another
// text.
constexpr const char* kIllegalIndex = "Illegal Buffer Index";

// The handlers read only the arguments they were given: with fewer, the call does nothing.
bool Given(int32_t argc, int32_t needed) { return argc >= needed; }

// The buffer named by argument 0, or null after reporting `message`.
IBuffer* ArgBuffer(const ScriptValue* args, const char* message = kIllegalIndex)
{
    // Null comes back both for an index outside the table and for an emptied slot, so a deleted
    // buffer's index is reported like one never given out, until a new buffer takes that slot.
    IBuffer* buffer = Buffer_Get(Arg_GetInt32(args, 0));
    if (buffer == nullptr)
        Error_ReportRuntime(message, false);
    return buffer;
}

// Size and alignment are checked here because Buffer_Create itself checks only the type. The -1 is
// stored first, so every refused call answers it.
void buffer_create(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(-1);
    if (!Given(argc, 3))
        return;
    const int32_t size = Arg_GetInt32(args, 0);
    const int32_t type = Arg_GetInt32(args, 1);
    const int32_t alignment = Arg_GetInt32(args, 2);
    if (size <= 0) {
        Error_ReportRuntime("buffer_create: Illegal size", false);
        return;
    }
    // Any whole number from 1 to 1024 passes, power of two or not: 3 is accepted, 0 and 1025 are
    // refused.
    if (alignment <= 0 || alignment > 1024) {
        Error_ReportRuntime("buffer_create: Illegal alignment size", false);
        return;
    }
    // An unknown type is left to Buffer_Create, which raises its own error and answers -1, so the
    // script sees the same result as for the checks above.
    result.SetReal(Buffer_Create(size, type, alignment));
}

// Looks the index up itself instead of calling ArgBuffer, so that a missing buffer is passed over
// without a report.
void buffer_delete(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!Given(argc, 1))
        return;
    const int32_t index = Arg_GetInt32(args, 0);
    IBuffer* buffer = Buffer_Get(index);
    if (buffer == nullptr)
        return;
    // This is where the use count is honoured: Buffer_Free deletes whatever the count, so the test
    // has to come before that call.
    if (buffer->UseCount() > 0) {
        Error_ReportRuntime("Cannot delete buffer, it's in use", false);
        return;
    }
    Buffer_Free(index);
}

// The lookup and the bad index report happen inside buffer_write_typed. The value goes through as
// a whole ScriptValue, since the type code decides whether it is taken as a number or as text.
void buffer_write(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(-1);
    if (Given(argc, 3))
        result.SetReal(buffer_write_typed(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), args[2]));
}

void buffer_read(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(0);
    if (!Given(argc, 2))
        return;
    IBuffer* buffer = ArgBuffer(args);
    if (buffer == nullptr)
        return;
    // Read stores the value straight into the script's result, so the 0 set above survives only if
    // Read leaves it alone.
    const int32_t status = buffer->Read(Arg_GetInt32(args, 1), result);
    // The kind has to be tested before `real` is looked at, because the result may hold text. Only
    // a failed read that left the kBufferReadOutside marker is reported here; after another
    // failure the result stays as Read left it.
    if (status != BufferStatus::Done && result.Is(ValueKind::Real) && result.real == kBufferReadOutside) {
        Error_ReportRuntime("Attempting to read from outside the buffer, returning 0", false);
        // Replaces the marker, which must not reach the script, with the 0 that the message
        // promises.
        result.SetReal(0);
    }
}

// Arguments 1 and 2 are the offset and the type code, and the value is handed on unconverted as in
// buffer_write.
void buffer_poke(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!Given(argc, 4))
        return;
    if (IBuffer* buffer = ArgBuffer(args))
        buffer->Poke(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), args[3]);
}

// Unlike buffer_read, this tests neither a status nor a marker: whatever Peek stores is the
// answer, and 0 remains when the index is bad.
void buffer_peek(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(0);
    if (!Given(argc, 3))
        return;
    if (IBuffer* buffer = ArgBuffer(args))
        buffer->Peek(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), result);
}

// The answer is Seek's own return value; -1 is kept for a short argument list or a bad index.
void buffer_seek(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(-1);
    if (!Given(argc, 3))
        return;
    if (IBuffer* buffer = ArgBuffer(args))
        result.SetReal(buffer->Seek(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2)));
}

void buffer_tell(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(-1);
    if (!Given(argc, 1))
        return;
    if (IBuffer* buffer = ArgBuffer(args))
        result.SetReal(buffer->Position());
}

void buffer_get_size(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(-1);
    if (!Given(argc, 1))
        return;
    if (IBuffer* buffer = ArgBuffer(args))
        result.SetReal(buffer->Size());
}

void buffer_resize(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!Given(argc, 2))
        return;
    if (IBuffer* buffer = ArgBuffer(args))
        buffer->Resize(Arg_GetInt32(args, 1));
}

// A miss is an ordinary false here, so ArgBuffer, which would report it, is not used. The && also
// keeps argument 0 from being read when none was given.
void buffer_exists(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetBool(Given(argc, 1) && Buffer_Get(Arg_GetInt32(args, 0)) != nullptr);
}

// Argument 0 is a type code, not a buffer index, so the table is not consulted.
void buffer_sizeof(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (Given(argc, 1))
        result.SetReal(Buffer_SizeOfType(Arg_GetInt32(args, 0)));
}

// Hands the script the raw Data() pointer. Nothing here ties it to the buffer's lifetime, so it
// must not be used after the buffer is deleted.
void buffer_get_address(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!Given(argc, 1))
        return;
    if (IBuffer* buffer = ArgBuffer(args, "buffer_get_address: Illegal Buffer Index"))
        result.SetPointer(buffer->Data());
}

void buffer_fill(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!Given(argc, 5))
        return;
    // The script's order is offset, type, value, size, while Fill wants the size second: arguments
    // (b, 0, t, 7, 64) become Fill(0, 64, t, 7, 0, true).
    if (IBuffer* buffer = ArgBuffer(args))
        buffer->Fill(Arg_GetInt32(args, 1), Arg_GetInt32(args, 4), Arg_GetInt32(args, 2), args[3], 0, true);
}

void buffer_copy(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(0);
    if (!Given(argc, 5))
        return;
    const int32_t sourceIndex = Arg_GetInt32(args, 0);
    const int32_t destinationIndex = Arg_GetInt32(args, 3);
    IBuffer* source = Buffer_Get(sourceIndex);
    IBuffer* destination = Buffer_Get(destinationIndex);
    if (source == nullptr || destination == nullptr) {
        Error_ReportRuntime("Illegal Source Buffer Index", false);
        return;
    }
    // Equal indices name the same buffer, so comparing them is enough. The test follows the
    // lookups, so an empty index given twice is reported as illegal and not as a clash.
    if (sourceIndex == destinationIndex) {
        Error_ReportRuntime("Source and Destination buffers can't be the same", false);
        return;
    }
    source->Copy(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), destination, Arg_GetInt32(args, 4));
}

// Uses offset 0 and length -1 where buffer_save_ext takes both from the script. The result is 0
// whether or not Save succeeds.
void buffer_save(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(0);
    if (!Given(argc, 2))
        return;
    if (IBuffer* buffer = ArgBuffer(args))
        buffer->Save(Arg_GetString(args, 1), 0, -1);
}

void buffer_save_ext(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!Given(argc, 4))
        return;
    if (IBuffer* buffer = ArgBuffer(args))
        buffer->Save(Arg_GetString(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3));
}

// A new grow buffer of size 0 filled by `fill`; it takes a slot when the fill succeeds, else it is
// deleted and "Cannot load buffer file" reported.
template <typename Fill>
void NewFilledBuffer(ScriptValue& result, Fill fill)
{
    result.SetReal(-1);
    // Until Buffer_Adopt takes it, the buffer belongs to this function, which is why the failure
    // path deletes it.
    auto* buffer = new Buffer_Standard();
    if (!fill(*buffer)) {
        delete buffer;
        Error_ReportRuntime("Cannot load buffer file", false);
        return;
    }
    // Adopting last means that a failed fill never uses up a slot and never gives the script an
    // index.
    result.SetReal(Buffer_Adopt(buffer));
}

void buffer_load(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(-1);
    if (!Given(argc, 1))
        return;
    const char* name = Arg_GetString(args, 0);
    // The lambda keeps only the pointer to the name. That is enough because NewFilledBuffer calls
    // it at once and does not store it.
    NewFilledBuffer(result, [name](IBuffer& buffer) { return buffer.Load(name, 0, -1, 0); });
}

// Loads into an existing buffer. It differs from buffer_load_partial in fixing Load's second and
// third arguments at 0 and -1.
void buffer_load_ext(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!Given(argc, 3))
        return;
    if (IBuffer* buffer = ArgBuffer(args))
        buffer->Load(Arg_GetString(args, 1), 0, -1, Arg_GetInt32(args, 2));
}

void buffer_load_partial(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!Given(argc, 5))
        return;
    if (IBuffer* buffer = ArgBuffer(args))
        buffer->Load(Arg_GetString(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3), Arg_GetInt32(args, 4));
}

void buffer_md5(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!Given(argc, 3))
        return;
    IBuffer* buffer = ArgBuffer(args);
    std::string digest;
    // The null test must come first, as && then skips the MD5 call. When MD5 answers false the
    // result is left as it was passed in.
    if (buffer != nullptr && buffer->MD5(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), digest))
        ScriptValue_SetString(result, digest.c_str());
}

void buffer_sha1(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!Given(argc, 3))
        return;
    // The string SHA1 returns is a temporary that lives to the end of this statement, so its
    // c_str() stays valid during the call but must not be kept.
    if (IBuffer* buffer = ArgBuffer(args))
        ScriptValue_SetString(result, buffer->SHA1(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2)).c_str());
}

void buffer_base64_encode(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!Given(argc, 3))
        return;
    if (IBuffer* buffer = ArgBuffer(args))
        ScriptValue_SetString(result, buffer->Base64Encode(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2)).c_str());
}

// Shares NewFilledBuffer with buffer_load, so a failed decode also answers -1 and gives the same
// load message.
void buffer_base64_decode(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(-1);
    if (!Given(argc, 1))
        return;
    const char* text = Arg_GetString(args, 0);
    NewFilledBuffer(result, [text](IBuffer& buffer) { return buffer.Base64Decode(text, 0, -1); });
}

void buffer_base64_decode_ext(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!Given(argc, 3))
        return;
    if (IBuffer* buffer = ArgBuffer(args))
        buffer->Base64Decode(Arg_GetString(args, 1), Arg_GetInt32(args, 2), -1);
}

// The surface transfers: the mode argument is taken and not used.
void buffer_get_surface(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!Given(argc, 5))
        return;
    IBuffer* buffer = ArgBuffer(args, "Error in buffer_get_surface(): Illegal Buffer Index");
    if (buffer == nullptr)
        return;
    int32_t width = 0, height = 0;
    const int32_t surface = Arg_GetInt32(args, 1);
    // Buffer_GetSurface asks for the size again and returns silently if there is none; this
    // earlier test exists to report the missing surface.
    if (!BufferSurfaces().Size(surface, width, height)) {
        Error_ReportRuntime("Error in buffer_get_surface(): surface does not exist", false);
        return;
    }
    // Arguments 3 and 4 are the offset and the extra bytes after each row. A 2 by 2 surface with
    // offset 0 and stride 8 puts its rows at bytes 0 and 16, so the buffer needs 24 bytes.
    Buffer_GetSurface(*buffer, surface, Arg_GetInt32(args, 3), Arg_GetInt32(args, 4));
}

void buffer_set_surface(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!Given(argc, 5))
        return;
    IBuffer* buffer = ArgBuffer(args, "Error in buffer_set_surface(): Illegal Buffer Index");
    if (buffer == nullptr)
        return;
    int32_t width = 0, height = 0;
    const int32_t surface = Arg_GetInt32(args, 1);
    if (!BufferSurfaces().Size(surface, width, height)) {
        Error_ReportRuntime("Error in buffer_set_surface(): surface does not exist", false);
        return;
    }
    Buffer_SetSurface(*buffer, surface, Arg_GetInt32(args, 3));
}

// All checks and reports are made by the called function, which also answers -1 on failure.
void buffer_create_from_vertex_buffer(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(-1);
    if (Given(argc, 3))
        result.SetReal(Buffer_CreateFromVertexBuffer(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2)));
}

void buffer_create_from_vertex_buffer_ext(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(-1);
    if (Given(argc, 5))
        result.SetReal(Buffer_CreateFromVertexBufferExt(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1),
                                                        Arg_GetInt32(args, 2), Arg_GetInt32(args, 3),
                                                        Arg_GetInt32(args, 4)));
}

void buffer_copy_from_vertex_buffer(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (Given(argc, 5))
        Buffer_CopyFromVertexBuffer(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2),
                                    Arg_GetInt32(args, 3), Arg_GetInt32(args, 4));
}

// Each row holds the script name, the handler and its argument count. The count equals the one the
// handler passes to Given, so the two must be changed together.
constexpr BuiltinRow kBufferRows[] = {
    {"buffer_create", buffer_create, 3},
    {"buffer_delete", buffer_delete, 1},
    {"buffer_write", buffer_write, 3},
    {"buffer_read", buffer_read, 2},
    {"buffer_poke", buffer_poke, 4},
    {"buffer_peek", buffer_peek, 3},
    {"buffer_seek", buffer_seek, 3},
    {"buffer_tell", buffer_tell, 1},
    {"buffer_get_size", buffer_get_size, 1},
    {"buffer_resize", buffer_resize, 2},
    {"buffer_exists", buffer_exists, 1},
    {"buffer_sizeof", buffer_sizeof, 1},
    {"buffer_get_address", buffer_get_address, 1},
    {"buffer_fill", buffer_fill, 5},
    {"buffer_copy", buffer_copy, 5},
    {"buffer_save", buffer_save, 2},
    {"buffer_save_ext", buffer_save_ext, 4},
    {"buffer_load", buffer_load, 1},
    {"buffer_load_ext", buffer_load_ext, 3},
    {"buffer_load_partial", buffer_load_partial, 5},
    {"buffer_md5", buffer_md5, 3},
    {"buffer_sha1", buffer_sha1, 3},
    {"buffer_base64_encode", buffer_base64_encode, 3},
    {"buffer_base64_decode", buffer_base64_decode, 1},
    {"buffer_base64_decode_ext", buffer_base64_decode_ext, 3},
    {"buffer_get_surface", buffer_get_surface, 5},
    {"buffer_set_surface", buffer_set_surface, 5},
    {"buffer_create_from_vertex_buffer", buffer_create_from_vertex_buffer, 3},
    {"buffer_create_from_vertex_buffer_ext", buffer_create_from_vertex_buffer_ext, 5},
    {"buffer_copy_from_vertex_buffer", buffer_copy_from_vertex_buffer, 5},
};

}  // namespace

// One call registers both the rows above and the async save group's own built-ins.
void Buffer_RegisterBuiltins()
{
    Code_Function_RegisterRows(kBufferRows);
    AsyncSaveGroup_RegisterBuiltins();
}
