#include "cli/Json.h"

#include <cstdio>

namespace ctl {

std::string JsonString(std::string_view str) {
    std::string strOut = "\"";
    for (const char c : str) {
        switch (c) {
        case '"':
            strOut += "\\\"";
            break;
        case '\\':
            strOut += "\\\\";
            break;
        case '\n':
            strOut += "\\n";
            break;
        case '\r':
            strOut += "\\r";
            break;
        case '\t':
            strOut += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof(escape), "\\u%04x", static_cast<unsigned>(c));
                strOut += escape;
            } else {
                strOut += c;
            }
        }
    }
    return strOut + '"';
}

} // namespace ctl
