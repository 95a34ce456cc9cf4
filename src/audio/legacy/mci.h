#pragma once
// Multimedia command texts: the music player ("mpegvideo": MP3 files decoded whole and played on an
// sound source of their own) and the CD drive ("cdaudio", which this machine does not have). The
// legacy music and the CD built-ins drive them only through these texts; scripts send their own with
// MCI_command. Commands that would write files (save, record, capture) and devices other than these
// two (naming one would load a driver, that is, run a program) are refused.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "audio/legacy/music_player.h"
#include "core/pass_slot.h"
#include "platform/service_slot.h"

constexpr int32_t kMciOk = 0;
enum MciError : int32_t {
    kMciErrorUnknownCommand = 1,
    kMciErrorNoDevice,
    kMciErrorNotOpen,
    kMciErrorFile,
    kMciErrorRefused,
    kMciErrorSyntax,
    kMciErrorAliasTaken,
};

class MciService {
public:
    virtual ~MciService() = default;
    // Carries the command out: kMciOk or an error; `answer` gets the device's answer ("" for none).
    virtual int32_t Send(const char* command, std::string& answer) = 0;
    virtual const char* ErrorText(int32_t error) = 0;
};

// The installed command set, or this system's own.
// Installing null puts back this system's own.
extern constinit ServiceSlot<MciService> Mci;

// Closes every device this system's command set opened (the state at process start).
void Mci_ResetState();

struct MciState {
    // Open music files by their alias, lower case.
    std::map<std::string, std::unique_ptr<MusicPlayer>> players;
};
extern constinit PassSlot<MciState> MciPass;
