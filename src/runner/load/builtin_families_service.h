#pragma once
// Registering every built-in function, family by family, which the header scan asks for between
// the header and the bytecode variables that name them. The families' list is the program's own
// (app/builtin_registrars.h), installed by the runner's wiring; without it nothing is registered,
// and in test builds a call reaching the null service is a wiring mistake.
#include "platform/service_slot.h"

class BuiltinFamiliesService {
public:
    virtual ~BuiltinFamiliesService() = default;
    // Registers every family in its fixed order, printing each family's name on DebugConsole.
    virtual void RegisterAll() = 0;
};

// The installed service, or the null one.
// Installing null puts back the null service.
extern constinit ServiceSlot<BuiltinFamiliesService> BuiltinFamilies;
