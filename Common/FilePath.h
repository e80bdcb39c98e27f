// Case-blind resolution of the paths that data and scripts name, against the real directory entries.
#pragma once

#include <string>

// Data and scripts write "\" or "/" and any letter case ("Config/" and "config/" both occur).
// Returns the path of an existing file or folder whose components match the given ones without
// regard to the case of A-Z (first match in directory order), with "\" turned into "/". When no
// such entry exists, the slash-converted path is returned unchanged.
std::string ResolveFilePath(const std::string& path);

// For creating a file: the components that exist are resolved as above; the rest keep the case
// given, so a new file is created in the case the caller wrote.
std::string ResolveFilePathForWrite(const std::string& path);

// "\" to "/", nothing else changed.
std::string NormalizeSlashes(const std::string& path);

// Forgets the remembered matches (after files were renamed or removed behind our back).
void ClearFilePathCache();

// Whether a path that outside input names (a peer's update, a data file) stays inside the resource
// roots: empty, or relative in "/" form with no ".." element, no "\" and no ":".
bool IsRelativeResourcePath(const char* path);
