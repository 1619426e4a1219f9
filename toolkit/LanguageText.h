// A text of the language file as the windows show it.
#pragma once

#include "app/Language.h"

#include <QString>

inline QString Text(int nEntry) {
    return QString::fromStdU16String(GetLanguageText(nEntry));
}
