// A plain program around a fuzz target, for the test builds: it runs every file of the folders (or
// the files) named on its command line through the target once, in name order, and exits. No
// fuzzing and nothing written; a crash, a sanitizer report or a leak fails the run as it fails a
// fuzzing run. The fuzzing builds (clang, libFuzzer) use the same targets with libFuzzer's own main.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Only some targets set themselves up before their first input.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

bool CollectInputs(const std::filesystem::path& named, std::vector<std::filesystem::path>& inputs)
{
    std::error_code error;
    if (!std::filesystem::is_directory(named, error)) {
        if (!std::filesystem::is_regular_file(named, error)) {
            std::fprintf(stderr, "No such input: %s\n", named.c_str());
            return false;
        }
        inputs.push_back(named);
        return true;
    }
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(named, error))
        if (entry.is_regular_file()) found.push_back(entry.path());
    if (error) {
        std::fprintf(stderr, "Cannot list %s: %s\n", named.c_str(), error.message().c_str());
        return false;
    }
    if (found.empty()) {
        std::fprintf(stderr, "No inputs in %s\n", named.c_str());
        return false;
    }
    std::sort(found.begin(), found.end());
    inputs.insert(inputs.end(), found.begin(), found.end());
    return true;
}

bool ReadInput(const std::filesystem::path& path, std::vector<uint8_t>& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

}  // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    std::vector<std::filesystem::path> inputs;
    for (int index = 1; index < argc; ++index) {
        // Options meant for libFuzzer (an initialiser may add some) are not inputs.
        if (argv[index][0] == '-') continue;
        if (!CollectInputs(argv[index], inputs)) return 1;
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "usage: %s <input folder or file>...\n", argv[0]);
        return 1;
    }
    std::vector<uint8_t> bytes;
    for (const auto& path : inputs) {
        if (!ReadInput(path, bytes)) {
            std::fprintf(stderr, "Cannot read %s\n", path.c_str());
            return 1;
        }
        // The target gets a block of the input's own size (never a null one, as under the fuzzer),
        // so that a read past its end is caught.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), exact.get());
        LLVMFuzzerTestOneInput(exact.get(), bytes.size());
    }
    std::printf("Replayed %zu inputs\n", inputs.size());
    return 0;
}
