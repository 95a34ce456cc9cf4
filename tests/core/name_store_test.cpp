#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/memory_manager.h"
#include "core/name_store.h"

namespace {

TEST(NameStoreTest, TextsKeepTheirPlaceAcrossBlocksAndAllGoAtClear)
{
    const MemoryStats before = MemoryManager::Stats();
    NameStore store;
    // The empty text, a block filled to its last byte, a text larger than a block, many short ones.
    std::vector<std::string> texts = {"", std::string(8192 - sizeof(char*) - 1, 'a'), "b", std::string(20000, 'c')};
    for (int i = 0; i < 2000; ++i) texts.push_back("name_" + std::to_string(i));
    std::vector<const char*> stored;
    for (const std::string& text : texts) stored.push_back(store.Store(text.c_str()));
    for (size_t i = 0; i < texts.size(); ++i) ASSERT_EQ(stored[i], texts[i]) << "text " << i;
    EXPECT_GT(MemoryManager::Stats().heapBlocks, before.heapBlocks);
    store.Clear();
    EXPECT_EQ(MemoryManager::Stats().heapBlocks, before.heapBlocks);
    EXPECT_STREQ(store.Store("again"), "again");
    store.Clear();
}

}  // namespace
