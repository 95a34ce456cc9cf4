/*
 * Checks the readable names of keys, mouse events and other events, and the full descriptions
 * built for an event's type and number. Most tests run a table of codes and expected texts, with
 * gaps and out-of-range codes that must give a fixed placeholder. The last one needs the global
 * object table and the wired error host, and shows that the host gives the same texts.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/error_host_service.h"
#include "runner/app/wiring.h"
#include "runner/objects/game_object.h"
#include "runner/objects/object_table.h"
#include "core/error_report.h"
#include "runner/objects/event_names.h"
#include "runner/objects/key_names.h"

namespace {

struct NameCase {
    int32_t code;
    const char* text;
};

TEST(KeyNames, TableAndRanges)
{
    // The ranges are tried at both ends and just outside: 48 to 57 are digits and 65 to 90
    // letters, while 47 and 91 have no name. Function keys count from 112, so 115 is F4.
    const NameCase cases[] = {
        {0, "<no key>"},    {1, "<any key>"},     {8, "<Backspace>"}, {13, "<Enter>"},
        {16, "<Shift>"},    {27, "<Escape>"},     {32, "<Space>"},    {34, "<Page Down>"},
        {40, "<Down>"},     {46, "<Delete>"},     {48, "0-key"},      {57, "9-key"},
        {65, "A-key"},      {90, "Z-key"},        {96, "Keypad-0"},   {97, "Keypad-1"},
        {105, "Keypad-9"},  {106, "Keypad *"},    {108, "<unknown>"}, {111, "Keypad /"},
        {112, "F1"},        {115, "F4"},          {123, "F12"},       {124, "<unknown>"},
        {200, "<unknown>"}, {-1, "<unknown>"},    {47, "<unknown>"},  {91, "<unknown>"},
    };
    for (const NameCase& c : cases) EXPECT_EQ(Event_KeyName(c.code), c.text) << c.code;
}

TEST(EventNames, MouseOtherAndAsyncNames)
{
    // The second joystick repeats the first 15 numbers higher: button 1 is 21 and then 36. The
    // numbers between directions and buttons, 20 and 35, stay unnamed.
    const NameCase mouse[] = {
        {0, "Left Button"},          {3, "No Button"},           {9, "Middle Released"},
        {11, "Mouse Leave"},         {12, "<unknown>"},          {16, "Joystick 1 Left"},
        {19, "Joystick 1 Down"},     {20, "<unknown>"},          {21, "Joystick 1 Button 1"},
        {28, "Joystick 1 Button 8"}, {29, "<unknown>"},          {31, "Joystick 2 Left"},
        {34, "Joystick 2 Down"},     {35, "<unknown>"},          {36, "Joystick 2 Button 1"},
        {43, "Joystick 2 Button 8"}, {50, "Glob Left Button"},   {58, "Glob Middle Released"},
        {59, "<unknown>"},           {60, "Mouse Wheel Up"},     {61, "Mouse Wheel Down"},
        {-1, "<unknown>"},
    };
    for (const NameCase& c : mouse) EXPECT_EQ(Event_MouseName(c.code), c.text) << c.code;

    // Numbered names count from the start of their range: 25 is 15 past 10, so User Defined 15,
    // and 47 is Outside View 7.
    const NameCase other[] = {
        {0, "Outside Room"},      {7, "Animation End"},    {9, "No More Health"},
        {10, "User Defined 0"},   {25, "User Defined 15"}, {26, "<unknown>"},
        {30, "Close Button"},     {40, "Outside View 0"},  {47, "Outside View 7"},
        {48, "<unknown>"},        {50, "Boundary View 0"}, {57, "Boundary View 7"},
        {58, "Animation Update"}, {59, "<unknown>"},
    };
    for (const NameCase& c : other) EXPECT_EQ(Event_OtherName(c.code), c.text) << c.code;

    const NameCase async[] = {
        {60, "Image Loaded"}, {62, "HTTP"}, {63, "Dialog"},        {64, "<unknown>"},
        {65, "<unknown>"},    {66, "IAP"},  {72, "Save-Load"},     {75, "System Event"},
        {76, "<unknown>"},
    };
    for (const NameCase& c : async) EXPECT_EQ(Event_AsyncName(c.code), c.text) << c.code;
}

TEST(EventNames, DescriptionsByType)
{
    struct DescribeCase {
        int32_t type;
        int32_t number;
        const char* text;
    };
    // Type 7 covers two name tables, and the number picks one: 62 and 64 are described as async, 4
    // and 59 as other. The prefix stays even when the name is unknown. The Step text is matched
    // exactly, with its leading space and the number straight after the word.
    const DescribeCase cases[] = {
        {0, 0, "Create Event"},
        {1, 0, "Destroy Event"},
        {2, 3, "Alarm Event for alarm 3"},
        {3, 1, " Step Event1"},
        {5, 65, "Keyboard Event for A-key Key"},
        {9, 13, "Key Press Event for <Enter> Key"},
        {10, 115, "Key Release Event for F4 Key"},
        {6, 4, "Mouse Event for Left Pressed"},
        {7, 62, "Async Event: HTTP"},
        {7, 64, "Async Event: <unknown>"},
        {7, 4, "Other Event: Room Start"},
        {7, 59, "Other Event: <unknown>"},
        {8, 0, "Draw Event"},
        {11, 0, "<Unknown Event>"},
        {-5, 0, "<Unknown Event>"},
    };
    for (const DescribeCase& c : cases) {
        EXPECT_EQ(Event_Describe(c.type, c.number), c.text) << c.type << "/" << c.number;
    }
}

TEST(EventNames, CollisionNamesTheOtherObjectAndTheWiredErrorHostNamesEvents)
{
    Object_Init();
    const int32_t wall = Object_Add();
    Object_Get(wall)->SetName("obj_wall");
    EXPECT_EQ(Event_Describe(4, wall), "Collision Event with obj_wall");
    // The index after the only object added has no entry, so the description falls back to a
    // placeholder name.
    EXPECT_EQ(Event_Describe(4, wall + 1), "Collision Event with <undefined>");

    // The host's names are asked for only after this call, which connects them to the runner's own
    // functions.
    Runner_Wire();
    EXPECT_EQ(ErrorHosts().EventName(5, 65), "Keyboard Event for A-key Key");
    EXPECT_EQ(ErrorHosts().EventName(4, wall), "Collision Event with obj_wall");
    EXPECT_EQ(ErrorHosts().ObjectName(wall), "obj_wall");
    // The table is global, so it is emptied and set up again to keep the wall from reaching later
    // tests.
    Object_FreeAll();
    Object_Init();
}

}  // namespace
