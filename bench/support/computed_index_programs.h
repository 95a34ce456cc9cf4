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
    return R"(
    push.i.e 1
    pop.v.i local.r
)" + label + R"(Rows:
    push.l.v r
    push.i.e 99
    set.i.v lt
    bf )" + label + R"(Done
    push.i.e 1
    pop.v.i local.c
)" + label + R"(Cells:
    push.l.v c
    push.i.e 99
    set.i.v lt
    bf )" + label + R"(RowDone
)" + PackedIndex(-1, 0) + element + PackedIndex(1, 0) + element + "    add.v.v\n" + PackedIndex(0, -1) + element +
           "    add.v.v\n" + PackedIndex(0, 1) + element + "    add.v.v\n    push.d 0.25\n    mul.d.v\n" + PackedIndex(0, 0) +
           "    pop.v.v local." + to + R"([]
    push.l.v c
    push.i.e 1
    add.i.v
    pop.v.v local.c
    b )" + label + R"(Cells
)" + label + R"(RowDone:
    push.l.v r
    push.i.e 1
    add.i.v
    pop.v.v local.r
    b )" + label + R"(Rows
)" + label + R"(Done:
)";
}

// a[r, c] = (r * 7 + c * 3) mod 10 and b[r, c] = 0 for every cell; the passes; then
// a[50, 50] + a[1, 1] * 2 + a[98, 97] * 3.
inline std::string StencilSource()
{
    return R"(
    push.i.e 0
    pop.v.i local.r
fillRows:
    push.l.v r
    push.i.e 100
    set.i.v lt
    bf filled
    push.i.e 0
    pop.v.i local.c
fillCells:
    push.l.v c
    push.i.e 100
    set.i.v lt
    bf fillRowDone
    push.l.v r
    push.i.e 7
    mul.i.v
    push.l.v c
    push.i.e 3
    mul.i.v
    add.v.v
    push.i.e 10
    mod.i.v
)" + PackedIndex(0, 0) + R"(    pop.v.v local.a[]
    push.i.e 0
    conv.i.v
)" + PackedIndex(0, 0) + R"(    pop.v.v local.b[]
    push.l.v c
    push.i.e 1
    add.i.v
    pop.v.v local.c
    b fillCells
fillRowDone:
    push.l.v r
    push.i.e 1
    add.i.v
    pop.v.v local.r
    b fillRows
filled:
    push.i.e 0
    pop.v.i local.p
passes:
    push.l.v p
    push.i.e 10
    set.i.v lt
    bf done
)" + StencilPass("a", "b", "toB") + StencilPass("b", "a", "toA") + R"(
    push.l.v p
    push.i.e 1
    add.i.v
    pop.v.v local.p
    b passes
done:
    push.i 1600050
    push.v local.a[]
    push.i 32001
    push.v local.a[]
    push.i.e 2
    mul.i.v
    add.v.v
    push.i 3136097
    push.v local.a[]
    push.i.e 3
    mul.i.v
    add.v.v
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
    return (a[50][50] + a[1][1] * 2) + a[98][97] * 3;
}

// The neighbours of cell i, from the first: its offsets in the board.
constexpr int kNeighbours[8] = {-kLifeSide - 1, -kLifeSide, -kLifeSide + 1, -1, 1, kLifeSide - 1, kLifeSide, kLifeSide + 1};

// One generation from `from` into `to` over the cells inside the border.
inline std::string LifeGeneration(const std::string& from, const std::string& to, const std::string& label)
{
    std::string count = "    push.i.e 0\n    pop.v.i local.n\n";
    for (const int offset : kNeighbours) {
        count += "    push.l.v n\n    push.l.v i\n    push.i.e " + std::to_string(offset < 0 ? -offset : offset) + "\n    " +
                 (offset < 0 ? "sub" : "add") + ".i.v\n    conv.v.i\n    push.v local." + from +
                 "[]\n    add.v.v\n    pop.v.v local.n\n";
    }
    return R"(
    push.i.e 1
    pop.v.i local.r
)" + label + R"(Rows:
    push.l.v r
    push.i.e 63
    set.i.v lt
    bf )" + label + R"(Done
    push.i.e 1
    pop.v.i local.c
)" + label + R"(Cells:
    push.l.v c
    push.i.e 63
    set.i.v lt
    bf )" + label + R"(RowDone
    push.l.v r
    push.i.e 64
    mul.i.v
    push.l.v c
    add.v.v
    pop.v.v local.i
)" + count + R"(    push.l.v n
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
    pop.v.v local.)" + to + R"([]
    push.l.v c
    push.i.e 1
    add.i.v
    pop.v.v local.c
    b )" + label + R"(Cells
)" + label + R"(RowDone:
    push.l.v r
    push.i.e 1
    add.i.v
    pop.v.v local.r
    b )" + label + R"(Rows
)" + label + R"(Done:
)";
}

// Both boards dead, then cell i inside the border alive where (i * 7919) mod 11 < 4; the
// generations, two a turn; then the live cells of the last board.
inline std::string LifeSource()
{
    return R"(
    push.i.e 0
    pop.v.i local.i
clear:
    push.l.v i
    push.i 4096
    set.i.v lt
    bf cleared
    push.i.e 0
    conv.i.v
    push.l.v i
    conv.v.i
    pop.v.v local.a[]
    push.i.e 0
    conv.i.v
    push.l.v i
    conv.v.i
    pop.v.v local.b[]
    push.l.v i
    push.i.e 1
    add.i.v
    pop.v.v local.i
    b clear
cleared:
    push.i.e 1
    pop.v.i local.r
seedRows:
    push.l.v r
    push.i.e 63
    set.i.v lt
    bf seeded
    push.i.e 1
    pop.v.i local.c
seedCells:
    push.l.v c
    push.i.e 63
    set.i.v lt
    bf seedRowDone
    push.l.v r
    push.i.e 64
    mul.i.v
    push.l.v c
    add.v.v
    pop.v.v local.i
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
    push.l.v c
    push.i.e 1
    add.i.v
    pop.v.v local.c
    b seedCells
seedRowDone:
    push.l.v r
    push.i.e 1
    add.i.v
    pop.v.v local.r
    b seedRows
seeded:
    push.i.e 0
    pop.v.i local.g
generations:
    push.l.v g
    push.i.e 20
    set.i.v lt
    bf counted
)" + LifeGeneration("a", "b", "toB") + LifeGeneration("b", "a", "toA") + R"(
    push.l.v g
    push.i.e 1
    add.i.v
    pop.v.v local.g
    b generations
counted:
    push.i.e 0
    pop.v.i local.total
    push.i.e 0
    pop.v.i local.i
sum:
    push.l.v i
    push.i 4096
    set.i.v lt
    bf done
    push.l.v total
    push.l.v i
    conv.v.i
    push.v local.a[]
    add.v.v
    pop.v.v local.total
    push.l.v i
    push.i.e 1
    add.i.v
    pop.v.v local.i
    b sum
done:
    push.l.v total
    ret.v
)";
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
    return a[50][50] + a[1][1] * 2 + a[98][97] * 3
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
