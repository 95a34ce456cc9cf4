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

// Inflated bytes are read in pieces of this size into storage that grows with what arrives, so a
// size the headers merely claim allocates nothing.
constexpr size_t kReadPiece = 64 * 1024;

// Writes one entry; `budget` is what the whole extraction may still write, lowered by what this
// entry writes. False when the entry would take the extraction past its bound.
bool ExtractEntry(const ZipLibrary& zip, zip_t* archive, zip_uint64_t index, const std::string& destination,
                  uint64_t& budget)
{
    zip_stat_t stat;
    zip.stat_init(&stat);
    if (zip.stat_index(archive, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_NAME) == 0)
        return true;
    if ((stat.valid & ZIP_STAT_SIZE) == 0 || stat.size == 0)
        return true;
    std::string inside;
    if (!Zip_EntryPathInside(stat.name, inside)) {
        DebugConsole.Output("UNZIP: entry %s leaves its folder, not written\n", stat.name);
        return true;
    }
    if (stat.size > kFileReadLimit) {
        DebugConsole.Output("UNZIP: entry %s is too large, not written\n", stat.name);
        return true;
    }
    if (stat.size > budget) {
        DebugConsole.Output("UNZIP: entry %s takes the archive past %llu bytes in all, not written, nor what follows\n",
                            stat.name, static_cast<unsigned long long>(budget));
        return false;
    }
    std::vector<uint8_t> bytes;
    bool longer = false;
    if (zip_file_t* file = zip.fopen_index(archive, index, 0)) {
        uint8_t piece[kReadPiece];
        for (;;) {
            const zip_int64_t read = zip.fread(file, piece, sizeof piece);
            if (read <= 0)
                break;
            if (bytes.size() + size_t(read) > stat.size) {
                longer = true;
                break;
            }
            bytes.insert(bytes.end(), piece, piece + read);
        }
        zip.fclose(file);
    }
    if (longer) {
        DebugConsole.Output("UNZIP: entry %s inflates past its declared size, not written\n", stat.name);
        return true;
    }
    if (bytes.size() < stat.size)
        DebugConsole.Output("read underflow detected\n");
    budget -= bytes.size();
    // An empty destination is the save area itself.
    const std::string name = destination.empty() ? inside : destination + "/" + inside;
    if (!LoadSave_WriteSaveFile(name.c_str(), bytes.data(), bytes.size()))
        DebugConsole.Output("UNZIP: Failed to write compressed file entry :o\n");
    return true;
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

int32_t Zip_Unzip(const char* archiveName, const char* destination) { return Zip_UnzipWithin(archiveName, destination, kZipExtractLimit); }

int32_t Zip_UnzipWithin(const char* archiveName, const char* destination, uint64_t limit)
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
    uint64_t budget = limit;
    for (zip_int64_t i = 0; i < count; ++i)
        if (!ExtractEntry(zip, archive, zip_uint64_t(i), destination, budget)) break;
    zip.discard(archive);
    return int32_t(count);
}

void Zip_RegisterBuiltins() { Code_Function_RegisterRows(kZipRows); }
