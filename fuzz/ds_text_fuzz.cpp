// Fuzzes the readers of outside text and bytes that scripts hand to the data structures: the
// ds_*_read texts of lists, maps (all their text forms), grids, queues, stacks and priority queues,
// saved values (the buffer form of a script value) and base64. The first input byte picks the
// reader, the rest is its input. Whatever a reader accepts must write back to a text that reads
// back to the same text; any crash, leak or sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "core/base64.h"
#include "core/byte_stream.h"
#include "core/memory_manager.h"
#include "core/runner_options.h"
#include "core/value.h"
#include "core/value_serialise.h"
#include "library/ds_grid.h"
#include "library/ds_list.h"
#include "library/ds_map.h"
#include "library/ds_priority.h"
#include "library/ds_queue.h"
#include "library/ds_stack.h"
#include "library/ds_state.h"
#include "library/library_pass.h"

namespace {

void Require(bool holds)
{
    if (!holds) std::abort();
}

// Reads the text into a fresh structure; when it is accepted, writes it out, reads that back
// into another and requires the second text to equal the first. A map's text is only required to
// read back: an array key hashes by its address, which differs from one read to the next, so the
// walk order can change, and two keys that compare equal may land in one bucket on the second
// read and be taken once.
template <typename Structure, typename Make>
void ReadWriteRead(const char* text, bool legacy, Make make)
{
    constexpr bool kExactText = !std::is_same_v<Structure, CDS_Map>;
    Structure* first = make();
    if (first->ReadFromString(text, legacy)) {
        char* written = first->WriteToString();
        Require(written != nullptr);
        Structure* second = make();
        Require(second->ReadFromString(written, false));
        char* again = second->WriteToString();
        Require(again != nullptr);
        Require(!kExactText || std::strcmp(written, again) == 0);
        MemFree(again);
        MemFree(written);
        delete second;
    }
    delete first;
}

template <typename Structure>
void ReadWriteRead(const char* text, bool legacy)
{
    ReadWriteRead<Structure>(text, legacy, [] { return new Structure(); });
}

void SavedValues(const uint8_t* data, size_t size)
{
    size_t position = 0;
    for (int values = 0; values < 16 && position < size; ++values) {
        ScriptValue value = ScriptValue::MakeUndefined();
        if (!ScriptValue_ReadFromBytes(value, data, size, position)) {
            value.Release();
            return;
        }
        CByteStream written;
        ScriptValue_WriteToBuffer(value, written);
        ScriptValue copy = ScriptValue::MakeUndefined();
        size_t at = 0;
        const size_t length = static_cast<size_t>(written.GetPosition());
        Require(ScriptValue_ReadFromBytes(copy, written.GetBuffer(), length, at) && at == length);
        CByteStream again;
        ScriptValue_WriteToBuffer(copy, again);
        Require(again.GetPosition() == written.GetPosition() &&
                std::memcmp(again.GetBuffer(), written.GetBuffer(), length) == 0);
        copy.Release();
        value.Release();
    }
}

void Base64(const char* text)
{
    const size_t length = std::strlen(text);
    std::vector<uint8_t> bytes(length + 1);
    const int decoded = Base64_Decode(text, bytes.data(), static_cast<int>(bytes.size()));
    Require(decoded >= 0 && static_cast<size_t>(decoded) <= length);
    std::string encoded(4 * ((static_cast<size_t>(decoded) + 2) / 3) + 1, '\0');
    Base64_Encode(bytes.data(), static_cast<size_t>(decoded), encoded.data());
    std::vector<uint8_t> back(static_cast<size_t>(decoded) + 1);
    Require(Base64_Decode(encoded.c_str(), back.data(), static_cast<int>(back.size())) == decoded);
    Require(std::memcmp(back.data(), bytes.data(), static_cast<size_t>(decoded)) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    g_RunnerOptions.headless = true;   // the consoles stay quiet
    const uint8_t selector = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);   // stops at any zero byte
    const bool legacy = (selector & 0x80) != 0;
    switch (selector % 9) {
    case 0: ReadWriteRead<CDS_List>(text.c_str(), legacy); break;
    case 1: ReadWriteRead<CDS_Map>(text.c_str(), legacy); break;   // the oldest form included
    case 2: ReadWriteRead<CDS_Grid>(text.c_str(), legacy, [] { return new CDS_Grid(0, 0); }); break;
    case 3: ReadWriteRead<CDS_Queue>(text.c_str(), legacy); break;
    case 4: ReadWriteRead<CDS_Stack>(text.c_str(), legacy); break;
    case 5: ReadWriteRead<CDS_Priority>(text.c_str(), legacy); break;
    case 6:
    case 7: SavedValues(data + 1, size - 1); break;
    default: Base64(text.c_str()); break;
    }
    // Nested structures that marked elements made live in the pools: gone before the next input.
    LibraryPass_Begin();
    return 0;
}
