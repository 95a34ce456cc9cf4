#pragma once

#include <string>

namespace test_support {

// The project's source folder, where tests find the fixtures kept in the tree. Only source_dir.cpp
// is compiled with the folder's path, so every other test object is the same in any checkout.
std::string SourceDir();

}  // namespace test_support
