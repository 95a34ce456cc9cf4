#include "io/zip_extract.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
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

enum class EntryResult {
    Extracted,   // written, or one that makes no file (a folder, an empty entry)
    Refused,     // not written; the others go on
};

// What an extraction may still write: `claimed` bounds the sizes the entries' headers declare (the
// extraction's bound), `inflated` the bytes that really inflate (what the archive's own size allows).
struct ExtractionBudget {
    uint64_t claimed;
    uint64_t inflated;
    uint64_t inflationAllowed;   // what `inflated` started from
    bool passedAllowance = false;   // an entry has inflated past `inflated`
};

// The bytes an archive of this size may write in all.
uint64_t InflationAllowed(uint64_t archiveBytes)
{
    const uint64_t byRatio =
        archiveBytes > UINT64_MAX / kZipInflationLimit ? UINT64_MAX : archiveBytes * kZipInflationLimit;
    return byRatio > kZipSmallArchiveWrite ? byRatio : kZipSmallArchiveWrite;
}

void ReportOverAllowance(const char* archiveName, const ExtractionBudget& budget, const char* entryName)
{
    ReleaseConsole.Output("UNZIP: archive \"%s\" inflates to more than the %llu bytes an archive of its size may "
                          "write: entry %s is not written\n",
                          archiveName, static_cast<unsigned long long>(budget.inflationAllowed), entryName);
}

// Writes one entry as it inflates, piece by piece, so that no entry is held whole; `budget` is
// what the whole extraction may still write, lowered by what this entry writes.
// Each entry's file is put in place only once whole, so that a kill leaves every file either as it
// was or whole; it is not synced on its own (two syncs an entry made a large archive take minutes):
// the extraction makes all of them durable in one step when it ends. `placed` becomes the path put
// in place.
EntryResult ExtractEntry(const ZipLibrary& zip, zip_t* archive, zip_uint64_t index, const std::string& destination,
                         ExtractionBudget& budget, const char* archiveName, std::string& placed)
{
    zip_stat_t stat;
    zip.stat_init(&stat);
    if (zip.stat_index(archive, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_NAME) == 0)
        return EntryResult::Refused;
    if ((stat.valid & ZIP_STAT_SIZE) == 0 || stat.size == 0)
        return EntryResult::Extracted;
    std::string inside;
    if (!Zip_EntryPathInside(stat.name, inside)) {
        DebugConsole.Output("UNZIP: entry %s leaves its folder, not written\n", stat.name);
        return EntryResult::Refused;
    }
    if (stat.size > kFileReadLimit) {
        DebugConsole.Output("UNZIP: entry %s is too large, not written\n", stat.name);
        return EntryResult::Refused;
    }
    if (stat.size > budget.claimed) {
        DebugConsole.Output("UNZIP: entry %s takes the archive past %llu bytes in all, not written\n",
                            stat.name, static_cast<unsigned long long>(budget.claimed));
        return EntryResult::Refused;
    }
    // Once one entry has inflated past the allowance, a later one that claims more than what is
    // left is not inflated at all: an archive of many such entries would cost the inflation of each.
    if (budget.passedAllowance && stat.size > budget.inflated) {
        ReportOverAllowance(archiveName, budget, stat.name);
        return EntryResult::Refused;
    }
    // An empty destination is the save area itself.
    const std::string name = destination.empty() ? inside : destination + "/" + inside;
    const std::string path = LoadSave_MapSavePath(name.c_str());
    if (path.empty()) {
        DebugConsole.Output("UNZIP: Failed to write compressed file entry :o\n");
        return EntryResult::Refused;
    }
    const bool folder = Directory_CreateFor(path);
    AtomicFileWriter writer(path);
    zip_file_t* file = zip.fopen_index(archive, index, 0);
    uint64_t written = 0;
    bool longer = false;
    bool overAllowance = false;
    if (file != nullptr) {
        std::vector<uint8_t> piece(kReadPiece);
        for (;;) {
            const zip_int64_t read = zip.fread(file, piece.data(), piece.size());
            if (read <= 0)
                break;
            if (written + uint64_t(read) > stat.size) {
                longer = true;
                break;
            }
            if (written + uint64_t(read) > budget.inflated) {
                overAllowance = true;
                break;
            }
            writer.Write(piece.data(), size_t(read));
            written += uint64_t(read);
        }
        zip.fclose(file);
    }
    if (longer) {
        // No archive a tool wrote inflates past its own sizes: what this one inflated counts against
        // the archive's allowance, so that many such entries cannot each cost a whole inflation.
        budget.inflated -= written < budget.inflated ? written : budget.inflated;
        DebugConsole.Output("UNZIP: entry %s inflates past its declared size, not written\n", stat.name);
        return EntryResult::Refused;
    }
    if (overAllowance) {
        budget.passedAllowance = true;
        ReportOverAllowance(archiveName, budget, stat.name);
        return EntryResult::Refused;
    }
    if (written < stat.size)
        DebugConsole.Output("read underflow detected\n");
    budget.claimed -= written;
    budget.inflated -= written;
    if (!folder || !writer.Commit(WriteDurability::Later)) {
        DebugConsole.Output("UNZIP: Failed to write compressed file entry :o\n");
        ReleaseConsole.Output("UNZIP: could not write \"%s\" (%s)\n", path.c_str(),
                              writer.Error() != 0 ? std::strerror(writer.Error()) : "its folder could not be made");
        return EntryResult::Refused;
    }
    placed = path;
    return EntryResult::Extracted;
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
    const int64_t archiveBytes = File_Size(path);
    const uint64_t allowed = InflationAllowed(archiveBytes > 0 ? uint64_t(archiveBytes) : 0);
    ExtractionBudget budget{limit, allowed, allowed};
    int32_t extracted = 0;
    std::string placed;
    for (zip_int64_t i = 0; i < count; ++i) {
        const EntryResult entry = ExtractEntry(zip, archive, zip_uint64_t(i), destination, budget, archiveName, placed);
        if (entry == EntryResult::Extracted) ++extracted;
    }
    zip.discard(archive);
    // Every entry lands in the destination's file system: one sync makes them all durable.
    if (!placed.empty() && !File_SyncFileSystemOf(Path_Parent(placed)))
        ReleaseConsole.Output("UNZIP: the files of \"%s\" could not be synced to the disk (%s)\n", archiveName,
                              std::strerror(errno));
    return extracted;
}

void Zip_RegisterBuiltins() { Code_Function_RegisterRows(kZipRows); }
