#pragma once
// The CD drive, driven through command texts to the "cdaudio" device (mci.h). Answers are read as
// text: numbers as decimal integers from their start, track positions as "tt:mm:ss:ff". Errors are
// not reported: with no drive or no disc the queries give 0 and the actions do nothing, except
// start-up, the door and the raw command, which send their commands regardless. This machine has
// no CD drive, so that is what every call finds unless another command set is installed.
#include <cstdint>
#include <string>

void CDAudio_Init();
bool CDAudio_IsPresent();
int32_t CDAudio_TrackCount();
bool CDAudio_IsPlaying();
// Paused or stopped.
bool CDAudio_IsPaused();
int32_t CDAudio_CurrentTrack();
int32_t CDAudio_Length();
int32_t CDAudio_TrackLength(int32_t track);
int32_t CDAudio_Position();
int32_t CDAudio_TrackPosition();
void CDAudio_Play(int32_t first, int32_t last);
void CDAudio_Stop();
void CDAudio_Pause();
void CDAudio_Resume();
void CDAudio_SetPosition(int32_t milliseconds);
void CDAudio_SetTrackPosition(int32_t milliseconds);
void CDAudio_OpenDoor();
void CDAudio_CloseDoor();
// MCI_command: the text sent unchanged; the answer (at most 255 characters), "" when none.
std::string MCI_Command(const char* text);
