#include "app/Autostart.h"

#include "app/AppFolders.h"
#include "app/TextFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The first line of a unit that `autostart on` wrote itself.
constexpr const char* OurUnitMark =
    "# Written by tavrinctl autostart on; removed by tavrinctl autostart off.";

bool StartsWith(const std::string& strPath, const std::string& strPrefix) {
    std::ifstream in(strPath);
    std::string strLine;
    return std::getline(in, strLine) && strLine == strPrefix;
}

bool WriteText(const std::string& strPath, const std::string& strText, std::string& strError) {
    std::error_code error;
    fs::create_directories(fs::path(strPath).parent_path(), error);
    if (error || !WriteFileAtomically(strPath, strText)) {
        strError = "cannot write " + strPath;
        return false;
    }
    return true;
}

bool Remove(const std::string& strPath, std::string& strError) {
    std::error_code error;
    fs::remove(strPath, error);
    if (error) {
        strError = "cannot remove " + strPath + ": " + error.message();
        return false;
    }
    return true;
}

} // namespace

AutostartPaths DefaultAutostartPaths() {
    AutostartPaths paths;
    paths.strConfigHome = ConfigHome();
    return paths;
}

AutostartState ReadAutostart(const AutostartPaths& paths) {
    AutostartState state;
    state.bOn = FileExists(paths.LoginEntry());
    if (FileExists(paths.UserUnit())) {
        state.strUnit = paths.UserUnit();
        state.bOurUnit = StartsWith(paths.UserUnit(), OurUnitMark);
        return state;
    }
    for (const std::string& strFolder : paths.vecSystemUnitFolders)
        if (FileExists(strFolder + "tavrin.service")) {
            state.strUnit = strFolder + "tavrin.service";
            break;
        }
    return state;
}

std::string DesktopExecArgument(const std::string& strProgram) {
    // The desktop entry rules: an argument with a reserved character is
    // quoted, and inside the quotes ", `, $ and \ take a backslash; then the
    // string rules double every backslash, and a literal % is written %%.
    constexpr std::string_view Reserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string strArgument;
    if (strProgram.find_first_of(Reserved) == std::string::npos) {
        strArgument = strProgram;
    } else {
        // Built up from empty: GCC 12 at -O3 takes an assignment of "\"" over
        // the copy for an overlapping copy (a false -Wrestrict).
        strArgument += '"';
        for (const char c : strProgram) {
            if (c == '"' || c == '`' || c == '$' || c == '\\') strArgument += '\\';
            strArgument += c;
        }
        strArgument += '"';
    }
    std::string strValue;
    for (const char c : strArgument) {
        if (c == '\\') strValue += '\\';
        if (c == '%') strValue += '%';
        strValue += c;
    }
    return strValue;
}

std::string SystemdExecArgument(const std::string& strProgram) {
    // systemd's command lines: an argument with white space or a quote is
    // quoted, with C escapes for " and \; %% for a literal %, $$ for a literal $.
    if (strProgram.find_first_of(" \t\n\"'\\%$") == std::string::npos) return strProgram;
    std::string strArgument = "\"";
    for (const char c : strProgram) {
        if (c == '"' || c == '\\') strArgument += '\\';
        if (c == '%' || c == '$') strArgument += c;
        strArgument += c;
    }
    return strArgument + '"';
}

std::string AutostartUnitText(const std::string& strProgram) {
    std::ostringstream text;
    text << "[Unit]\n"
            "Description=Tavrin mouse configuration (started when the mouse appears)\n"
            "Documentation=man:tavrin(1)\n"
            "# Only while the user has turned starting with the mouse on.\n"
            "ConditionPathExists=%E/autostart/tavrin.desktop\n"
            "After=graphical-session.target\n"
            "PartOf=graphical-session.target\n"
            "\n"
            "[Service]\n"
            "Type=simple\n"
            "ExecStart="
         << SystemdExecArgument(strProgram)
         << "\n"
            "Restart=no\n";
    return text.str();
}

bool SetAutostart(const AutostartPaths& paths, bool bOn, const std::string& strProgram,
                  std::string& strError) {
    const AutostartState state = ReadAutostart(paths);
    if (!bOn) {
        if (state.bOurUnit && !Remove(paths.UserUnit(), strError)) return false;
        return Remove(paths.LoginEntry(), strError);
    }
    const std::string strEntry = "[Desktop Entry]\n"
                                 "Type=Application\n"
                                 "Name=Tavrin\n"
                                 "Comment=Mouse configuration, started at login\n"
                                 "Exec=" +
                                 DesktopExecArgument(strProgram) +
                                 "\n"
                                 "Icon=tavrin\n"
                                 "Terminal=false\n"
                                 "X-GNOME-Autostart-enabled=true\n";
    if (!WriteText(paths.LoginEntry(), strEntry, strError)) return false;
    if (state.strUnit.empty() || state.bOurUnit)
        return WriteText(paths.UserUnit(), std::string(OurUnitMark) + "\n" + AutostartUnitText(strProgram),
                         strError);
    return true;
}
