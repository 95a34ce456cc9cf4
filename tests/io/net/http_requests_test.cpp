// HTTP requests against a server on a loopback port: the built-ins, the event-62 maps, the worker
// limit and its queue, progress, failures, refused header text and the body cap.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>

#include <unistd.h>

#include "core/allocation_watch.h"
#include "io/buffer_table.h"
#include "io/file_builtin_support.h"
#include "io/io_pass.h"
#include "io/net/http_requests.h"
#include "io/net/http_test_support.h"
#include "io/net/local_http_server.h"

namespace {

using namespace file_test;
using namespace net_test;

// Requests go to `server` on the loopback port and their results come back through `maps`, which
// stands in as the map service while the fixture lives. A test starts requests, runs stages until
// the results are delivered, then compares the events with what the server saw.
class HttpRequests : public FileBuiltinTest {
protected:
    void SetUp() override
    {
        FileBuiltinTest::SetUp();
    }
    void TearDown() override
    {
        server.Stop();
        // Ends whatever requests the test left behind. The map check has to follow it, and it also
        // catches a header map that a test created and did not destroy.
        IoPass_Begin();
        EXPECT_TRUE(maps.live.empty()) << "a map outlived its request";
        FileBuiltinTest::TearDown();
    }

    // Answers the request's id, or -1 when the address is refused and no request is made.
    double Get(const std::string& url)
    {
        Text text(url.c_str());
        return CallReal("http_get", {text});
    }
    // Runs stages until `count` requests have been delivered.
    std::vector<SeenEvent> Deliver(size_t count)
    {
        // The count starts from nothing at each call and leaves progress records out.
        // RunStagesUntil gives up after 10 s and then answers fewer events, which is why tests
        // check Finished before they look at the events one by one.
        return RunStagesUntil(maps, [count](const std::vector<SeenEvent>& events) { return Finished(events) >= count; });
    }
    // The answer refers into the caller's vector, so that vector must be kept in a variable while
    // the event is used. If nothing finished, the static empty event is returned, and reading its
    // entries fails the test instead of touching memory that is not there.
    static const SeenEvent& Only(const std::vector<SeenEvent>& events)
    {
        static const SeenEvent none;
        for (const SeenEvent& event : events)
            if (!event.progress)
                return event;
        ADD_FAILURE() << "nothing was delivered";
        return none;
    }
    // A map the test fills with text entries, as a script's header map.
    int32_t HeaderMap(std::initializer_list<std::pair<const char*, const char*>> entries)
    {
        // The caller owns the map and destroys it; the tests do so after the request has been made
        // or delivered, and TearDown fails if one is left.
        const int32_t map = maps.Create();
        for (const auto& [key, value] : entries)
            maps.AddText(map, key, value);
        return map;
    }

    // Declared before the server, so it is destroyed after it: the map service stays installed
    // until the server is gone.
    OrderedMaps maps;
    LocalHttpServer server;
};

TEST_F(HttpRequests, GetDeliversTheBodyAsTextTheStatusAndTheFirstOfRepeatedHeaders)
{
    const double id = Get(server.Url("/text"));
    const double second = Get(server.Url("/headers"));
    EXPECT_EQ(second, id + 1);
    const auto events = Deliver(2);
    ASSERT_EQ(Finished(events), 2u);
    // The two requests run side by side and may finish in either order, so each event is
    // recognised by its id.
    for (const SeenEvent& event : events) {
        if (event.progress)
            continue;
        EXPECT_EQ(event.number, 62);
        EXPECT_EQ(event.Real("http_status"), 200);
        EXPECT_EQ(event.Real("status"), 0);
        if (event.Real("id") == id) {
            EXPECT_EQ(event.Text("url"), server.Url("/text"));
            // The body is 10 bytes long, as Content-Length below confirms, yet the text is 5
            // characters.
            EXPECT_EQ(event.Text("result"), "hello") << "the text ends at the body's first zero byte";
            EXPECT_EQ(event.headers.at("Content-Length"), "10");
        } else {
            EXPECT_EQ(event.Real("id"), second);
            EXPECT_EQ(event.headers.at("X-Twice"), "first");
        }
    }
    std::vector<std::string> keys;
    for (const auto& entry : Only(events).map)
        keys.push_back(entry.first);
    // The entries are kept in the order they were added, so this fixes the order of the keys as
    // well as their names.
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "url", "result", "http_status", "response_headers", "status"}));
    EXPECT_EQ(server.Seen().at(0).headers.at("User-Agent"), "Craftloom HTTP");
}

TEST_F(HttpRequests, OnlyHttpAndHttpsAddressesMakeARequest)
{
    // The scheme is matched in lower case and from the very first character: capitals, a leading
    // space or a missing scheme are refused like a foreign one.
    for (const char* url : {"HTTP://127.0.0.1/", "ftp://127.0.0.1/", "", "127.0.0.1/text", "file:///etc/passwd",
                            " http://127.0.0.1/"}) {
        EXPECT_EQ(Get(url), -1) << url;
    }
    // A refused address leaves nothing in the request list, so no event would ever follow the -1.
    EXPECT_EQ(AsyncRequest_Head(), nullptr);
    EXPECT_TRUE(server.Seen().empty());
}

TEST_F(HttpRequests, ANinthRequestWaitsAndWaitingRequestsStartOldestFirst)
{
    std::vector<double> ids;
    // Ten requests are two more than there are workers: paths 0 to 7 start and hold their workers,
    // 8 and 9 wait.
    for (int i = 0; i < 10; ++i)
        ids.push_back(Get(server.Url("/hold/" + std::to_string(i))));
    ASSERT_TRUE(server.WaitForRequests(8));
    // Each stage polls the workers, which is when a waiting request could start. Several stages
    // with no worker free must start none.
    for (int i = 0; i < 5; ++i)
        RunStage(maps);
    std::set<std::string> started;
    for (const SeenRequest& request : server.Seen())
        started.insert(request.path);
    EXPECT_EQ(started.size(), 8u);
    EXPECT_EQ(started.count("/hold/8") + started.count("/hold/9"), 0u);
    EXPECT_EQ(Http_RunningCount(), kHttpMaxWorkers);

    // Answers /hold/3 and so frees a single worker. The stages then run until the server has seen
    // a ninth request, which must be the older of the two waiting.
    server.Release(3);
    auto events = RunStagesUntil(maps, [this](const std::vector<SeenEvent>&) { return server.Seen().size() >= 9; });
    ASSERT_EQ(server.Seen().size(), 9u);
    EXPECT_EQ(server.Seen().at(8).path, "/hold/8");
    ASSERT_EQ(Finished(events), 1u);
    EXPECT_EQ(Only(events).Real("id"), ids[3]);
    EXPECT_EQ(Only(events).Text("result"), "3");

    // These events are not kept, but the request answered here counts as delivered. With the one
    // before it that leaves 10 - 2 = 8 for the last Deliver.
    server.Release(5);
    RunStagesUntil(maps, [this](const std::vector<SeenEvent>&) { return server.Seen().size() >= 10; });
    ASSERT_EQ(server.Seen().size(), 10u);
    EXPECT_EQ(server.Seen().at(9).path, "/hold/9");

    // Releases all ten numbers, including 3 and 5, which were answered already, so that no request
    // is left held.
    for (int i = 0; i < 10; ++i)
        server.Release(i);
    events = Deliver(8);
    EXPECT_EQ(Finished(events), 8u);
    EXPECT_EQ(AsyncRequest_Head(), nullptr);
    EXPECT_EQ(Http_RunningCount(), 0);
}

// Eight requests to a server that takes them and never answers hold every worker only until they
// stall out; the ninth request, to a path that answers, then gets a worker and its answer.
TEST_F(HttpRequests, RequestsThatAreNeverAnsweredFailInTimeAndFreeTheirWorkers)
{
    // The server accepts these connections, so it is the second limit, for an answer that does not
    // come, that has to run out. It must be short enough for eight stalls and the ninth request to
    // fit into the 10 s that Deliver allows.
    Http_SetTimeouts(1000, 1);
    std::set<double> stuck;
    for (int i = 0; i < kHttpMaxWorkers; ++i)
        stuck.insert(Get(server.Url("/hold/" + std::to_string(i))));
    const double ninth = Get(server.Url("/text"));
    const auto events = Deliver(kHttpMaxWorkers + 1);
    ASSERT_EQ(Finished(events), size_t(kHttpMaxWorkers + 1));
    for (const SeenEvent& event : events) {
        if (event.progress)
            continue;
        if (event.Real("id") == ninth) {
            EXPECT_EQ(event.Real("status"), 0);
            EXPECT_EQ(event.Text("result"), "hello");
            continue;
        }
        EXPECT_EQ(stuck.count(event.Real("id")), 1u);
        EXPECT_EQ(event.Real("status"), -1);
        // No status line ever arrived, so the HTTP status stays 0; a transfer that breaks off
        // later keeps the status it received.
        EXPECT_EQ(event.Real("http_status"), 0);
        EXPECT_EQ(event.Text("result"), "");
    }
    // The name in the error line tells how far a request got: InternetConnect when no connection
    // was made, HttpSendRequest when no answer came, InternetReadFile when reading the response
    // failed.
    EXPECT_EQ(Printed("HttpError:HttpSendRequest"), kHttpMaxWorkers);
    EXPECT_EQ(Http_RunningCount(), 0);
}

TEST_F(HttpRequests, AConnectionNeverTakenFailsWhenTheConnectTimeoutRunsOut)
{
    FullListener full;
    // The limits are set the other way round from the test above: the first is short and the
    // second long, so the connect limit is the one that ends the request.
    Http_SetTimeouts(300, 30);
    const double id = Get(full.Url("/text"));
    const auto events = Deliver(1);
    const SeenEvent& event = Only(events);
    EXPECT_EQ(event.Real("id"), id);
    EXPECT_EQ(event.Real("status"), -1);
    EXPECT_EQ(event.Real("http_status"), 0);
    EXPECT_EQ(Printed("HttpError:InternetConnect"), 1);
}

// An unanswered port, and a host name under the reserved ".invalid" domain, which no resolver
// answers with an address.
TEST_F(HttpRequests, AnUnansweredPortOrAnUnknownHostGivesTheFailureStatusAndAnErrorLine)
{
    const std::string urls[] = {"http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/text",
                                "http://no-such-host.invalid/text"};
    int printed = 0;
    for (const std::string& url : urls) {
        const double id = Get(url);
        const auto events = Deliver(1);
        const SeenEvent& event = Only(events);
        EXPECT_EQ(event.Real("id"), id) << url;
        EXPECT_EQ(event.Real("status"), -1) << url;
        EXPECT_EQ(event.Real("http_status"), 0) << url;
        EXPECT_EQ(event.Text("result"), "") << url;
        // Printed counts over the whole test, so the expected number grows with the loop: 1 after
        // the closed port, 2 after the unknown host.
        EXPECT_EQ(Printed("HttpError:InternetConnect"), ++printed) << url;
    }
}

// A header line longer than the transfer takes, the redirect's own address or another header: the
// request fails with a line saying why, not as if memory had run out.
TEST_F(HttpRequests, AnOverLongResponseHeaderFailsSayingSo)
{
    int printed = 0;
    for (const char* name : {"Location", "X-Long"}) {
        Get(server.Url(std::string("/long-header/") + name));
        const auto events = Deliver(1);
        const SeenEvent& event = Only(events);
        EXPECT_EQ(event.Real("status"), -1) << name;
        EXPECT_EQ(event.Text("result"), "") << name;
        // 102400 is 100 x 1024. The same line is expected for both headers, and the count goes up
        // by one with each.
        EXPECT_EQ(Printed("HttpError:InternetReadFile: a header line of the response is longer than 102400 bytes"), ++printed)
            << name;
        // Being told apart from a lack of memory is the point of this case, so that message must
        // not appear at all.
        EXPECT_EQ(Printed("Out of memory"), 0) << name;
    }
}

// Port 443 takes TLS even when the address says http://: what reaches a plain listener there is a
// TLS handshake record, not the request's line, and the request fails as a connection does.
TEST_F(HttpRequests, AnHttpAddressOnPort443ConnectsOverTls)
{
    constexpr uint8_t kTlsHandshakeRecord = 0x16;
    // The choice of TLS hangs on the port number, so no other free port can take its place;
    // without the right to bind this one the test is skipped.
    FirstBytesListener listener(443);
    if (!listener.Bound())
        GTEST_SKIP() << "port 443 cannot be bound here (root and a free port are needed)";
    const double id = Get("http://127.0.0.1:443/h.txt");
    // No stage has run yet: http_get starts the worker itself, so the first bytes arrive without
    // any polling.
    const std::string first = listener.TakeFirstBytes();
    // An assertion rather than an expectation, because the next line reads the first byte.
    ASSERT_FALSE(first.empty()) << "nothing arrived on port 443";
    EXPECT_EQ(static_cast<uint8_t>(first[0]), kTlsHandshakeRecord) << first;
    const auto events = Deliver(1);
    const SeenEvent& event = Only(events);
    EXPECT_EQ(event.Real("id"), id);
    EXPECT_EQ(event.Real("status"), -1);
    EXPECT_EQ(event.Real("http_status"), 0);
    EXPECT_EQ(event.Text("result"), "");
    EXPECT_EQ(Printed("HttpError:InternetConnect"), 1);
}

// A peer that announces 1000 bytes and closes after 10: the transfer broke off, so every form of
// request reports the failure status, hands on none of the bytes and puts no file in place (a
// file of that name keeps what it held). A whole answer of an error status is still a body.
TEST_F(HttpRequests, ABodyCutShortIsAFailureWithoutItsBytesInEveryForm)
{
    const std::string cut = server.Url("/cut");
    Text url(cut.c_str());
    const double asText = Get(cut);
    // A buffer at position 0 is a place for the answer, not a body to send, so this is the form
    // that would show stray bytes in memory.
    const int32_t buffer = Buffer_Create(16, BufferType::Grow, 1);
    Text get("GET");
    const int32_t headers = HeaderMap({});
    const double intoBuffer = CallReal("http_request", {url, get, Real(headers), Real(buffer)});
    // This file must exist before the request is made, to show that a broken transfer does not
    // replace or empty it.
    WriteFile(save / "downloads/kept.bin", "what was there");
    Text kept("downloads/kept.bin");
    const double overFile = CallReal("http_get_file", {url, kept});
    Text fresh("downloads/fresh.bin");
    const double newFile = CallReal("http_get_file", {url, fresh});
    Get(server.Url("/status/404"));
    const auto events = Deliver(5);
    maps.Destroy(headers);
    ASSERT_EQ(Finished(events), 5u);
    for (const SeenEvent& event : events) {
        if (event.progress)
            continue;
        // Four requests share the /cut address and the fifth does not, so the address is enough to
        // pick out the whole answer.
        if (event.Text("url") != cut) {
            EXPECT_EQ(event.Real("http_status"), 404);
            EXPECT_EQ(event.Real("status"), 0) << "a whole answer";
            EXPECT_EQ(event.Text("result"), "status");
            continue;
        }
        const double id = event.Real("id");
        SCOPED_TRACE(id);
        EXPECT_EQ(event.Real("status"), -1);
        EXPECT_EQ(event.Real("http_status"), 200) << "the answer's status still tells what the server said";
        if (id == asText) {
            EXPECT_EQ(event.Text("result"), "");
        } else if (id == intoBuffer) {
            // With a buffer the result is a number, not text: 0 here, 300 for the 300-byte body in
            // the buffer test further down.
            EXPECT_EQ(event.Real("result"), 0);
            EXPECT_EQ(event.Real("sizeDownloaded"), 0);
            // The position would have moved had any of the 10 bytes been written.
            EXPECT_EQ(Buffer_Get(buffer)->Position(), 0);
        } else {
            EXPECT_TRUE(id == overFile || id == newFile);
        }
    }
    // The old content survives, so the body may not be written straight over the file while it
    // arrives; the name changes hands once the transfer is complete.
    EXPECT_EQ(ReadFile(save / "downloads/kept.bin"), "what was there");
    EXPECT_FALSE(fs::exists(save / "downloads/fresh.bin"));
    // One line for each of the four cut transfers and none for the 404, which is a complete
    // answer.
    EXPECT_EQ(Printed("HttpError:InternetReadFile"), 4);
}

// The length a peer claims is not room taken: ten bytes under a claim of 200 MiB (within the body
// limit) take no more than a few MiB. The peer closes after them, so the request fails.
TEST_F(HttpRequests, AClaimedLengthTakesMemoryOnlyAsTheBodyArrives)
{
    // Must exist before the request is made, so that the memory taken for the response falls under
    // its watch.
    allocation_test::LargestAllocation largest;
    Get(server.Url("/claims"));
    const auto events = Deliver(1);
    EXPECT_EQ(Only(events).Real("status"), -1);
    EXPECT_EQ(Printed("HttpError:InternetReadFile"), 1);
    if (allocation_test::LargestAllocation::Available()) {
        // The bound is 8 MiB, 25 times smaller than the claim: a block sized from the claimed
        // length would break it at once.
        EXPECT_LE(largest.Bytes(), size_t(8) << 20);
    }
}

TEST_F(HttpRequests, ABodyThatArrivesSlowlySendsProgressEveryStage)
{
    const double id = Get(server.Url("/slow/4000"));
    // A stage gives one progress record for a request whose body is arriving, so three records
    // mean three stages during the pause.
    auto events = RunStagesUntil(maps, [](const std::vector<SeenEvent>& seen) {
        return std::count_if(seen.begin(), seen.end(), [](const SeenEvent& e) { return e.progress; }) >= 3;
    });
    std::vector<SeenEvent> progress;
    for (const SeenEvent& event : events)
        if (event.progress)
            progress.push_back(event);
    ASSERT_GE(progress.size(), 3u);
    EXPECT_EQ(Finished(events), 0u);
    // The last record is checked because earlier ones may have been taken before the first half
    // had arrived in full. The server holds the other 4000 of 8000 bytes until they are released
    // below.
    EXPECT_EQ(progress.back().id, id);
    EXPECT_EQ(progress.back().contentLength, 8000);
    EXPECT_EQ(progress.back().received, 4000);

    server.Release(4000);
    events = Deliver(1);
    EXPECT_EQ(Only(events).Real("status"), 0);
    EXPECT_EQ(Only(events).Text("result"), std::string(8000, 'x'));
}

TEST_F(HttpRequests, PostSendsAFormAndRequestSendsItsMethodHeadersAndBody)
{
    Text url(server.Url("/echo").c_str());
    Text form("a=1&b=2");
    CallReal("http_post_string", {url, form});
    Text method("PUT");
    Text body("payload");
    const int32_t headers = HeaderMap({{"X-Test", "yes"}, {"Accept", "text/plain"}});
    CallReal("http_request", {url, method, Real(headers), body});
    const auto events = Deliver(2);
    ASSERT_EQ(Finished(events), 2u);
    // The header map is the test's own: delivery destroys the map of the event, not this one.
    maps.Destroy(headers);

    auto seen = server.Seen();
    ASSERT_EQ(seen.size(), 2u);
    // The two requests may reach the server in either order. Sorted by method, "POST" comes before
    // "PUT", so the indexes below are fixed.
    std::sort(seen.begin(), seen.end(), [](const auto& a, const auto& b) { return a.method < b.method; });
    EXPECT_EQ(seen[0].method, "POST");
    // The form type comes from http_post_string itself; the test passes no header for it.
    EXPECT_EQ(seen[0].headers.at("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(seen[0].body, "a=1&b=2");
    EXPECT_EQ(seen[1].method, "PUT");
    EXPECT_EQ(seen[1].headers.at("X-Test"), "yes");
    EXPECT_EQ(seen[1].headers.at("Accept"), "text/plain");
    EXPECT_EQ(seen[1].body, "payload");
    for (const SeenEvent& event : events) {
        if (!event.progress) {
            EXPECT_TRUE(event.Text("result") == "a=1&b=2" || event.Text("result") == "payload");
        }
    }
}

// A request sends its own header text only; a POST whose buffer is at position 0 sends no body
// (the runner's standard input is held open and never read).
TEST_F(HttpRequests, ARequestSendsNoTypeOfItsOwnAndAPostWithoutABodySendsNone)
{
    // Descriptor 0 becomes a pipe that nobody writes to and whose write end stays open. A transfer
    // that took its body from standard input would hang on it, and Deliver would run out of time.
    int inputPipe[2];
    ASSERT_EQ(pipe(inputPipe), 0);
    const int savedInput = dup(0);
    dup2(inputPipe[0], 0);
    Text url(server.Url("/echo").c_str());
    Text post("POST");
    const int32_t empty = Buffer_Create(16, BufferType::Grow, 1);
    const int32_t noHeaders = HeaderMap({});
    CallReal("http_request", {url, post, Real(noHeaders), Real(empty)});
    Text body("payload");
    CallReal("http_request", {url, post, Real(noHeaders), body});
    const auto events = Deliver(2);
    // Standard input is put back before the next assertion, since a failing one leaves the
    // function and would keep the pipe in place for later tests.
    dup2(savedInput, 0);
    close(savedInput);
    close(inputPipe[0]);
    close(inputPipe[1]);
    maps.Destroy(noHeaders);
    ASSERT_EQ(Finished(events), 2u);

    auto seen = server.Seen();
    ASSERT_EQ(seen.size(), 2u);
    // An empty body sorts before "payload", so the request made with the buffer comes first
    // whichever finished first.
    std::sort(seen.begin(), seen.end(), [](const auto& a, const auto& b) { return a.body < b.body; });
    for (const auto& request : seen) {
        SCOPED_TRACE(request.body);
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.headers.count("Content-Type"), 0u);
        // A body of unknown length would be announced with this header; neither request may have
        // it, not even the one without a body.
        EXPECT_EQ(request.headers.count("Transfer-Encoding"), 0u);
    }
    EXPECT_EQ(seen[0].body, "");
    EXPECT_EQ(seen[1].body, "payload");
}

TEST_F(HttpRequests, HeaderTextWithALineBreakIsRefused)
{
    struct Case {
        const char* key;
        const char* value;
        const char* method;
    };
    // Each case would add a line to the request head. Put in unchanged, the second would read
    // "X-A: 1" followed by a Host line of its own. A lone \r or \n counts as a break just as the
    // pair does, and the method is held to the same rule as the headers.
    const Case cases[] = {
        {"X-A\r\nX-B", "1", "GET"},
        {"X-A", "1\r\nHost: elsewhere", "GET"},
        {"X-A", "1\n", "GET"},
        {"X-A", "\r", "GET"},
        {"X-A", "1", "GET /other HTTP/1.1\r\nX:"},
    };
    Text url(server.Url("/echo").c_str());
    Text body("b");
    for (const Case& c : cases) {
        const int32_t headers = HeaderMap({{c.key, c.value}});
        Text method(c.method);
        EXPECT_EQ(CallReal("http_request", {url, method, Real(headers), body}), -1) << c.key << " / " << c.value;
        maps.Destroy(headers);
    }
    // TextEntries answers false as soon as one value is a number, so the whole map is refused
    // rather than sent without that entry.
    const int32_t numbers = maps.Create();
    maps.AddReal(numbers, "X-A", 1);
    Text get("GET");
    EXPECT_EQ(CallReal("http_request", {url, get, Real(numbers), body}), -1) << "a value that is not text";
    maps.Destroy(numbers);
    EXPECT_EQ(AsyncRequest_Head(), nullptr);

    // The counterpart to the refusals: the same key, value, method and body go through, so it was
    // the line breaks that stopped the others.
    const int32_t plain = HeaderMap({{"X-A", "1"}});
    EXPECT_GE(CallReal("http_request", {url, get, Real(plain), body}), 0) << "the same request without a line break";
    maps.Destroy(plain);
    Deliver(1);
    // The server saw this one request and none of the six refused before it.
    ASSERT_EQ(server.Seen().size(), 1u);
}

TEST_F(HttpRequests, ABodyBeyondTheCapArrivesAsAFailureWithoutBytes)
{
    // The cap itself is still allowed: 1000 bytes arrive whole, while 5000 fail and give no part
    // of the body.
    Http_SetBodyCap(1000);
    const double over = Get(server.Url("/bytes/5000"));
    const double at = Get(server.Url("/bytes/1000"));
    const auto events = Deliver(2);
    ASSERT_EQ(Finished(events), 2u);
    for (const SeenEvent& event : events) {
        if (event.progress)
            continue;
        if (event.Real("id") == over) {
            EXPECT_EQ(event.Real("status"), -1);
            EXPECT_EQ(event.Text("result"), "");
        } else {
            EXPECT_EQ(event.Real("id"), at);
            EXPECT_EQ(event.Real("status"), 0);
        }
    }
    EXPECT_EQ(Printed("HttpError:InternetReadFile: the body is larger than 1000 bytes"), 1);
}

TEST_F(HttpRequests, ARequestIntoABufferAtPositionZeroFillsIt)
{
    // The buffer starts with room for 1 byte and has to grow to take the 300.
    const int32_t buffer = Buffer_Create(1, BufferType::Grow, 1);
    Text url(server.Url("/bytes/300").c_str());
    Text get("GET");
    const int32_t headers = HeaderMap({});
    CallReal("http_request", {url, get, Real(headers), Real(buffer)});
    const auto events = Deliver(1);
    maps.Destroy(headers);
    const SeenEvent& event = Only(events);
    EXPECT_EQ(event.Real("result"), 300);
    EXPECT_EQ(event.Real("sizeDownloaded"), 300);
    EXPECT_EQ(event.Real("contentLength"), 300);
    EXPECT_EQ(event.Real("status"), 0);
    IBuffer* filled = Buffer_Get(buffer);
    ASSERT_NE(filled, nullptr);
    ASSERT_GE(filled->Size(), 300);
    EXPECT_EQ(filled->Position(), 300);
    // The server's bytes run from 0 to 250 and start over, so byte 251 is 0 and byte 299 is 48. A
    // block put in the wrong place would show up as a wrong value.
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(filled->Data()[i], i % 251) << i;
}

TEST_F(HttpRequests, ABufferPastPositionZeroSendsAsManyBytesAsContentLengthSays)
{
    const int32_t buffer = Buffer_Create(32, BufferType::Fixed, 1);
    IBuffer* source = Buffer_Get(buffer);
    const char bytes[] = "abcdefgh";
    source->WriteBytes(bytes, 1, 8);
    // A position past 0 turns the buffer into the body to send. The header asks for 4 bytes, which
    // is neither the 8 written nor the 16 before the position, so "abcd" can come from
    // Content-Length alone.
    source->Seek(0, 16);
    Text url(server.Url("/echo").c_str());
    Text post("POST");
    const int32_t headers = HeaderMap({{"Content-Length", "4"}});
    CallReal("http_request", {url, post, Real(headers), Real(buffer)});
    const auto events = Deliver(1);
    maps.Destroy(headers);
    EXPECT_EQ(Only(events).Text("result"), "abcd");
    ASSERT_EQ(server.Seen().size(), 1u);
    EXPECT_EQ(server.Seen()[0].body, "abcd");
}

TEST_F(HttpRequests, GetFileWritesTheBodyIntoTheSaveArea)
{
    Text url(server.Url("/bytes/100").c_str());
    Text name("downloads/file.bin");
    CallReal("http_get_file", {url, name});
    const auto events = Deliver(1);
    const SeenEvent& event = Only(events);
    EXPECT_EQ(event.Real("status"), 0);
    // The result is the full path inside the save area, not the relative name that was passed in.
    EXPECT_EQ(event.Text("result"), (save / "downloads/file.bin").string());
    const std::string written = ReadFile(save / "downloads/file.bin");
    ASSERT_EQ(written.size(), 100u);
    EXPECT_EQ(static_cast<uint8_t>(written[99]), 99);
}

// The file's folder is made when the request is made, before any answer (here none ever comes); a
// name refused by the save area makes no folder and still makes a request, whose result has no path.
TEST_F(HttpRequests, GetFileMakesTheFoldersOfItsSavePathAtOnce)
{
    struct Case {
        std::string name;
        fs::path folder;
        std::string result;
    };
    // The second name lies outside the save area. Its case looks at "outside", the parent of the
    // folder in the name, so that not even the first step of the path may have been made.
    const Case cases[] = {
        {"dl/more/x.bin", save / "dl/more", (save / "dl/more/x.bin").string()},
        {(root / "outside/dl/x.bin").string(), root / "outside", ""},
    };
    const std::string address = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/text";
    Text url(address.c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text name(c.name.c_str());
        const double id = CallReal("http_get_file", {url, name});
        EXPECT_GE(id, 0);
        // Checked before any stage has run, which ties the folder to the call itself and not to
        // the delivery.
        EXPECT_EQ(fs::is_directory(c.folder), !c.result.empty());
        const auto events = Deliver(1);
        const SeenEvent& event = Only(events);
        EXPECT_EQ(event.Real("id"), id);
        EXPECT_EQ(event.Real("status"), -1);
        EXPECT_EQ(event.Text("result"), c.result);
        // The failed request does not take the folder away again.
        EXPECT_EQ(fs::is_directory(c.folder), !c.result.empty());
    }
}

// The pass ends (as the game's does) with every worker waiting for an answer: each is stopped
// at once, instead of each in turn being waited for until it next looks at its stop.
TEST_F(HttpRequests, ResettingStopsEveryRequestWhoseAnswerNeverComesAtOnce)
{
    for (int i = 0; i < kHttpMaxWorkers; ++i)
        Get(server.Url("/hold/" + std::to_string(70 + i)));
    // Waits until the server has all eight requests, so that each worker really is waiting for an
    // answer when the reset comes.
    ASSERT_TRUE(server.WaitForRequests(kHttpMaxWorkers));
    const auto start = std::chrono::steady_clock::now();
    IoPass_Begin();
    // The time covers the whole reset. The requests are never released, so a reset that waited for
    // their answers could not finish in time.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(AsyncRequest_Head(), nullptr);
    EXPECT_EQ(Http_RunningCount(), 0);
}

}  // namespace
