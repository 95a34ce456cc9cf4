#pragma once
// Path texts on a '/'-separated file system, and the questions the file layer asks of them:
// whether a path stays inside a root (by whole parts, and through symbolic links), and where a
// name is found when letter case differs.
#include <string>
#include <string_view>

// `name` with every '\' as '/', repeated separators and "." parts dropped and each ".." taking back
// the part before it. A leading '/' is kept; no trailing '/' is left (except for "/" itself).
// False when a ".." would climb above the start of the name (or above "/").
bool Path_Normalise(std::string_view name, std::string& out);

// True when `path` is `root` or lies under it. Both are normalised absolute paths; they are
// compared part by part, so "/save/GameX" is not inside "/save/Game".
bool Path_IsInside(const std::string& root, const std::string& path);

// The part of `path` after `root` and its separator ("" for the root itself). `path` must be inside.
std::string Path_RestAfter(const std::string& root, const std::string& path);

// True when the real location of `path` lies inside the real location of `root`: symbolic links
// on the way are followed as far as the path exists, so a link that points out of the root is
// caught even when the last parts of the path do not exist yet. False when the root does not exist.
bool Path_RealLocationInside(const std::string& root, const std::string& path);

// Looks for `relative` under `root` part by part, taking the first entry of each folder whose name
// equals the part with ASCII letter case ignored (an exact match is preferred). On success `found`
// is root + "/" + the matched parts.
bool Path_FindIgnoringCase(const std::string& root, const std::string& relative, std::string& found);

// The text before the last '/' ("" when there is none, "/" for a name directly under "/").
std::string Path_Parent(const std::string& path);
