#include "core/file_name_resolver.h"
#include "platform/service_slot.h"

namespace {

class NamesAsPaths final : public FileNameResolver {
public:
    bool Resolve(const char* name, std::string& path) override
    {
        path = name;
        return true;
    }
};

NamesAsPaths g_namesAsPaths;
constinit ServiceSlot<FileNameResolver> g_resolver{"FileNames", g_namesAsPaths};
const ServiceListing g_resolverListed{g_resolver};

}  // namespace

FileNameResolver& FileNames() { return g_resolver.Get(); }

void FileNames_Install(FileNameResolver* resolver) { g_resolver.Install(resolver); }
