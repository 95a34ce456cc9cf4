#pragma once
// Files shipped "flattened" into one folder carry their sub-folders in the name, joined by '@':
// "a@b@c.txt" stands for a/b/c.txt. At start-up they are moved into place.
#include <string>

enum class UnflattenResult { NotFlattened, Moved, Refused, Failed };

// Moves `directory`/`name` to the path its '@' parts spell, creating the folders on the way.
// Names with an empty, "." or ".." part, a '/' or '\' of their own (an absolute or nested part)
// are refused, so nothing leaves `directory`; an existing target is never overwritten.
UnflattenResult Platform_MoveFlattenedFile(const std::string& directory, const std::string& name);

// Applies Platform_MoveFlattenedFile to every regular, visible file directly in `directory`
// (not symbolic links, folders, read-only files or names beginning with '.'). Returns the number moved.
int Platform_UnflattenDirectory(const std::string& directory);
