// After the runner's wiring every service slot of the program holds a real service, except the
// optional ones listed here, each with the reason it may be absent.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/service_slot.h"
#include "runner/app/wiring.h"

namespace {

struct OptionalService {
    const char* name;
    const char* reason;
};

const OptionalService kOptional[] = {
    {"GraphicsDevice", "installed with the window at start-up; a headless run keeps the null device"},
    {"Display", "installed with the window at start-up; a headless run has no display"},
    {"WindowFocus", "installed with the window at start-up; without one the game is always active"},
    {"WindowModes", "installed with the window at start-up; without one the game runs windowed"},
    {"DebuggerLinks", "installed only while a remote debugger is listening (-debugger PORT)"},
    {"FileDialogs", "this platform has no file dialogs: the null one answers as a cancelled dialog"},
};

bool IsOptional(const std::string& name)
{
    for (const OptionalService& optional : kOptional)
        if (name == optional.name) return true;
    return false;
}

TEST(ServiceWiring, EverySlotHoldsARealServiceAfterTheWiringExceptTheOptionalOnes)
{
    Runner_Wire();
    std::set<std::string> names;
    for (const ServiceSlotBase* slot : ServiceSlots_List()) {
        names.insert(slot->Name());
        if (IsOptional(slot->Name())) continue;
        EXPECT_TRUE(slot->HoldsRealService()) << slot->Name() << " is not installed by the wiring";
    }
    EXPECT_EQ(names.size(), ServiceSlots_List().size()) << "two slots share a name";
    for (const OptionalService& optional : kOptional)
        EXPECT_TRUE(names.count(optional.name)) << optional.name << " is listed as optional but no slot has that name";
    // The slots the wiring once left out, and a sample of every layer, are in the list at all.
    for (const char* name : {"GameSession", "GridDrawing", "ProcessExits", "Sprites", "AudioDevice", "ServicesHost",
                             "PhysicsHost", "JsonConverters", "HeadlessExits"})
        EXPECT_TRUE(names.count(name)) << name;
}

}  // namespace
