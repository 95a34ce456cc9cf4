/*
 * Defines the slot through which the error report asks the game for names, position and reactions,
 * and the fallback host behind it. Each fallback method reports itself through GS_UNWIRED, then
 * gives a harmless answer where one is due.
 */
#include "core/error_host_service.h"
#include "platform/service_slot.h"

#include "platform/gs_assert.h"

namespace {

class NullErrorHost final : public ErrorHostService {
public:
    std::string EventName(int32_t, int32_t) override { return Unwired(); }
    std::string ObjectName(int32_t) override { return Unwired(); }
    std::string TimelineName(int32_t) override { return Unwired(); }
    bool RunningCode(RunningCodePosition&) override
    {
        // The position stays as the caller made it; on false, Error_ReportRuntime leaves out the
        // "at ..." line.
        GS_UNWIRED("ErrorHosts::RunningCode");
        return false;
    }
    void ClearInput() override { GS_UNWIRED("ErrorHosts::ClearInput"); }
    void SetPendingRoomChange(int32_t) override { GS_UNWIRED("ErrorHosts::SetPendingRoomChange"); }
    void PostQuit() override { GS_UNWIRED("ErrorHosts::PostQuit"); }
    bool EveryErrorAborts() override
    {
        GS_UNWIRED("ErrorHosts::EveryErrorAborts");
        // False leaves the choice to abort with Error_Show's caller and the user.
        return false;
    }

private:
    static std::string Unwired()
    {
        GS_UNWIRED("ErrorHosts names");
        return "<undefined>";
    }
};

NullErrorHost g_nullHost;

}  // namespace

constinit ServiceSlot<ErrorHostService> ErrorHosts{"ErrorHosts", g_nullHost};
const ServiceListing g_hostListed{ErrorHosts};
