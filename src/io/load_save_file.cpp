#include "io/load_save_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "core/console.h"
#include "core/value_number_text.h"
#include "io/save_area.h"
#include "platform/file_system.h"

namespace {

bool Has(const char* mode, char letter) { return std::strchr(mode, letter) != nullptr; }

bool IsSpace(uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A byte that can be part of a number's text as the C library reads one (digits, a sign, a point,
// the letters of hexadecimal digits, exponents, "inf" and "nan", and nan's "(...)").
bool InNumberText(uint8_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' || c == '-' ||
           c == '.' || c == '(' || c == ')' || c == '_';
}

}  // namespace

std::unique_ptr<LoadSaveFile> LoadSaveFile::Open(const std::string& path, const char* mode)
{
    if (path.empty() || !mode) return nullptr;
    if (Has(mode, 'a')) return OpenForAppending(path);
    const bool reading = Has(mode, 'r');
    const bool writing = Has(mode, 'w') || Has(mode, '+');
    std::unique_ptr<LoadSaveFile> file(new LoadSaveFile());
    bool loaded = false;
    if (reading) {
        loaded = LoadSave_ReadBundleFile(path.c_str(), file->m_bytes) || LoadSave_ReadSaveFile(path.c_str(), file->m_bytes);
        if (loaded && Has(mode, 't') && file->m_bytes.size() > 2 && file->m_bytes[0] == 0xEF && file->m_bytes[1] == 0xBB &&
            file->m_bytes[2] == 0xBF)
            file->m_position = 3;
        // Written back, what was loaded would replace the file: one that is there but could not be
        // read (the read said why) is not opened.
        if (!loaded && writing && File_IsRegular(path)) return nullptr;
    }
    if (!loaded && !writing) return nullptr;
    if (writing) file->m_writeBack = path;
    return file;
}

std::unique_ptr<LoadSaveFile> LoadSaveFile::OpenForAppending(const std::string& path)
{
    // Opened (made when missing) now, so that a file that cannot be written fails at once; a file
    // whose mode keeps it from being written is not written into by a process allowed to anyway.
    if (!File_ModeAllowsWriting(path) || !File_AppendText(path, {})) return nullptr;
    std::unique_ptr<LoadSaveFile> file(new LoadSaveFile());
    file->m_appendTo = path;
    file->m_heldBefore = std::max<int64_t>(File_Size(path), 0);
    return file;
}

std::unique_ptr<LoadSaveFile> LoadSaveFile::FromBytes(const char* bytes, size_t size)
{
    std::unique_ptr<LoadSaveFile> file(new LoadSaveFile());
    file->m_bytes.assign(bytes, bytes + size);
    return file;
}

bool LoadSaveFile::Close()
{
    bool written = true;
    if (!m_writeBack.empty()) written = LoadSave_WriteSaveFile(m_writeBack.c_str(), m_bytes.data(), m_bytes.size());
    if (!m_appendTo.empty() && !m_bytes.empty()) {
        errno = 0;
        written = File_AppendText(m_appendTo, std::string_view(reinterpret_cast<const char*>(m_bytes.data()), m_bytes.size()));
        if (!written)
            ReleaseConsole.Output("Could not append %zu bytes to \"%s\" (%s); what it held is left as it was\n",
                                  m_bytes.size(), m_appendTo.c_str(), errno != 0 ? std::strerror(errno) : "nothing was written");
    }
    m_writeBack.clear();
    m_appendTo.clear();
    m_bytes.clear();
    m_position = 0;
    m_heldBefore = 0;
    return written;
}

int64_t LoadSaveFile::Seek(int64_t offset, int origin)
{
    int64_t target = Tell();
    switch (origin) {
    case 0: target = std::max<int64_t>(offset, 0); break;
    case 1: target = std::max<int64_t>(Tell() + offset, 0); break;
    case 2: target = Size() + std::max<int64_t>(offset, 0); break;
    default: break;
    }
    m_position = std::max<int64_t>(target - m_heldBefore, 0);
    return Tell();
}

bool LoadSaveFile::Eoln() const
{
    if (Eof()) return true;
    const uint8_t c = m_bytes[size_t(m_position)];
    return c == '\r' || c == '\n';
}

int LoadSaveFile::Getc()
{
    if (Eof()) {
        ++m_position;
        return 255;
    }
    return m_bytes[size_t(m_position++)];
}

int64_t LoadSaveFile::ReadReal(double& value)
{
    const int64_t start = m_position;
    while (!Eof() && IsSpace(m_bytes[size_t(m_position)])) ++m_position;
    // The number is read from a copy of the run of bytes it can lie in, which ends the text.
    int64_t runEnd = m_position;
    while (runEnd < Held() && InNumberText(m_bytes[size_t(runEnd)])) ++runEnd;
    const std::string text(reinterpret_cast<const char*>(m_bytes.data()) + m_position, size_t(runEnd - m_position));
    const char* end = Number_ScanCLibrary(text.c_str(), value);
    m_position += end - text.c_str();
    return m_position - start;
}

size_t LoadSaveFile::Read(void* out, size_t size)
{
    if (Eof() || size == 0) return 0;
    const size_t taken = std::min(size, size_t(Held() - m_position));
    std::memcpy(out, m_bytes.data() + m_position, taken);
    m_position += int64_t(taken);
    return taken;
}

size_t LoadSaveFile::Write(const void* data, size_t size)
{
    if (!m_appendTo.empty()) m_position = Held();
    // A file never grows past what could be read back whole.
    if (size == 0 || uint64_t(m_position) + size > kFileReadLimit) return 0;
    const size_t end = size_t(m_position) + size;
    if (end > m_bytes.size()) m_bytes.resize(end, 0);
    std::memcpy(m_bytes.data() + m_position, data, size);
    m_position = int64_t(end);
    return size;
}

size_t LoadSaveFile::Puts(const char* text)
{
    if (!text) return 0;
    size_t written = 0;
    const char* run = text;
    for (const char* c = text; *c; ++c) {
        if (*c == '\n' && (c == text || c[-1] != '\r')) {
            written += Write(run, size_t(c - run));
            written += Write("\r", 1);
            run = c;
        }
    }
    written += Write(run, std::strlen(run));
    return written;
}
