#pragma once
// The sound calls made on OpenAL's current context.
#include "audio/audio_backend.h"

// The one OpenAL back end; its devices make it the current back end while their context is.
AudioBackend& OpenAl_Backend();
