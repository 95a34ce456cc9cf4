// Loops as a compiler lays them out, each against the same loop in Lua 5.4, whose numbers are of
// the types the bytecode pushes: ints where it pushes ints (push.i.e), reals where it pushes reals
// (push.d) or a built-in gives one (ds_grid cells). Where the program suite
// (script_suite_vs_lua.cpp) writes its loops in the shapes the dispatch loop knows best, these
// take the other forms a compiled game is full of: a counter started from an int (pop.v.i),
// locals read by the general push (push.v local.x), an int on the left of an operator (add.v.i), arithmetic chains of three and more operands, texts joined from
// built-in results, map keys that are texts, grid cells by nested loops, results kept in locals
// between script calls, array elements at computed indices and a global summed in a loop:
//   arith        2M steps: sum = sum + i * 3 - i mod 5, every local by push.v local
//   arith_fast   2M steps: sum += i * i / 7 - i * 0.25, locals by push.l.v
//   strings      2,000 texts of 100 chr(65 + i mod 26) each, their lengths summed
//   ds_map       200,000 ds_map_set + ds_map_find_value over 1,000 text keys kept in an array
//   ds_grid      20 passes over a 100 x 100 grid: v = ds_grid_get + x * y, ds_grid_set, sum += v
//   fib          fib(24) with both calls' results kept in locals
//   arrays       a[i] = a[i - 1] + i for 1M elements
//   bar_add      2M steps: global.bar += i
//   shell_sort   a shell sort (gaps halved from 50,000) of 100,000 reals in a local array
//   calls3       1M calls of a script of three arguments that keeps two locals
//   text_keys    100,000 text keys made, set and found in a ds_map
//   priority_min / priority_max
//                a ds_priority of 2,000 reals, then 20,000 turns of: delete the least (greatest), add
//                it back past every other, sum it and the new least (greatest); Lua: a binary heap
//   stencil      10 passes over a 100 x 100 board of reals, a[r, c] by the packed index both ways
//   life         40 generations of the game of life on a 64 x 64 board in one array, a[i + k]
//                (support/computed_index_programs.h)
// The bytecode is written in the listing's mnemonics, put in a container by the container writer
// and loaded through the runner's own chunk loaders. Each iteration runs both sides, the order
// turning every iteration; each must compute the value worked out here in C++.
#include <benchmark/benchmark.h>

#include <cmath>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "container_writer/container_writer.h"
#include "core/value.h"
#include "script/code.h"
#include "script/script_table.h"
#include "support/bench_game.h"
#include "support/bench_programs.h"
#include "support/bench_support.h"
#include "support/computed_index_programs.h"
#include "support/frame_pairs.h"
#include "support/lua_programs.h"

GS_BENCH_COUNT_OPERATOR_NEW()

namespace {

constexpr double kSteps = 2000000;

// var sum = 0; var i = 0; while (i < 2000000) { sum = sum + i * 3 - i mod 5; i += 1 }
const char* const kArith = R"(
    push.i.e 0
    pop.v.i local.sum
    push.i.e 0
    pop.v.i local.i
loop:
    push.v local.i
    push.i 2000000
    set.i.v lt
    bf done
    push.v local.sum
    push.v local.i
    push.i.e 3
    mul.i.v
    add.v.v
    push.v local.i
    push.i.e 5
    mod.i.v
    sub.v.v
    pop.v.v local.sum
    push.v local.i
    push.i.e 1
    add.i.v
    pop.v.v local.i
    b loop
done:
    push.v local.sum
    ret.v
)";

double ArithValue()
{
    double sum = 0;
    for (double i = 0; i < kSteps; i += 1)
        sum = (sum + i * 3) - std::fmod(i, 5.0);
    return sum;
}

// var sum = 0; for (var i = 0; i < 2000000; i++) sum += i * i / 7 - i * 0.25
const char* const kArithFast = R"(
    push.i.e 0
    pop.v.i local.sum
    push.i.e 0
    pop.v.i local.i
loop:
    push.l.v i
    push.i 2000000
    set.i.v lt
    bf done
    push.l.v sum
    push.l.v i
    push.l.v i
    mul.v.v
    push.i.e 7
    div.i.v
    push.l.v i
    push.d 0.25
    mul.d.v
    sub.v.v
    add.v.v
    pop.v.v local.sum
    push.l.v i
    push.i.e 1
    add.i.v
    pop.v.v local.i
    b loop
done:
    push.l.v sum
    ret.v
)";

double ArithFastValue()
{
    double sum = 0;
    for (double i = 0; i < kSteps; i += 1)
        sum = sum + ((i * i) / 7 - i * 0.25);
    return sum;
}

// total = 0; for r < 2000 { s = ""; for i < 100 { s = s + chr(65 + i mod 26) } total += string_length(s) }
const char* const kStrings = R"(
    push.i.e 0
    pop.v.i local.total
    push.i.e 0
    pop.v.i local.r
texts:
    push.l.v r
    push.i 2000
    set.i.v lt
    bf done
    push.s ""
    pop.v.s local.s
    push.i.e 0
    pop.v.i local.i
appends:
    push.l.v i
    push.i.e 100
    set.i.v lt
    bf measured
    push.l.v s
    push.i.e 65
    push.l.v i
    push.i.e 26
    mod.i.v
    add.v.i
    call.i chr 1
    add.v.v
    pop.v.v local.s
    push.l.v i
    push.i.e 1
    add.i.v
    pop.v.v local.i
    b appends
measured:
    push.l.v total
    push.l.v s
    call.i string_length 1
    add.v.v
    pop.v.v local.total
    push.l.v r
    push.i.e 1
    add.i.v
    pop.v.v local.r
    b texts
done:
    push.l.v total
    ret.v
)";

constexpr double kStringsValue = 2000.0 * 100;

// keys[j] = "k" + string(j) for j < 1000; m = ds_map_create();
// for r < 200000 { k = keys[r mod 1000]; ds_map_set(m, k, r); sum += ds_map_find_value(m, k) }
const char* const kMap = R"(
    push.i.e 0
    pop.v.i local.j
fill:
    push.l.v j
    push.i 1000
    set.i.v lt
    bf filled
    push.s "k"
    push.l.v j
    call.i string 1
    add.v.s
    push.l.v j
    conv.v.i
    pop.v.v local.keys[]
    push.l.v j
    push.i.e 1
    add.i.v
    pop.v.v local.j
    b fill
filled:
    call.i ds_map_create 0
    pop.v.v local.m
    push.i.e 0
    pop.v.i local.sum
    push.i.e 0
    pop.v.i local.r
loop:
    push.l.v r
    push.i 200000
    set.i.v lt
    bf done
    push.l.v r
    push.i 1000
    mod.i.v
    conv.v.i
    push.v local.keys[]
    pop.v.v local.k
    push.l.v r
    push.l.v k
    push.l.v m
    call.i ds_map_set 3
    popz.v
    push.l.v sum
    push.l.v k
    push.l.v m
    call.i ds_map_find_value 2
    add.v.v
    pop.v.v local.sum
    push.l.v r
    push.i.e 1
    add.i.v
    pop.v.v local.r
    b loop
done:
    push.l.v m
    call.i ds_map_destroy 1
    popz.v
    push.l.v sum
    ret.v
)";

constexpr double kMapValue = 200000.0 * 199999 / 2;

// g = ds_grid_create(100, 100); for pass < 20, y < 100, x < 100 { v = ds_grid_get(g, x, y) + x * y;
// ds_grid_set(g, x, y, v); sum += v }
const char* const kGrid = R"(
    push.i.e 100
    conv.i.v
    push.i.e 100
    conv.i.v
    call.i ds_grid_create 2
    pop.v.v local.g
    push.i.e 0
    pop.v.i local.sum
    push.i.e 0
    pop.v.i local.pass
passes:
    push.l.v pass
    push.i.e 20
    set.i.v lt
    bf done
    push.i.e 0
    pop.v.i local.y
rows:
    push.l.v y
    push.i.e 100
    set.i.v lt
    bf rowsDone
    push.i.e 0
    pop.v.i local.x
cells:
    push.l.v x
    push.i.e 100
    set.i.v lt
    bf cellsDone
    push.l.v y
    push.l.v x
    push.l.v g
    call.i ds_grid_get 3
    push.l.v x
    push.l.v y
    mul.v.v
    add.v.v
    pop.v.v local.v
    push.l.v v
    push.l.v y
    push.l.v x
    push.l.v g
    call.i ds_grid_set 4
    popz.v
    push.l.v sum
    push.l.v v
    add.v.v
    pop.v.v local.sum
    push.l.v x
    push.i.e 1
    add.i.v
    pop.v.v local.x
    b cells
cellsDone:
    push.l.v y
    push.i.e 1
    add.i.v
    pop.v.v local.y
    b rows
rowsDone:
    push.l.v pass
    push.i.e 1
    add.i.v
    pop.v.v local.pass
    b passes
done:
    push.l.v g
    call.i ds_grid_destroy 1
    popz.v
    push.l.v sum
    ret.v
)";

double GridValue()
{
    std::vector<double> cells(100 * 100, 0.0);
    double sum = 0;
    for (int pass = 0; pass < 20; ++pass)
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                double& cell = cells[size_t(y * 100 + x)];
                cell = cell + double(x) * double(y);
                sum += cell;
            }
    return sum;
}

// fib2(n): if (n < 2) return n; var a = fib2(n - 1); var b = fib2(n - 2); return a + b
const char* const kFib = R"(
    push.b.v argument0
    push.i.e 2
    set.i.v lt
    bf recurse
    push.b.v argument0
    ret.v
recurse:
    push.b.v argument0
    push.i.e 1
    sub.i.v
    call.i fib2 1
    pop.v.v local.a
    push.b.v argument0
    push.i.e 2
    sub.i.v
    call.i fib2 1
    pop.v.v local.b
    push.l.v a
    push.l.v b
    add.v.v
    ret.v
)";

const char* const kFibCall = R"(
    push.i.e 24
    conv.i.v
    call.i fib2 1
    ret.v
)";

constexpr double kFibValue = 46368;

// a[0] = 0; for (i = 1; i < 1000000; i++) a[i] = a[i - 1] + i; return a[999999]
const char* const kArrays = R"(
    push.i.e 0
    push.i.e 0
    pop.v.i local.a[]
    push.i.e 1
    pop.v.i local.i
fill:
    push.l.v i
    push.i 1000000
    set.i.v lt
    bf done
    push.l.v i
    push.i.e 1
    sub.i.v
    conv.v.i
    push.v local.a[]
    push.l.v i
    add.v.v
    push.l.v i
    conv.v.i
    pop.v.v local.a[]
    push.l.v i
    push.i.e 1
    add.i.v
    pop.v.v local.i
    b fill
done:
    push.i 999999
    push.v local.a[]
    ret.v
)";

constexpr double kArraysValue = 1000000.0 * 999999 / 2;

// global.bar = 0; for (var i = 0; i < 2000000; i++) global.bar += i
const char* const kBarAdd = R"(
    push.i.e 0
    pop.v.i global.bar
    push.i.e 0
    pop.v.i local.i
loop:
    push.l.v i
    push.i 2000000
    set.i.v lt
    bf done
    push.g.v bar
    push.l.v i
    add.v.v
    pop.v.v global.bar
    push.l.v i
    push.i.e 1
    add.i.v
    pop.v.v local.i
    b loop
done:
    push.g.v bar
    ret.v
)";

constexpr double kBarAddValue = kSteps * (kSteps - 1) / 2;

constexpr int32_t kSortCount = 100000;

// for (i = 0; i < 100000; i++) a[i] = ((i * 7919) mod 100003) * 0.5; then the shell sort:
// gap = 50000; while (gap > 0) { for (i = gap; i < 100000; i++) { t = a[i]; j = i;
// while (j >= gap && a[j - gap] > t) { a[j] = a[j - gap]; j -= gap } a[j] = t } gap = gap div 2 }
// return a[1] + a[50000] * 2 + a[99999] * 3. The && jumps out on its first false test.
const char* const kShellSort = R"(
    push.i.e 0
    pop.v.i local.i
fill:
    push.l.v i
    push.i 100000
    set.i.v lt
    bf filled
    push.l.v i
    push.i 7919
    mul.i.v
    push.i 100003
    mod.i.v
    push.d 0.5
    mul.d.v
    push.l.v i
    conv.v.i
    pop.v.v local.a[]
    push.l.v i
    push.i.e 1
    add.i.v
    pop.v.v local.i
    b fill
filled:
    push.i 50000
    pop.v.i local.gap
gaps:
    push.l.v gap
    push.i.e 0
    set.i.v gt
    bf sorted
    push.l.v gap
    pop.v.v local.i
outer:
    push.l.v i
    push.i 100000
    set.i.v lt
    bf gapDone
    push.l.v i
    conv.v.i
    push.v local.a[]
    pop.v.v local.t
    push.l.v i
    pop.v.v local.j
inner:
    push.l.v j
    push.l.v gap
    set.v.v ge
    bf place
    push.l.v j
    push.l.v gap
    sub.v.v
    conv.v.i
    push.v local.a[]
    push.l.v t
    set.v.v gt
    bf place
    push.l.v j
    push.l.v gap
    sub.v.v
    conv.v.i
    push.v local.a[]
    push.l.v j
    conv.v.i
    pop.v.v local.a[]
    push.l.v j
    push.l.v gap
    sub.v.v
    pop.v.v local.j
    b inner
place:
    push.l.v t
    push.l.v j
    conv.v.i
    pop.v.v local.a[]
    push.l.v i
    push.i.e 1
    add.i.v
    pop.v.v local.i
    b outer
gapDone:
    push.l.v gap
    push.i.e 2
    rem.i.v
    pop.v.v local.gap
    b gaps
sorted:
    push.i.e 1
    push.v local.a[]
    push.i 50000
    push.v local.a[]
    push.i.e 2
    mul.i.v
    add.v.v
    push.i 99999
    push.v local.a[]
    push.i.e 3
    mul.i.v
    add.v.v
    ret.v
)";

double ShellSortValue()
{
    std::vector<double> a(kSortCount);
    for (int32_t i = 0; i < kSortCount; ++i)
        a[size_t(i)] = double((i * 7919) % 100003) * 0.5;
    for (int32_t gap = kSortCount / 2; gap > 0; gap /= 2)
        for (int32_t i = gap; i < kSortCount; ++i) {
            const double t = a[size_t(i)];
            int32_t j = i;
            for (; j >= gap && a[size_t(j - gap)] > t; j -= gap)
                a[size_t(j)] = a[size_t(j - gap)];
            a[size_t(j)] = t;
        }
    return a[1] + a[50000] * 2 + a[99999] * 3;
}

// mix3(a, b, c): var d = a * b; var e = d - c; return e + a. Then
// sum = 0; for (i = 0; i < 1000000; i++) sum = sum + mix3(i, 3, i mod 7)
const char* const kMix3 = R"(
    push.b.v argument0
    push.b.v argument1
    mul.v.v
    pop.v.v local.d
    push.l.v d
    push.b.v argument2
    sub.v.v
    pop.v.v local.e
    push.l.v e
    push.b.v argument0
    add.v.v
    ret.v
)";

const char* const kCalls3 = R"(
    push.i.e 0
    pop.v.i local.sum
    push.i.e 0
    pop.v.i local.i
loop:
    push.l.v i
    push.i 1000000
    set.i.v lt
    bf done
    push.l.v sum
    push.l.v i
    push.i.e 7
    mod.i.v
    push.i.e 3
    conv.i.v
    push.l.v i
    call.i mix3 3
    add.v.v
    pop.v.v local.sum
    push.l.v i
    push.i.e 1
    add.i.v
    pop.v.v local.i
    b loop
done:
    push.l.v sum
    ret.v
)";

double Calls3Value()
{
    double sum = 0;
    for (double i = 0; i < 1000000; i += 1) {
        const double d = i * 3;
        const double e = d - std::fmod(i, 7.0);
        sum = sum + (e + i);
    }
    return sum;
}

// m = ds_map_create(); for (i = 0; i < 100000; i++) ds_map_set(m, "key" + string(i), i);
// for (i = 0; i < 100000; i++) sum += ds_map_find_value(m, "key" + string(i)); ds_map_destroy(m)
const char* const kTextKeys = R"(
    call.i ds_map_create 0
    pop.v.v local.m
    push.i.e 0
    pop.v.i local.i
fill:
    push.l.v i
    push.i 100000
    set.i.v lt
    bf filled
    push.l.v i
    push.s "key"
    push.l.v i
    call.i string 1
    add.v.s
    push.l.v m
    call.i ds_map_set 3
    popz.v
    push.l.v i
    push.i.e 1
    add.i.v
    pop.v.v local.i
    b fill
filled:
    push.i.e 0
    pop.v.i local.sum
    push.i.e 0
    pop.v.i local.i
find:
    push.l.v i
    push.i 100000
    set.i.v lt
    bf done
    push.l.v sum
    push.s "key"
    push.l.v i
    call.i string 1
    add.v.s
    push.l.v m
    call.i ds_map_find_value 2
    add.v.v
    pop.v.v local.sum
    push.l.v i
    push.i.e 1
    add.i.v
    pop.v.v local.i
    b find
done:
    push.l.v m
    call.i ds_map_destroy 1
    popz.v
    push.l.v sum
    ret.v
)";

constexpr double kTextKeysValue = 100000.0 * 99999 / 2;

// p = ds_priority_create();
// for (i = 0; i < 2000; i++) ds_priority_add(p, i, (i * 1103515245 + 12345) mod 2147483648)
// for (r = 0; r < 20000; r++) { a = delete(p); ds_priority_add(p, a, next(r)); sum += a + find(p) }
// with delete and find of the least and next(r) = 2147483648 + r, or of the greatest and -1 - r:
// the priorities (reals) are all different, in no order, and an entry added back lies past them.
std::string PriorityProgram(const char* remove, const char* find, const char* next)
{
    return std::string(R"(
    call.i ds_priority_create 0
    pop.v.v local.p
    push.i.e 0
    pop.v.i local.i
fill:
    push.l.v i
    push.i 2000
    set.i.v lt
    bf filled
    push.l.v i
    push.d 1103515245
    mul.d.v
    push.d 12345
    add.d.v
    push.d 2147483648
    mod.d.v
    push.l.v i
    push.l.v p
    call.i ds_priority_add 3
    popz.v
    push.l.v i
    push.i.e 1
    add.i.v
    pop.v.v local.i
    b fill
filled:
    push.i.e 0
    pop.v.i local.sum
    push.i.e 0
    pop.v.i local.r
loop:
    push.l.v r
    push.i 20000
    set.i.v lt
    bf done
    push.l.v p
    call.i )") + remove + R"( 1
    pop.v.v local.a
)" + next + R"(
    push.l.v a
    push.l.v p
    call.i ds_priority_add 3
    popz.v
    push.l.v sum
    push.l.v a
    add.v.v
    push.l.v p
    call.i )" + find + R"( 1
    add.v.v
    pop.v.v local.sum
    push.l.v r
    push.i.e 1
    add.i.v
    pop.v.v local.r
    b loop
done:
    push.l.v p
    call.i ds_priority_destroy 1
    popz.v
    push.l.v sum
    ret.v
)";
}

const std::string kPriorityMin = PriorityProgram("ds_priority_delete_min", "ds_priority_find_min", R"(
    push.d 2147483648
    push.l.v r
    add.v.d)");
const std::string kPriorityMax = PriorityProgram("ds_priority_delete_max", "ds_priority_find_max", R"(
    push.d -1
    push.l.v r
    sub.v.d)");

// The same turns worked out here, on a queue that keeps its entries in priority order: the
// priorities are all different, so no tie decides anything.
double PriorityValue(bool least)
{
    std::map<double, double> queue;
    for (int i = 0; i < 2000; ++i) queue[std::fmod(i * 1103515245.0 + 12345.0, 2147483648.0)] = i;
    double sum = 0;
    for (int r = 0; r < 20000; ++r) {
        const auto taken = least ? queue.begin() : std::prev(queue.end());
        const double a = taken->second;
        queue.erase(taken);
        queue[least ? 2147483648.0 + r : -1.0 - r] = a;
        sum += a + (least ? queue.begin()->second : std::prev(queue.end())->second);
    }
    return sum;
}

const char* const kLuaPrograms = R"(
function arith()
    local sum = 0
    local i = 0
    while i < 2000000 do
        sum = sum + i * 3 - i % 5
        i = i + 1
    end
    return sum
end

function arith_fast()
    local sum = 0
    local i = 0
    while i < 2000000 do
        sum = sum + (i * i / 7 - i * 0.25)
        i = i + 1
    end
    return sum
end

local char = string.char
function strings()
    local total = 0
    local r = 0
    while r < 2000 do
        local s = ""
        local i = 0
        while i < 100 do
            s = s .. char(65 + i % 26)
            i = i + 1
        end
        total = total + #s
        r = r + 1
    end
    return total
end

function ds_map()
    local keys = {}
    local j = 0
    while j < 1000 do
        keys[j] = "k" .. tostring(j)
        j = j + 1
    end
    local m = {}
    local sum = 0
    local r = 0
    while r < 200000 do
        local k = keys[r % 1000]
        m[k] = r
        sum = sum + m[k]
        r = r + 1
    end
    return sum
end

function ds_grid()
    local g = {}
    for c = 0, 100 * 100 - 1 do g[c] = 0.0 end
    local sum = 0
    local pass = 0
    while pass < 20 do
        local y = 0
        while y < 100 do
            local x = 0
            while x < 100 do
                local v = g[y * 100 + x] + x * y
                g[y * 100 + x] = v
                sum = sum + v
                x = x + 1
            end
            y = y + 1
        end
        pass = pass + 1
    end
    return sum
end

local function fib2(n)
    if n < 2 then return n end
    local a = fib2(n - 1)
    local b = fib2(n - 2)
    return a + b
end
function fib() return fib2(24) end

function arrays()
    local a = {}
    a[0] = 0
    local i = 1
    while i < 1000000 do
        a[i] = a[i - 1] + i
        i = i + 1
    end
    return a[999999]
end

function bar_add()
    bar = 0
    local i = 0
    while i < 2000000 do
        bar = bar + i
        i = i + 1
    end
    return bar
end

function shell_sort()
    local a = {}
    local n = 100000
    local i = 0
    while i < n do
        a[i] = ((i * 7919) % 100003) * 0.5
        i = i + 1
    end
    local gap = 50000
    while gap > 0 do
        i = gap
        while i < n do
            local t = a[i]
            local j = i
            while j >= gap and a[j - gap] > t do
                a[j] = a[j - gap]
                j = j - gap
            end
            a[j] = t
            i = i + 1
        end
        gap = gap // 2
    end
    return a[1] + a[50000] * 2 + a[99999] * 3
end

local function mix3(a, b, c)
    local d = a * b
    local e = d - c
    return e + a
end
function calls3()
    local sum = 0
    local i = 0
    while i < 1000000 do
        sum = sum + mix3(i, 3, i % 7)
        i = i + 1
    end
    return sum
end

function text_keys()
    local m = {}
    local i = 0
    while i < 100000 do
        m["key" .. tostring(i)] = i
        i = i + 1
    end
    local sum = 0
    i = 0
    while i < 100000 do
        sum = sum + m["key" .. tostring(i)]
        i = i + 1
    end
    return sum
end

-- A binary heap of priorities and values; `before` orders two priorities.
local function heap(before)
    local hp, hv, n = {}, {}, 0
    local h = {}
    function h.push(p, v)
        n = n + 1
        local i = n
        while i > 1 do
            local parent = i // 2
            if not before(p, hp[parent]) then break end
            hp[i] = hp[parent]
            hv[i] = hv[parent]
            i = parent
        end
        hp[i] = p
        hv[i] = v
    end
    function h.pop()
        local top = hv[1]
        local p, v = hp[n], hv[n]
        hp[n] = nil
        hv[n] = nil
        n = n - 1
        local i = 1
        while true do
            local c = i * 2
            if c > n then break end
            if c < n and before(hp[c + 1], hp[c]) then c = c + 1 end
            if not before(hp[c], p) then break end
            hp[i] = hp[c]
            hv[i] = hv[c]
            i = c
        end
        if n > 0 then
            hp[i] = p
            hv[i] = v
        end
        return top
    end
    function h.top() return hv[1] end
    return h
end

local function priority_turns(before, next)
    local h = heap(before)
    for i = 0, 1999 do h.push((i * 1103515245.0 + 12345.0) % 2147483648.0, i) end
    local sum = 0
    for r = 0, 19999 do
        local a = h.pop()
        h.push(next(r), a)
        sum = sum + a + h.top()
    end
    return sum
end

function priority_min()
    return priority_turns(function(a, b) return a < b end, function(r) return 2147483648.0 + r end)
end

function priority_max()
    return priority_turns(function(a, b) return a > b end, function(r) return -1.0 - r end)
end
)";

const std::string kStencil = computed_index::StencilSource();
const std::string kLife = computed_index::LifeSource();

const BenchProgram kPrograms[] = {
    {"arith", kArith, ArithValue(), true},
    {"arith_fast", kArithFast, ArithFastValue(), true},
    {"strings", kStrings, kStringsValue, false},
    {"ds_map", kMap, kMapValue, false},
    {"ds_grid", kGrid, GridValue(), false},
    {"fib", kFibCall, kFibValue, false},
    {"arrays", kArrays, kArraysValue, false},
    {"bar_add", kBarAdd, kBarAddValue, true},
    {"shell_sort", kShellSort, ShellSortValue(), false},
    {"calls3", kCalls3, Calls3Value(), true},
    {"text_keys", kTextKeys, kTextKeysValue, false},
    {"priority_min", kPriorityMin.c_str(), PriorityValue(true), false},
    {"priority_max", kPriorityMax.c_str(), PriorityValue(false), false},
    {"stencil", kStencil.c_str(), computed_index::StencilValue(), false},
    {"life", kLife.c_str(), computed_index::LifeValue(), false},
};
constexpr int kProgramCount = int(sizeof kPrograms / sizeof kPrograms[0]);

BenchProgramGame& Game()
{
    static BenchProgramGame game({{"fib2", kFib, 1}, {"mix3", kMix3, 3}}, kPrograms);
    return game;
}

LuaPrograms& Lua()
{
    static LuaPrograms lua((std::string(kLuaPrograms) + computed_index::kLuaPrograms).c_str());
    return lua;
}

// The bytecode run's time is the iteration's; Lua's goes to the "lua_ns" counter. Both are the
// thread's CPU time: on a loaded machine the wall clock also counts the time other programs held
// the CPU.
void RunAgainstLua(benchmark::State& state)
{
    const BenchProgram& program = kPrograms[state.range(0)];
    BenchProgramGame& game = Game();
    LuaPrograms& lua = Lua();
    if (!game.ready) {
        state.SkipWithError("the bytecode game did not load");
        return;
    }
    CCode* code = game.codes[size_t(state.range(0))];
    if (!ComputesItsValue(state, program, "bytecode", RunCodeForReal(code)) ||
        !ComputesItsValue(state, program, "Lua", lua.Ready() ? lua.Run(program.name) : -1))
        return;
    TimeAgainstLua(state, code, lua, program.name, program.allocationFree);
}

BENCHMARK(RunAgainstLua)->DenseRange(0, kProgramCount - 1)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

}  // namespace

int main(int argc, char** argv)
{
    if (!bench::PinToCurrentCpu())
        std::fprintf(stderr, "note: the program could not be kept on one CPU\n");
    return bench::RunBenchmarks(argc, argv, [](const bench::RunTimes& times) {
        bench::RatioTable table(times, "Loops as a compiler lays them out, bytecode against Lua 5.4 (ms per run)",
                                {.labelWidth = -34, .numberWidth = 12, .precision = 3, .unit = "ms"}, "loop", "bytecode",
                                "lua");
        // A priority queue answers by a scan of its entries, where the heap takes a path: twice the
        // heap's time is its goal.
        for (int i = 0; i < kProgramCount; ++i) {
            const bool scan = std::string(kPrograms[i].name).rfind("priority_", 0) == 0;
            table.RowAgainstCounter(std::string("loop ") + kPrograms[i].name + " vs Lua 5.4",
                                    "RunAgainstLua/" + std::to_string(i) + "/min_time:1.000/manual_time", "lua_ns", 1,
                                    scan ? "at most 2.0x" : "at most 1.0x");
        }
    });
}
