/*
 * Defines the resolver slot with a fallback that copies the name unchanged and answers true
 * without checking that the file exists.
 */
#include "core/file_name_resolver.h"
#include "platform/service_slot.h"

namespace {

class NamesAsPaths final : public FileNameResolver {
public:
    bool Resolve(const char* name, std::string& path) override
    {
        // The name must not be null, since std::string cannot be assigned from it.
        path = name;
        return true;
    }
};

NamesAsPaths g_namesAsPaths;

}  // namespace

constinit ServiceSlot<FileNameResolver> FileNames{"FileNames", g_namesAsPaths};
const ServiceListing g_resolverListed{FileNames};
