#pragma once
// The inspector's listing of a decoded container: one line per chunk (tag, offset, payload size),
// then the decoded records of the chunks it knows, indented below their chunk.
#include <string>

#include "container_writer/container_decoder.h"

namespace container_writer {

std::string DescribeContainer(const DecodedContainer& container);

} // namespace container_writer
