// Items of the macro library named by path: the names from the root joined
// with "/". A "/" inside a name is written "\/" and a backslash "\\".
#pragma once

#include "app/TextFormat.h"
#include "macros/MacroLibrary.h"

#include <optional>
#include <string_view>
#include <vector>

// The names of a path; nullopt when it is malformed (empty, an empty name,
// a trailing lone backslash, or more than three names).
std::optional<std::vector<WString>> SplitMacroPath(std::string_view strPath);
// The path of the item at a location.
std::string MacroPathOf(const MacroLibrary& library, const MacroLocation& location);
// The location of the item a path names; stage -1 when there is none.
MacroLocation FindMacroPath(const MacroLibrary& library, std::string_view strPath);
