#pragma once
// The identifier of this machine: the text of /etc/machine-id (or D-Bus's copy of it), stable per
// installation; a fixed text where neither exists. Never empty.
#include <string>

std::string Platform_GetMachineId();
