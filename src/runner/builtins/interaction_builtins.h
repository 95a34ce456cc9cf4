#pragma once
#include <cstdint>
#include <string>

#include "core/pass_slot.h"

// The interaction family's own rows: splash and show settings (stored, nothing is shown), the error
// report, the message-styling, menu, colour and folder rows this system does not offer (each says so
// on the console), the file choosers, and the rows for hardware it does not have.

// splash_set_caption ... show_text.
void Interaction_RegisterSplashRows();
// show_error, show_info, load_info.
void Interaction_RegisterInfoRows();
// show_message_ext, the message_ rows, show_menu, show_menu_pos.
void Interaction_RegisterMessageRows();
// get_color, the four file choosers, get_directory, get_directory_alt.
void Interaction_RegisterChooserRows();
// browser_input_capture and the GPIO rows.
void Interaction_RegisterHardwareRows();

// The splash and show settings that the splash rows store.
struct SplashSettings {
    std::string caption;
    bool fullScreen = false, border = true, adapt = true, top = true, main = true, cursor = true;
    bool interrupt = false, stopKey = false, stopMouse = false;
    int32_t width = 0, height = 0;
    int32_t colour = 0;
    double scale = 1.0;
};
extern constinit PassSlot<SplashSettings> SplashPass;   // the game pass's member
inline SplashSettings& Splash_Settings() { return SplashPass.Get(); }
