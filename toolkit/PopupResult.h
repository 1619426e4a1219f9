// What a popup list or an editor hands its owner with a choice: the row's
// text and the three code bytes it stands for.
#pragma once

#include <QString>
#include <cstdint>

struct PopupResult {
    QString text;
    uint8_t b0 = 0;
    uint8_t b1 = 0;
    uint8_t b2 = 0;
    bool operator==(const PopupResult&) const = default;
};
