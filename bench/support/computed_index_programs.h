// Loops over local arrays at computed indices, for bench_script_loops_vs_lua: the bytecode as a
// compiler lays out a[r, c] (the row times 32000 plus the column, both made ints) and a[i + k],
// the Lua twins (an array of arrays, one table), and the values both must compute, worked out here.
//   stencil   a 100 x 100 board of reals: 10 passes of b[r, c] = the mean of a's four neighbours,
//             then a[r, c] = the mean of b's, over the cells inside the border
//   life      a 64 x 64 board in one array, dead at its border: 40 generations of the game of
//             life (each cell's eight neighbours at i - 65 ... i + 65), alternating two arrays
#pragma once

#include <string>
#include <vector>

#include "listing_text.h"

namespace computed_index {

constexpr int kSide = 100;
constexpr int kPasses = 10;
constexpr int kLifeSide = 64;
constexpr int kGenerations = 40;

// The bytecode of the packed index of (local r + dr, local c + dc), left on the stack as an int.
inline std::string PackedIndex(int dr, int dc)
{
    const auto offset = [](int d) {
        if (d == 0) return std::string();
        return "    push.i.e " + std::to_string(d < 0 ? -d : d) + "\n    " + (d < 0 ? "sub" : "add") + ".i.v\n";
    };
    return "    push.l.v r\n" + offset(dr) + "    conv.v.i\n    push.i 32000\n    mul.i.i\n    push.l.v c\n" +
           offset(dc) + "    conv.v.i\n    add.i.i\n";
}

// to[r, c] = (from[r - 1, c] + from[r + 1, c] + from[r, c - 1] + from[r, c + 1]) * 0.25 for every
// cell inside the border.
inline std::string StencilPass(const std::string& from, const std::string& to, const std::string& label)
{
    const std::string element = "    push.v local." + from + "[]\n";
    const std::string cell = PackedIndex(-1, 0) + element + PackedIndex(1, 0) + element + "    add.v.v\n" +
                             PackedIndex(0, -1) + element + "    add.v.v\n" + PackedIndex(0, 1) + element +
                             "    add.v.v\n    push.d 0.25\n    mul.d.v\n" + PackedIndex(0, 0) + "    pop.v.v local." + to +
                             "[]\n";
    return listing::CountedLoop(label + "Rows", "r", 1, kSide - 1, listing::CountedLoop(label + "Cells", "c", 1, kSide - 1, cell));
}

// a[r, c] = (r * 7 + c * 3) mod 10 and b[r, c] = 0 for every cell; the passes; then
// a[50, 50] * 3 + a[1, 1] - a[98, 97].
inline std::string StencilSource()
{
    const std::string fill = R"(
    push.l.v r
    push.i.e 7
    mul.i.v
    push.l.v c
    push.i.e 3
    mul.i.v
    add.v.v
    push.i.e 10
    mod.i.v
)" + PackedIndex(0, 0) + "    pop.v.v local.a[]\n    push.i.e 0\n    conv.i.v\n" + PackedIndex(0, 0) +
                             "    pop.v.v local.b[]\n";
    const std::string passes = StencilPass("a", "b", "toB") + StencilPass("b", "a", "toA");
    return listing::CountedLoop("fillRows", "r", 0, kSide, listing::CountedLoop("fillCells", "c", 0, kSide, fill)) +
           listing::CountedLoop("passes", "p", 0, kPasses, passes) + R"(
    push.i 1600050
    push.v local.a[]
    push.i.e 3
    mul.i.v
    push.i 32001
    push.v local.a[]
    add.v.v
    push.i 3136097
    push.v local.a[]
    sub.v.v
    ret.v
)";
}

inline double StencilValue()
{
    std::vector<std::vector<double>> a(kSide, std::vector<double>(kSide)), b = a;
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c) a[size_t(r)][size_t(c)] = (r * 7 + c * 3) % 10;
    const auto pass = [](const std::vector<std::vector<double>>& from, std::vector<std::vector<double>>& to) {
        for (size_t r = 1; r + 1 < kSide; ++r)
            for (size_t c = 1; c + 1 < kSide; ++c)
                to[r][c] = (((from[r - 1][c] + from[r + 1][c]) + from[r][c - 1]) + from[r][c + 1]) * 0.25;
    };
    for (int p = 0; p < kPasses; ++p) {
        pass(a, b);
        pass(b, a);
    }
    return (a[50][50] * 3 + a[1][1]) - a[98][97];
}

// The neighbours of cell i, from the first: its offsets in the board.
constexpr int kNeighbours[8] = {-kLifeSide - 1, -kLifeSide, -kLifeSide + 1, -1, 1, kLifeSide - 1, kLifeSide, kLifeSide + 1};

// i = r * 64 + c
inline const std::string kCellIndex = "    push.l.v r\n    push.i.e 64\n    mul.i.v\n    push.l.v c\n    add.v.v\n"
                                      "    pop.v.v local.i\n";

// One generation from `from` into `to` over the cells inside the border.
inline std::string LifeGeneration(const std::string& from, const std::string& to, const std::string& label)
{
    std::string cell = kCellIndex + listing::SetLocal("n", 0);
    for (const int offset : kNeighbours) {
        cell += "    push.l.v n\n    push.l.v i\n" + listing::PushInt(offset < 0 ? -offset : offset) + "    " +
                (offset < 0 ? "sub" : "add") + ".i.v\n    conv.v.i\n    push.v local." + from +
                "[]\n    add.v.v\n    pop.v.v local.n\n";
    }
    cell += R"(    push.l.v n
    push.i.e 3
    set.i.v eq
    bt )" + label + R"(Alive
    push.l.v n
    push.i.e 2
    set.i.v eq
    bf )" + label + R"(Dead
    push.l.v i
    conv.v.i
    push.v local.)" + from + R"([]
    push.i.e 1
    set.i.v eq
    bf )" + label + R"(Dead
)" + label + R"(Alive:
    push.i.e 1
    pop.v.i local.v
    b )" + label + R"(Store
)" + label + R"(Dead:
    push.i.e 0
    pop.v.i local.v
)" + label + R"(Store:
    push.l.v v
    push.l.v i
    conv.v.i
    pop.v.v local.)" + to + "[]\n";
    return listing::CountedLoop(label + "Rows", "r", 1, kLifeSide - 1,
                                listing::CountedLoop(label + "Cells", "c", 1, kLifeSide - 1, cell));
}

// Both boards dead, then cell i inside the border alive where (i * 7919) mod 11 < 4; the
// generations, two a turn; then the live cells of the last board.
inline std::string LifeSource()
{
    constexpr int kCells = kLifeSide * kLifeSide;
    const std::string clear = "    push.i.e 0\n    conv.i.v\n    push.l.v i\n    conv.v.i\n    pop.v.v local.a[]\n"
                              "    push.i.e 0\n    conv.i.v\n    push.l.v i\n    conv.v.i\n    pop.v.v local.b[]\n";
    const std::string seed = kCellIndex + R"(
    push.l.v i
    push.i 7919
    mul.i.v
    push.i.e 11
    mod.i.v
    push.i.e 4
    set.i.v lt
    bf seedNext
    push.i.e 1
    conv.i.v
    push.l.v i
    conv.v.i
    pop.v.v local.a[]
seedNext:
)";
    const std::string sum = "    push.l.v total\n    push.l.v i\n    conv.v.i\n    push.v local.a[]\n    add.v.v\n"
                            "    pop.v.v local.total\n";
    return listing::CountedLoop("clear", "i", 0, kCells, clear) +
           listing::CountedLoop("seedRows", "r", 1, kLifeSide - 1,
                                listing::CountedLoop("seedCells", "c", 1, kLifeSide - 1, seed)) +
           listing::CountedLoop("generations", "g", 0, kGenerations / 2,
                                LifeGeneration("a", "b", "toB") + LifeGeneration("b", "a", "toA")) +
           listing::SetLocal("total", 0) + listing::CountedLoop("sum", "i", 0, kCells, sum) + "    push.l.v total\n    ret.v\n";
}

inline double LifeValue()
{
    constexpr int kCells = kLifeSide * kLifeSide;
    std::vector<int> a(kCells, 0), b(kCells, 0);
    for (int r = 1; r + 1 < kLifeSide; ++r)
        for (int c = 1; c + 1 < kLifeSide; ++c) {
            const int i = r * kLifeSide + c;
            a[size_t(i)] = (i * 7919) % 11 < 4 ? 1 : 0;
        }
    const auto generation = [](const std::vector<int>& from, std::vector<int>& to) {
        for (int r = 1; r + 1 < kLifeSide; ++r)
            for (int c = 1; c + 1 < kLifeSide; ++c) {
                const int i = r * kLifeSide + c;
                int n = 0;
                for (const int offset : kNeighbours) n += from[size_t(i + offset)];
                to[size_t(i)] = n == 3 || (n == 2 && from[size_t(i)] == 1) ? 1 : 0;
            }
    };
    for (int g = 0; g < kGenerations / 2; ++g) {
        generation(a, b);
        generation(b, a);
    }
    double total = 0;
    for (const int cell : a) total += cell;
    return total;
}

inline const char* const kLuaPrograms = R"(
local function stencil_pass(from, to)
    local r = 1
    while r < 99 do
        local c = 1
        while c < 99 do
            to[r][c] = (from[r - 1][c] + from[r + 1][c] + from[r][c - 1] + from[r][c + 1]) * 0.25
            c = c + 1
        end
        r = r + 1
    end
end

function stencil()
    local a, b = {}, {}
    local r = 0
    while r < 100 do
        local ra, rb = {}, {}
        local c = 0
        while c < 100 do
            ra[c] = (r * 7 + c * 3) % 10
            rb[c] = 0
            c = c + 1
        end
        a[r], b[r] = ra, rb
        r = r + 1
    end
    local p = 0
    while p < 10 do
        stencil_pass(a, b)
        stencil_pass(b, a)
        p = p + 1
    end
    return a[50][50] * 3 + a[1][1] - a[98][97]
end

local function life_generation(from, to)
    local r = 1
    while r < 63 do
        local c = 1
        while c < 63 do
            local i = r * 64 + c
            local n = 0
            n = n + from[i - 65]
            n = n + from[i - 64]
            n = n + from[i - 63]
            n = n + from[i - 1]
            n = n + from[i + 1]
            n = n + from[i + 63]
            n = n + from[i + 64]
            n = n + from[i + 65]
            local v
            if n == 3 or (n == 2 and from[i] == 1) then v = 1 else v = 0 end
            to[i] = v
            c = c + 1
        end
        r = r + 1
    end
end

function life()
    local a, b = {}, {}
    local i = 0
    while i < 4096 do
        a[i] = 0
        b[i] = 0
        i = i + 1
    end
    local r = 1
    while r < 63 do
        local c = 1
        while c < 63 do
            i = r * 64 + c
            if i * 7919 % 11 < 4 then a[i] = 1 end
            c = c + 1
        end
        r = r + 1
    end
    local g = 0
    while g < 20 do
        life_generation(a, b)
        life_generation(b, a)
        g = g + 1
    end
    local total = 0
    i = 0
    while i < 4096 do
        total = total + a[i]
        i = i + 1
    end
    return total
end
)";

}  // namespace computed_index
