// A motion path built point by point (as the motion planners and the level spawns build theirs):
// 10,000 points added to a path against 5,000 added to the same kind of path, in turn in the same
// iterations. Adding a point costs what it changes (the end of a smooth path, the closing segment),
// so twice the points cost about twice the time; a path rebuilt whole at every point would cost
// four times as much. Smooth paths at the default precision, over corners that split their curves.
// Also a smooth path's strip drawn (each position's segment search going on from the last one's)
// against the same positions each searched for from the path's start, in the same iterations.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "draw/motion_path.h"
#include "graphics/graphics_pass.h"
#include "graphics/user_primitive.h"
#include "support/bench_support.h"

namespace {

constexpr size_t kPoints = 5000;

struct Shape {
    const char* name;
    int32_t kind;
    bool closed;
};

constexpr Shape kShapes[] = {
    {"smooth open", PathKind::Smooth, false},
    {"smooth closed", PathKind::Smooth, true},
    {"straight closed", PathKind::Straight, true},
    {"straight open", PathKind::Straight, false},
};

// A zigzag with corners 60 units apart, the speeds varying.
std::vector<PathPoint> Zigzag(size_t count)
{
    std::vector<PathPoint> points;
    for (size_t i = 0; i < count; ++i)
        points.push_back({float(i) * 30.0f, i % 2 ? 60.0f : 0.0f, 50.0f + float(i % 7) * 10.0f});
    return points;
}

// Builds the path from nothing by adding the points one at a time; answers its length.
float BuildPointByPoint(CMotionPath& path, const Shape& shape, const std::vector<PathPoint>& points, size_t count)
{
    path.Load(shape.kind, shape.closed, kPathDefaultPrecision, {});
    for (size_t i = 0; i < count; ++i)
        path.AddPoint(points[i].x, points[i].y, points[i].speed);
    return path.Length();
}

void TwiceThePointsAgainstOnce(benchmark::State& state)
{
    const Shape& shape = kShapes[state.range(0)];
    const std::vector<PathPoint> points = Zigzag(2 * kPoints);
    CMotionPath twice, once;
    bench::TimeInTurn(
        state, [&] { benchmark::DoNotOptimize(BuildPointByPoint(twice, shape, points, 2 * kPoints)); },
        [&] { benchmark::DoNotOptimize(BuildPointByPoint(once, shape, points, kPoints)); });
}

// 60 corners of the zigzag at precision 8: a strip of about 1,000 vertices through a few thousand
// computed points.
constexpr size_t kDrawnCorners = 60;
constexpr int32_t kDrawnPrecision = 8;

// The strip's positions as a search from the start for each finds them, added as Draw adds them.
void StripSearchedFromTheStart(const CMotionPath& path)
{
    const int32_t pieces = static_cast<int32_t>(std::nearbyint(path.Length() / 4.0f));
    Draw_PrimitiveBegin(kBatchLineStrip, -1);
    for (int32_t j = 0; j <= pieces; ++j) {
        float x = 0.0f, y = 0.0f, speed = 0.0f;
        path.GetPosition(static_cast<float>(j) / static_cast<float>(pieces), x, y, speed);
        Draw_Vertex(x, y);
    }
    Draw_PrimitiveEnd();
}

void StripDrawnAgainstPositionsSearchedFromTheStart(benchmark::State& state)
{
    CMotionPath path;
    std::vector<PathPoint> points = Zigzag(kDrawnCorners);
    path.Load(PathKind::Smooth, false, kDrawnPrecision, std::move(points));
    GraphicsPass_Begin();
    bench::TimeInTurn(
        state, [&] { path.Draw(0.0f, 0.0f, true); }, [&] { StripSearchedFromTheStart(path); });
    state.counters["strip_vertices"] = UserPrimitive_State().count;
    state.counters["computed_points"] = static_cast<double>(path.ComputedPoints().size());
    GraphicsPass_Begin();
}

BENCHMARK(StripDrawnAgainstPositionsSearchedFromTheStart)->Unit(benchmark::kMicrosecond)->UseManualTime()->MinTime(0.5);

BENCHMARK(TwiceThePointsAgainstOnce)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(0.5);

}  // namespace

int main(int argc, char** argv)
{
    if (!bench::PinToCurrentCpu())
        std::fprintf(stderr, "note: the program could not be kept on one CPU\n");
    return bench::RunBenchmarks(argc, argv, [](const bench::RunTimes& times) {
        bench::RatioTable table(times, "A path built point by point: 10,000 points against 5,000 (ms per build)",
                                {.labelWidth = -40, .numberWidth = 12, .precision = 3, .unit = "ms"}, "path",
                                "10,000", "5,000");
        for (size_t i = 0; i < std::size(kShapes); ++i)
            table.RowAgainstCounter(std::string("path points, twice vs once: ") + kShapes[i].name,
                                    "TwiceThePointsAgainstOnce/" + std::to_string(i) + "/min_time:0.500/manual_time",
                                    bench::kBaselineCounter, 1, "about 2.0x");
        bench::RatioTable strip(times, "A smooth path's strip drawn (us per strip)",
                                {.labelWidth = -40, .numberWidth = 12, .precision = 3, .unit = "us"}, "strip",
                                "drawn", "searched from the start");
        strip.RowAgainstCounter("strip drawn vs searched from the start",
                                "StripDrawnAgainstPositionsSearchedFromTheStart/min_time:0.500/manual_time",
                                bench::kBaselineCounter, 1, "well under 1.0x");
    });
}
