#pragma once
// EXTN records laid out as a container holds them, for the tests that load extension packages.
#include <cstdint>
#include <string>
#include <vector>

#include "core/byte_span.h"
#include "io/ext/extension_packages.h"

namespace ext_test {

// Lays out records as a container does: every offset counts from the start of the bytes, texts
// end with a zero. Offset 0 is never a record (the first word is padding).
struct ContainerImage {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(4, 0);

    uint32_t Words(const std::vector<uint32_t>& words)
    {
        const uint32_t at = uint32_t(bytes.size());
        for (uint32_t w : words)
            for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(w >> (8 * i)));
        return at;
    }
    uint32_t Text(const std::string& text)
    {
        const uint32_t at = uint32_t(bytes.size());
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
        return at;
    }
    uint32_t Function(const std::string& name, int32_t id, const std::string& external, std::vector<uint32_t> types,
                      int32_t returnType = 2)
    {
        const uint32_t nameAt = Text(name), externalAt = Text(external);
        std::vector<uint32_t> words = {nameAt, uint32_t(id), 11, uint32_t(returnType), externalAt, uint32_t(types.size())};
        words.insert(words.end(), types.begin(), types.end());
        return Words(words);
    }
    uint32_t File(const std::string& name, int32_t kind, const std::vector<uint32_t>& functions,
                  const std::string& init = "", const std::string& final = "")
    {
        const uint32_t nameAt = Text(name);
        const uint32_t finalAt = final.empty() ? 0 : Text(final);
        const uint32_t initAt = init.empty() ? 0 : Text(init);
        std::vector<uint32_t> words = {nameAt, finalAt, initAt, uint32_t(kind), uint32_t(functions.size())};
        words.insert(words.end(), functions.begin(), functions.end());
        return Words(words);
    }
    uint32_t Package(const std::string& name, const std::vector<uint32_t>& files)
    {
        const uint32_t nameAt = name.empty() ? 0 : Text(name);
        std::vector<uint32_t> words = {nameAt, Text("folder"), Text("options"), uint32_t(files.size())};
        words.insert(words.end(), files.begin(), files.end());
        return Words(words);
    }
    // Appends the chunk body (count, package offsets) and loads it.
    bool Load(const std::vector<uint32_t>& packages, const char*& damage)
    {
        std::vector<uint32_t> body = {uint32_t(packages.size())};
        body.insert(body.end(), packages.begin(), packages.end());
        const uint32_t at = Words(body);
        return Extension_Load(ByteSpan{bytes.data(), bytes.size()}, at, bytes.size() - at, damage);
    }
};

}  // namespace ext_test
