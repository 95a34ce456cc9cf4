#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/borrowed_bytes.h"

namespace {

// Bytes borrowed at each place around a block that is about to go: only those that start inside it
// are copied, and the copy outlives the block (AddressSanitizer sees any read of it once freed).
TEST(BorrowedBytes, BytesBorrowedFromABlockAboutToGoAreCopiedOnlyWhenTheyStartInIt)
{
    constexpr size_t kBlock = 8;
    struct Case {
        const char* where;
        ptrdiff_t offset;   // from the start of the block named as going
        bool copied;
    } cases[] = {
        {"at its first byte", 0, true},
        {"at its last byte", kBlock - 1, true},
        {"just past its end", kBlock, false},
        {"just before it", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // The named block lies in the middle of a larger one, so that its neighbours can be borrowed.
        auto whole = std::make_unique<uint8_t[]>(kBlock + 4);
        for (size_t i = 0; i < kBlock + 4; ++i) whole[i] = uint8_t(10 + i);
        const uint8_t* block = whole.get() + 2;
        const uint8_t* borrowedAt = block + c.offset;
        const std::vector<uint8_t> expected(borrowedAt, borrowedAt + 2);

        BorrowedBytes bytes;
        bytes.Borrow(borrowedAt, 2);
        EXPECT_TRUE(bytes.Borrowed());
        EXPECT_EQ(bytes.data(), borrowedAt);
        bytes.CopyIfWithin(block, kBlock);
        EXPECT_EQ(bytes.Borrowed(), !c.copied);
        EXPECT_EQ(bytes.data() == borrowedAt, !c.copied);
        EXPECT_EQ(bytes.size(), 2u);
        EXPECT_EQ(bytes, expected);
        if (c.copied) {
            whole.reset();
            EXPECT_EQ(bytes, expected) << "the copy outlives the block";
        }
    }
}

}  // namespace
