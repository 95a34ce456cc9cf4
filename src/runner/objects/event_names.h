#pragma once
// Readable descriptions of events (type and number) for error reports.
#include <cstdint>
#include <string>

std::string Event_MouseName(int32_t number);
std::string Event_OtherName(int32_t number);   // other events below 60
std::string Event_AsyncName(int32_t number);   // other events from 60
std::string Event_Describe(int32_t eventType, int32_t eventNumber);
