#pragma once
// What the tests that drive a runner process share: a reader of reply fields and a fixture that
// starts the runner on a container with a debugger port and connects to it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "debugger_client.h"

namespace debugger_test {

// Reads the reply fields in order.
class Fields {
public:
    explicit Fields(const Bytes& bytes, size_t at = 12) : m_bytes(bytes), m_at(at) {}
    uint32_t U32()
    {
        const uint32_t v = Get32(m_bytes, m_at);
        m_at += 4;
        return v;
    }
    uint64_t U64()
    {
        const uint64_t v = Get64(m_bytes, m_at);
        m_at += 8;
        return v;
    }
    float F32()
    {
        const uint32_t bits = U32();
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    double F64()
    {
        const uint64_t bits = U64();
        double v;
        std::memcpy(&v, &bits, 8);
        return v;
    }
    std::string String()
    {
        const uint32_t n = U32();
        if (n == 0 || m_at + n > m_bytes.size()) {
            ADD_FAILURE() << "bad string at " << m_at;
            m_at = m_bytes.size();
            return {};
        }
        std::string text(reinterpret_cast<const char*>(m_bytes.data() + m_at), n - 1);
        EXPECT_EQ(m_bytes[m_at + n - 1], 0);
        m_at += n;
        return text;
    }
    void Skip(size_t n) { m_at += n; }
    size_t At() const { return m_at; }
    bool AtEnd() const { return m_at == m_bytes.size(); }

private:
    const Bytes& m_bytes;
    size_t m_at;
};

// Starts the runner on GameBytes() with a free debugger port and connects a client to it.
class RunnerDebuggerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        port = FreePort();
        runner = std::make_unique<RunnerProcess>(::testing::UnitTest::GetInstance()->current_test_info()->name(), GameBytes());
        PrepareFolder(*runner);
        runner->headless = Headless();
        runner->Start(port, Arguments());
        ASSERT_TRUE(client.Connect(port)) << runner->DebugLog() << runner->Output() << "running " << runner->Running();
    }

    virtual Bytes GameBytes() const = 0;
    // What the runner is started with beside the debugger port.
    virtual std::vector<std::string> Arguments() const { return {}; }
    virtual bool Headless() const { return true; }
    // Writes what else the runner's folder holds.
    virtual void PrepareFolder(RunnerProcess&) const {}

    Bytes Ask(uint32_t command, const Bytes& payload = {})
    {
        client.Send(Request(command, payload));
        return client.Reply();
    }

    Bytes FrameState(int32_t flags)
    {
        Bytes payload;
        Put32(payload, uint32_t(flags));
        return Ask(11, payload);
    }

    int port = 0;
    std::unique_ptr<RunnerProcess> runner;
    DebuggerClient client;
};

}  // namespace debugger_test
