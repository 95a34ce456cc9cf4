/*
 * Picks the rooms' sizes out of the manifest text and skips its other lines. One flag, `sized`,
 * carries the state: it is false from a room line until that room's size has been read, and a new
 * block or the end of the text while it is false is an error.
 */
#include "level_writer/room_sizes.h"

#include <sstream>

namespace level_writer {

namespace {

std::string Located(const std::string& fileName, int line, const std::string& message)
{
    return fileName + ":" + std::to_string(line) + ": " + message;
}

}  // namespace

bool RoomSizes_Parse(const std::string& text, const std::string& fileName, RoomSizes& sizes, std::string& error)
{
    std::istringstream lines(text);
    std::string line, room;
    int number = 0, roomLine = 0;
    bool sized = true;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        std::string word;
        words >> word;
        // A block starts at an unindented keyword; an indented "size" belongs to the open block.
        const bool indented = !line.empty() && (line[0] == ' ' || line[0] == '\t');
        if (!indented && !word.empty()) {
            // The fault shows only when the next block starts, so the message uses the room's own
            // line, kept in roomLine.
            if (!sized) {
                error = Located(fileName, roomLine, "room " + room + " has no size");
                return false;
            }
            sized = true;
            if (word == "room" && words >> room) {
                sized = false;
                roomLine = number;
            }
            continue;
        }
        // Size lines in other kinds of block are passed over, because `sized` is true there.
        if (indented && !sized && word == "size") {
            RoomSize size;
            // Zero and negative sizes count as unreadable, as do numbers too large for an int.
            if (!(words >> size.width >> size.height) || size.width <= 0 || size.height <= 0) {
                error = Located(fileName, number, "room " + room + ": unreadable size");
                return false;
            }
            // A room listed twice keeps its later size. Rooms read before a failure stay in the
            // map.
            sizes[room] = size;
            sized = true;
        }
    }
    // The last room has no following block to reveal a missing size.
    if (!sized) {
        error = Located(fileName, roomLine, "room " + room + " has no size");
        return false;
    }
    return true;
}

}  // namespace level_writer
