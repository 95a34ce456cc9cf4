/*
 * Takes the machine's identifier from the first candidate file that yields one.
 */
#include "platform/machine_id.h"

#include <fstream>

std::string Platform_ReadMachineId(std::initializer_list<const char*> paths)
{
    for (const char* path : paths) {
        std::ifstream in(path);
        std::string id;
        // An empty first line also moves on to the next path.
        if (in && std::getline(in, id) && !id.empty())
            return id;
    }
    return "NOT SUPPORTED";
}

std::string Platform_GetMachineId() { return Platform_ReadMachineId({"/etc/machine-id", "/var/lib/dbus/machine-id"}); }
