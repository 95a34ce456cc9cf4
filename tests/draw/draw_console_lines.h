#pragma once
// Collects what the consoles print while it lives.
#include "core/console_capture.h"

namespace draw_test {

using ConsoleLines = console_test::ConsoleCapture;

}  // namespace draw_test
