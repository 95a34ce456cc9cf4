/*
 * Calls the modules' own resets in turn, asynchronous requests first, while the buffers and
 * transfers their clean-up may touch still stand.
 */
#include "io/io_state.h"

#include "io/async_request.h"
#include "io/buffer_table.h"
#include "io/ext/extension_packages.h"
#include "io/file_state.h"
#include "io/net/http_requests.h"
#include "io/net/socket_table.h"
#include "io/save_area.h"

void Io_ResetState()
{
    AsyncRequests_ResetState();
    Http_ResetState();
    Network_ResetState();
    Buffers_ResetState();
    Files_ResetState();
    Ext_ResetState();
    SaveArea_ResetState();
}
