/*
 * Gives scripts the built-ins that describe vertex formats, fill vertex buffers and submit them
 * for drawing. Handlers check their arguments, then hand the work to the VertexFormat_ and
 * VertexBuffer_ functions, which hold the state. A format is begun, given elements and ended to
 * get an id; a buffer is then begun with that id, written element by element, ended, and submitted
 * or frozen. The writers meet in WriteElement, where argumentChecks chooses between reported
 * errors and silent handling. The row tables at the end bind script names to handlers.
 */
#include "draw/vertex_builtins.h"

#include <algorithm>
#include <string>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/runner_options.h"
#include "core/runtime_error.h"
#include "core/value.h"
#include "graphics/draw_state.h"
#include "graphics/texture_handles.h"
#include "graphics/texture_table.h"
#include "graphics/vertex_buffers.h"
#include "graphics/vertex_formats.h"
#include "io/buffer.h"
#include "io/buffer_table.h"

namespace {

// Callers return straight after this, so no handler depends on whether the report comes back.
void Fatal(const char* message) { Error_ReportRuntime(message, true); }

// Formats.

void FormatError(const char* builtin, const char* text)
{
    // Builds text such as "vertex_format_end(): Illegal argument count"; the named string keeps
    // the characters alive through the call below.
    const std::string message = std::string(builtin) + "(): " + text;
    Error_ReportRuntime(message.c_str(), false);
}

// Shared by the add handlers. The count is tested first, so a wrong call adds nothing to the
// format in progress, and a failed outcome is reported under the caller's own built-in name.
void AddElement(const char* builtin, int32_t argc, int32_t expectedArguments, int32_t type, int32_t usage)
{
    if (argc != expectedArguments) return FormatError(builtin, "Illegal argument count");
    switch (VertexFormat_AddElement(type, usage)) {
    case FormatResult::NotStarted: return FormatError(builtin, "haven't started a new format.");
    case FormatResult::TooMany: return FormatError(builtin, "Too many elements");
    case FormatResult::BadType: return FormatError(builtin, "illegal types");
    case FormatResult::BadUsage: return FormatError(builtin, "illegal usage");
    default: return;
    }
}

GS_BUILTIN_HANDLER(vertex_format_begin)
{
    if (argc != 0) return FormatError("vertex_format_begin", "Illegal argument count");
    // One format is under construction at a time, which is why the add handlers pass no format id.
    if (VertexFormat_Begin() == FormatResult::Busy)
        FormatError("vertex_format_begin", "Can't start a new format, still creating another one.");
}
GS_BUILTIN_HANDLER(vertex_format_add_position)
{
    AddElement("vertex_format_add_position", argc, 0, kVertexFloat2, kUsagePosition);
}
GS_BUILTIN_HANDLER(vertex_format_add_position_3d)
{
    AddElement("vertex_format_add_position_3d", argc, 0, kVertexFloat3, kUsagePosition);
}
GS_BUILTIN_HANDLER(vertex_format_add_normal) { AddElement("vertex_format_add_normal", argc, 0, kVertexFloat3, kUsageNormal); }
GS_BUILTIN_HANDLER(vertex_format_add_colour) { AddElement("vertex_format_add_colour", argc, 0, kVertexColour, kUsageColour); }
GS_BUILTIN_HANDLER(vertex_format_add_textcoord)
{
    AddElement("vertex_format_add_textcoord", argc, 0, kVertexFloat2, kUsageTexCoord);
}
GS_BUILTIN_HANDLER(vertex_format_add_custom)
{
    // Type and usage come straight from the script, so the BadType and BadUsage outcomes matter
    // here; the other add handlers pass fixed constants.
    AddElement("vertex_format_add_custom", argc, argc, Arg_GetInt32(args, 0), Arg_GetInt32(args, 1));
}
GS_BUILTIN_HANDLER(vertex_format_end)
{
    // Set before the checks so that a failed call still returns -1.
    result.SetReal(-1.0);
    if (argc != 0) return FormatError("vertex_format_end", "Illegal argument count");
    FormatResult outcome;
    const int32_t id = VertexFormat_End(outcome);
    if (outcome == FormatResult::NotStarted)
        return FormatError("vertex_format_end", "Can't end format, you haven't started one yet.");
    result.SetReal(id);
}
GS_BUILTIN_HANDLER(vertex_format_delete)
{
    if (argc != 1) return FormatError("vertex_format_delete", "Illegal argument count");
    // Only a number names a format: a text would otherwise be read as the number it spells.
    if (!Arg_IsNumber(args[0])) return FormatError("vertex_format_delete", "Illegal argument type");
    VertexFormat_Delete(Arg_GetInt32(args, 0));
}

// Buffers.

// The buffer an index names for writing: present, not frozen; else null after `message`.
VertexBuffer* OpenBuffer(const ScriptValue* args, const char* message)
{
    VertexBuffer* buffer = VertexBuffer_Get(Arg_GetInt32(args, 0));
    // A missing buffer and a frozen one give the same message. Callers have to test for null and
    // stop.
    if (!buffer || buffer->frozen) {
        Fatal(message);
        return nullptr;
    }
    return buffer;
}

GS_BUILTIN_HANDLER(vertex_create_buffer)
{
    result.SetReal(-1.0);
    if (argc != 0) return Fatal("vertex_create_buffer: Illegal argument count");
    result.SetReal(VertexBuffer_Create(kVertexBufferDefaultBytes));
}
GS_BUILTIN_HANDLER(vertex_create_buffer_ext)
{
    const int32_t bytes = Arg_GetInt32(args, 0);
    // The clamp runs on the signed value before the cast: a request of -5 becomes the minimum
    // size, where casting first would make it 4294967291 bytes.
    result.SetReal(VertexBuffer_Create(uint32_t(std::max(bytes, int32_t(kVertexBufferMinimumBytes)))));
}
GS_BUILTIN_HANDLER(vertex_delete_buffer)
{
    if (argc != 1) return Fatal("vertex_delete_buffer: Illegal argument count");
    const int32_t index = Arg_GetInt32(args, 0);
    // Looked up without OpenBuffer, because a frozen buffer may be deleted although it can't be
    // written.
    if (!VertexBuffer_Get(index)) return Fatal("vertex_delete_buffer: Invalid vertex buffer specified");
    VertexBuffer_Delete(index);
}
GS_BUILTIN_HANDLER(vertex_begin)
{
    if (argc != 2) return Fatal("vertex_begin: Illegal argument count");
    VertexBuffer* buffer = OpenBuffer(args, "vertex_begin: Illegal vertex buffer specified.");
    if (!buffer) return;
    const int32_t format = Arg_GetInt32(args, 1);
    // The format is looked up before VertexBuffer_Begin, so a bad id starts nothing.
    if (!VertexFormat_Get(format)) return Fatal("vertex_begin: Illegal vertex format specified.");
    VertexBuffer_Begin(*buffer, format);
}
GS_BUILTIN_HANDLER(vertex_end)
{
    if (argc != 1) return Fatal("vertex_end: Illegal argument count");
    VertexBuffer* buffer = OpenBuffer(args, "vertex_end: Illegal vertex buffer specified.");
    if (!buffer) return;
    // vertexMask is non-zero while a vertex is partly written, so the script must supply the
    // format's remaining elements before it may end.
    if (buffer->vertexMask != 0) return Fatal("vertex_end: Must finish writing vertex before end.");
    VertexBuffer_End(*buffer);
}

// A writer's argument count, checked before any argument is read: a missing argument would
// otherwise be reported as one of the wrong kind instead of as the count.
bool WriterCountIsRight(int32_t argc, int32_t expectedArguments)
{
    if (!g_RunnerOptions.argumentChecks || argc == expectedArguments) return true;
    Fatal("VERTEX BUILDER: Illegal argument count");
    return false;
}

// One writer, its count already checked: the element usage it fills (0 any) and type, and its value.
void WriteElement(const ScriptValue* args, int32_t usage, int32_t type, const void* value)
{
    if (!g_RunnerOptions.argumentChecks) {
        // Release mode: no messages, and nothing for a missing or frozen buffer.
        VertexBuffer* buffer = VertexBuffer_Get(Arg_GetInt32(args, 0));
        // This call gets the type but no usage, so the writer's usage plays no part in release
        // mode.
        if (buffer) VertexBuffer_WriteUnchecked(*buffer, type, value);
        return;
    }
    VertexBuffer* buffer = OpenBuffer(args, "VERTEX BUILDER: Illegal vertex buffer specified.");
    if (!buffer) return;
    // buildingFormat is negative when no vertex_begin is open, and then there is no format to
    // match the element against.
    if (buffer->buildingFormat < 0) return Fatal("VERTEX BUILDER: Must use vertex_begin() before writing to buffer");
    // With a format of one position and one colour, a second vertex_position before the colour is
    // AlreadyWritten, while vertex_normal is NotInFormat.
    switch (VertexBuffer_Write(*buffer, usage, type, value)) {
    case VertexWrite::AlreadyWritten: return Fatal("VERTEX BUILDER: element already written, must write the whole vertex first\n\n");
    case VertexWrite::NotInFormat: return Fatal("VERTEX BUILDER: Vertex format does not contain selected type.\n\n");
    default: return;
    }
}

// One body for the float writers. Count is both the number of values and the type code given to
// WriteElement, so the float type codes have to equal their component counts, 1 to 4. The
// signature is spelled out so that instances can stand in a BuiltinRow beside the macro's
// handlers.
template <int32_t Count, int32_t Usage>
void WriteFloats(ScriptValue&, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    if (!WriterCountIsRight(argc, Count + 1)) return;
    float values[4] = {};
    // Argument 0 is the buffer, so value i is argument i + 1: vertex_position reads arguments 1
    // and 2. The expected count is Count + 1 for the same reason.
    for (int32_t i = 0; i < Count; ++i) values[i] = Arg_GetFloat(args, i + 1);
    WriteElement(args, Usage, Count, values);
}

GS_BUILTIN_HANDLER(vertex_colour)
{
    if (!WriterCountIsRight(argc, 3)) return;
    const uint32_t word = Colour_PackARGB(uint32_t(Arg_GetInt32(args, 1)), Colour_AlphaToByte(Arg_GetFloat(args, 2)));
    WriteElement(args, kUsageColour, kVertexColour, &word);
}
GS_BUILTIN_HANDLER(vertex_argb)
{
    if (!WriterCountIsRight(argc, 2)) return;
    // Read as unsigned because a colour such as 0xFF000000 is 4278190080, above the largest
    // int32_t, 2147483647.
    const uint32_t word = Arg_GetUInt32(args, 1);
    WriteElement(args, kUsageColour, kVertexColour, &word);
}
GS_BUILTIN_HANDLER(vertex_ubyte4)
{
    if (!WriterCountIsRight(argc, 5)) return;
    uint8_t bytes[4];
    // The cast keeps the low eight bits, without clamping: 256 is stored as 0 and -1 as 255.
    for (int32_t i = 0; i < 4; ++i) bytes[i] = uint8_t(Arg_GetInt32(args, i + 1));
    WriteElement(args, 0, kVertexUByte4, bytes);
}

// A texture-table index, else (unless -1) a page entry's texture.
int32_t TextureArg(const ScriptValue* args, int32_t index)
{
    const int32_t value = Arg_GetNumberOrPointer(args, index);
    // An existing texture index wins; a number that is no index is then tried as a page entry. -1
    // skips that lookup and is passed on as it is.
    if (Texture_Exists(value) || value == -1) return value;
    return TextureHandle_TextureIndex(value);
}

GS_BUILTIN_HANDLER(vertex_submit)
{
    // The result stays -1 on every path, a successful submit included.
    result.SetReal(-1.0);
    const bool checked = g_RunnerOptions.argumentChecks;
    if (checked && argc != 3) return Fatal("vertex_submit: Illegal argument count");
    VertexBuffer* buffer = VertexBuffer_Get(Arg_GetInt32(args, 0));
    const int32_t primitive = Arg_GetInt32(args, 1);
    if (checked) {
        if (!buffer) return Fatal("vertex_submit: Illegal vertex buffer specified.");
        if (!VertexFormat_Get(buffer->contentsFormat)) return Fatal("vertex_submit: Must finish with vertex_end() before submitting.");
    }
    // Frozen buffers draw no fans.
    const int32_t lastKind = buffer && buffer->frozen ? 5 : 6;
    if (primitive < 1 || primitive > lastKind) {
        if (checked) Fatal("vertex_submit: Primitive type error.");
        return;
    }
    if (buffer) VertexBuffer_Submit(*buffer, primitive, TextureArg(args, 2));
}
GS_BUILTIN_HANDLER(vertex_freeze)
{
    result.SetReal(-1.0);
    if (g_RunnerOptions.argumentChecks && argc != 1) return Fatal("vertex_freeze: Illegal argument count");
    VertexBuffer* buffer = VertexBuffer_Get(Arg_GetInt32(args, 0));
    if (g_RunnerOptions.argumentChecks) {
        if (!buffer || buffer->frozen) return Fatal("vertex_freeze: Illegal vertex buffer specified.");
        // A buildingFormat of 0 or more means vertex_begin is still open. vertex_end refuses
        // frozen buffers, so freezing now would leave a build that could not be finished.
        if (buffer->buildingFormat >= 0) return Fatal("vertex_freeze: must end the vertex builder first");
    }
    // With checks off, this test turns a missing or already frozen buffer into a quiet no-op.
    if (buffer && !buffer->frozen) VertexBuffer_Freeze(*buffer);
}
GS_BUILTIN_HANDLER(vertex_get_number)
{
    result.SetReal(-1.0);
    if (argc != 1) return Fatal("vertex_get_number: Illegal argument count");
    const VertexBuffer* buffer = VertexBuffer_Get(Arg_GetInt32(args, 0));
    if (!buffer) return Fatal("vertex_get_number: specified vertex buffer doesn't exists");
    result.SetReal(buffer->vertexCount);
}
GS_BUILTIN_HANDLER(vertex_get_buffer_size)
{
    result.SetReal(-1.0);
    const VertexBuffer* buffer = VertexBuffer_Get(Arg_GetInt32(args, 0));
    if (!buffer) return VM_Error("Vertex Buffer index is out of range");
    // This is the size of the byte store, not a vertex count. An empty store gives 0, distinct
    // from the -1 of a failed lookup.
    result.SetReal(double(buffer->data.size()));
}

// A byte buffer's bytes as a new vertex buffer of that format.
void FromBuffer(ScriptValue& result, int32_t argc, const ScriptValue* args, bool ext)
{
    const std::string name = ext ? "vertex_create_buffer_from_buffer_ext: " : "vertex_create_buffer_from_buffer: ";
    auto fail = [&](const char* text) { Fatal((name + text).c_str()); };
    result.SetReal(-1.0);
    if (argc != (ext ? 4 : 2)) return fail("Illegal argument count");
    const IBuffer* source = Buffer_Get(Arg_GetInt32(args, 0));
    if (!source) return fail("specified buffer doesn't exists");
    const int32_t formatId = Arg_GetInt32(args, 1);
    const VertexFormat* format = VertexFormat_Get(formatId);
    if (!format) return fail("specified vertex format doesn't exist");
    // The short form divides by vertexSize, so 0 has to be refused first.
    if (format->vertexSize <= 0) return fail("could not create vertex buffer");
    if (!ext) {
        // Clamped while still signed, since a negative size would become a huge unsigned count
        // after the cast.
        const uint32_t used = uint32_t(std::max(source->UsedSize(), 0));
        // The division drops a partial vertex from the count: 100 used bytes at 24 bytes per
        // vertex give 4 vertices, though all 100 bytes are handed over.
        result.SetReal(VertexBuffer_CreateWith(source->Data(), used, std::max(used, kVertexBufferMinimumBytes), formatId,
                                               int32_t(used / uint32_t(format->vertexSize))));
        return;
    }
    const int32_t offset = Arg_GetInt32(args, 2), vertices = Arg_GetInt32(args, 3);
    // Widened before multiplying: 100000000 vertices of 24 bytes make 2400000000, which would
    // overflow int32_t but here reaches the INT32_MAX test intact.
    const int64_t bytes = int64_t(vertices) * format->vertexSize;
    // Tested before the vector is made, because a negative count cast to size_t would ask for a
    // vast allocation.
    if (vertices < 0 || offset < 0 || bytes > INT32_MAX) return fail("could not create vertex buffer");
    // Past a plain source's end the bytes stay zero; a wrap-type source carries on from its start.
    std::vector<uint8_t> copy(size_t(bytes), 0);
    const int64_t size = source->Size();
    // The size test keeps the remainder below from dividing by zero; an empty wrap source takes
    // the plain path and yields zero bytes.
    const bool wraps = source->Type() == BufferType::Wrap && size > 0;
    // With a 4-byte source, offset 2 and 6 bytes wanted, a wrap source gives bytes 2, 3, 0, 1, 2,
    // 3, and a plain one gives 2, 3 and four zeros.
    for (int64_t i = 0; i < bytes; ++i) {
        const int64_t from = offset + i;
        if (wraps) copy[size_t(i)] = source->Data()[from % size];
        else if (from < size) copy[size_t(i)] = source->Data()[from];
        else break;
    }
    result.SetReal(VertexBuffer_CreateWith(copy.data(), uint32_t(bytes), uint32_t(bytes), formatId, vertices));
}
GS_BUILTIN_HANDLER(vertex_create_buffer_from_buffer) { FromBuffer(result, argc, args, false); }
GS_BUILTIN_HANDLER(vertex_create_buffer_from_buffer_ext) { FromBuffer(result, argc, args, true); }

// The spellings textcoord and texcoord share one handler, so errors from either carry the
// textcoord name.
constexpr BuiltinRow kFormatRows[] = {
    {"vertex_format_begin", Builtin_vertex_format_begin, 0},
    {"vertex_format_add_position", Builtin_vertex_format_add_position, 0},
    {"vertex_format_add_position_3d", Builtin_vertex_format_add_position_3d, 0},
    {"vertex_format_add_normal", Builtin_vertex_format_add_normal, 0},
    {"vertex_format_add_colour", Builtin_vertex_format_add_colour, 0},
    {"vertex_format_add_textcoord", Builtin_vertex_format_add_textcoord, 0},
    {"vertex_format_add_texcoord", Builtin_vertex_format_add_textcoord, 0},
    {"vertex_format_add_custom", Builtin_vertex_format_add_custom, 2},
    {"vertex_format_end", Builtin_vertex_format_end, 0},
    {"vertex_format_delete", Builtin_vertex_format_delete, 1},
};

// The last column counts the buffer argument too, and for WriteFloats rows must stay at Count + 1,
// the number compared with argc. Rows with usage 0 may fill an element of any usage, while the
// position, normal and texcoord rows are tied to one.
constexpr BuiltinRow kBufferRows[] = {
    {"vertex_create_buffer", Builtin_vertex_create_buffer, 0},
    {"vertex_create_buffer_ext", Builtin_vertex_create_buffer_ext, 1},
    {"vertex_delete_buffer", Builtin_vertex_delete_buffer, 1},
    {"vertex_begin", Builtin_vertex_begin, 2},
    {"vertex_end", Builtin_vertex_end, 1},
    {"vertex_position", WriteFloats<2, kUsagePosition>, 3},
    {"vertex_position_3d", WriteFloats<3, kUsagePosition>, 4},
    {"vertex_colour", Builtin_vertex_colour, 3},
    {"vertex_argb", Builtin_vertex_argb, 2},
    {"vertex_texcoord", WriteFloats<2, kUsageTexCoord>, 3},
    {"vertex_normal", WriteFloats<3, kUsageNormal>, 4},
    {"vertex_float1", WriteFloats<1, 0>, 2},
    {"vertex_float2", WriteFloats<2, 0>, 3},
    {"vertex_float3", WriteFloats<3, 0>, 4},
    {"vertex_float4", WriteFloats<4, 0>, 5},
    {"vertex_ubyte4", Builtin_vertex_ubyte4, 5},
    {"vertex_submit", Builtin_vertex_submit, 3},
    {"vertex_freeze", Builtin_vertex_freeze, 1},
    {"vertex_get_number", Builtin_vertex_get_number, 1},
    {"vertex_get_buffer_size", Builtin_vertex_get_buffer_size, 1},
    {"vertex_create_buffer_from_buffer", Builtin_vertex_create_buffer_from_buffer, 2},
    {"vertex_create_buffer_from_buffer_ext", Builtin_vertex_create_buffer_from_buffer_ext, 4},
};

}  // namespace

void VertexFormat_RegisterBuiltins() { Code_Function_RegisterRows(kFormatRows); }

void Vertex_RegisterBuiltins() { Code_Function_RegisterRows(kBufferRows); }
