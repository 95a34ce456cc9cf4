#include "io/net/socket_error_lines.h"

#include <cerrno>

#include "core/console.h"

namespace {

struct ErrorLine {
    int error;
    const char* line;
};

// EAGAIN is EWOULDBLOCK and ENOTSUP is EOPNOTSUPP here: one row each.
constexpr ErrorLine kLines[] = {
    {EINTR, "Error (WSAEINTR): interrupted system call\n"},
    {EBADF, "Error (WSAEBADF): bad file number\n"},
    {EACCES, "Error (WSAEACCES): permission denied\n"},
    {EFAULT, "Error (WSAEFAULT): bad address\n"},
    {EINVAL, "Error (WSAEINVAL): invalid argument\n"},
    {EMFILE, "Error (WSAEMFILE): too many open files\n"},
    {EWOULDBLOCK, "Error (WSAEWOULDBLOCK): operation would block\n"},
    {EINPROGRESS, "Error (WSAEINPROGRESS): operation now in progress\n"},
    {EALREADY, "Error (WSAEALREADY): operation already in progress\n"},
    {ENOTSOCK, "Error (WSAENOTSOCK): socket operation on non-socket\n"},
    {EDESTADDRREQ, "Error (WSAEDESTADDRREQ): destination address required\n"},
    {EPROTOTYPE, "Error (WSAEPROTOTYPE): protocol wrong type for socket\n"},
    {EPROTONOSUPPORT, "Error (WSAEPROTONOSUPPORT): protocol not suppported\n"},
    {EOPNOTSUPP, "Error (WSAEOPNOTSUPP): operation not supported on socket\n"},
    {ETIMEDOUT, "Error (WSAETIMEDOUT): Connection timed out.\n"},
    {ECONNREFUSED, "Error (WSAECONNREFUSED): Connection refused.\n"},
};

}  // namespace

const char* Network_SocketErrorLine(int error)
{
    for (const ErrorLine& row : kLines)
        if (row.error == error)
            return row.line;
    return nullptr;
}

void Network_PrintSocketError(int error)
{
    if (const char* line = Network_SocketErrorLine(error))
        ReleaseConsole.Output("%s", line);
}
