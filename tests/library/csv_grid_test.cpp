#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "builtin_call_fixture.h"
#include "core/memory_manager.h"
#include "core/text_routines.h"
#include "library/csv_grid.h"

namespace {

using namespace ds_test;

class CsvGridTest : public BuiltinCallTest {
protected:
    // Splits the text into lines as the CSV loader does and fills grid `index` with them.
    static bool Fill(const std::string& csv, int32_t index)
    {
        std::vector<char> text(csv.begin(), csv.end());
        text.push_back('\0');
        const int lineCount = Text_CountLineBreaks(text.data()) + 1;
        char** lines = Text_SplitLines(text.data(), lineCount);
        const bool filled = CSV_FillGridRows(lines, lineCount, index);
        MemFree(lines);
        return filled;
    }
    static std::string Cell(int32_t index, int32_t x, int32_t y)
    {
        const ScriptValue* cell = g_DataStructures.gridPool.Get(index)->Cell(x, y);
        EXPECT_TRUE(cell->Is(ValueKind::String)) << x << "," << y << " holds kind " << cell->Kind();
        return TextOf(*cell);
    }
};

TEST_F(CsvGridTest, PlainQuotedAndDoubledQuoteFields)
{
    const int32_t g = DsGrid_Create(3, 2);
    ASSERT_TRUE(Fill("1,\"a,b\",\"say \"\"hi\"\"\"\r\n2.5,,\"\"\"\"", g));
    EXPECT_EQ(Cell(g, 0, 0), "1") << "numbers stay text";
    EXPECT_EQ(Cell(g, 1, 0), "a,b");
    EXPECT_EQ(Cell(g, 2, 0), "say \"hi\"");
    EXPECT_EQ(Cell(g, 0, 1), "2.5");
    EXPECT_EQ(Cell(g, 1, 1), "");
    EXPECT_EQ(Cell(g, 2, 1), "\"");
}

TEST_F(CsvGridTest, QuotesInsideAFieldAndAfterItsStart)
{
    const int32_t g = DsGrid_Create(3, 1);
    // A quote not at a field's start is text; a quoted field may hold a quote before a comma
    // only as a doubled pair.
    ASSERT_TRUE(Fill("ab\"c,\"x\"\",y\",\"lone\"q\"", g));
    EXPECT_EQ(Cell(g, 0, 0), "ab\"c");
    EXPECT_EQ(Cell(g, 1, 0), "x\",y");
    EXPECT_EQ(Cell(g, 2, 0), "lone\"q");
}

TEST_F(CsvGridTest, FieldsAndLinesBeyondTheGridAreDropped)
{
    const int32_t g = DsGrid_Create(2, 2);
    ASSERT_TRUE(Fill("a,b,c,d\n\ne,f", g));
    EXPECT_EQ(Cell(g, 0, 0), "a");
    EXPECT_EQ(Cell(g, 1, 0), "b");
    // The empty second line leaves its row as it was.
    EXPECT_TRUE(g_DataStructures.gridPool.Get(g)->Cell(0, 1)->Is(ValueKind::Real));
    CDS_Grid& grid = *g_DataStructures.gridPool.Get(g);
    CSV_SetGridCell(&grid, 2, 0, "outside");
    CSV_SetGridCell(&grid, -1, 0, "outside");
    CSV_SetGridCell(&grid, 0, 2, "outside");
    CSV_SetGridCell(&grid, 0, 0, nullptr);
    CSV_SetGridCell(nullptr, 0, 0, "nowhere");
    EXPECT_EQ(Cell(g, 0, 0), "a");
}

TEST_F(CsvGridTest, RefusesMissingLinesAndDeadGrids)
{
    EXPECT_FALSE(CSV_FillGridRows(nullptr, 1, DsGrid_Create(1, 1)));
    EXPECT_FALSE(Fill("a", 7));
    EXPECT_FALSE(Fill("a", -1));
    const int32_t g = DsGrid_Create(1, 1);
    g_DataStructures.gridPool.Destroy(g);
    EXPECT_FALSE(Fill("a", g));
}

}  // namespace
