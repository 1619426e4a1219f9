// The channel between the running program and later starts or tavrinctl: a
// Unix socket private to the user, in $XDG_RUNTIME_DIR when that is a folder
// only this user can enter, else in the folder run/ of the user's default
// data folder (under the home, where no other user can create or replace
// anything). Both ends check that the other runs as the same user. A
// request is one line; the program answers with one line, "ok" or
// "error: WHY". Requests: "show" (bring the window up), "profile N" (switch
// to profile index N as the profile list does), "status" (answered "ok" and
// the tray's tooltip on the same line, its lines joined with " - "), "info"
// (answered "ok" and the mouse's last information, see MouseInfoAnswer),
// "auto add KIND|NAME|PROFILE", "auto remove N", "auto on", "auto off" (the
// rules of automatic switching, changed and saved by the program) and
// "auto active" (answered "ok" and the rule that chose the profile, if any),
// "resync on" and "resync off" (the setting that puts the whole profile on
// the mouse when it returns, set and saved by the program).
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The folder of the socket (ending in '/') and the socket's path: the
// program's mutex name and the user id, in that folder.
std::string InstanceChannelFolder();
std::string InstanceChannelPath();

// Makes the channel's folder ready for the program to listen in: created
// private to the user when it is our own run/ folder, its owner and mode
// checked. False, with the reason, when it is not safe to listen there.
bool PrepareInstanceChannelFolder(std::string& strError);

// True when the process at the other end of the connected Unix socket `fd`
// runs as this process's user.
bool IsPeerThisUser(int fd);

// Sends one request line to the running program and waits (up to
// `nTimeoutMs`) for its answer line. Empty when no program listens.
// A request is one line of printable text: a line feed inside an argument
// would make a second request. Such a request is refused at both ends.
bool HoldsControlCharacter(std::string_view strRequest);
constexpr const char* CONTROL_CHARACTER_ANSWER = "error: a request may not hold control characters";

// A request holding a control character is not sent: the answer is the error.
std::optional<std::string> AskRunningProgram(const std::string& strRequest, int nTimeoutMs = 3000);

// The reason in an "error: WHY" answer (the answer itself when it has none).
std::string AnswerReason(const std::string& strAnswer);

// True when a program listens on the channel.
bool IsProgramRunning();

// A request line as the program reads it.
struct InstanceRequest {
    enum Kind { Show, Profile, Status, Info, Auto, Resync, Unknown } nKind = Unknown;
    int nProfile = -1; // "profile N": N, when it is a number
    std::string strArgument; // "auto ARGUMENT", "resync on|off": what follows the word
};
InstanceRequest ParseInstanceRequest(std::string_view strLine);

// What the program last heard from its mouse, as the "info" answer carries
// it: "ok sensor_code=95 battery=80 charge=1 show=1" (numbers in decimal,
// the sensor code in hex).
struct MouseInfoAnswer {
    int nSensorCode = 0;
    int nBattery = 0;
    int nCharge = 0; // 0 discharging, 1 charging, 2 full
    bool bShow = false;
    bool operator==(const MouseInfoAnswer&) const = default;
};
std::string FormatMouseInfoAnswer(const MouseInfoAnswer& info);
// Empty when the answer is not a whole one.
std::optional<MouseInfoAnswer> ParseMouseInfoAnswer(std::string_view strAnswer);
