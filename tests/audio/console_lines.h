#pragma once
// Collects what the consoles print while it lives.
#include "core/console_capture.h"

namespace audio_test {

using ConsoleLines = console_test::ConsoleCapture;

}  // namespace audio_test
