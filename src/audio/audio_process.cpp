/*
 * Defines the single process-wide audio object that its header's accessor hands out.
 */
#include "audio/audio_process.h"

AudioProcess g_AudioProcess;
