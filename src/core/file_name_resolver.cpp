#include "core/file_name_resolver.h"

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
FileNameResolver* g_resolver = &g_namesAsPaths;

}  // namespace

FileNameResolver& FileNames() { return *g_resolver; }

void FileNames_Install(FileNameResolver* resolver) { g_resolver = resolver ? resolver : &g_namesAsPaths; }
