// The little JSON tavrinctl prints with --json: strings escaped, one value
// per call.
#pragma once

#include <string>
#include <string_view>

namespace ctl {

// `str` (UTF-8) as a JSON string, quotes included.
std::string JsonString(std::string_view str);

} // namespace ctl
