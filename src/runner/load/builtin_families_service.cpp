/*
 * Gives BuiltinFamilies a fallback that registers nothing and reports the call through GS_UNWIRED.
 */
#include "runner/load/builtin_families_service.h"

#include "platform/gs_assert.h"

namespace {

class NoBuiltinFamilies final : public BuiltinFamiliesService {
public:
    void RegisterAll() override { GS_UNWIRED("BuiltinFamilies::RegisterAll"); }
};

NoBuiltinFamilies g_none;

}  // namespace

// Being constinit, the slot is ready before any dynamic initialiser runs.
constinit ServiceSlot<BuiltinFamiliesService> BuiltinFamilies{"BuiltinFamilies", g_none};
const ServiceListing g_installedListed{BuiltinFamilies};
