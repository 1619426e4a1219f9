// The JSON tavrinctl prints with --json, through nlohmann's library: the
// keys in the order they are set, one compact line a result.
#pragma once

#include <nlohmann/json.hpp>

namespace ctl {

using Json = nlohmann::ordered_json;

// Prints `value` on one line to standard output; bytes that are not UTF-8
// (a name from an old file) are replaced, never refused.
void PrintJson(const Json& value);

} // namespace ctl
