// Which of some program names run now, from /proc: each process's comm
// (the kernel's name, cut at 15 characters); only for a wanted name longer
// than that is the executable's base name read as well. Nothing else of a
// process is looked at, and a process that ends during the scan is skipped.
#pragma once

#include <string>
#include <vector>

// The names of `wanted` that a running process has, each once, in the
// order of `wanted`. `strProcRoot` is "/proc/" (ends with '/').
std::vector<std::string> RunningProcessNames(const std::string& strProcRoot, const std::vector<std::string>& wanted);

// The names of the programs this user runs (their processes' folders are
// owned by `nUid`; kernel threads left out), each once, the newest first: the choice offered when a process
// rule is added. A comm cut at 15 characters gives the executable's name
// where it can be read.
std::vector<std::string> ProcessNamesOfUser(const std::string& strProcRoot, unsigned nUid);
