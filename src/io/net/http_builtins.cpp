#include "io/net/http_builtins.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/console.h"
#include "core/event_numbers.h"
#include "core/value_string.h"
#include "io/async_request.h"
#include "io/buffer_table.h"
#include "io/net/http_requests.h"
#include "io/save_area.h"
#include "platform/file_system.h"

namespace {

using Args = ScriptValue*;


bool IsHttpAddress(const char* url)
{
    return url != nullptr && (std::strncmp(url, "http://", 7) == 0 || std::strncmp(url, "https://", 8) == 0);
}

bool HoldsLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// 0 when a whole body with at least one byte came; -1 for an empty or broken-off answer.
double ReceivedStatus(const HttpReply& reply) { return reply.complete && !reply.body.empty() ? 0.0 : -1.0; }

// The map every result starts with: "id", "url", then the entries of its kind.
int32_t NewResultMap(const HttpReply& reply)
{
    const int32_t map = AsyncMaps().Create();
    AsyncMaps().AddReal(map, "id", reply.id);
    AsyncMaps().AddText(map, "url", reply.url.c_str());
    return map;
}

// "result" holds the body as text, up to its first zero byte.
int32_t StringResult(const HttpReply& reply, void*, int32_t* mapIndex)
{
    const int32_t map = NewResultMap(reply);
    std::string text;
    if (!reply.body.empty()) {
        const auto* bytes = reinterpret_cast<const char*>(reply.body.data());
        text.assign(bytes, strnlen(bytes, reply.body.size()));
    }
    AsyncMaps().AddText(map, "result", text.c_str());
    AsyncMaps().AddReal(map, "http_status", reply.httpStatus);
    AsyncMaps().AddReal(map, "response_headers", reply.headerMap);
    AsyncMaps().AddReal(map, "status", ReceivedStatus(reply));
    *mapIndex = map;
    return AsyncEvent::Http;
}

// The body lands in the buffer named by the user data, from its position on; "result" is the
// position after it (0 when nothing came, or the buffer is gone).
int32_t BufferResult(const HttpReply& reply, void* userData, int32_t* mapIndex)
{
    const auto bufferIndex = static_cast<int32_t>(reinterpret_cast<intptr_t>(userData));
    double end = 0;
    if (IBuffer* buffer = Buffer_Get(bufferIndex)) {
        const int64_t copied = buffer->CopyFromMemory(reply.body.data(), static_cast<int64_t>(reply.body.size()), 0,
                                                      static_cast<int64_t>(reply.body.size()), buffer->Position(),
                                                      true, false, false);
        end = buffer->Seek(0, static_cast<int32_t>(copied < 0 ? 0 : copied));
    }
    const int32_t map = NewResultMap(reply);
    AsyncMaps().AddReal(map, "result", end);
    AsyncMaps().AddReal(map, "http_status", reply.httpStatus);
    AsyncMaps().AddReal(map, "response_headers", reply.headerMap);
    AsyncMaps().AddReal(map, "contentLength", static_cast<double>(reply.body.size()));
    AsyncMaps().AddReal(map, "sizeDownloaded", static_cast<double>(reply.body.size()));
    AsyncMaps().AddReal(map, "status", ReceivedStatus(reply));
    *mapIndex = map;
    return AsyncEvent::Http;
}

// The body is written to the save-area path the user data holds; a transfer that broke off writes
// nothing, and a file already there keeps what it held.
int32_t FileResult(const HttpReply& reply, void* userData, int32_t* mapIndex)
{
    const auto& path = *static_cast<const std::string*>(userData);
    const bool written = reply.complete && !path.empty() &&
                         LoadSave_WriteSaveFile(path.c_str(), reply.body.data(), reply.body.size());
    const int32_t map = NewResultMap(reply);
    AsyncMaps().AddText(map, "result", path.c_str());
    AsyncMaps().AddReal(map, "http_status", reply.httpStatus);
    AsyncMaps().AddReal(map, "response_headers", reply.headerMap);
    AsyncMaps().AddReal(map, "status", written ? 0.0 : -1.0);
    *mapIndex = map;
    return AsyncEvent::Http;
}

void FreePath(void* userData) { delete static_cast<std::string*>(userData); }

void http_get(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(-1);
    const char* url = argc >= 1 ? Arg_GetString(args, 0) : nullptr;
    if (IsHttpAddress(url))
        result.SetReal(HTTP_Get(url, {StringResult}));
}

void http_post_string(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(-1);
    const char* url = argc >= 2 ? Arg_GetString(args, 0) : nullptr;
    const char* body = argc >= 2 ? Arg_GetString(args, 1) : nullptr;
    if (IsHttpAddress(url))
        result.SetReal(HTTP_Post(url, body ? body : "", {StringResult}));
}

void http_get_file(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(-1);
    const char* url = argc >= 2 ? Arg_GetString(args, 0) : nullptr;
    if (!IsHttpAddress(url))
        return;
    auto* path = new std::string(LoadSave_MapSavePath(Arg_GetString(args, 1)));
    if (!path->empty())
        Directory_CreateFor(*path);
    result.SetReal(HTTP_Get(url, {FileResult, FreePath, path}));
}

// The header map's entries as "key: value" lines; the value of "Content-Length" read as a number
// into *contentLength. False when the map cannot serve as headers: it is missing, holds something
// other than text, or holds a CR or LF (which would let a script write its own request lines).
bool HeaderLines(int32_t map, std::vector<std::string>& lines, int64_t* contentLength)
{
    std::vector<std::pair<std::string, std::string>> entries;
    if (!AsyncMaps().TextEntries(map, entries))
        return false;
    for (const auto& [key, value] : entries) {
        if (HoldsLineBreak(key) || HoldsLineBreak(value)) {
            ReleaseConsole.Output("http_request: header text with CR or LF refused\n");
            return false;
        }
        lines.push_back(key + ": " + value);
        if (key == "Content-Length")
            *contentLength = std::atoll(value.c_str());
    }
    return true;
}

void http_request(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(-1);
    if (argc < 4)
        return;
    const char* url = Arg_GetString(args, 0);
    const char* method = Arg_GetString(args, 1);
    const char* bodyText = args[3].Is(ValueKind::String) ? Arg_GetString(args, 3) : nullptr;
    std::vector<std::string> lines;
    int64_t contentLength = -1;
    // A method with a blank or a line break would let a script write its own request line.
    if (!IsHttpAddress(url) || method == nullptr || HoldsLineBreak(method) || std::strchr(method, ' ') != nullptr)
        return;
    if (!HeaderLines(Arg_GetInt32(args, 2), lines, &contentLength))
        return;
    if (bodyText != nullptr) {
        std::vector<uint8_t> body(bodyText, bodyText + std::strlen(bodyText));
        result.SetReal(HTTP_Request(url, method, std::move(lines), std::move(body), true, {StringResult}));
        return;
    }
    const int32_t bufferIndex = Arg_GetInt32(args, 3);
    IBuffer* buffer = Buffer_Get(bufferIndex);
    if (buffer == nullptr)
        return;
    if (buffer->Position() != 0) {
        const auto* data = reinterpret_cast<const char*>(buffer->Data());
        const int64_t size = buffer->Size();
        int64_t length = contentLength >= 0 ? contentLength : static_cast<int64_t>(strnlen(data, size));
        if (length > size)
            length = size;
        std::vector<uint8_t> body(buffer->Data(), buffer->Data() + length);
        result.SetReal(HTTP_Request(url, method, std::move(lines), std::move(body), true, {StringResult}));
        return;
    }
    result.SetReal(HTTP_Request(url, method, std::move(lines), {}, false,
                                {BufferResult, nullptr, reinterpret_cast<void*>(static_cast<intptr_t>(bufferIndex))}));
}

constexpr BuiltinRow kRows[] = {
    {"http_get", http_get, 1},
    {"http_post_string", http_post_string, 2},
    {"http_get_file", http_get_file, 2},
    {"http_request", http_request, 4},
};

}  // namespace

void Http_RegisterBuiltins() { Code_Function_RegisterRows(kRows); }
