// The order the keyboard visits a window's controls in: group by group,
// then in rows from top to bottom, each row from left to right. Controls
// share a row when the middle of one lies within the height of the other.
#pragma once

#include "toolkit/SkinImage.h"

#include <cstddef>
#include <vector>

struct FocusPlace {
    int nGroup = 0;
    SkinRect rect;
};

// The indices of `places` in visiting order (stable for equal places).
std::vector<size_t> FocusOrder(const std::vector<FocusPlace>& places);
