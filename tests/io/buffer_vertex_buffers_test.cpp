// Vertex buffers copied into byte buffers: buffer_create_from_vertex_buffer(_ext) and
// buffer_copy_from_vertex_buffer over vertex buffers kept in memory by a stand-in for the graphics
// layer; the messages in their order of tests, the vertex ranges and the destination's growing and
// wrapping.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "core/builtin_handler_call.h"
#include "core/builtin_registry.h"
#include "core/core_pass.h"
#include "core/current_builtin.h"
#include "core/error_report.h"
#include "core/error_variables.h"
#include "core/value_test_support.h"
#include "io/buffer.h"
#include "io/buffer_builtins.h"
#include "io/buffer_table.h"
#include "io/buffer_vertex_buffers.h"
#include "io/io_pass.h"

namespace {

// Checks three built-ins that read vertex buffers by calling them by name and comparing the
// result, the report text and the bytes of the buffers with vertices kept in a map. The fixture
// installs that map as the vertex service, so the built-ins find their vertices through Find. Its
// four entries are shared by the tests: 0 is usable, 1 is frozen, 2 has no bytes and 3 has bytes
// but no vertex size. Run makes one call and gathers its outcome, and Contents reads a buffer
// back.
ScriptValue Real(double v) { return ScriptValue::MakeReal(v); }

// The vertex count is not stored; Find works it out from the bytes and the vertex size. A
// default-made value therefore stands for a buffer that exists but holds no vertices.
struct StoredVertices {
    bool frozen = false;
    int32_t vertexSize = 0;
    std::vector<uint8_t> bytes;   // vertexSize x count
};

// The map is public so that a test can fill it directly and take its expected bytes from the same
// entry the built-in reads.
class MemoryVertexBuffers final : public BufferVertexService {
public:
    bool Find(int32_t index, VertexBufferBytes& out) override
    {
        // A lookup with [] would insert an empty entry for an unknown index, and a buffer that
        // doesn't exist would then be found as an empty one.
        const auto found = buffers.find(index);
        if (found == buffers.end()) return false;
        const StoredVertices& v = found->second;
        out.frozen = v.frozen;
        out.vertexSize = v.vertexSize;
        // Entry 0 gives 12 / 4 = 3 vertices. Entry 3 has 12 bytes too, but its vertex size of 0
        // must not reach the division and gives 0 vertices.
        out.vertexCount = v.vertexSize > 0 ? int32_t(v.bytes.size()) / v.vertexSize : 0;
        // Points into the stored vector without copying, so the pointer holds only while that
        // entry and its bytes stay unchanged.
        out.data = v.bytes.data();
        out.length = int64_t(v.bytes.size());
        return true;
    }
    std::map<int32_t, StoredVertices> buffers;
};

// Vertex k of size `size` holds the bytes 16k+1, 16k+2, ...
StoredVertices Vertices(int32_t size, int32_t count)
{
    // With size 4, vertex 0 is 1 to 4, vertex 1 is 17 to 20 and vertex 2 is 33 to 36, so an
    // expected byte tells which vertex it came from. Vertices larger than 16 bytes would share
    // values with the next one.
    StoredVertices v;
    v.vertexSize = size;
    for (int32_t k = 0; k < count; ++k)
        for (int32_t b = 0; b < size; ++b) v.bytes.push_back(uint8_t(16 * k + b + 1));
    return v;
}

class BufferVertexBuffersTest : public value_test::ValueTest {
protected:
    void SetUp() override
    {
        ValueTest::SetUp();
        int32_t id = -1;
        // Registers only while the name is unknown, so later tests in the same process don't add
        // the rows again.
        if (!Code_Function_IdFromName("buffer_create", id)) Buffer_RegisterBuiltins();
        IoPass_Begin();
        m_vertices.buffers[0] = Vertices(4, 3);    // 12 bytes
        StoredVertices frozen = Vertices(4, 3);
        frozen.frozen = true;
        m_vertices.buffers[1] = frozen;
        // Found but empty, unlike an index with no entry: the two must give different messages.
        m_vertices.buffers[2] = StoredVertices{};  // nothing written
        StoredVertices noFormat = Vertices(4, 3);
        // The 12 bytes stay; only the size is cleared, which makes Find report 0 vertices.
        noFormat.vertexSize = 0;
        m_vertices.buffers[3] = noFormat;
        BufferVertexBuffers.Install(&m_vertices);
    }
    void TearDown() override
    {
        // The service is a member of the fixture, so the installed pointer has to be taken back
        // before the fixture is destroyed.
        BufferVertexBuffers.Install(nullptr);
        IoPass_Begin();
        ValueTest::TearDown();
        CorePass_End();
    }

    struct Outcome {
        double result = 0;
        std::string message;
    };
    // Calls the built-in as the dispatcher does.
    static Outcome Run(const char* name, std::initializer_list<ScriptValue> arguments)
    {
        // Without this, an error left by an earlier call would be taken for this one's.
        ErrorVariables_Clear();
        std::vector<ScriptValue> args(arguments);
        ScriptValue result = ScriptValue::MakeUndefined();
        // Gives a text no test expects, so a missing row can't pass for a call without an error.
        if (!value_test::CallBuiltinHandler(name, result, args)) return {0, "not registered"};
        // -999 marks a result that isn't a real and can't be confused with the -1 of a refused
        // creation.
        return {result.Is(ValueKind::Real) ? result.real : -999.0,
                Error_Occurred() ? value_test::MessageOfReport(Error_LastText()) : ""};
    }
    static std::vector<uint8_t> Contents(int32_t index)
    {
        const IBuffer* b = Buffer_Get(index);
        // A missing buffer compares as no bytes, so the test fails on the comparison instead of
        // reading through null.
        if (b == nullptr) return {};
        return std::vector<uint8_t>(b->Data(), b->Data() + b->Size());
    }

    MemoryVertexBuffers m_vertices;
};

TEST_F(BufferVertexBuffersTest, RowsFollowTheSurfaceRowsWithTheirArgumentCounts)
{
    int32_t surface = -1;
    ASSERT_TRUE(Code_Function_IdFromName("buffer_set_surface", surface));
    const std::pair<const char*, int32_t> rows[] = {{"buffer_create_from_vertex_buffer", 3},
                                                    {"buffer_create_from_vertex_buffer_ext", 5},
                                                    {"buffer_copy_from_vertex_buffer", 5}};
    for (int32_t i = 0; i < 3; ++i) {
        int32_t id = -1;
        ASSERT_TRUE(Code_Function_IdFromName(rows[i].first, id)) << rows[i].first;
        // Ids must run on without a gap: if buffer_set_surface had id 40, the rows would need 41,
        // 42 and 43.
        EXPECT_EQ(id, surface + 1 + i) << rows[i].first;
        EXPECT_EQ(Code_Function_Row(id)->argumentCount, rows[i].second) << rows[i].first;
    }
}

TEST_F(BufferVertexBuffersTest, RefusalsReportTheirMessagesInOrderAndMakeNoBuffer)
{
    struct Case {
        const char* name;
        std::vector<double> args;
        const char* message;
    };
    const std::string c = "buffer_create_from_vertex_buffer: ", e = "buffer_create_from_vertex_buffer_ext: ";
    // Some rows break two rules to pin which check comes first. {1, 0, 0} is frozen and has
    // alignment 0, and the frozen message wins; {0, 0, -4, 0, 0} has a bad alignment and no
    // vertices, and the alignment wins. Start vertex 3 is just past the last of three.
    const Case cases[] = {
        {"buffer_create_from_vertex_buffer", {9, 0, 1}, "Specified vertex buffer doesn't exist."},
        {"buffer_create_from_vertex_buffer", {1, 0, 0}, "Can't create buffer from frozen vertex buffer."},
        {"buffer_create_from_vertex_buffer", {2, 0, 0}, "Can't create buffer from empty vertex buffer."},
        {"buffer_create_from_vertex_buffer", {3, 0, 1}, "Can't create buffer from empty vertex buffer."},
        {"buffer_create_from_vertex_buffer", {0, 0, 0}, "Illegal alignment size"},
        {"buffer_create_from_vertex_buffer", {0, 0, 1025}, "Illegal alignment size"},
        {"buffer_create_from_vertex_buffer_ext", {-1, 0, 1, 0, 1}, "Specified vertex buffer doesn't exist."},
        {"buffer_create_from_vertex_buffer_ext", {1, 0, 1, 0, 1}, "Can't create buffer from frozen vertex buffer."},
        {"buffer_create_from_vertex_buffer_ext", {2, 0, 1, 0, 1}, "Can't create buffer from empty vertex buffer."},
        {"buffer_create_from_vertex_buffer_ext", {0, 0, -4, 0, 0}, "Illegal alignment size"},
        {"buffer_create_from_vertex_buffer_ext", {0, 0, 1, 0, 0}, "Specified number of verts invalid."},
        {"buffer_create_from_vertex_buffer_ext", {0, 0, 1, 3, 1}, "Specified start vertex out of range."},
        {"buffer_create_from_vertex_buffer_ext", {0, 0, 1, -1, 1}, "Specified start vertex out of range."},
    };
    for (const Case& test : cases) {
        const Outcome out = [&] {
            // An initializer list has its length fixed in the source, so each argument count needs
            // its own call.
            switch (test.args.size()) {
            case 3: return Run(test.name, {Real(test.args[0]), Real(test.args[1]), Real(test.args[2])});
            default:
                return Run(test.name, {Real(test.args[0]), Real(test.args[1]), Real(test.args[2]), Real(test.args[3]),
                                       Real(test.args[4])});
            }
        }();
        const std::string prefix = test.args.size() == 3 ? c : e;
        EXPECT_EQ(out.message, prefix + test.message) << test.name << " " << test.message;
        EXPECT_EQ(out.result, -1.0) << test.name << " " << test.message;
    }
    EXPECT_EQ(Buffer_Get(0), nullptr) << "no buffer was made";
}

TEST_F(BufferVertexBuffersTest, CreatedBuffersHoldTheVerticesOfTheirRange)
{
    // Three vertices of 4 bytes make 12 bytes, which the new buffer must hold in full and in
    // order.
    const Outcome whole = Run("buffer_create_from_vertex_buffer", {Real(0), Real(BufferType::Grow), Real(4)});
    EXPECT_EQ(whole.message, "");
    EXPECT_EQ(Contents(int32_t(whole.result)), m_vertices.buffers[0].bytes);
    EXPECT_EQ(Buffer_Get(int32_t(whole.result))->Type(), BufferType::Grow);

    struct Case {
        int32_t first, count;
        std::vector<uint8_t> expected;
    };
    // A count that is too large is cut, not refused: from vertex 1 only 3 - 1 = 2 vertices are
    // left, so a count of 5 gives 8 bytes.
    const Case cases[] = {
        {1, 1, {17, 18, 19, 20}},
        {1, 5, {17, 18, 19, 20, 33, 34, 35, 36}},   // cut to the vertices left
        {2, 1, {33, 34, 35, 36}},
        {0, 3, m_vertices.buffers[0].bytes},
    };
    for (const Case& c : cases) {
        const Outcome out = Run("buffer_create_from_vertex_buffer_ext",
                                {Real(0), Real(BufferType::Fixed), Real(1), Real(c.first), Real(c.count)});
        EXPECT_EQ(out.message, "") << c.first << "+" << c.count;
        EXPECT_EQ(Contents(int32_t(out.result)), c.expected) << c.first << "+" << c.count;
    }
}

TEST_F(BufferVertexBuffersTest, CopiesLandAtTheOffsetGrowingOrWrappingAsTheDestinationDoes)
{
    struct Case {
        const char* what;
        int32_t type, size, offset, first, count;
        std::vector<uint8_t> expected;
    };
    // The wrap row asks for 9 vertices from vertex 2, where one is left. Its bytes 33, 34 go to
    // offsets 4 and 5, and 35, 36 go on at 0 and 1. The grow row needs 2 + 8 = 10 bytes in a
    // buffer of 4, while the cut row keeps just the 2 bytes that fit after offset 4.
    const Case cases[] = {
        {"fixed, inside", BufferType::Fixed, 8, 2, 1, 1, {0, 0, 17, 18, 19, 20, 0, 0}},
        {"fixed, cut at its end", BufferType::Fixed, 6, 4, 0, 2, {0, 0, 0, 0, 1, 2}},
        {"grow", BufferType::Grow, 4, 2, 0, 2, {0, 0, 1, 2, 3, 4, 17, 18, 19, 20}},
        {"wrap", BufferType::Wrap, 6, 4, 2, 9, {35, 36, 0, 0, 33, 34}},
        {"size 0 grows", BufferType::Fixed, 0, 0, 2, 1, {33, 34, 35, 36}},
    };
    for (const Case& c : cases) {
        IoPass_Begin();
        const int32_t destination = Buffer_Create(c.size, c.type, 1);
        // The empty destination is made by shrinking an existing buffer, so the case doesn't
        // depend on how creation treats a size of 0.
        if (c.size == 0) Buffer_Get(destination)->Resize(0);
        const Outcome out = Run("buffer_copy_from_vertex_buffer",
                                {Real(0), Real(c.first), Real(c.count), Real(destination), Real(c.offset)});
        EXPECT_EQ(out.message, "") << c.what;
        std::vector<uint8_t> got = Contents(destination);
        // A growing buffer may end up larger than the bytes written, so only the expected length
        // is compared. If it were too short, the zeros added here would still differ from the 17
        // to 20 at the end.
        if (c.type == BufferType::Grow) got.resize(c.expected.size());
        EXPECT_EQ(got, c.expected) << c.what;
    }

    struct Refusal {
        std::vector<double> args;
        const char* message;
    };
    IoPass_Begin();
    const int32_t destination = Buffer_Create(16, BufferType::Fixed, 1);
    // All rows aim at the same zero-filled destination, except the last, which names the index
    // after it, where no buffer has been made. One look at the contents after the loop thus covers
    // every refusal.
    const Refusal refusals[] = {
        {{7, 0, 1, double(destination), 0}, "Illegal Vertex Buffer Index"},
        {{1, 0, 1, double(destination), 0}, "Can't copy from frozen vertex buffer."},
        {{3, 0, 1, double(destination), 0}, "Can't copy from empty vertex buffer."},
        {{0, 0, 0, double(destination), 0}, "Specified number of verts invalid."},
        {{0, 3, 1, double(destination), 0}, "Specified start vertex out of range."},
        {{0, 0, 1, double(destination + 1), 0}, "Illegal Destination Buffer Index"},
    };
    for (const Refusal& r : refusals) {
        const Outcome out = Run("buffer_copy_from_vertex_buffer",
                                {Real(r.args[0]), Real(r.args[1]), Real(r.args[2]), Real(r.args[3]), Real(r.args[4])});
        EXPECT_EQ(out.message, std::string("buffer_copy_from_vertex_buffer: ") + r.message);
    }
    EXPECT_EQ(Contents(destination), std::vector<uint8_t>(16, 0)) << "nothing copied by a refused call";
}

}  // namespace
