#pragma once
// Readable names of key codes, as error reports show them ("A-key", "<Enter>", "F4").
#include <cstdint>
#include <string>

std::string Event_KeyName(int32_t keyCode);
