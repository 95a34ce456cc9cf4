/*
 * Returns the project folder compiled in through GS_SOURCE_DIR as a string.
 */
#include "source_dir.h"

namespace test_support {

std::string SourceDir() { return GS_SOURCE_DIR; }

}  // namespace test_support
