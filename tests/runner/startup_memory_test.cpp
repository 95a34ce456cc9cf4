#include "runner/app/startup_memory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include "platform/mapped_pages.h"

namespace {

// The code and constants starting touched are given back with the rest of what loading needed.
TEST(StartUpMemoryTest, ReleasingLoadMemoryGivesBackReadOnlyFilePages)
{
    mapped_pages::PageFile file;
    ASSERT_GE(file.descriptor, 0);
    uint8_t* bytes = file.MapAndTouch(PROT_READ);
    ASSERT_NE(bytes, nullptr);
    ASSERT_EQ(mapped_pages::MappedPages(bytes, mapped_pages::kFilePages), mapped_pages::kFilePages);
    StartUp_ReleaseLoadMemory();
    EXPECT_EQ(mapped_pages::MappedPages(bytes, mapped_pages::kFilePages), 0u);
    EXPECT_EQ(bytes[5], mapped_pages::FileByte(5));
    munmap(bytes, mapped_pages::kFilePages * mapped_pages::PageBytes());
}

}  // namespace
