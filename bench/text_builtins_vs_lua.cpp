// The text built-ins on long texts:
//   split        a text of 2,000 fields "abcdefgh," taken apart field by field with string_pos,
//                string_copy and string_delete, the fields' lengths summed, against the same in Lua
//                5.4 (string.find, string.sub, utf8.len)
//   split_wide   the same with a two-byte character in every field ("abcdéfgh,"), against Lua's
//                utf8 library doing the same: string_delete copies the rest as bytes once its text
//                is known to re-encode as itself, as Lua's string.sub does
//   multi-byte   200 rounds of one built-in on a text of 8,000 characters ("пример, " repeated,
//                then "#"), six of every eight two bytes long, against Lua 5.4 doing the same with
//                its utf8 library: string_char_at (utf8.offset, utf8.codepoint, utf8.char),
//                string_copy and string_delete (utf8.offset from the start, then from there,
//                string.sub), string_pos of the final "#" (string.find, utf8.len up to it),
//                string_length of a fresh text (s + "x"; utf8.len) and string_replace_all of ","
//                (string.gsub, utf8.len); and all six on a text twice as long against once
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
#include <iterator>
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

// The multi-byte texts: UNITS copies of "пример, " (eight characters, fourteen bytes), then "#".
constexpr int kWideUnits = 1000;
constexpr int kWideUnitCharacters = 8;
constexpr int kWideRounds = 200;
const char* const kWideUnit = "пример, ";

// s = string_repeat(UNIT, UNITS) + "#"; total = 0; repeat ROUNDS { total += BODY }
const char* const kWideTemplate = R"(
    push.i UNITS
    conv.i.v
    push.s "UNIT"
    conv.s.v
    call.i string_repeat 2
    push.s "#"
    conv.s.v
    add.v.v
    pop.v.v local.s
    push.i.e 0
    pop.v.i local.total
    push.i.e 0
    pop.v.i local.r
rounds:
    push.l.v r
    push.i ROUNDS
    set.i.v lt
    bf done
    push.l.v total
BODY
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

const char* const kLuaWideTemplate = R"(
function NAME()
    local s = string.rep("UNIT", UNITS) .. "#"
    local total = 0
    for r = 1, ROUNDS do
BODY
    end
    return total
end
)";

// One built-in's call on s, its number added to the total: the bytecode, the Lua, and the number
// it adds for a text of n characters with its middle at `half` and a quarter of `quarter`.
struct WideCall {
    const char* name;
    const char* bytecode;
    const char* lua;
    double (*value)(double n, double half, double quarter);
};

const WideCall kWideCalls[] = {
    {"char_at", R"(
    push.i HALF
    conv.i.v
    push.l.v s
    call.i string_char_at 2
    call.i string_length 1
    add.v.v)",
     "        total = total + utf8.len(utf8.char(utf8.codepoint(s, utf8.offset(s, HALF))))",
     [](double, double, double) { return 1.0; }},
    {"copy", R"(
    push.i QUARTER
    conv.i.v
    push.i HALF
    conv.i.v
    push.l.v s
    call.i string_copy 3
    call.i string_length 1
    add.v.v)",
     "        local a = utf8.offset(s, HALF)\n"
     "        local b = utf8.offset(s, QUARTER + 1, a)\n"
     "        total = total + utf8.len(string.sub(s, a, b - 1))",
     [](double, double, double quarter) { return quarter; }},
    {"delete", R"(
    push.i QUARTER
    conv.i.v
    push.i HALF
    conv.i.v
    push.l.v s
    call.i string_delete 3
    call.i string_length 1
    add.v.v)",
     "        local a = utf8.offset(s, HALF)\n"
     "        local b = utf8.offset(s, QUARTER + 1, a)\n"
     "        total = total + utf8.len(string.sub(s, 1, a - 1) .. string.sub(s, b))",
     [](double n, double, double quarter) { return n - quarter; }},
    {"pos", R"(
    push.l.v s
    push.s "#"
    conv.s.v
    call.i string_pos 2
    add.v.v)",
     "        total = total + utf8.len(s, 1, string.find(s, \"#\", 1, true))",
     [](double n, double, double) { return n; }},
    {"length", R"(
    push.l.v s
    push.s "x"
    conv.s.v
    add.v.v
    call.i string_length 1
    add.v.v)",
     "        total = total + utf8.len(s .. \"x\")",
     [](double n, double, double) { return n + 1; }},
    {"replace_all", R"(
    push.s ";"
    conv.s.v
    push.s ","
    conv.s.v
    push.l.v s
    call.i string_replace_all 3
    call.i string_length 1
    add.v.v)",
     "        total = total + utf8.len((string.gsub(s, \",\", \";\")))",
     [](double n, double, double) { return n; }},
};
constexpr int kWideCallCount = int(std::size(kWideCalls));

std::vector<std::pair<std::string, std::string>> WideWords(int units, const std::string& name, const std::string& body)
{
    const int characters = units * kWideUnitCharacters;
    return {{"NAME", name},
            {"BODY", body},
            {"UNITS", std::to_string(units)},
            {"UNIT", kWideUnit},
            {"ROUNDS", std::to_string(kWideRounds)},
            {"HALF", std::to_string(characters / 2)},
            {"QUARTER", std::to_string(characters / 4)}};
}

// The calls of `only` (or all six when it is -1) on the text of `units` units.
std::string WideSource(int only, int units, bool lua)
{
    std::string body;
    for (int i = 0; i < kWideCallCount; ++i)
        if (only < 0 || only == i)
            body += std::string(lua ? kWideCalls[i].lua : kWideCalls[i].bytecode) + "\n";
    const std::string name = only < 0 ? "all_" + std::to_string(units) : std::string("wide_") + kWideCalls[only].name;
    return Substituted(lua ? kLuaWideTemplate : kWideTemplate, WideWords(units, name, body));
}

double WideValue(int only, int units)
{
    const double n = double(units) * kWideUnitCharacters + 1;
    const double half = double(units * kWideUnitCharacters / 2);
    const double quarter = double(units * kWideUnitCharacters / 4);
    double round = 0;
    for (int i = 0; i < kWideCallCount; ++i)
        if (only < 0 || only == i)
            round += kWideCalls[i].value(n, half, quarter);
    return kWideRounds * round;
}

const std::string kSplitSource = Substituted(kSplitTemplate, {{"FIELD", "abcdefgh,"}});
const std::string kSplitWideSource = Substituted(kSplitTemplate, {{"FIELD", "abcdéfgh,"}});
const std::string kLongSource = LongSource(kLongUnits);
const std::string kLongerSource = LongSource(2 * kLongUnits);

// The multi-byte programs' names and sources: one per built-in, then all six once and twice as long.
struct WidePrograms {
    std::vector<std::string> names;
    std::vector<std::string> sources;
    std::string lua;

    WidePrograms()
    {
        for (int i = -1; i < kWideCallCount; ++i) {
            const int units = i < 0 ? 2 * kWideUnits : kWideUnits;
            names.push_back(i < 0 ? "all_" + std::to_string(units) : std::string("wide_") + kWideCalls[i].name);
            sources.push_back(WideSource(i, units, false));
            if (i >= 0)
                lua += WideSource(i, units, true);
        }
        names.push_back("all_" + std::to_string(kWideUnits));
        sources.push_back(WideSource(-1, kWideUnits, false));
    }
};
const WidePrograms kWide;

std::vector<BenchProgram> Programs()
{
    std::vector<BenchProgram> programs = {
        {"split", kSplitSource.c_str(), kFields * kFieldCharacters, false},
        {"split_wide", kSplitWideSource.c_str(), kFields * kFieldCharacters, false},
        {"long_text", kLongSource.c_str(), LongValue(kLongUnits), false},
        {"longer_text", kLongerSource.c_str(), LongValue(2 * kLongUnits), false},
    };
    for (int i = 0; i < kWideCallCount; ++i)
        programs.push_back({kWide.names[size_t(i + 1)].c_str(), kWide.sources[size_t(i + 1)].c_str(),
                            WideValue(i, kWideUnits), false});
    programs.push_back({kWide.names[0].c_str(), kWide.sources[0].c_str(), WideValue(-1, 2 * kWideUnits), false});
    programs.push_back({kWide.names.back().c_str(), kWide.sources.back().c_str(), WideValue(-1, kWideUnits), false});
    return programs;
}
const std::vector<BenchProgram> kPrograms = Programs();
constexpr int kSplit = 0;
constexpr int kSplitWide = 1;
constexpr int kLong = 2;
constexpr int kLonger = 3;
constexpr int kFirstWide = 4;                              // then one per built-in
constexpr int kWideTwice = kFirstWide + kWideCallCount;   // all six on the text twice as long
constexpr int kWideOnce = kWideTwice + 1;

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
                                      Substituted(kLuaSplitTemplate, {{"NAME", "split_wide"}, {"FIELD", "abcdéfgh,"}}) +
                                      kWide.lua;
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

BENCHMARK(SplitAgainstLua)->Arg(kSplit)->Arg(kSplitWide)->DenseRange(kFirstWide, kWideTwice - 1)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

// The program of range(0) is the iteration's time; that of range(1) goes to "baseline_ns".
void TwiceTheLengthAgainstOnce(benchmark::State& state)
{
    if (!ProgramsReady(state))
        return;
    const int twice = int(state.range(0));
    const int once = int(state.range(1));
    CCode* longer = Game().codes[size_t(twice)];
    CCode* single = Game().codes[size_t(once)];
    if (!ComputesItsValue(state, kPrograms[size_t(twice)], "bytecode", RunCodeForReal(longer)) ||
        !ComputesItsValue(state, kPrograms[size_t(once)], "bytecode", RunCodeForReal(single)))
        return;
    bench::TimeInTurn(
        state, [&] { benchmark::DoNotOptimize(RunCodeForReal(longer)); },
        [&] { benchmark::DoNotOptimize(RunCodeForReal(single)); });
}

BENCHMARK(TwiceTheLengthAgainstOnce)->Args({kLonger, kLong})->Args({kWideTwice, kWideOnce})
    ->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

}  // namespace

int main(int argc, char** argv)
{
    if (!bench::PinToCurrentCpu())
        std::fprintf(stderr, "note: the program could not be kept on one CPU\n");
    return bench::RunBenchmarks(argc, argv, [](const bench::RunTimes& times) {
        bench::RatioTable table(times, "Text built-ins on long texts (ms per run)",
                                {.labelWidth = -48, .numberWidth = 12, .precision = 3, .unit = "ms"}, "program",
                                "bytecode", "baseline");
        table.RowAgainstCounter("split vs Lua 5.4", "SplitAgainstLua/0/min_time:1.000/manual_time", "lua_ns", 1,
                                "at most 1.0x");
        table.RowAgainstCounter("split_wide vs Lua 5.4 (utf8)", "SplitAgainstLua/1/min_time:1.000/manual_time", "lua_ns",
                                1, "at most 1.0x");
        table.RowAgainstCounter("long texts: twice the length vs once",
                                "TwiceTheLengthAgainstOnce/" + std::to_string(kLonger) + "/" + std::to_string(kLong) +
                                    "/min_time:1.000/manual_time", bench::kBaselineCounter, 1,
                                "about 2.0x");
        for (int i = 0; i < kWideCallCount; ++i)
            table.RowAgainstCounter(std::string("multi-byte string_") + kWideCalls[i].name + " vs Lua 5.4 (utf8)",
                                    "SplitAgainstLua/" + std::to_string(kFirstWide + i) + "/min_time:1.000/manual_time",
                                    "lua_ns", 1, "at most 1.0x");
        table.RowAgainstCounter("multi-byte: the six, twice the length vs once",
                                "TwiceTheLengthAgainstOnce/" + std::to_string(kWideTwice) + "/" +
                                    std::to_string(kWideOnce) + "/min_time:1.000/manual_time",
                                bench::kBaselineCounter, 1, "about 2.0x");
    });
}
