#pragma once
// Shared by the script tests: a game-data image with an SCPT chunk written the way the container
// writer lays it out, and a scope that swaps in a code build and the script table for one test.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/builtin_registry.h"
#include "core/byte_span.h"
#include "script/bytecode_entry_service.h"
#include "script/code.h"
#include "script/script_pass.h"
#include "script/script_table.h"

namespace script_test {

struct ScriptSlot {
    bool present = true;
    std::string name;
    int32_t codeIndex = -1;
    std::string sourceText;   // written, and its offset stored instead of the code index, when set
};

// "FORM" header, an "SCPT" chunk header, the payload (count, record offsets), the records, then
// the texts. Offsets count from the image's start.
struct GameDataImage {
    std::vector<uint8_t> bytes;
    size_t payloadOffset = 16;
    size_t payloadSize = 0;

    ByteSpan Span() const { return ByteSpan{bytes.data(), bytes.size()}; }

    void Put32(size_t offset, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
    size_t AppendText(const std::string& text)
    {
        const size_t offset = bytes.size();
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
        return offset;
    }
};

inline GameDataImage MakeScriptChunk(const std::vector<ScriptSlot>& slots)
{
    GameDataImage image;
    const size_t n = slots.size();
    image.payloadSize = 4 + 4 * n;
    image.bytes.assign(image.payloadOffset + image.payloadSize + 8 * n, 0);
    std::memcpy(image.bytes.data(), "FORM", 4);
    std::memcpy(image.bytes.data() + 8, "SCPT", 4);
    image.Put32(12, static_cast<uint32_t>(image.payloadSize));
    image.Put32(image.payloadOffset, static_cast<uint32_t>(n));
    const size_t records = image.payloadOffset + image.payloadSize;
    for (size_t i = 0; i < n; ++i) {
        if (!slots[i].present)
            continue;
        const size_t record = records + 8 * i;
        image.Put32(image.payloadOffset + 4 + 4 * i, static_cast<uint32_t>(record));
        image.Put32(record, static_cast<uint32_t>(image.AppendText(slots[i].name)));
        const uint32_t field = slots[i].sourceText.empty() ? static_cast<uint32_t>(slots[i].codeIndex)
                                                           : static_cast<uint32_t>(image.AppendText(slots[i].sourceText));
        image.Put32(record + 4, field);
    }
    image.Put32(4, static_cast<uint32_t>(image.bytes.size() - 8));
    return image;
}

// Starts and ends a test with the script layer's state as at process start (an empty code build,
// no scripts, no code objects in the table, the interpreter's tables empty), and the registry's
// name lookups answered by the script table while it lives.
class CodeBuildScope {
public:
    CodeBuildScope()
    {
        ScriptPass_Begin();
        FunctionNames.Install(&Script_FunctionNames());
    }
    ~CodeBuildScope()
    {
        ScriptPass_Begin();
        BytecodeEntries.Install(nullptr);
        FunctionNames.Install(nullptr);
    }
    CodeBuildScope(const CodeBuildScope&) = delete;
    CodeBuildScope& operator=(const CodeBuildScope&) = delete;

    // A native build whose entry table is `entries`.
    static void UseCompiledEntries(const std::vector<CompiledEntry>& entries)
    {
        Code_Build() = CodeBuild{};
        Code_Build().compiledEntries = entries.data();
        Code_Build().compiledEntryCount = static_cast<int32_t>(entries.size());
    }

    // A bytecode build of `count` entries (format 15 or older) that code objects take from `describe`.
    static void UseBytecode(int32_t count, bool format15, bool (*describe)(int32_t index, BytecodeEntryInfo& info))
    {
        static FunctionEntries entries;
        entries.describe = describe;
        BytecodeEntries.Install(&entries);
        Code_Build() = CodeBuild{};
        Code_Build().bytecodePresent = true;
        Code_Build().bytecodeEntryCount = count;
        Code_Build().bytecodeFormat15 = format15;
    }

private:
    class FunctionEntries final : public BytecodeEntrySource {
    public:
        bool Describe(int32_t index, BytecodeEntryInfo& info) override { return describe(index, info); }
        bool (*describe)(int32_t, BytecodeEntryInfo&) = nullptr;
    };
};

}  // namespace script_test
