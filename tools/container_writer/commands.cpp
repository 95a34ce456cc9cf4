#include "container_writer/commands.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "container_writer/container_decoder.h"
#include "container_writer/container_report.h"
#include "container_writer/container_writer.h"
#include "container_writer/manifest.h"

namespace container_writer {

namespace {
// The FORM size is a 32-bit count of what follows its 8-byte header.
constexpr uint64_t kLargestContainer = uint64_t(UINT32_MAX) + 8;
constexpr uint64_t kLargestManifest = uint64_t(1) << 30;
} // namespace

bool ReadWholeFile(const std::string& path, uint64_t limit, std::vector<uint8_t>& bytes, std::string& error)
{
    bytes.clear();
    std::error_code code;
    const std::filesystem::file_status status = std::filesystem::status(path, code);
    if (code) {
        error = code.message();
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = "not a regular file";
        return false;
    }
    const uint64_t size = std::filesystem::file_size(path, code);
    if (code) {
        error = code.message();
        return false;
    }
    if (size > limit) {
        error = "larger than " + std::to_string(limit) + " bytes";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    bytes.resize(size_t(size));
    size_t read = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), file);
    bool failed = read != bytes.size() || std::ferror(file);
    std::fclose(file);
    if (failed) {
        error = "could not be read whole";
        bytes.clear();
        return false;
    }
    return true;
}

namespace {

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::FILE* err)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(err, "container_writer: %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = (std::fclose(file) == 0) && written;
    if (!written) {
        std::fprintf(err, "container_writer: %s: could not be written\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int RunContainerWriter(int argc, const char* const* argv, std::FILE* out, std::FILE* err)
{
    (void)out;
    if (argc != 3) {
        std::fprintf(err, "usage: container_writer MANIFEST OUTPUT\n");
        return 2;
    }
    const std::string manifestPath = argv[1];
    const std::string outputPath = argv[2];
    std::vector<uint8_t> manifest;
    std::string error;
    if (!ReadWholeFile(manifestPath, kLargestManifest, manifest, error)) {
        std::fprintf(err, "container_writer: %s: %s\n", manifestPath.c_str(), error.c_str());
        return 1;
    }
    ContainerWriter writer;
    std::string_view text(reinterpret_cast<const char*>(manifest.data()), manifest.size());
    AudioGroupData groups;
    if (!BuildFromManifest(text, writer, error, &groups)) {
        std::fprintf(err, "container_writer: %s: %s\n", manifestPath.c_str(), error.c_str());
        return 1;
    }
    std::vector<uint8_t> container = writer.Finish();
    if (container.empty()) {
        std::fprintf(err, "container_writer: %s: %s\n", manifestPath.c_str(), writer.Error().c_str());
        return 1;
    }
    if (!WriteWholeFile(outputPath, container, err))
        return 1;
    // Each audio group above 0 has its file beside the container.
    const std::filesystem::path folder = std::filesystem::path(outputPath).parent_path();
    for (const auto& [group, entries] : groups) {
        const std::string path = (folder / ("audiogroup" + std::to_string(group) + ".dat")).string();
        if (!WriteWholeFile(path, AudioGroupFile(entries), err))
            return 1;
    }
    return 0;
}

int RunContainerInspect(int argc, const char* const* argv, std::FILE* out, std::FILE* err)
{
    if (argc != 2) {
        std::fprintf(err, "usage: container_inspect CONTAINER\n");
        return 2;
    }
    const std::string path = argv[1];
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(path, kLargestContainer, bytes, error)) {
        std::fprintf(err, "container_inspect: %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    DecodedContainer container;
    if (!DecodeContainer(bytes.data(), bytes.size(), container, error)) {
        std::fprintf(err, "container_inspect: %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    std::string listing = DescribeContainer(container);
    std::fwrite(listing.data(), 1, listing.size(), out);
    return 0;
}

} // namespace container_writer
