// A game shader's uniforms set through the GL device (the chosen program's checks, its GL program
// made current, the call of the uniform's type) against the same GL calls made straight, 16 vec4
// sets per iteration with the program chosen. The hot path must allocate nothing.
#include <benchmark/benchmark.h>

#include "support/bench_support.h"
#include "support/gl_bench_device.h"
#include "graphics/gl/gl_device.h"
#include "graphics/shaders.h"

// Times sixteen vec4 uniform sets per iteration through the GL device, then the same sets as bare
// GL calls, and prints the two side by side. Both benchmarks start the device, build and choose
// one small tint program through a shared helper, run their loop, then unchoose and release the
// program before stopping the device. The device run also takes an allocation snapshot before its
// loop and fails if anything was allocated by the loop's end.
GS_BENCH_COUNT_OPERATOR_NEW()

namespace {

constexpr int32_t kSets = 16;

constexpr const char* kVertex = R"(#version 330 core
in vec3 in_Position;
in vec4 in_Colour;
uniform mat4 cl_Matrices[5];
out vec4 v_colour;
void main()
{
    gl_Position = cl_Matrices[4] * vec4(in_Position, 1.0);
    v_colour = in_Colour;
}
)";

// The output must depend on u_tint: a GL compiler may drop a uniform that has no effect, and it
// would then have no location to set.
constexpr const char* kFragment = R"(#version 330 core
in vec4 v_colour;
uniform vec4 u_tint;
out vec4 o_colour;
void main()
{
    o_colour = v_colour * u_tint;
}
)";

// The program built and chosen, with its tint uniform; false (the benchmark skipped) when it failed.
bool ChooseTintProgram(benchmark::State& state, uint32_t& program, ShaderUniformInfo& tint)
{
    const char* const attributes[] = {"in_Position", "in_Colour"};
    ShaderProgramSource text;
    text.name = "tint";
    text.vertex = kVertex;
    text.fragment = kFragment;
    text.attributes = attributes;
    text.attributeCount = 2;
    const ShaderProgramBuild built = bench::GlDevice().BuildShaderProgram(text);
    for (const ShaderUniformInfo& uniform : built.uniforms)
        if (uniform.name == "u_tint") tint = uniform;
    program = built.program;
    // GL numbers uniform locations from 0 and reports -1 for a name that is not active, so 0 must
    // pass this test. For the program handle it is 0 that means failure.
    if (program == 0 || tint.location < 0) {
        state.SkipWithError("the tint program did not build");
        return false;
    }
    bench::GlDevice().UseShaderProgram(program);
    return true;
}

void BM_UniformSetsThroughTheDevice(benchmark::State& state)
{
    if (!bench::StartGlDevice(state, 64, 64)) return;
    uint32_t program = 0;
    ShaderUniformInfo tint;
    // A failed build skips only this block, so the device that was started is still stopped below.
    if (ChooseTintProgram(state, program, tint)) {
        GlGraphicsDevice& device = bench::GlDevice();
        float values[4] = {0.5f, 0.25f, 1.0f, 1.0f};
        const bench::AllocationSnapshot before = bench::AllocationSnapshot::Take();
        for (auto _ : state) {
            for (int32_t i = 0; i < kSets; ++i) {
                // The first component runs from 0 to 15 and starts again at 0, so no set repeats
                // the value sent just before it.
                values[0] = float(i);
                device.SetShaderUniformFloats(tint, values, 1);
            }
        }
        // Checked before the program is released, so that teardown cannot count against the loop.
        bench::FailIfAllocatedSince(state, before);
        device.UseShaderProgram(0);
        device.ReleaseShaderProgram(program);
    }
    bench::StopGlDevice();
}
BENCHMARK(BM_UniformSetsThroughTheDevice);

void BM_UniformSetsAsRawGlCalls(benchmark::State& state)
{
    if (!bench::StartGlDevice(state, 64, 64)) return;
    uint32_t program = 0;
    ShaderUniformInfo tint;
    if (ChooseTintProgram(state, program, tint)) {
        GlGraphicsDevice& device = bench::GlDevice();
        // The device's handle is not what GL knows the program by, so glUseProgram needs the name
        // looked up here, once and outside the timing.
        const GLuint name = device.ShaderProgramName(program);
        float values[4] = {0.5f, 0.25f, 1.0f, 1.0f};
        for (auto _ : state) {
            for (int32_t i = 0; i < kSets; ++i) {
                values[0] = float(i);
                glUseProgram(name);
                glUniform4fv(tint.location, 1, values);
            }
        }
        device.UseShaderProgram(0);
        device.ReleaseShaderProgram(program);
    }
    bench::StopGlDevice();
}
BENCHMARK(BM_UniformSetsAsRawGlCalls);

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "Uniform sets through the GL device against raw GL (same run)", {-28, 12, 3}, "",
                                  "device ns", "raw GL ns");
    table.Row("a vec4 set, program chosen", "BM_UniformSetsThroughTheDevice", "BM_UniformSetsAsRawGlCalls", kSets,
              "at most 1.3x");
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, PrintRatios); }
