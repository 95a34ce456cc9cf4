/*
 * Checks that the machine id is the first line of the first listed file that has one, with a fixed
 * text when none does.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/machine_id.h"

namespace {

TEST(MachineId, TheFirstReadableFileGivesTheIdAndNoneGivesNotSupported)
{
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "machine_id";
    std::filesystem::create_directories(folder);
    const std::string missing = (folder / "missing").string();
    const std::string empty = (folder / "empty").string();
    const std::string second = (folder / "second").string();
    // An empty file opens but holds no line, so the search must go on past it.
    std::ofstream(empty).flush();
    std::ofstream(second) << "0123abcd\nrest\n";

    EXPECT_EQ(Platform_ReadMachineId({missing.c_str(), empty.c_str(), second.c_str()}), "0123abcd");
    EXPECT_EQ(Platform_ReadMachineId({missing.c_str(), empty.c_str()}), "NOT SUPPORTED");
    EXPECT_FALSE(Platform_GetMachineId().empty());
}

}  // namespace
