// The text built-ins on long texts:
//   split        a text of 2,000 fields "abcdefgh," taken apart field by field with string_pos,
//                string_copy and string_delete, the fields' lengths summed, against the same in Lua
//                5.4 (string.find, string.sub, utf8.len)
//   split_wide   the same with a two-byte character in every field ("abcdéfgh,"): no goal, as
//                Lua copies the rest of the text as bytes while string_delete must re-encode it,
//                which the built-in does a character at a time where the text is not ASCII
//   long texts   200 rounds of string_insert, string_length, string_pos, string_copy,
//                string_delete, string_replace and string_char_at on a text of 15,360 characters
//                (every fifteenth a two-byte one), and the same on a text twice as long: the
//                built-ins are linear in the text's length when the cost doubles with it
// Both texts are built by string_repeat (string.rep in Lua), so that the rows time the taking
// apart. The bytecode is written in the listing's mnemonics, put in a container by the container
// writer and loaded through the runner's own chunk loaders; each side must compute the value worked
// out here in C++, and the sides of a row take turns in the same iterations.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "container_writer/container_writer.h"
#include "core/value.h"
#include "script/code.h"
#include "script/script_table.h"
#include "support/bench_game.h"
#include "support/bench_programs.h"
#include "support/bench_support.h"
#include "support/lua_programs.h"

GS_BENCH_COUNT_OPERATOR_NEW()

namespace {

constexpr int kFields = 2000;
constexpr double kFieldCharacters = 8;

// s = string_repeat(FIELD, 2000); total = 0; p = string_pos(",", s);
// while (p > 0) { total += string_length(string_copy(s, 1, p - 1)); s = string_delete(s, 1, p); p = string_pos(",", s) }
const char* const kSplitTemplate = R"(
    push.i 2000
    conv.i.v
    push.s "FIELD"
    conv.s.v
    call.i string_repeat 2
    pop.v.v local.s
    push.i.e 0
    pop.v.i local.total
    push.l.v s
    push.s ","
    conv.s.v
    call.i string_pos 2
    pop.v.v local.p
split:
    push.l.v p
    push.i.e 0
    set.i.v gt
    bf done
    push.l.v total
    push.l.v p
    push.i.e 1
    sub.i.v
    push.i.e 1
    conv.i.v
    push.l.v s
    call.i string_copy 3
    call.i string_length 1
    add.v.v
    pop.v.v local.total
    push.l.v p
    push.i.e 1
    conv.i.v
    push.l.v s
    call.i string_delete 3
    pop.v.v local.s
    push.l.v s
    push.s ","
    conv.s.v
    call.i string_pos 2
    pop.v.v local.p
    b split
done:
    push.l.v total
    ret.v
)";

const char* const kLuaSplitTemplate = R"(
function NAME()
    local s = string.rep("FIELD", 2000)
    local total = 0
    local p = string.find(s, ",", 1, true)
    while p do
        total = total + utf8.len(string.sub(s, 1, p - 1))
        s = string.sub(s, p + 1)
        p = string.find(s, ",", 1, true)
    end
    return total
end
)";

// The long texts: UNITS copies of fifteen characters, the last of them two bytes.
constexpr int kLongUnits = 1024;
constexpr int kUnitCharacters = 15;
constexpr int kRounds = 200;

// s = string_repeat(UNIT, UNITS); n = string_length(s); total = 0;
// repeat 200 { t = string_insert("#", s, HALF); total += string_length(t) + string_pos("#", t)
//   + string_length(string_copy(t, HALF, QUARTER)) + string_length(string_delete(t, HALF, 1))
//   + string_length(string_replace(t, "#", "!")) + string_length(string_char_at(t, n)) }
const char* const kLongTemplate = R"(
    push.i UNITS
    conv.i.v
    push.s "abcdefghijklmné"
    conv.s.v
    call.i string_repeat 2
    pop.v.v local.s
    push.l.v s
    call.i string_length 1
    pop.v.v local.n
    push.i.e 0
    pop.v.i local.total
    push.i.e 0
    pop.v.i local.r
rounds:
    push.l.v r
    push.i 200
    set.i.v lt
    bf done
    push.i HALF
    conv.i.v
    push.l.v s
    push.s "#"
    conv.s.v
    call.i string_insert 3
    pop.v.v local.t
    push.l.v total
    push.l.v t
    call.i string_length 1
    add.v.v
    push.l.v t
    push.s "#"
    conv.s.v
    call.i string_pos 2
    add.v.v
    push.i QUARTER
    conv.i.v
    push.i HALF
    conv.i.v
    push.l.v t
    call.i string_copy 3
    call.i string_length 1
    add.v.v
    push.i.e 1
    conv.i.v
    push.i HALF
    conv.i.v
    push.l.v t
    call.i string_delete 3
    call.i string_length 1
    add.v.v
    push.s "!"
    conv.s.v
    push.s "#"
    conv.s.v
    push.l.v t
    call.i string_replace 3
    call.i string_length 1
    add.v.v
    push.l.v n
    push.l.v t
    call.i string_char_at 2
    call.i string_length 1
    add.v.v
    pop.v.v local.total
    push.l.v r
    push.i.e 1
    add.i.v
    pop.v.v local.r
    b rounds
done:
    push.l.v total
    ret.v
)";

std::string Substituted(std::string text, const std::vector<std::pair<std::string, std::string>>& words)
{
    for (const auto& [word, value] : words)
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + value.size()))
            text.replace(at, word.size(), value);
    return text;
}

std::string LongSource(int units)
{
    const int characters = units * kUnitCharacters;
    return Substituted(kLongTemplate, {{"UNITS", std::to_string(units)},
                                       {"HALF", std::to_string(characters / 2)},
                                       {"QUARTER", std::to_string(characters / 4)}});
}

double LongValue(int units)
{
    const double n = double(units) * kUnitCharacters;
    const double half = double(units * kUnitCharacters / 2);
    const double quarter = double(units * kUnitCharacters / 4);
    // The inserted text's length, the '#' found where it went, the copy, the text without the '#',
    // the text with the '#' replaced, and one character.
    return kRounds * ((n + 1) + half + quarter + n + (n + 1) + 1);
}

const std::string kSplitSource = Substituted(kSplitTemplate, {{"FIELD", "abcdefgh,"}});
const std::string kSplitWideSource = Substituted(kSplitTemplate, {{"FIELD", "abcdéfgh,"}});
const std::string kLongSource = LongSource(kLongUnits);
const std::string kLongerSource = LongSource(2 * kLongUnits);

const BenchProgram kPrograms[] = {
    {"split", kSplitSource.c_str(), kFields * kFieldCharacters, false},
    {"split_wide", kSplitWideSource.c_str(), kFields * kFieldCharacters, false},
    {"long_text", kLongSource.c_str(), LongValue(kLongUnits), false},
    {"longer_text", kLongerSource.c_str(), LongValue(2 * kLongUnits), false},
};
constexpr int kSplit = 0;
constexpr int kSplitWide = 1;
constexpr int kLong = 2;
constexpr int kLonger = 3;

// A script no program calls: the program game's first code.
const char* const kUnusedScript = R"(
    push.i.e 0
    conv.i.v
    ret.v
)";

BenchProgramGame& Game()
{
    static BenchProgramGame game("unused", kUnusedScript, 0, kPrograms);
    return game;
}

LuaPrograms& Lua()
{
    static const std::string source = Substituted(kLuaSplitTemplate, {{"NAME", "split"}, {"FIELD", "abcdefgh,"}}) +
                                      Substituted(kLuaSplitTemplate, {{"NAME", "split_wide"}, {"FIELD", "abcdéfgh,"}});
    static LuaPrograms lua(source.c_str());
    return lua;
}

bool ProgramsReady(benchmark::State& state)
{
    if (Game().ready)
        return true;
    state.SkipWithError("the bytecode game did not load");
    return false;
}

// The bytecode run's time is the iteration's; Lua's goes to the "lua_ns" counter.
void SplitAgainstLua(benchmark::State& state)
{
    const BenchProgram& program = kPrograms[state.range(0)];
    if (!ProgramsReady(state))
        return;
    CCode* code = Game().codes[size_t(state.range(0))];
    LuaPrograms& lua = Lua();
    if (!ComputesItsValue(state, program, "bytecode", RunCodeForReal(code)) ||
        !ComputesItsValue(state, program, "Lua", lua.Ready() ? lua.Run(program.name) : -1))
        return;
    bench::TimeInTurn(
        state, [&] { benchmark::DoNotOptimize(RunCodeForReal(code)); },
        [&] { benchmark::DoNotOptimize(lua.Run(program.name)); }, "lua_ns");
}

BENCHMARK(SplitAgainstLua)->Arg(kSplit)->Arg(kSplitWide)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

// The longer text's program is the iteration's time; the long one's goes to "baseline_ns".
void LongerTextAgainstLong(benchmark::State& state)
{
    if (!ProgramsReady(state))
        return;
    CCode* longer = Game().codes[kLonger];
    CCode* single = Game().codes[kLong];
    if (!ComputesItsValue(state, kPrograms[kLonger], "bytecode", RunCodeForReal(longer)) ||
        !ComputesItsValue(state, kPrograms[kLong], "bytecode", RunCodeForReal(single)))
        return;
    bench::TimeInTurn(
        state, [&] { benchmark::DoNotOptimize(RunCodeForReal(longer)); },
        [&] { benchmark::DoNotOptimize(RunCodeForReal(single)); });
}

BENCHMARK(LongerTextAgainstLong)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

}  // namespace

int main(int argc, char** argv)
{
    if (!bench::PinToCurrentCpu())
        std::fprintf(stderr, "note: the program could not be kept on one CPU\n");
    return bench::RunBenchmarks(argc, argv, [](const bench::RunTimes& times) {
        bench::RatioTable table(times, "Text built-ins on long texts (ms per run)",
                                {.labelWidth = -40, .numberWidth = 12, .precision = 3, .unit = "ms"}, "program",
                                "bytecode", "baseline");
        table.RowAgainstCounter("split vs Lua 5.4", "SplitAgainstLua/0/min_time:1.000/manual_time", "lua_ns", 1,
                                "at most 1.0x");
        table.RowAgainstCounter("split_wide vs Lua 5.4", "SplitAgainstLua/1/min_time:1.000/manual_time", "lua_ns", 1,
                                "-");
        table.RowAgainstCounter("long texts: twice the length vs once", "LongerTextAgainstLong/min_time:1.000/manual_time",
                                bench::kBaselineCounter, 1, "about 2.0x");
    });
}
