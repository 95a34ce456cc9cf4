#pragma once
#include <vector>

// The one way an area reaches a service another area provides: a slot that holds the installed
// service, or its fallback when nothing is installed (or null is installed). Every slot is listed
// with its name, so the program can say which services are installed and which are not.
//
// The slot itself is what callers use: the header beside the service declares it,
//
//     extern constinit ServiceSlot<ThingService> Things;
//
// the source beside the fallback defines and lists it,
//
//     NoThing g_none;                 // in the unnamed namespace
//     constinit ServiceSlot<ThingService> Things{"Things", g_none};
//     const ServiceListing g_thingsListed{Things};
//
// and callers reach the service as `Things().Count()`, the wiring installs it with
// `Things.Install(&real)`, and `Things.Installed()` says whether something is.
//
// The slot is constant-initialised, so its fallback holds even for code that runs before the
// program's dynamic initialisation; the listing is the separate, dynamically made entry in the list.

enum class ServiceFallback {
    Null,       // answers as the part does when it is absent; the program installs the real one
    TheService  // the fallback is the program's own service (the system clock, the process exit)
};

class ServiceSlotBase {
public:
    constexpr ServiceSlotBase(const char* name, ServiceFallback fallback) : name_(name), fallback_(fallback) {}
    const char* Name() const { return name_; }
    // Something other than the fallback is installed.
    bool Installed() const { return installed_; }
    // What the slot answers with is a real service: installed, or a fallback that is the service.
    bool HoldsRealService() const { return installed_ || fallback_ == ServiceFallback::TheService; }

protected:
    const char* name_;
    ServiceFallback fallback_;
    bool installed_ = false;
};

template <class Service>
class ServiceSlot final : public ServiceSlotBase {
public:
    constexpr ServiceSlot(const char* name, Service& fallback, ServiceFallback kind = ServiceFallback::Null)
        : ServiceSlotBase(name, kind), fallback_(&fallback), current_(&fallback)
    {
    }
    ServiceSlot(const ServiceSlot&) = delete;
    ServiceSlot& operator=(const ServiceSlot&) = delete;

    Service& Get() const { return *current_; }
    Service& operator()() const { return *current_; }
    // Null puts the fallback back.
    void Install(Service* service)
    {
        current_ = service != nullptr ? service : fallback_;
        installed_ = current_ != fallback_;
    }

private:
    Service* fallback_;
    Service* current_;
};

// Enters a slot in the program's list of services when the program starts.
class ServiceListing {
public:
    explicit ServiceListing(const ServiceSlotBase& slot);
    ServiceListing(const ServiceListing&) = delete;
    ServiceListing& operator=(const ServiceListing&) = delete;
};

// Every listed slot of the program, in no particular order.
std::vector<const ServiceSlotBase*> ServiceSlots_List();
// The listed slot of that name, or null.
const ServiceSlotBase* ServiceSlots_Find(const char* name);
