/*
 * Checks a slot that hands out an installed service or, with none installed, its fallback. The two
 * slots here differ in whether the fallback counts as the real service. One test installs and
 * removes a service on both, the other looks both up in the program's list. The first ends by
 * installing null, so the shared slots are left as it found them.
 */
#include <gtest/gtest.h>

#include "platform/service_slot.h"

namespace {

class Answer {
public:
    explicit Answer(int value) : value(value) {}
    int value;
};

Answer g_nullAnswer{0};
Answer g_ownAnswer{1};
constinit ServiceSlot<Answer> g_nullFallback{"TestNullFallback", g_nullAnswer};
const ServiceListing g_nullFallbackListed{g_nullFallback};
constinit ServiceSlot<Answer> g_realFallback{"TestRealFallback", g_ownAnswer, ServiceFallback::TheService};
const ServiceListing g_realFallbackListed{g_realFallback};

TEST(ServiceSlot, InstallsReplacesAndFallsBackOnNull)
{
    Answer installed{7};
    struct Case {
        ServiceSlot<Answer>* slot;
        int fallbackValue;
        bool fallbackIsReal;
    };
    for (const Case& c : {Case{&g_nullFallback, 0, false}, Case{&g_realFallback, 1, true}}) {
        SCOPED_TRACE(c.slot->Name());
        EXPECT_EQ(c.slot->Get().value, c.fallbackValue);
        EXPECT_FALSE(c.slot->Installed());
        EXPECT_EQ(c.slot->HoldsRealService(), c.fallbackIsReal);
        c.slot->Install(&installed);
        EXPECT_EQ(&c.slot->Get(), &installed);
        EXPECT_TRUE(c.slot->Installed());
        EXPECT_TRUE(c.slot->HoldsRealService());
        // Null takes the service out: Get goes from 7 back to the slot's own 0 or 1.
        c.slot->Install(nullptr);
        EXPECT_EQ(c.slot->Get().value, c.fallbackValue);
        EXPECT_FALSE(c.slot->Installed());
        EXPECT_EQ(c.slot->HoldsRealService(), c.fallbackIsReal);
    }
}

TEST(ServiceSlot, TheProgramListsEverySlotByName)
{
    EXPECT_EQ(ServiceSlots_Find("TestNullFallback"), &g_nullFallback);
    EXPECT_EQ(ServiceSlots_Find("TestRealFallback"), &g_realFallback);
    EXPECT_EQ(ServiceSlots_Find("NoSuchService"), nullptr);
    int listed = 0;
    // Other slots may be listed too, so only these are counted; 2 means neither comes twice.
    for (const ServiceSlotBase* slot : ServiceSlots_List())
        listed += slot == &g_nullFallback || slot == &g_realFallback;
    EXPECT_EQ(listed, 2);
}

}  // namespace
