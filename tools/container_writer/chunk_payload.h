#pragma once
// The payload of one chunk under construction: little-endian words, floats and bytes, plus 32-bit
// container offsets whose values are only known once the whole container is laid out (offsets of
// texts in the string table, of labels bound anywhere in the container, and of later positions in
// this same payload). The container writer fills them in when it finishes.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace container_writer {

class StringTable;

// A position in the container named before it is known. Made by ContainerWriter::NewLabel, bound
// once with ChunkPayload::Bind, referred to from any chunk with ChunkPayload::Ref.
struct Label {
    uint32_t id = 0;
};

// Overwrites four bytes at offset with a little-endian word (for patching finished containers).
void StoreU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value);

class ChunkPayload {
public:
    ChunkPayload(std::string tag, StringTable& strings);

    const std::string& Tag() const { return m_tag; }
    size_t Size() const { return m_bytes.size(); }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

    void U8(uint8_t value);
    void U16(uint16_t value);
    void U32(uint32_t value);
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void U64(uint64_t value);
    void F32(float value);
    void Append(const std::vector<uint8_t>& bytes);
    void Zeros(size_t count);
    // Overwrites a word already written.
    void PutU32(size_t at, uint32_t value);

    // The container offset of the text (just after its 32-bit length) in the string table.
    void TextRef(std::string_view text);
    // The container offset of a label.
    void Ref(Label label);
    // A 32-bit slot for the offset of something written later in this payload; answers its position.
    size_t RefSlot();
    // The slot at `slot` will hold the container offset of the current end of the payload.
    void BindSlotHere(size_t slot);
    // The label names the current end of the payload.
    void Bind(Label label);

    // What the container writer resolves when it lays the container out.
    enum class FixupKind { Local, Label, Text };
    struct Fixup {
        size_t at;
        FixupKind kind;
        uint32_t value; // payload position, label id or string index
    };
    const std::vector<Fixup>& Fixups() const { return m_fixups; }
    const std::vector<std::pair<uint32_t, size_t>>& Bindings() const { return m_bindings; }
    std::vector<uint8_t>& MutableBytes() { return m_bytes; }

private:
    std::string m_tag;
    StringTable* m_strings;
    std::vector<uint8_t> m_bytes;
    std::vector<Fixup> m_fixups;
    std::vector<std::pair<uint32_t, size_t>> m_bindings; // label id, payload position
};

// The texts of a container, each stored once, in order of first use.
class StringTable {
public:
    uint32_t Intern(std::string_view text);
    const std::vector<std::string>& Texts() const { return m_texts; }
    // Index of a text already interned, or -1.
    int64_t Find(std::string_view text) const;

private:
    std::vector<std::string> m_texts;
    std::map<std::string, uint32_t, std::less<>> m_index;
};

} // namespace container_writer
