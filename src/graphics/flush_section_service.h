#pragma once
// The profiler as the batcher's flush reaches it: each GraphicsFlush is one timed section while
// the profiler records. The runner installs the profiler's; the null one records nothing.
#include "platform/service_slot.h"

class FlushSectionService {
public:
    virtual ~FlushSectionService() = default;
    // Opens the flush's section when the profiler records; true when it did.
    virtual bool Open() = 0;
    // Closes the section Open opened.
    virtual void Close() = 0;
};
// Installing null puts back the null service.
extern constinit ServiceSlot<FlushSectionService> FlushSections;
