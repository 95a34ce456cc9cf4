/*
 * Checks bytecode assembly at three levels: the words and records AssembleProgram makes from text,
 * the chunks ContainerWriter lays out from them, and what the decoder and its report make of the
 * finished bytes. The first group goes through Assemble, which supplies a string interner and
 * either expects success or hands back the error. The chunk tests call Bytecode, then Finish, and
 * only then ask for placements and code word offsets, which guide them through the bytes. Expected
 * words are mostly literal hex, so a changed encoding fails here directly.
 */
#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <string>
#include <vector>

#include "container_test_support.h"
#include "container_writer/assembler.h"
#include "container_writer/container_decoder.h"
#include "container_writer/container_report.h"
#include "container_writer/container_writer.h"

namespace {

using namespace container_writer;
using container_test::I32At;
using container_test::TextAt;
using container_test::U32At;
using Words = std::vector<uint32_t>;

// Interns texts the way the container's string table does: in order of first use.
struct Strings {
    // A text's position is its string table index, so texts are only appended. A test may fill in
    // some beforehand.
    std::vector<std::string> texts;
    // The returned function holds a pointer to this object, so the Strings must outlive it.
    StringInterner Interner()
    {
        return [this](std::string_view text) {
            // An equal text gets the index it already has: after "a" and "b", another "a" gives 0
            // and the table stays at two.
            for (size_t i = 0; i < texts.size(); ++i)
                if (texts[i] == text)
                    return uint32_t(i);
            texts.emplace_back(text);
            return uint32_t(texts.size() - 1);
        };
    }
};

// Assembles with the caller's string table, or a temporary one. Without an error pointer a failure
// is reported as a test failure, though the result is still returned; with one, the message goes
// to the caller and success is not expected.
AssembledProgram Assemble(const BytecodeProgram& program, std::string* error = nullptr, Strings* strings = nullptr)
{
    Strings own;
    AssembledProgram out;
    std::string problem;
    // Both branches are lvalues, so the conditional makes no copy and new texts land in the
    // caller's own Strings.
    const bool ok = AssembleProgram(program, (strings ? *strings : own).Interner(), out, problem);
    if (error)
        *error = problem;
    else
        EXPECT_TRUE(ok) << problem;
    return out;
}

// Gives the words of a single entry named "e". The source may hold several lines, as the branch
// test uses it, and a result without entries gives an empty list instead of an index past the end.
Words AssembleLine(const std::string& line)
{
    const AssembledProgram out = Assemble({.entries = {{.name = "e", .source = line}}});
    return out.entries.empty() ? Words{} : out.entries[0].words;
}

// Half 0 is the low word and half 1 the high word, the order in which the code stores them. For
// 2.5, whose bits are 0x4004000000000000, they are 0 and 0x40040000.
uint32_t Bits(double value, int half) { return uint32_t(std::bit_cast<uint64_t>(value) >> (32 * half)); }

TEST(AssemblerTest, EachInstructionFormBecomesItsWords)
{
    // The top byte is the opcode, the next holds the types, and the low 16 bits a small operand.
    // With two types the first is in the low nibble: conv.i.v has i = 2 and v = 5, giving 0x52. A
    // comparison sits in bits 8 to 15, so "set.i.v 6" ends in 0x0600. An instance code such as
    // 100003 is stored less 100000, as 3, with other flag bits in its second word. Branches keep a
    // signed 23-bit distance, so -1 is 0x7FFFFF.
    const std::vector<std::pair<std::string, Words>> cases = {
        {"push.i.e 5", {0x840F0005}},
        {"push.i.e -2", {0x840FFFFE}},
        {"push.i 7", {0xC0020000, 7}},
        {"push.d 2.5", {0xC0000000, Bits(2.5, 0), Bits(2.5, 1)}},
        {"push.f 0.5", {0xC0010000, std::bit_cast<uint32_t>(0.5f)}},
        {"push.l -2", {0xC0030000, 0xFFFFFFFE, 0xFFFFFFFF}},
        {"push.l -9223372036854775808", {0xC0030000, 0x00000000, 0x80000000}},
        {"push.l 9223372036854775807", {0xC0030000, 0xFFFFFFFF, 0x7FFFFFFF}},
        {"push.b true", {0xC0040000, 1}},
        {"push.e -3", {0xC00FFFFD}},
        {"push.v self.x", {0xC005FFFF, 0xA0000000}},
        {"push.v self.x[]", {0xC005FFFF, 0x20000000}},
        {"push.v stack.x", {0xC0050000, 0x80000000}},
        {"push.v 100003.x", {0xC0050003, 0xE0000000}},
        {"push.v 4.x", {0xC0050004, 0xA0000000}},
        {"push.l.v i", {0xC105FFF9, 0xA0000000}},
        {"push.v -13.#257", {0xC005FFF3, 0xA0000101}},
        {"pop.v.v -12.#100001", {0x4555FFF4, 0xA00186A1}},
        {"push.g.v score", {0xC205FFFB, 0xA0000000}},
        {"pop.v.i global.total", {0x4525FFFB, 0xA0000000}},
        {"pop.v.v other.y", {0x4555FFFE, 0xA0000000}},
        {"popz.v", {0x9E050000}},
        {"dup.v 1", {0x86050001}},
        {"conv.i.v", {0x07520000}},
        {"add.i.v", {0x0C520000}},
        {"rem.v.v", {0x0A550000}},
        {"set.d.d eq", {0x15000300}},
        {"set.i.v 6", {0x15520600}},
        {"call.i show_debug_message 1", {0xD9020001, 0}},
        {"call.i show_debug_message(argc=1)", {0xD9020001, 0}},
        {"call.i f3(argc=3)", {0xD9020003, 0}},
        {"call.v 2", {0x99050002}},
        {"ret.v", {0x9C050000}},
        {"exit.i", {0x9D020000}},
        {"pushv.v -9", {0x8005FFF7}},
        {"b 3", {0xB6000003}},
        {"bt -1", {0xB77FFFFF}},
        {"break.e 1", {0xFF0F0001}},
        {".word 0x15130000 7", {0x15130000, 7}},
        {"  add.i.i   ; a comment", {0x0C220000}},
    };
    for (const auto& [line, words] : cases)
        EXPECT_EQ(AssembleLine(line), words) << line;
}

// The listing's "NAME(argc=N)" names the function NAME, as "NAME N" does.
TEST(AssemblerTest, TheListingsCallFormNamesTheFunction)
{
    const AssembledProgram listed = Assemble({.entries = {{.name = "e", .source = "call.i g2(argc=2)\ncall.i floor 1"}}});
    // Two functions in order of first use; the suffix "(argc=2)" must not become part of the name.
    ASSERT_EQ(listed.functions.size(), 2u);
    EXPECT_EQ(listed.functions[0].name, "g2");
    EXPECT_EQ(listed.functions[1].name, "floor");
}

TEST(AssemblerTest, BranchesReachTheirLabelsForwardAndBack)
{
    // push.i.e takes word 0, bf word 1, push.d words 2 to 4 and b word 5, so "end" is word 6. A
    // distance counts words from the branch itself: 6 - 1 = 5 forward, 0 - 5 = -5 back.
    const Words words = AssembleLine(
        "top: push.i.e 1\n"
        "bf end\n"
        "push.d 1.5\n"
        "b top\n"
        "end:\n"
        "exit.i");
    ASSERT_EQ(words.size(), 7u);
    EXPECT_EQ(words[1], 0xB8000005u) << "bf at word 1 to word 6";
    EXPECT_EQ(words[5], 0xB6000000u | (uint32_t(-5) & 0x7FFFFF)) << "b at word 5 back to word 0";
}

TEST(AssemblerTest, VariablesGetSlotsByClassAndReferencesInCodeOrder)
{
    // Each of these instructions takes two words, so the five lines of an entry start at words 0,
    // 2, 4, 6 and 8. A reference is the pair of entry index and starting word, which is where the
    // numbers below come from.
    const AssembledProgram out = Assemble({
        .entries = {{.name = "a",
                     .source = "push.v global.score\npush.v self.hp\npush.l.v i\npush.v self.x\npop.v.v global.score"},
                    // A variable written by its id has no record.
                    {.name = "b", .source = "push.v other.hp\npush.l.v j\npush.l.v i\npush.v -13.#257\npop.v.v local.j"}},
        .builtinVariables = {"x"},
    });
    // Locals are numbered per entry: "i" is slot 0 in a and slot 1 in b, a record for each.
    ASSERT_EQ(out.variables.size(), 6u);
    // The slot is part of the key because the name alone would merge the two records of "i".
    std::map<std::pair<std::string, int32_t>, const AssembledVariable*> bySlot;
    for (const AssembledVariable& v : out.variables)
        bySlot[{v.name, v.slot}] = &v;
    // A smaller map would mean that two records share both name and slot.
    ASSERT_EQ(bySlot.size(), 6u);
    // A pair without a record gives a null pointer, since operator[] adds an empty entry for it.
    const auto byName = [&](const char* name, int32_t slot) { return bySlot[{name, slot}]; };
    EXPECT_EQ(byName("score", 0)->scope, -5);
    EXPECT_EQ(byName("hp", 0)->scope, -1);
    // A name listed in builtinVariables gets -6 as both slot and scope, and does not add to
    // instanceCount below.
    EXPECT_EQ(byName("x", -6)->scope, -6);
    // Stops the test before the locals' pointers are used if one of their records is absent.
    ASSERT_TRUE(byName("i", 0) && byName("i", 1) && byName("j", 0));
    EXPECT_EQ(byName("i", 0)->scope, -7);
    EXPECT_EQ(byName("i", 1)->scope, -7);
    EXPECT_EQ(byName("j", 0)->scope, -7);
    EXPECT_EQ(byName("score", 0)->references, (std::vector<CodeReference>{{0, 0}, {0, 8}}));
    // The second reference comes from other.hp in entry b, yet the record's scope stays -1.
    EXPECT_EQ(byName("hp", 0)->references, (std::vector<CodeReference>{{0, 2}, {1, 0}}));
    EXPECT_EQ(byName("i", 0)->references, (std::vector<CodeReference>{{0, 4}}));
    EXPECT_EQ(byName("i", 1)->references, (std::vector<CodeReference>{{1, 4}}));
    // The push.l.v form and the local.j form reach the same record.
    EXPECT_EQ(byName("j", 0)->references, (std::vector<CodeReference>{{1, 2}, {1, 8}}));
    EXPECT_EQ(out.globalCount, 1);
    EXPECT_EQ(out.instanceCount, 1);
    EXPECT_EQ(out.localCount, 2) << "the most locals an entry has";
    EXPECT_EQ(out.entries[0].localNames, (std::vector<std::string>{"i"}));
    EXPECT_EQ(out.entries[1].localNames, (std::vector<std::string>{"j", "i"}));
}

TEST(AssemblerTest, ALocalWrittenByItsIdTakesItsSlotInTheEntry)
{
    // Ids of locals start at 100000, so #100002 is slot 2. That reserves slots 0 to 2, and the
    // named local n takes slot 3.
    const AssembledProgram out = Assemble({.entries = {{.name = "a", .source = "pop.v.v local.#100002\npush.l.v n"},
                                                       {.name = "b", .source = "push.l.v m\npush.v -12.#100004"}}});
    EXPECT_EQ(out.entries[0].localNames, (std::vector<std::string>{"", "", "", "n"})) << "slot 2 unnamed, n after it";
    EXPECT_EQ(out.entries[1].localNames, (std::vector<std::string>{"m"})) << "another scope's local is not the entry's";
    // The highest slot used in entry a is 3, so it needs four locals even though only one has a
    // name.
    EXPECT_EQ(out.localCount, 4);
    // Only n and m have records, n first because it is used first; the variables written by id
    // have none.
    ASSERT_EQ(out.variables.size(), 2u);
    EXPECT_EQ(out.variables[0].slot, 3);
}

TEST(AssemblerTest, StringConstantsAreStringTableIndices)
{
    Strings strings;
    // Occupies index 0, so the new text must get 1 and the second push must find the existing one.
    strings.texts = {"already there"};
    const AssembledProgram out =
        Assemble({.entries = {{.name = "e", .source = "push.s \"hi \\\"you\\\"\"\npush.s \"already there\""}}}, nullptr,
                 &strings);
    EXPECT_EQ(out.entries[0].words, (Words{0xC0060000, 1, 0xC0060000, 0}));
    // The table holds the text with its escapes resolved and the outer quotes removed.
    EXPECT_EQ(strings.texts[1], "hi \"you\"");
}

TEST(AssemblerTest, FaultsNameTheEntryAndLine)
{
    // The limits follow from the encoding: an instance code must fit a signed 16-bit half, so
    // 40000 is refused, and a variable id has 28 bits beside the flags, so 268435455 is the
    // largest. The two cases with line breaks show that lines count from 1 and that a label bound
    // twice is reported at its second binding.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"push.i.e 1\nfrob.i", "entry e line 2: unknown mnemonic \"frob.i\""},
        {"push.q 1", "entry e line 1: unknown type \"q\""},
        {"push.i x", "entry e line 1: \"x\" is not an operand of type .i"},
        {"b nowhere", "entry e line 1: label \"nowhere\" is not bound"},
        {"a:\na: exit.i", "entry e line 2: label \"a\" is bound twice"},
        {"push.s \"open", "entry e line 1: text without its closing quote"},
        {"add.i.i 1 2", "entry e line 1: add.i.i takes at most one operand"},
        {"push.v 40000.x", "entry e line 1: instance code 40000 does not fit the instruction"},
        {"set.i.i maybe", "entry e line 1: \"maybe\" is not a comparison"},
        {"push.v -13.#x", "entry e line 1: variable id \"#x\" is not a number from 0 to 268435455"},
        {"push.v -13.#268435456", "entry e line 1: variable id \"#268435456\" is not a number from 0 to 268435455"},
        {"call.i f(argc=x)", "entry e line 1: \"x\" is not an argument count"},
    };
    for (const auto& [source, message] : cases) {
        std::string error;
        // Passing the error pointer keeps Assemble from treating the expected failure as a test
        // failure.
        Assemble({.entries = {{.name = "e", .source = source}}}, &error);
        EXPECT_EQ(error, message) << source;
    }
}

// Follows a chain the way the loader does, from the record's first reference.
std::vector<uint32_t> FollowChain(const std::vector<uint8_t>& bytes, uint32_t first, uint32_t count, int distanceBits)
{
    std::vector<uint32_t> links;
    // Wider than the offsets and signed, so adding a negative distance works without wrapping.
    int64_t at = first;
    // The count ends the walk, not a marker in the code: the last link's distance is added but
    // never followed.
    for (uint32_t k = 0; k < count; ++k) {
        links.push_back(uint32_t(at));
        // The operand is the word after the instruction, and its distance is in bytes from the
        // instruction's start to that of the next reference.
        const uint32_t operand = U32At(bytes, size_t(at) + 4);
        const uint32_t sign = 1u << (distanceBits - 1);
        // A full 32-bit field skips the mask, because shifting a 32-bit one by 32 is undefined.
        // Narrower fields drop the flag bits above the distance.
        const uint32_t field = distanceBits == 32 ? operand : operand & ((1u << distanceBits) - 1);
        // Flipping the sign bit and subtracting it extends the sign. With 28 bits, 0x0FFFFFF8
        // becomes 0x07FFFFF8, then 0xFFFFFFF8, which is -8.
        at += int32_t((field ^ sign) - sign);
    }
    return links;
}

TEST(AssemblerTest, WriterThreadsTheChainsThroughTheCodeChunk)
{
    ContainerWriter w;
    // Calls sit between the variable uses, so the two chains interleave, and both cross from the
    // first entry's block into the second's.
    w.Bytecode({.entries = {{.name = "first", .source = "push.v global.n\ncall.i f 0\npush.v global.n"},
                            {.name = "second", .source = "pop.v.v global.n\ncall.i f 0\nexit.i", .argumentCount = 2}}});
    const std::vector<uint8_t> bytes = w.Finish();
    ASSERT_FALSE(bytes.empty()) << w.Error();
    const ChunkPlacement* code = w.FindPlacement("CODE");
    const ChunkPlacement* vari = w.FindPlacement("VARI");
    const ChunkPlacement* func = w.FindPlacement("FUNC");
    ASSERT_TRUE(code && vari && func);
    EXPECT_LT(code->payloadOffset, vari->payloadOffset);
    EXPECT_LT(vari->payloadOffset, func->payloadOffset);

    // CODE: two entries, each with its header and a block of its own.
    ASSERT_EQ(U32At(bytes, code->payloadOffset), 2u);
    // The payload starts with the entry count, then one offset per entry, so the second entry's
    // offset is 8 bytes in.
    const uint32_t second = U32At(bytes, code->payloadOffset + 8);
    EXPECT_EQ(TextAt(bytes, U32At(bytes, second)), "second");
    // Two words each for pop.v.v and call.i and one for exit.i: 5 words, 20 bytes.
    EXPECT_EQ(U32At(bytes, second + 4), 20u) << "length in bytes";
    EXPECT_EQ(U32At(bytes, second + 8) >> 16, 2u) << "argument count";
    // The block's position is stored relative to the field that holds it, so the field's own
    // offset is added back.
    EXPECT_EQ(second + 12 + I32At(bytes, second + 12), w.CodeWordOffset(1, 0)) << "block start";
    EXPECT_EQ(U32At(bytes, second + 16), 0u);
    EXPECT_EQ(U32At(bytes, w.CodeWordOffset(1, 4)), 0x9D020000u);

    // VARI: counts, then the one variable with its three references.
    EXPECT_EQ(I32At(bytes, vari->payloadOffset), 1);
    EXPECT_EQ(I32At(bytes, vari->payloadOffset + 4), 0);
    EXPECT_EQ(TextAt(bytes, U32At(bytes, vari->payloadOffset + 12)), "n");
    EXPECT_EQ(I32At(bytes, vari->payloadOffset + 16), -5);
    ASSERT_EQ(U32At(bytes, vari->payloadOffset + 24), 3u);
    // The record's count and first reference feed the walk; in this format a variable's distance
    // takes 28 bits.
    EXPECT_EQ(FollowChain(bytes, U32At(bytes, vari->payloadOffset + 28), 3, 28),
              (std::vector<uint32_t>{w.CodeWordOffset(0, 0), w.CodeWordOffset(0, 4), w.CodeWordOffset(1, 0)}));
    EXPECT_EQ(U32At(bytes, w.CodeWordOffset(0, 1)) & 0xF0000000u, 0xA0000000u) << "flag bits kept beside the distance";

    // FUNC: one function with two calls, then the local-name list (no locals).
    ASSERT_EQ(U32At(bytes, func->payloadOffset), 1u);
    EXPECT_EQ(TextAt(bytes, U32At(bytes, func->payloadOffset + 4)), "f");
    // A call's operand has no flag bits, so the whole word is the distance.
    EXPECT_EQ(FollowChain(bytes, U32At(bytes, func->payloadOffset + 12), U32At(bytes, func->payloadOffset + 8), 32),
              (std::vector<uint32_t>{w.CodeWordOffset(0, 2), w.CodeWordOffset(1, 2)}));
    EXPECT_EQ(U32At(bytes, func->payloadOffset + 16), 2u) << "local lists of both entries";
}

TEST(AssemblerTest, EachEntryCountsAndNamesItsOwnLocals)
{
    ContainerWriter w;
    // "b" is slot 1 in the first entry and slot 0 in the second, so numbering carried over between
    // entries would show up in the lists.
    w.Bytecode({.entries = {{.name = "first", .source = "push.l.v a\npop.v.v local.b\npush.l.v a"},
                            {.name = "second", .source = "push.l.v b\nexit.i"},
                            {.name = "third", .source = "exit.i"}}});
    const std::vector<uint8_t> bytes = w.Finish();
    ASSERT_FALSE(bytes.empty()) << w.Error();
    const ChunkPlacement* code = w.FindPlacement("CODE");
    const ChunkPlacement* vari = w.FindPlacement("VARI");
    const ChunkPlacement* func = w.FindPlacement("FUNC");
    ASSERT_TRUE(code && vari && func);
    const uint32_t expectedCounts[] = {2, 1, 0};
    // The low 16 bits of the entry's third word are its locals count; the argument count shares
    // that word in the high half.
    for (uint32_t e = 0; e < 3; ++e)
        EXPECT_EQ(U32At(bytes, U32At(bytes, code->payloadOffset + 4 + 4 * e) + 8) & 0xFFFFu, expectedCounts[e])
            << "locals count of entry " << e;
    EXPECT_EQ(I32At(bytes, vari->payloadOffset + 8), 2) << "VARI: the most locals an entry has";

    // FUNC: no functions, then each entry's list: its count, its name, per local its slot and name.
    size_t at = func->payloadOffset;
    ASSERT_EQ(U32At(bytes, at), 0u);
    ASSERT_EQ(U32At(bytes, at + 4), 3u);
    // Steps over the function count and the list count to the first entry's list.
    at += 8;
    const std::vector<std::pair<std::string, std::vector<std::string>>> lists = {
        {"first", {"a", "b"}}, {"second", {"b"}}, {"third", {}}};
    for (const auto& [entry, locals] : lists) {
        ASSERT_EQ(U32At(bytes, at), locals.size()) << entry;
        EXPECT_EQ(TextAt(bytes, U32At(bytes, at + 4)), entry);
        at += 8;
        // Each local takes 8 bytes, slot then name offset. An entry without locals still has its
        // 8-byte head, so the walk stays in step.
        for (size_t k = 0; k < locals.size(); ++k, at += 8) {
            EXPECT_EQ(I32At(bytes, at), int32_t(k)) << entry;
            EXPECT_EQ(TextAt(bytes, U32At(bytes, at + 4)), locals[k]) << entry;
        }
    }
    // Ending exactly at the payload's end shows that nothing follows the last list.
    EXPECT_EQ(at, func->payloadOffset + func->payloadSize);
}

TEST(AssemblerTest, OldFormatKeepsCodeInsideItsEntriesAndUsesTheWiderDistance)
{
    ContainerWriter w;
    // The raw word moves the first reference to word 1, so a chain starting at the entry's first
    // word would be noticed. One word and two pushes of two words make the 20 bytes.
    w.Bytecode({.formatVersion = 14,
                .entries = {{.name = "old", .source = ".word 0x15130000\npush.v self.a\npush.v self.a"}}});
    const std::vector<uint8_t> bytes = w.Finish();
    ASSERT_FALSE(bytes.empty()) << w.Error();
    const ChunkPlacement* code = w.FindPlacement("CODE");
    const ChunkPlacement* vari = w.FindPlacement("VARI");
    const uint32_t entry = U32At(bytes, code->payloadOffset + 4);
    EXPECT_EQ(U32At(bytes, entry + 4), 20u);
    EXPECT_EQ(entry + 8, w.CodeWordOffset(0, 0)) << "bytecode right after name and length";
    EXPECT_EQ(vari->payloadSize, 12u) << "one 12-byte record, no counts";
    // Records here are name, reference count and first reference, and the distance has 29 bits,
    // leaving three for flags.
    EXPECT_EQ(FollowChain(bytes, U32At(bytes, vari->payloadOffset + 8), U32At(bytes, vari->payloadOffset + 4), 29),
              (std::vector<uint32_t>{w.CodeWordOffset(0, 1), w.CodeWordOffset(0, 3)}));
    EXPECT_EQ(w.FindPlacement("FUNC")->payloadSize, 0u);
}

TEST(AssemblerTest, AnEntryThatDoesNotAssembleIsTheWritersError)
{
    ContainerWriter w;
    // The assembler's message must reach Error() unchanged, with empty bytes as the sign of
    // failure.
    w.Bytecode({.entries = {{.name = "bad", .source = "nonsense"}}});
    EXPECT_TRUE(w.Finish().empty());
    EXPECT_EQ(w.Error(), "entry bad line 1: unknown mnemonic \"nonsense\"");
}

} // namespace

namespace {

TEST(AssemblerTest, TheInspectorListsTheBytecodeChunks)
{
    ContainerWriter w;
    w.Gen8({.formatVersion = 15});
    // The instructions take 3, 2, 2 and 1 words: 32 bytes, starting at 0x0, 0xc, 0x14 and 0x1c,
    // the offsets in the listing below.
    w.Bytecode({.entries = {{.name = "main", .source = "push.d 1\npush.v global.n\ncall.i f 0\nexit.i", .argumentCount = 1}}});
    const std::vector<uint8_t> bytes = w.Finish();
    ASSERT_FALSE(bytes.empty()) << w.Error();
    DecodedContainer decoded;
    std::string error;
    ASSERT_TRUE(DecodeContainer(bytes.data(), bytes.size(), decoded, error)) << error;
    const std::string text = DescribeContainer(decoded);
    // Code addresses depend on the container's layout, so they are formatted from the writer's
    // offsets rather than written as literals.
    char code[32];
    std::snprintf(code, sizeof code, "0x%X", w.CodeWordOffset(0, 0));
    char first[32];
    std::snprintf(first, sizeof first, "0x%X", w.CodeWordOffset(0, 3));
    char call[32];
    std::snprintf(call, sizeof call, "0x%X", w.CodeWordOffset(0, 5));
    // Each block of text is searched for on its own, so the report may hold other lines between
    // them. A chain of one reference has distance 0, hence the bare a0000000 and 00000000
    // operands.
    for (const std::string& line : {
             "    entry 0 \"main\": 32 bytes, 0 locals, 1 arguments, block offset 0, code at " + std::string(code) + "\n" +
                 "      0000: c0000000 00000000 3ff00000\n" + "      000c: c005fffb a0000000\n" +
                 "      0014: d9020000 00000000\n" + "      001c: 9d020000\n",
             std::string("    globals 1, instance variables 0, locals 0\n"),
             "    variable \"n\" scope -5 slot 0: 1 references from " + std::string(first) + "\n",
             "    function \"f\": 1 references from " + std::string(call) + "\n",
         })
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
}

TEST(AssemblerTest, TheInspectorRefusesCodeOutsideTheContainer)
{
    ContainerWriter w;
    w.Gen8({.formatVersion = 15});
    w.Bytecode({.entries = {{.name = "main", .source = "exit.i"}}});
    std::vector<uint8_t> bytes = w.Finish();
    ASSERT_FALSE(bytes.empty()) << w.Error();
    const uint32_t entry = U32At(bytes, w.FindPlacement("CODE")->payloadOffset + 4);
    // Only the length field is changed, so a refusal can come from nothing else.
    StoreU32(bytes, entry + 4, 0x100000);   // a length far beyond the container
    DecodedContainer decoded;
    std::string error;
    EXPECT_FALSE(DecodeContainer(bytes.data(), bytes.size(), decoded, error));
    EXPECT_NE(error.find("CODE entry 0 bytecode"), std::string::npos) << error;
}

} // namespace
