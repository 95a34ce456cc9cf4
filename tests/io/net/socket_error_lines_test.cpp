// The console lines of socket errors keep the engine's Winsock wording, text for text; errors
// without a line print nothing.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "io/file_test_support.h"
#include "io/net/socket_error_lines.h"

namespace {

// Checks the table that turns an errno value into a console line, and the printer that writes this
// line to the console. The lookup gives null for an error it has no line for, and the printer then
// stays silent.
TEST(SocketErrorLines, EachKnownErrorHasItsWinsockLineAndOthersNone)
{
    struct Case {
        int error;
        const char* line;
    };
    // Compared character for character, so the closing newline, the three p's in "suppported" and
    // the capital and full stop of the last two entries all count.
    const Case cases[] = {
        {EINTR, "Error (WSAEINTR): interrupted system call\n"},
        {EBADF, "Error (WSAEBADF): bad file number\n"},
        {EACCES, "Error (WSAEACCES): permission denied\n"},
        {EFAULT, "Error (WSAEFAULT): bad address\n"},
        {EINVAL, "Error (WSAEINVAL): invalid argument\n"},
        {EMFILE, "Error (WSAEMFILE): too many open files\n"},
        {EAGAIN, "Error (WSAEWOULDBLOCK): operation would block\n"},
        {EINPROGRESS, "Error (WSAEINPROGRESS): operation now in progress\n"},
        {EALREADY, "Error (WSAEALREADY): operation already in progress\n"},
        {ENOTSOCK, "Error (WSAENOTSOCK): socket operation on non-socket\n"},
        {EDESTADDRREQ, "Error (WSAEDESTADDRREQ): destination address required\n"},
        {EPROTOTYPE, "Error (WSAEPROTOTYPE): protocol wrong type for socket\n"},
        {EPROTONOSUPPORT, "Error (WSAEPROTONOSUPPORT): protocol not suppported\n"},
        {ENOTSUP, "Error (WSAEOPNOTSUPP): operation not supported on socket\n"},
        {ETIMEDOUT, "Error (WSAETIMEDOUT): Connection timed out.\n"},
        {ECONNREFUSED, "Error (WSAECONNREFUSED): Connection refused.\n"},
    };
    for (const Case& c : cases) {
        const char* line = Network_SocketErrorLine(c.error);
        ASSERT_NE(line, nullptr) << c.error;
        EXPECT_STREQ(line, c.line);
    }
    // An errno without an entry and the value 0 both give null, so a caller must test the result
    // before using it as text.
    EXPECT_EQ(Network_SocketErrorLine(ENOENT), nullptr);
    EXPECT_EQ(Network_SocketErrorLine(0), nullptr);
}

TEST(SocketErrorLines, PrintingGoesToTheConsoleOnlyForErrorsWithALine)
{
    // The list of lines is shared between tests, and the total checked below must count this
    // test's output alone.
    file_test::ConsoleLines().clear();
    TestConsoleSink_Install([](const char* text) { file_test::ConsoleLines().emplace_back(text); });
    Network_PrintSocketError(ECONNREFUSED);
    Network_PrintSocketError(ENOENT);
    EXPECT_EQ(file_test::Printed("Error (WSAECONNREFUSED): Connection refused."), 1);
    // The total is one, so ENOENT added no line, not even an empty one.
    EXPECT_EQ(file_test::ConsoleLines().size(), 1u);
    // The sink is global and would otherwise go on collecting in later tests.
    TestConsoleSink_Install(nullptr);
}

}  // namespace
