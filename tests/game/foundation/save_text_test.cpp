// Reading a damaged save takes memory in proportion to the file: a text of many keys, or of many
// copies of its sections, is read, and its repeated sections joined, without a listing of every
// key (which cost more than sixteen times the file). Heap use is seen through the sanitizer's hook.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/allocation_watch.h"
#include "game/foundation/save_text.h"
#include "io/ini_file.h"

namespace {

// A text of this size shows the proportion; a save past the INI bound is read the same way, up to it.
constexpr size_t kTextBytes = size_t(16) << 20;
// The text as read, its parse (names and values, 16 bytes a key) and the joined copy fit in it.
constexpr size_t kMostHeapPerTextByte = 6;
// The game's whole reading of it (the text as read, then opened as an INI text, looked up in and
// taken back when closed) holds little beyond the text as read: keys met again are held once.
constexpr size_t kMostHeapPerTextByteOpened = 2;

struct DamagedSave {
    const char* name;
    std::string unit;   // repeated to the text's size
};
const DamagedSave kDamagedSaves[] = {
    {"many short keys", "k=1\r\n"},
    {"copies of a save's sections", "[s1]\r\nk=\"1.000000\"\r\n[s2]\r\nj=\"2.000000\"\r\n"},
};

// The save's options, then the unit to the text's size, and a zero inside the text: the file is damaged.
std::string DamagedText(const DamagedSave& save)
{
    std::string bytes = "[options]\r\nlanguage=\"german\"\r\n";
    while (bytes.size() < kTextBytes) bytes += save.unit;
    bytes.push_back('\0');
    bytes += "[tail]\r\n";
    return bytes;
}

// The heap at its highest while `read` runs, above what it held before.
size_t PeakHeapWhile(const std::function<void()>& read)
{
    const size_t before = allocation_test::LargestAllocation::HeapBytes();
    const allocation_test::LargestAllocation watch;
    read();
    return watch.PeakHeapBytes() - before;
}

SaveText ReadSave(const std::string& bytes)
{
    return SaveText_Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(SaveTextTest, ADamagedSaveIsReadInMemoryProportionalToItsSize)
{
    if (!allocation_test::LargestAllocation::Available()) GTEST_SKIP() << "heap use is seen in sanitizer builds";
    for (const auto& c : kDamagedSaves) {
        SCOPED_TRACE(c.name);
        const std::string bytes = DamagedText(c);
        SaveText save;
        const size_t peak = PeakHeapWhile([&] { save = ReadSave(bytes); });
        EXPECT_FALSE(save.damage.empty());
        EXPECT_LE(peak, kMostHeapPerTextByte * bytes.size()) << "heap at its highest: " << (peak >> 20) << " MB";
        IniFile read;
        read.OpenFromString(save.text);
        EXPECT_EQ(read.ReadString("options", "language", ""), "german");
    }
}

TEST(SaveTextTest, ADamagedSaveOpenedAsTheGameOpensItTakesLittleMoreThanItsText)
{
    if (!allocation_test::LargestAllocation::Available()) GTEST_SKIP() << "heap use is seen in sanitizer builds";
    for (const auto& c : kDamagedSaves) {
        SCOPED_TRACE(c.name);
        const std::string bytes = DamagedText(c);
        std::string language;
        const size_t peak = PeakHeapWhile([&] {
            const SaveText save = ReadSave(bytes);
            IniFile read;
            read.OpenFromString(save.text);
            language = read.ReadString("options", "language", "");
            read.GetText();
        });
        EXPECT_EQ(language, "german");
        EXPECT_LE(peak, kMostHeapPerTextByteOpened * bytes.size()) << "heap at its highest: " << (peak >> 20) << " MB";
    }
}

}  // namespace
