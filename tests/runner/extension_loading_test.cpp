// The runner's extension wiring: the EXTN chunk's loader, preparation, the name lookup that finds
// extension functions after scripts, and the interpreter's calls above 500000.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/builtin_registry.h"
#include "core/value.h"
#include "io/ext/extension_packages.h"
#include "io/io_pass.h"
#include "runner/app/wiring.h"
#include "runner/load/chunk_dispatch.h"
#include "runner/load/extension_loading.h"
#include "runner/load/prepare_game.h"
#include "script/bytecode/interpreter_host.h"

namespace {

void Put(std::vector<uint8_t>& bytes, uint32_t word)
{
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(word >> (8 * i)));
}

TEST(ExtensionLoading, AnExtensionFunctionGetsItsCallIdAndTheInterpreterReachesIt)
{
    Runner_Wire();
    ASSERT_EQ(Runner_GetChunkLoader("EXTN"), &Extension_LoadChunk);
    // One package, one file of a kind without binding, one function "ext_probe" with id 2.
    std::vector<uint8_t> bytes(4, 0);
    const uint32_t name = uint32_t(bytes.size());
    for (char c : std::string("ext_probe")) bytes.push_back(uint8_t(c));
    bytes.push_back(0);
    while (bytes.size() % 4) bytes.push_back(0);
    const uint32_t function = uint32_t(bytes.size());
    for (uint32_t w : {name, 2u, 0u, 2u, name, 0u}) Put(bytes, w);
    const uint32_t file = uint32_t(bytes.size());
    for (uint32_t w : {name, 0u, 0u, uint32_t(kExtensionFileUnbound), 1u, function}) Put(bytes, w);
    const uint32_t package = uint32_t(bytes.size());
    for (uint32_t w : {name, 0u, 0u, 1u, file}) Put(bytes, w);
    const uint32_t body = uint32_t(bytes.size());
    for (uint32_t w : {1u, package}) Put(bytes, w);

    ASSERT_TRUE(Runner_GetChunkLoader("EXTN")(ByteSpan{bytes.data(), bytes.size()}, body, 8));
    ASSERT_TRUE(AssetSteps().Extensions());
    int32_t id = -1;
    ASSERT_TRUE(Code_Function_IdFromName("ext_probe", id));
    EXPECT_EQ(id, kFunctionIdExtensionBase + 2);

    // A function without binding leaves the result as the caller set it.
    ScriptValue result = ScriptValue::MakeReal(4);
    VM_Host().CallExtension(2, 0, nullptr, &result);
    EXPECT_EQ(result.real, 4.0);
    // Id 0 has no function: its call reaches the external-function table, which answers real 0.
    VM_Host().CallExtension(0, 0, nullptr, &result);
    EXPECT_EQ(result.real, 0.0);

    // A damaged chunk is refused.
    EXPECT_FALSE(Runner_GetChunkLoader("EXTN")(ByteSpan{bytes.data(), bytes.size()}, body, 4));
    IoPass_Begin();
}

}  // namespace
