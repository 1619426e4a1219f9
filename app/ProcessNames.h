// Which of some program names run now, from /proc: each process's comm
// (the kernel's name, cut at 15 characters); only for a wanted name longer
// than that is the executable's base name read as well. Nothing else of a
// process is looked at (but its state, when its name matches: one that has
// ended and waits to be reaped does not run), and a process that ends during
// the scan is skipped.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

// The names of `wanted` that a running process has, each once, in the
// order of `wanted`. `strProcRoot` is "/proc/" (ends with '/').
std::vector<std::string> RunningProcessNames(const std::string& strProcRoot, const std::vector<std::string>& wanted);

// The same, scan after scan, reading less: a process new since the last
// scan has its comm read at once, one seen before every third scan (a
// process that replaces its program keeps its pid: it is seen within three
// scans), and a process whose remembered name matches is read again before
// it counts. A cold scan of /proc costs about 5 us a process here; this
// keeps the program's scans every 2 s cheap with hundreds running.
class CProcessScanner {
public:
    explicit CProcessScanner(std::string strProcRoot = "/proc/");
    std::vector<std::string> Running(const std::vector<std::string>& wanted);

private:
    std::string m_strRoot;
    std::unordered_map<long, std::string> m_comms; // pid -> comm, as last read
    unsigned long m_nScan = 0;
};

// The names of the programs this user runs (their processes' folders are
// owned by `nUid`; kernel threads left out), each once, the newest first: the choice offered when a process
// rule is added. A comm cut at 15 characters gives the executable's name
// where it can be read.
std::vector<std::string> ProcessNamesOfUser(const std::string& strProcRoot, unsigned nUid);
