/*
 * Checks how variable names turn into ids and slots, and how ids turn back into names. Ids below
 * 100000 are rows of the built-in table, and higher ones are 100000 plus an index. Before format
 * 15 that index points into one list of interned names; from format 15 on, it points into a table
 * chosen by scope, or by code name for locals. The fixture rebuilds the built-in rows for each
 * test, and a derived fixture writes local-name lists into a byte buffer for the loader. The
 * registry is shared state, so the order of setting the format, sizing the tables and naming slots
 * matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/builtin_variables.h"
#include "core/global_variables.h"
#include "core/core_settings.h"
#include "core/script_object.h"
#include "core/variable_names.h"

namespace {

// Getter shared by all the registered built-ins. The tests look only at names and rows, so the
// value is a plain zero and no setter is registered.
bool ReadZero(CInstance*, int32_t, ScriptValue* out)
{
    out->SetReal(0);
    return true;
}

class VariableNamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Emptied first so that rows count from 0: registration order makes "x" row 0 and "vspeed"
        // row 7, numbers the tests below rely on.
        BuiltinVariable_FreeAll();
        for (const char* name : {"x", "y", "xprevious", "yprevious", "xstart", "ystart", "hspeed", "vspeed"})
            BuiltinVariable_Register(name, ReadZero, nullptr);
        VariableNames_Free();
    }
    void TearDown() override
    {
        BuiltinVariable_FreeAll();
        VariableNames_Free();
    }
};

TEST_F(VariableNamesTest, BuiltinNamesInternAsTheirRow)
{
    // The count is compared before and after because interning a built-in name must not append to
    // the game name list.
    const int32_t before = Code_Variable_NameCount();
    EXPECT_EQ(Code_Variable_Intern("x"), 0);
    EXPECT_EQ(Code_Variable_Intern("vspeed"), 7);
    EXPECT_EQ(Code_Variable_NameCount(), before);
    // FindName searches only the game name list, so a built-in name is not found there.
    EXPECT_EQ(Code_Variable_FindName("vspeed"), -1);
}

TEST_F(VariableNamesTest, AGameNameInternsOnceAndTheNextNameGetsTheNextId)
{
    const int32_t first = Code_Variable_Intern("names_test_speed_max");
    // A new name goes to the end of the list, so its id is the base plus the last index: with 1
    // name in the list, 100000 + 1 - 1 = 100000.
    EXPECT_EQ(first, 100000 + Code_Variable_NameCount() - 1);
    EXPECT_EQ(Code_Variable_Intern("names_test_speed_max"), first);
    EXPECT_EQ(Code_Variable_InternName("names_test_speed_max"), first);
    EXPECT_EQ(Code_Variable_Intern("names_test_speed_min"), first + 1);
    EXPECT_EQ(Code_Variable_Intern("Names_Test_Speed_Max"), first + 2);  // case-sensitive
    EXPECT_EQ(Code_Variable_FindName("names_test_speed_min"), first + 1);
    EXPECT_EQ(Code_Variable_FindName("names_test_never_interned"), -1);
    // InternName does not look at the built-in table.
    const int32_t x = Code_Variable_InternName("x");
    EXPECT_GE(x, 100000);
    // Even with a game entry called "x" in the list, Intern asks the built-in table first and
    // still answers row 0.
    EXPECT_EQ(Code_Variable_Intern("x"), 0);
}

TEST_F(VariableNamesTest, NamingIdsBeforeFormatFifteen)
{
    const int32_t id = Code_Variable_Intern("names_test_level_name");
    EXPECT_STREQ(Code_Variable_NameOf(nullptr, kScopeSelf, 7), "vspeed");
    // Row 8 is the first past the eight registered names and 99999 is the last id below the game
    // range, so both ends of the gap are covered.
    EXPECT_STREQ(Code_Variable_NameOf(nullptr, kScopeSelf, 8), "<unknown built-in variable>");
    EXPECT_STREQ(Code_Variable_NameOf(nullptr, kScopeSelf, 99999), "<unknown built-in variable>");
    EXPECT_STREQ(Code_Variable_NameOf(nullptr, kScopeGlobal, id), "names_test_level_name");
    // In this format neither the code name nor the scope affects a game id: global and local give
    // the same name.
    EXPECT_STREQ(Code_Variable_NameOf("ksl_Script_x", kScopeLocal, id), "names_test_level_name");
    EXPECT_STREQ(Code_Variable_NameOf(nullptr, kScopeSelf, 100000 + Code_Variable_NameCount()),
                 "<unknown variable>");
}

TEST_F(VariableNamesTest, TheEndOfAPassLeavesTheNameListNamingIdsUntilTheNextHeader)
{
    const int32_t kept = Code_Variable_InternName("names_test_kept");
    Code_Variable_SetFormatVersion(15);
    Code_Variable_InitNames(2, 2);
    // The slot is the id minus the base and must be 0 or 1 to fit the two-slot table, which the
    // assertion below confirms before the tables are freed.
    Code_Variable_SetName("per_scope", kScopeSelf, kept - kGameVariableIdBase);
    ASSERT_STREQ(Code_Variable_NameOf(nullptr, kScopeSelf, kept), "per_scope");

    Code_Variable_FreeNameTables();

    // The format was set to 15 above, yet with the tables freed the same id is named from the
    // interned list again.
    EXPECT_STREQ(Code_Variable_NameOf(nullptr, kScopeSelf, kept), "names_test_kept");
    EXPECT_EQ(Code_Variable_FindName("names_test_kept"), kept) << "a restart keeps the name list";
}

TEST_F(VariableNamesTest, FormatFifteenNamesThroughThePerScopeTables)
{
    Code_Variable_SetFormatVersion(15);
    // With format 15 set but no tables sized yet, a lookup gives the placeholder text.
    EXPECT_STREQ(Code_Variable_NameOf("code", kScopeGlobal, 100000 + 3), "<unknown variable>");

    // The first size is for the global table and the second for the instance table, so global slot
    // 3 is the last that fits.
    Code_Variable_InitNames(4, 3);
    EXPECT_EQ(Code_Variable_SetName("lives_left", kScopeGlobal, 3), 100003);
    EXPECT_EQ(Code_Variable_SetName("wobble", kScopeSelf, 1), 100001);
    EXPECT_EQ(Code_Variable_SetName("i", kScopeLocal, 0), 100000);  // not recorded
    // For the built-in scope the slot argument plays no part: the answer is the row of the name,
    // or -1 when there is none.
    EXPECT_EQ(Code_Variable_SetName("vspeed", kScopeBuiltin, 0), 7);
    EXPECT_EQ(Code_Variable_SetName("not_builtin", kScopeBuiltin, 0), -1);
    // The id is still computed as 100000 + 9, but nothing is stored, as the 100009 case below
    // shows.
    EXPECT_EQ(Code_Variable_SetName("beyond", kScopeGlobal, 9), 100009);  // outside the table

    struct Case {
        int32_t scope;
        int32_t id;
        const char* name;
    };
    // Self, stacktop, argument and the scope value 100005 all read the instance table, while
    // 100000 and -2 read none. Global ids see only global names, so 100001 is unknown there
    // although the instance table has "wobble" in slot 1.
    for (const Case& c : {Case{kScopeGlobal, 100003, "lives_left"}, Case{kScopeGlobal, 100001, "<unknown variable>"},
                          Case{kScopeGlobal, 100009, "<unknown variable>"}, Case{kScopeSelf, 100001, "wobble"},
                          Case{kScopeStacktop, 100001, "wobble"}, Case{kScopeArgument, 100001, "wobble"},
                          Case{100005, 100001, "wobble"}, Case{100000, 100001, "<unknown variable>"},
                          Case{kScopeSelf, 100003, "<unknown variable>"}, Case{-2, 100001, "<unknown variable>"},
                          Case{kScopeLocal, 100000, "<unknown variable>"}}) {
        EXPECT_STREQ(Code_Variable_NameOfId("code", c.scope, c.id), c.name) << c.scope << " " << c.id;
    }
    EXPECT_EQ(Code_Variable_GlobalSlotOf("lives_left"), 3);
    EXPECT_EQ(Code_Variable_GlobalSlotOf("wobble"), -1);
    EXPECT_EQ(Code_Variable_InstanceSlotOf("wobble"), 1);
}

// The FUNC chunk's local-variable list, written at an offset of a fake container.
class LocalNamesTest : public VariableNamesTest {
protected:
    // The 16 leading bytes keep every text at a nonzero offset, because AddList writes offset 0
    // for a missing name.
    std::vector<uint8_t> container = std::vector<uint8_t>(16, 0);

    uint32_t AddText(const char* text)
    {
        const uint32_t at = static_cast<uint32_t>(container.size());
        container.insert(container.end(), text, text + std::strlen(text) + 1);
        return at;
    }
    // Writes the lowest byte first: 28 becomes 1C 00 00 00.
    void Word(std::vector<uint8_t>& out, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    // Appends the list; answers its offset.
    size_t AddList(const std::vector<std::pair<const char*, std::vector<const char*>>>& entries)
    {
        // Built apart from the container because AddText appends to the container meanwhile. The
        // texts therefore lie before the list, and the list is the container's tail. Its layout is
        // an entry count, then for each entry a local count, the code name's offset and two words
        // per local.
        std::vector<uint8_t> list;
        Word(list, static_cast<uint32_t>(entries.size()));
        for (const auto& [code, locals] : entries) {
            Word(list, static_cast<uint32_t>(locals.size()));
            Word(list, AddText(code));
            for (const char* local : locals) {
                // The first word of each pair is filler; the expected names do not depend on it.
                Word(list, 0xDEADBEEF);
                Word(list, local != nullptr ? AddText(local) : 0);
            }
        }
        const size_t at = container.size();
        container.insert(container.end(), list.begin(), list.end());
        return at;
    }
};

TEST_F(LocalNamesTest, LocalNamesAreFoundByCodeName)
{
    const size_t at = AddList({{"ksl_Script_spawn", {"i", "count", nullptr}}, {"ksl_Object_player_Step_0", {"dx"}}});
    ASSERT_TRUE(Code_Variable_LoadLocalNames(container.data(), container.size(), at));
    Code_Variable_SetFormatVersion(15);
    // The id minus 100000 is the position in the entry's locals, so 100001 picks the second,
    // "count".
    EXPECT_STREQ(Code_Variable_NameOfId("ksl_Script_spawn", kScopeLocal, 100001), "count");
    EXPECT_STREQ(Code_Variable_NameOfId("ksl_Script_spawn", kScopeStatic, 100000), "i");
    // Position 2 exists but has no name, and position 3 is past the end; both read as unknown.
    EXPECT_STREQ(Code_Variable_NameOfId("ksl_Script_spawn", kScopeLocal, 100002), "<unknown variable>");
    EXPECT_STREQ(Code_Variable_NameOfId("ksl_Script_spawn", kScopeLocal, 100003), "<unknown variable>");
    EXPECT_STREQ(Code_Variable_NameOfId("ksl_Object_player_Step_0", kScopeLocal, 100000), "dx");
    EXPECT_STREQ(Code_Variable_NameOfId("ksl_Script_missing", kScopeLocal, 100000), "<unknown variable>");
    EXPECT_STREQ(Code_Variable_NameOfId(nullptr, kScopeLocal, 100000), "<unknown variable>");

    // A second list replaces the tables.
    const size_t second = AddList({{"ksl_Script_other", {"k"}}});
    // The pointer is fetched again because appending the second list may have moved the
    // container's storage.
    ASSERT_TRUE(Code_Variable_LoadLocalNames(container.data(), container.size(), second));
    EXPECT_STREQ(Code_Variable_NameOfId("ksl_Script_spawn", kScopeLocal, 100000), "<unknown variable>");
    EXPECT_STREQ(Code_Variable_NameOfId("ksl_Script_other", kScopeLocal, 100000), "k");
}

TEST_F(LocalNamesTest, ListsReachingOutsideTheContainerAreRefused)
{
    const size_t good = AddList({{"ksl_Script_keep", {"kept"}}});
    ASSERT_TRUE(Code_Variable_LoadLocalNames(container.data(), container.size(), good));
    Code_Variable_SetFormatVersion(15);

    // This list ends the container, so each shorter length cuts into its 28 bytes: 4 for the
    // count, 8 for the entry and 16 for two locals.
    const size_t at = AddList({{"ksl_Script_spawn", {"i", "count"}}});
    // Cut anywhere inside the list.
    for (size_t end = at; end < container.size(); ++end)
        EXPECT_FALSE(Code_Variable_LoadLocalNames(container.data(), end, at)) << end;
    // A name offset past the end, and a name without its terminating zero.
    std::vector<uint8_t> bad = container;
    // Bytes 8 to 11 of the list hold the code name's offset; setting the low two makes it at least
    // 65535, far past the end.
    bad[at + 8] = 0xFF;
    bad[at + 9] = 0xFF;
    EXPECT_FALSE(Code_Variable_LoadLocalNames(bad.data(), bad.size(), at));
    // A name that runs to the container's end without its zero: {1 entry, 0 locals, name at 'a'}.
    std::vector<uint8_t> unterminated(16, 0);
    const size_t listAt = unterminated.size();
    Word(unterminated, 1);
    Word(unterminated, 0);
    // The list starts at 16 and takes three words, so the name sits at 28, the very last byte
    // until the zero is added.
    Word(unterminated, static_cast<uint32_t>(listAt + 12));
    unterminated.push_back('a');
    EXPECT_FALSE(Code_Variable_LoadLocalNames(unterminated.data(), unterminated.size(), listAt));
    unterminated.push_back(0);
    EXPECT_TRUE(Code_Variable_LoadLocalNames(unterminated.data(), unterminated.size(), listAt));
    // The accepted list above replaced the tables, so the good one is loaded again for the final
    // check.
    ASSERT_TRUE(Code_Variable_LoadLocalNames(container.data(), container.size(), good));
    // An entry count the bytes cannot hold.
    std::vector<uint8_t> huge = container;
    // The top byte of the count turns 1 into 0x7F000001 entries.
    huge[at + 3] = 0x7F;
    EXPECT_FALSE(Code_Variable_LoadLocalNames(huge.data(), huge.size(), at));
    EXPECT_FALSE(Code_Variable_LoadLocalNames(container.data(), container.size(), container.size() + 100));

    // The old tables stay.
    EXPECT_STREQ(Code_Variable_NameOfId("ksl_Script_keep", kScopeLocal, 100000), "kept");
}

TEST_F(VariableNamesTest, SlotLookupUsesTheGlobalTableOnlyForTheGlobalObjectOutsideTheObjectModel)
{
    Code_Variable_InitNames(3, 3);
    // The same name gets different slots in the two tables, so the slot returned shows which table
    // was searched.
    Code_Variable_SetName("shared", kScopeGlobal, 2);
    Code_Variable_SetName("shared", kScopeSelf, 0);
    GlobalVar_FreeObject();
    QMObjectBase* global = GlobalVar_CreateObject(3);
    QMObjectBase* other = QMObjectBase_Alloc(3, ValueKind::Unset, true);

    EXPECT_EQ(Code_Variable_LookupSlot(*global, "shared"), 2);
    EXPECT_EQ(Code_Variable_LookupSlot(*other, "shared"), 0);
    const bool saved = CoreSettings_Get().objectModelMode;
    CoreSettings_Get().objectModelMode = true;
    EXPECT_EQ(Code_Variable_LookupSlot(*global, "shared"), 0);
    // Restored before the next lookups, since with the mode on the global object would resolve
    // "shared" to slot 0.
    CoreSettings_Get().objectModelMode = saved;

    // Script objects find their named slots through the registry.
    EXPECT_EQ(global->FindSlotByName("shared"), global->GetSlot(2));
    EXPECT_EQ(other->FindSlotByName("shared"), other->GetSlot(0));

    QMObjectBase_Free(other);
    GlobalVar_FreeObject();
}

}  // namespace

namespace {

TEST_F(VariableNamesTest, LongTablesFindTheFirstSlotOfANameAndFollowRenaming)
{
    Code_Variable_SetFormatVersion(15);
    constexpr int32_t kSlots = 40;
    Code_Variable_InitNames(0, kSlots);
    // Each name is a temporary string that dies after its call, so the later lookups work only if
    // the registry keeps its own copy.
    for (int32_t slot = 0; slot < kSlots; ++slot)
        Code_Variable_SetName(("v" + std::to_string(slot)).c_str(), kScopeSelf, slot);
    // Written in the order 31, 17, 35 so that the lowest slot, 17, differs from both the first and
    // the last one written.
    Code_Variable_SetName("twice", kScopeSelf, 31);
    Code_Variable_SetName("twice", kScopeSelf, 17);
    Code_Variable_SetName("twice", kScopeSelf, 35);

    struct Case {
        const char* name;
        int32_t slot;
    };
    for (const Case& c : {Case{"v0", 0}, Case{"v16", 16}, Case{"v39", 39}, Case{"twice", 17}, Case{"v17", -1},
                          Case{"v40", -1}, Case{"", -1}})
        EXPECT_EQ(Code_Variable_InstanceSlotOf(c.name), c.slot) << c.name;

    // A renamed slot is found by its new name only, and the next slot of the old name takes over.
    Code_Variable_SetName("moved", kScopeSelf, 17);
    EXPECT_EQ(Code_Variable_InstanceSlotOf("moved"), 17);
    // "twice" is left in slots 31 and 35, and the lower one answers.
    EXPECT_EQ(Code_Variable_InstanceSlotOf("twice"), 31);

    // The hashed names are the names with their CRC_HashString hashes, in every scope.
    for (const int32_t id : {100000 + 31, 100000 + 17, 100000 + 3, 100000 + 99, 7}) {
        const HashedName hashed = Code_Variable_HashedNameOf("code", kScopeSelf, id);
        EXPECT_STREQ(hashed.text, Code_Variable_NameOf("code", kScopeSelf, id));
        EXPECT_EQ(hashed.hash, static_cast<int32_t>(CRC_HashString(hashed.text))) << id;
    }
    // Back in the older format, the hashed name has to come from the interned list instead of the
    // instance table.
    Code_Variable_SetFormatVersion(0);
    const int32_t listed = Code_Variable_InternName("listed");
    const HashedName old = Code_Variable_HashedNameOf(nullptr, kScopeSelf, listed);
    EXPECT_STREQ(old.text, "listed");
    EXPECT_EQ(old.hash, static_cast<int32_t>(CRC_HashString("listed")));
}

}  // namespace
