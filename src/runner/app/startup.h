#pragma once
// The start-up sequence of a pass: banner, main-thread marker, the game data, the header scan with
// the registration of every built-in, window, graphics, input, interpreter, and PrepareGame. Every
// step announces itself on DebugConsole with a fixed text, so a log shows how far start-up got.
#include "runner/load/game_link_record.h"

// Answers true when the game was loaded, prepared and started; a failing step ends start-up early.
bool Runner_StartUp(const GameLinkRecord* compiledGame);

// Graphics: the display mode the game's options ask for, the device, then the textures of the
// loaded backgrounds, sprites and fonts. False when the device cannot be made.
bool Runner_InitGraphics();

// The start-up steps of layers that are not built yet; each is left unset until its layer arrives.
struct StartUpHooks {
    void (*initBackgroundTextures)() = nullptr;
    void (*initSpriteTextures)() = nullptr;
    void (*initFontTextures)() = nullptr;
    void (*ioInit)() = nullptr;                   // input
    void (*processMessages)() = nullptr;          // the window's message pump
    void (*createParticleTextures)() = nullptr;
    void (*vmInit)() = nullptr;                   // the interpreter
};
StartUpHooks& Runner_StartUpHooks();
