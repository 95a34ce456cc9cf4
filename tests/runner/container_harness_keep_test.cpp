// The container harness with kept built-in objects: a container loaded over a kept set leaves the
// world it leaves over objects made afresh, and nothing more is left behind after a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "../../fuzz/container_harness.h"
#include "container_writer/container_writer.h"
#include "core/gc_object_table.h"
#include "core/memory_manager.h"
#include "core/core_process.h"
#include "core/script_value_pool.h"
#include "runner/rooms/layer_pools.h"
#include "runner_test_support.h"
#include "script/object/runtime_state.h"
#include "source_dir.h"

namespace {

namespace fs = std::filesystem;

// The world a load leaves, as text: every script object reachable from the global object and the
// runtime's prototypes, numbered in the order first met, with its kind, next scope, slots and
// named properties (bucket by bucket, each from its head), and the collector's object count.
class WorldText {
public:
    std::string Take()
    {
        const JSRuntimeState& runtime = JSRuntime_Get();
        // Kept objects that are not this run's wait in the table unreached.
        m_out = "objects " + std::to_string(GCObjectTable::Count() - ContainerHarness_KeptObjects().Waiting()) + "\n";
        Line("global", GlobalVar_Object());
        Line("object prototype", runtime.objectPrototype);
        Line("function prototype", runtime.functionPrototype);
        Line("boolean prototype", runtime.booleanPrototype);
        Line("number prototype", runtime.numberPrototype);
        Line("string prototype", runtime.stringPrototype);
        Line("array prototype", runtime.arrayPrototype);
        Line("date prototype", runtime.datePrototype);
        Line("regexp prototype", runtime.regExpPrototype);
        for (QMObjectBase* prototype : runtime.errorPrototypes) Line("error prototype", prototype);
        Line("side object", runtime.globalSideObject);
        for (size_t next = 0; next < m_order.size(); ++next) Describe(*m_order[next], next);
        std::string out;
        out.swap(m_out);
        m_numbers.clear();
        m_order.clear();
        return out;
    }

private:
    void Line(const char* what, const QMObjectBase* object)
    {
        m_out += what;
        m_out += ' ';
        Ref(object);
        m_out += '\n';
    }

    void Number(int64_t value)
    {
        char text[24];
        const int length = std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
        m_out.append(text, size_t(length));
    }

    void Ref(const QMObjectBase* object)
    {
        if (!object) {
            m_out += "none";
            return;
        }
        auto [at, added] = m_numbers.try_emplace(object, m_order.size());
        if (added) m_order.push_back(object);
        m_out += '#';
        Number(int64_t(at->second));
    }

    void Value(const ScriptValue& value)
    {
        m_out += 'k';
        Number(value.Kind());
        m_out += " f";
        Number(value.flags);
        m_out += ' ';
        if (value.Is(ValueKind::Object)) {
            Ref(value.object);
        } else if (value.Is(ValueKind::String)) {
            const char* chars = ScriptValue_GetText(value);
            m_out += '"';
            m_out += chars ? chars : "<null>";
            m_out += '"';
        } else if (value.Is(ValueKind::Array)) {
            m_out += "array";
        } else {
            Number(value.i64);
        }
    }

    void Describe(const QMObjectBase& object, size_t number)
    {
        m_out += '#';
        Number(int64_t(number));
        m_out += " kind ";
        Number(object.ObjectKind);
        m_out += " next ";
        Ref(object.m_nextScope);
        m_out += " slots ";
        Number(object.SlotCount());
        m_out += '\n';
        for (uint32_t slot = 0; slot < object.SlotCount(); ++slot) {
            const ScriptValue* cell = object.PeekSlot(int32_t(slot));
            if (!cell || cell->Is(ValueKind::Unset)) continue;
            m_out += "  slot ";
            Number(slot);
            m_out += " = ";
            Value(*cell);
            m_out += '\n';
        }
        if (!object.m_variables) return;
        for (int32_t bucket = 0; bucket < kVariableListBuckets; ++bucket) {
            for (const VariableListNode* node = object.m_variables->Bucket(bucket); node; node = node->bucketNext) {
                m_out += "  ";
                Value(node->key);
                m_out += " = ";
                Value(node->value);
                m_out += '\n';
            }
        }
    }

    std::string m_out;
    std::unordered_map<const QMObjectBase*, size_t> m_numbers;
    std::vector<const QMObjectBase*> m_order;
};

std::string* g_taken = nullptr;
void TakeWorld() { *g_taken = WorldText().Take(); }

// The first line where two world texts differ, with its neighbours (whole texts are too long to
// print).
std::string FirstDifference(const std::string& a, const std::string& b)
{
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    const size_t from = a.rfind('\n', at == 0 ? 0 : at - 1);
    const size_t start = from == std::string::npos ? 0 : from + 1;
    return "from line " + std::to_string(std::count(a.begin(), a.begin() + long(start), '\n') + 1) + ":\n" +
           a.substr(start, 300) + "\n--- against ---\n" + b.substr(start, 300);
}

std::vector<uint8_t> Finished(container_writer::ContainerWriter& writer)
{
    std::vector<uint8_t> bytes = writer.Finish();
    EXPECT_FALSE(bytes.empty()) << writer.Error();
    return bytes;
}

// Object-model containers: plain; with a global and an instance variable (in slots, named as no
// built-in property); with an instance variable named as a built-in method, which puts that method
// into a slot of every new object (a kept set, whose methods are all named properties, must not
// stand in for those, nor may such a making be kept); then two of format 14, plain and with
// variables, one named as a built-in method (before format 15 no variable has a slot of its own
// name, so these make and use kept sets).
std::vector<std::vector<uint8_t>> ObjectModelContainers()
{
    std::vector<std::vector<uint8_t>> out;
    const struct {
        uint8_t formatVersion;
        const char* source;
    } kinds[] = {
        {15, nullptr},
        {15, "push.v global.g\npush.v self.i\nexit.i"},
        {15, "push.v self.toString\nexit.i"},
        {14, nullptr},
        {14, "push.v global.g\npopz.v\npush.v self.toString\npopz.v\nexit.i"},
    };
    for (const auto& kind : kinds) {
        container_writer::ContainerWriter writer;
        writer.Gen8({.formatVersion = kind.formatVersion, .infoFlags = 0x8000});
        if (kind.source)
            writer.Bytecode({.formatVersion = kind.formatVersion, .entries = {{.name = "variables", .source = kind.source}}});
        out.push_back(Finished(writer));
    }
    return out;
}
constexpr size_t kFirstFormat14 = 3;

uint64_t BlocksInUse()
{
    uint64_t blocks = MemoryManager::Stats().heapBlocks;
    for (size_t i = 0; i < 5; ++i) blocks += MemoryManager::PoolStats(i).used;
    return blocks;
}

TEST(ContainerHarnessKeepTest, LoadsOverKeptBuiltinObjectsLeaveTheWorldOfFreshOnes)
{
    runner_test::RunnerStateScope state;
    runner_test::ConsoleCapture console;
    std::vector<std::vector<uint8_t>> inputs = ObjectModelContainers();
    const size_t made = inputs.size();
    const size_t conflicting = 2;
    const fs::path corpus = fs::path(test_support::SourceDir()) / "tests" / "fuzz_corpus" / "container";
    for (const fs::directory_entry& entry : fs::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Each input over a kept set (made by the first object-model input; the made containers twice
    // over), then afresh.
    std::vector<std::string> kept(inputs.size()), keptAgain(inputs.size()), fresh(inputs.size());
    KeptBuiltinObjects& keeper = ContainerHarness_KeptObjects();
    keeper.Forget();
    int reusesOfConflicting = 0;
    int reusesOfFormat14 = 0;
    for (size_t i = 0; i < inputs.size(); ++i) {
        const int before = keeper.Reuses();
        g_taken = &kept[i];
        ContainerHarness_Run(inputs[i].data(), inputs[i].size(), TakeWorld, true);
        if (i < made) {
            g_taken = &keptAgain[i];
            ContainerHarness_Run(inputs[i].data(), inputs[i].size(), TakeWorld, true);
        }
        if (i == conflicting) reusesOfConflicting = keeper.Reuses() - before;
        if (i >= kFirstFormat14 && i < made) reusesOfFormat14 += keeper.Reuses() - before;
    }
    EXPECT_TRUE(keeper.Holding());
    EXPECT_GE(keeper.Reuses(), 3) << "the plain and variable containers load over the kept set";
    EXPECT_EQ(reusesOfConflicting, 0) << "a method name with an instance slot makes its objects afresh";
    EXPECT_GE(reusesOfFormat14, 2) << "format-14 containers load over a kept set";
    // A run without keeping deletes the kept objects with the rest of its own.
    static const uint8_t kEmpty[] = {'F', 'O', 'R', 'M', 0, 0, 0, 0};
    ContainerHarness_Run(kEmpty, sizeof kEmpty);
    EXPECT_FALSE(keeper.Holding());
    for (size_t i = 0; i < inputs.size(); ++i) {
        g_taken = &fresh[i];
        ContainerHarness_Run(inputs[i].data(), inputs[i].size(), TakeWorld, false);
    }
    g_taken = nullptr;
    for (size_t i = 0; i < inputs.size(); ++i) {
        EXPECT_TRUE(kept[i] == fresh[i]) << "input " << i << " " << FirstDifference(kept[i], fresh[i]);
        if (i < made) {
            EXPECT_TRUE(keptAgain[i] == fresh[i]) << "input " << i << " " << FirstDifference(keptAgain[i], fresh[i]);
        }
    }
    EXPECT_NE(fresh[0].find("\"isNaN\""), std::string::npos) << "the world text reaches the built-in objects";
}

// A format-14 container's making is kept when no set is held: its next run loads over it.
TEST(ContainerHarnessKeepTest, AFormat14MakingIsKept)
{
    runner_test::RunnerStateScope state;
    runner_test::ConsoleCapture console;
    const std::vector<uint8_t> input = ObjectModelContainers()[kFirstFormat14];
    KeptBuiltinObjects& keeper = ContainerHarness_KeptObjects();
    keeper.Forget();
    const int before = keeper.Reuses();
    ContainerHarness_Run(input.data(), input.size(), nullptr, true);
    EXPECT_TRUE(keeper.Holding());
    ContainerHarness_Run(input.data(), input.size(), nullptr, true);
    EXPECT_EQ(keeper.Reuses() - before, 1);
    // A run without keeping deletes the kept objects, which forgetting them alone would leave to the
    // next test's world.
    static const uint8_t kEmpty[] = {'F', 'O', 'R', 'M', 0, 0, 0, 0};
    ContainerHarness_Run(kEmpty, sizeof kEmpty);
    EXPECT_FALSE(keeper.Holding());
}

// A load whose error ended the game ends its pass: the kept objects, held in the pass's object
// table, go with it, and a later run makes a set of its own in the new pass.
TEST(ContainerHarnessKeepTest, ALoadThatEndsTheGameTakesTheKeptSetWithItsPass)
{
    runner_test::RunnerStateScope state;
    runner_test::ConsoleCapture console;
    const std::vector<uint8_t> input = ObjectModelContainers()[0];
    container_writer::ContainerWriter writer;
    writer.Gen8({.formatVersion = 15, .infoFlags = 0x8000});
    writer.Bytecode({.entries = {{.name = "unresolved", .source = "call.i no_such_function 0\npopz.v\nexit.i"}}});
    const std::vector<uint8_t> ending = writer.Finish();
    ASSERT_FALSE(ending.empty()) << writer.Error();
    KeptBuiltinObjects& keeper = ContainerHarness_KeptObjects();
    keeper.Forget();
    ContainerHarness_Run(input.data(), input.size(), nullptr, true);
    ASSERT_TRUE(keeper.Holding());

    static bool ended;
    ended = false;
    ContainerHarness_Run(ending.data(), ending.size(), [] { ended = ErrorState_Get().endedByError; }, true);
    EXPECT_TRUE(ended) << "the unresolved name ended the game";
    EXPECT_FALSE(keeper.Holding());
    EXPECT_FALSE(ErrorState_Get().endedByError) << "the next run meets a new pass";
    EXPECT_EQ(GCObjectTable::Count(), 0);

    ContainerHarness_Run(input.data(), input.size(), nullptr, true);
    EXPECT_TRUE(keeper.Holding()) << "the new pass keeps a set of its own";
    static const uint8_t kEmpty[] = {'F', 'O', 'R', 'M', 0, 0, 0, 0};
    ContainerHarness_Run(kEmpty, sizeof kEmpty);
    EXPECT_FALSE(keeper.Holding());
}

// Runs over the kept set leave nothing behind: the kept objects stay, everything else goes.
TEST(ContainerHarnessKeepTest, RunsOverTheKeptSetLeaveNothingBehind)
{
    runner_test::RunnerStateScope state;
    runner_test::ConsoleCapture console;
    const std::vector<std::vector<uint8_t>> inputs = ObjectModelContainers();
    KeptBuiltinObjects& keeper = ContainerHarness_KeptObjects();
    keeper.Forget();
    LayerPools_Init();
    for (const std::vector<uint8_t>& input : inputs) ContainerHarness_Run(input.data(), input.size(), nullptr, true);
    ASSERT_TRUE(keeper.Holding());
    const uint64_t blocksBefore = BlocksInUse();
    const int32_t cellsBefore = CoreProcess_Get().valuePool.UsedCount();
    const int32_t objectsBefore = GCObjectTable::Count();
    for (int round = 0; round < 2; ++round) {
        for (const std::vector<uint8_t>& input : inputs) {
            ContainerHarness_Run(input.data(), input.size(), nullptr, true);
            EXPECT_EQ(BlocksInUse(), blocksBefore);
            EXPECT_EQ(CoreProcess_Get().valuePool.UsedCount(), cellsBefore);
            EXPECT_EQ(GCObjectTable::Count(), objectsBefore);
        }
    }
    // Back to runs that make their own: the kept objects go with the next run's.
    static const uint8_t kEmpty[] = {'F', 'O', 'R', 'M', 0, 0, 0, 0};
    ContainerHarness_Run(kEmpty, sizeof kEmpty);
    EXPECT_FALSE(keeper.Holding());
    EXPECT_EQ(GCObjectTable::Count(), 0);
}

}  // namespace
