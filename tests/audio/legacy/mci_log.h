#pragma once
// A command set that keeps every command text sent, then hands it to the one it wraps.
#include <string>
#include <vector>

#include "audio/legacy/mci.h"

namespace legacy_test {

class LoggedMci final : public MciService {
public:
    explicit LoggedMci(MciService& inner) : m_inner(inner) {}
    int32_t Send(const char* command, std::string& answer) override
    {
        commands.emplace_back(command);
        return m_inner.Send(command, answer);
    }
    const char* ErrorText(int32_t error) override { return m_inner.ErrorText(error); }

    std::vector<std::string> commands;

private:
    MciService& m_inner;
};

}  // namespace legacy_test
