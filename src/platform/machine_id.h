#pragma once
// The identifier of this machine: the text of /etc/machine-id (or D-Bus's copy of it), stable per
// installation; "NOT SUPPORTED" where neither can be read. Never empty.
#include <initializer_list>
#include <string>

std::string Platform_GetMachineId();
// The first line of the first of these files that has one, else "NOT SUPPORTED".
std::string Platform_ReadMachineId(std::initializer_list<const char*> paths);
