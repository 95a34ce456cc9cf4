#pragma once
// Where a script's file name is found: maps the name to a readable path, or answers false when the
// file is in neither the save area nor the game's own files. The file layer installs its resolver
// here; without one a name is taken as the path.
#include <string>

#include "platform/service_slot.h"

class FileNameResolver {
public:
    virtual ~FileNameResolver() = default;
    virtual bool Resolve(const char* name, std::string& path) = 0;
};
// The installed resolver, or the one that takes names as paths.
// Installing null puts back the one that takes names as paths.
extern constinit ServiceSlot<FileNameResolver> FileNames;
