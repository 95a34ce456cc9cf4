#include "platform/file_pages.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include "platform/mapped_pages.h"

namespace {

using mapped_pages::kFilePages;
using mapped_pages::MappedPages;
using mapped_pages::PageFile;

TEST(FilePagesTest, ReadOnlyFilePagesAreGivenBackAndReadTheSameAfterwards)
{
    PageFile file;
    ASSERT_GE(file.descriptor, 0);
    const size_t size = kFilePages * mapped_pages::PageBytes();
    uint8_t* bytes = file.MapAndTouch(PROT_READ);
    ASSERT_NE(bytes, nullptr);
    ASSERT_EQ(MappedPages(bytes, kFilePages), kFilePages);

    EXPECT_GE(Platform_GiveBackReadOnlyFilePages(), size);
    EXPECT_EQ(MappedPages(bytes, kFilePages), 0u);
    for (size_t i = 0; i < size; ++i) ASSERT_EQ(bytes[i], mapped_pages::FileByte(i)) << "byte " << i;
    munmap(bytes, size);
}

TEST(FilePagesTest, MappingsWithAPageOfTheirOwnOrWritableAreLeftAsTheyAre)
{
    PageFile file;
    ASSERT_GE(file.descriptor, 0);
    const size_t page = mapped_pages::PageBytes(), size = kFilePages * page;
    // As relocations leave a library's constants: written privately, then made read-only.
    uint8_t* relocated = file.MapAndTouch(PROT_READ | PROT_WRITE);
    ASSERT_NE(relocated, nullptr);
    relocated[3 * page + 1] = 0xA5;
    ASSERT_EQ(mprotect(relocated, size, PROT_READ), 0);
    // A writable private mapping read but never written.
    uint8_t* writable = file.MapAndTouch(PROT_READ | PROT_WRITE);
    ASSERT_NE(writable, nullptr);

    Platform_GiveBackReadOnlyFilePages();
    EXPECT_EQ(MappedPages(relocated, kFilePages), kFilePages);
    EXPECT_EQ(relocated[3 * page + 1], 0xA5);
    EXPECT_EQ(MappedPages(writable, kFilePages), kFilePages);
    munmap(relocated, size);
    munmap(writable, size);
}

}  // namespace
