// Runs another program with its output discarded and waits for it, up to
// a time limit (then it is killed).
#pragma once

#include <string>
#include <vector>

namespace ctl {

// The program's exit status, or -1 when it could not be started, was killed
// by a signal or ran past `nTimeoutMs`. A name without '/' is looked up in
// PATH.
int RunQuietly(const std::vector<std::string>& vecArguments, int nTimeoutMs);

} // namespace ctl
