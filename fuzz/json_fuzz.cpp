// Fuzzes JSON decoding into data structures: any text either fails to parse or becomes a map of
// nested maps and lists; the map's encoded text parses again into a map that encodes to the same
// text. Any crash, leak or sanitizer report is a fault, and so is a round trip that changes the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "library/library_pass.h"
#include "src/library/ds_state.h"
#include "src/library/json_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int32_t map = DsMap_FromJSONText(text.c_str(), -1);
    if (map >= 0) {
        std::string encoded;
        if (!DsMap_ToJSONText(map, encoded)) std::abort();
        const int32_t again = DsMap_FromJSONText(encoded.c_str(), -1);
        if (again < 0) std::abort();
        std::string reencoded;
        DsMap_ToJSONText(again, reencoded);
        if (reencoded != encoded) std::abort();
        // Adding the members to an existing map works the same way.
        if (DsMap_FromJSONText(encoded.c_str(), again) != -1) std::abort();
    }
    LibraryPass_Begin();
    return 0;
}
