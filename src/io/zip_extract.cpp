#include "io/zip_extract.h"

#include <vector>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/console.h"
#include "io/save_area.h"
#include "platform/file_paths.h"
#include "platform/file_system.h"
#include "platform/zip_library.h"

namespace {

void ExtractEntry(const ZipLibrary& zip, zip_t* archive, zip_uint64_t index, const std::string& destination)
{
    zip_stat_t stat;
    zip.stat_init(&stat);
    if (zip.stat_index(archive, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_NAME) == 0)
        return;
    if ((stat.valid & ZIP_STAT_SIZE) == 0 || stat.size == 0)
        return;
    std::string inside;
    if (!Zip_EntryPathInside(stat.name, inside)) {
        DebugConsole.Output("UNZIP: entry %s leaves its folder, not written\n", stat.name);
        return;
    }
    if (stat.size > kFileReadLimit) {
        DebugConsole.Output("UNZIP: entry %s is too large, not written\n", stat.name);
        return;
    }
    std::vector<uint8_t> bytes(size_t(stat.size));
    zip_file_t* file = zip.fopen_index(archive, index, 0);
    zip_int64_t read = -1;
    if (file != nullptr) {
        read = zip.fread(file, bytes.data(), bytes.size());
        zip.fclose(file);
    }
    if (read < zip_int64_t(bytes.size())) {
        DebugConsole.Output("read underflow detected\n");
        bytes.resize(read > 0 ? size_t(read) : 0);
    }
    // An empty destination is the save area itself.
    const std::string name = destination.empty() ? inside : destination + "/" + inside;
    if (!LoadSave_WriteSaveFile(name.c_str(), bytes.data(), bytes.size()))
        DebugConsole.Output("UNZIP: Failed to write compressed file entry :o\n");
}

void zip_unzip(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    result.SetReal(Zip_Unzip(Arg_GetString(args, 0), Arg_GetString(args, 1)));
}

constexpr BuiltinRow kZipRows[] = {
    {"zip_unzip", zip_unzip, 2},
};

}  // namespace

bool Zip_EntryPathInside(const char* entryName, std::string& inside)
{
    if (entryName == nullptr || entryName[0] == '/' || entryName[0] == '\\')
        return false;
    return Path_Normalise(entryName, inside) && !inside.empty();
}

int32_t Zip_Unzip(const char* archiveName, const char* destination)
{
    if (archiveName == nullptr || destination == nullptr) {
        DebugConsole.Output("Unable to open %s for decompression\n", archiveName ? archiveName : "(null)");
        return 0;
    }
    std::string missing;
    const ZipLibrary* library = ZipLibrary_Get(missing);
    if (library == nullptr) {
        DebugConsole.Output("UNZIP: %s\n", missing.c_str());
        DebugConsole.Output("Unable to open %s for decompression\n", archiveName);
        return 0;
    }
    const ZipLibrary& zip = *library;
    std::string path;
    if (LoadSave_SaveFileExists(archiveName))
        path = LoadSave_MapSavePath(archiveName);
    else if (LoadSave_BundleFileExists(archiveName))
        path = LoadSave_MapBundlePath(archiveName);
    int error = 0;
    zip_t* archive = path.empty() ? nullptr : zip.open(path.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr) {
        DebugConsole.Output("Unable to open %s for decompression\n", archiveName);
        return 0;
    }
    const zip_int64_t count = zip.get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) ExtractEntry(zip, archive, zip_uint64_t(i), destination);
    zip.discard(archive);
    return int32_t(count);
}

void Zip_RegisterBuiltins() { Code_Function_RegisterRows(kZipRows); }
