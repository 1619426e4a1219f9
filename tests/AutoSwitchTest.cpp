// Automatic profile switching: the rule that applies, the profile to return
// to, and the rules as tavrin.ini keeps them.
#include "app/FocusWatch.h"
#include "app/OwnSettings.h"
#include "model/ProfileLibrary.h"
#include "app/ProcessNames.h"
#include "model/AutoSwitch.h"
#include "model/Profile.h"
#include "model/ProfileCommands.h"
#include "tests/TestSupport.h"

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace {

class AutoSwitchTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        LoadEnglishTexts();
        LoadSettingsAndProfiles(); // profiles 1-3 shown, 4 and 5 hidden
        ProfileTable[1].Settings[PS_PROFILE_NAME].strValue = u"Games";
    }
    static AutoRule Window(const char* pName, const char* pProfile) {
        return {AutoRuleKind::Window, pName, pProfile};
    }
    static AutoRule Process(const char* pName, const char* pProfile) {
        return {AutoRuleKind::Process, pName, pProfile};
    }
};

TEST_F(AutoSwitchTest, FocusRulesWinThenTheFirstInTheList) {
    const std::vector<AutoRule> rules = {Process("steam", "Games"), Window("Code", "3"), Process("blender", "3"),
                                         Window("code", "1"), Process("blender", "1")};
    const struct {
        const char* pName;
        AutoSwitchScene scene;
        std::optional<size_t> nRule;
    } cases[] = {
        {"nothing", {{}, {"bash"}}, std::nullopt},
        {"a process", {{}, {"bash", "steam"}}, 0},
        {"the first of two process rules", {{}, {"blender"}}, 2},
        {"focus beats a process", {{"code", "Code"}, {"steam"}}, 1},
        {"window case does not matter", {{"CODE"}, {}}, 1},
        {"process case does", {{}, {"Steam"}}, std::nullopt},
        {"another window", {{"xterm"}, {"blender"}}, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(MatchingAutoRule(rules, c.scene), c.nRule) << c.pName;
}

TEST_F(AutoSwitchTest, RulesNameShownProfilesByNumberOrName) {
    const struct {
        AutoRule rule;
        AutoRuleCheck nCheck;
        int nProfile;
    } cases[] = {
        {Process("a", "2"), AutoRuleCheck::Accepted, 1},       {Process("a", "Games"), AutoRuleCheck::Accepted, 1},
        {Process("a", "games"), AutoRuleCheck::NoSuchProfile, -1}, {Process("a", "4"), AutoRuleCheck::HiddenProfile, -1},
        {Process("a", "6"), AutoRuleCheck::NoSuchProfile, -1},  {Process("", "1"), AutoRuleCheck::EmptyName, 0},
        {Process("a", "library:Kept"), AutoRuleCheck::Accepted, -1},
        {Process("a", "library:Gone"), AutoRuleCheck::NoSuchProfile, -1},
        {Process("a", "library:../x"), AutoRuleCheck::NoSuchProfile, -1},
    };
    ASSERT_EQ(SaveToLibrary(0, "Kept", false), LibraryResult::Done);
    for (const auto& c : cases) {
        EXPECT_EQ(CheckAutoRule(c.rule), c.nCheck) << c.rule.strProfile;
        EXPECT_EQ(ProfileOfAutoRule(c.rule), c.nProfile) << c.rule.strProfile;
    }
}

// Sequences of events: what the switcher asks for at each, and the profile
// the user returns to.
TEST_F(AutoSwitchTest, ReturnsToTheUsersChoiceWhenNoRuleAppliesAnyMore) {
    struct Step {
        const char* pWhat;
        AutoSwitchScene scene;
        int nManual = -1;       // a switch the user makes before the scene is looked at
        bool bEnabled = true;
        std::optional<int> nSwitch; // what the switcher asks for
    };
    const std::vector<AutoRule> rules = {Window("code", "3"), Process("steam", "Games"), Window("gimp", "4")};
    const std::vector<std::vector<Step>> sequences = {
        {{"game starts", {{}, {"steam"}}, -1, true, 1},
         {"editor focused", {{"code"}, {"steam"}}, -1, true, 2},
         {"editor loses the focus", {{"xterm"}, {"steam"}}, -1, true, 1},
         {"game ends", {{"xterm"}, {}}, -1, true, 0}},
        {{"game starts", {{}, {"steam"}}, -1, true, 1},
         {"the user switches to 3 meanwhile", {{}, {"steam"}}, 2, true, std::nullopt},
         {"editor focused: 3 already", {{"code"}, {"steam"}}, -1, true, std::nullopt},
         {"editor loses the focus: the game's profile", {{}, {"steam"}}, -1, true, 1},
         {"game ends: back to the user's choice", {{}, {}}, -1, true, 2}},
        {{"a rule naming a hidden profile applies", {{"gimp"}, {}}, -1, true, std::nullopt},
         {"and ends: nothing to return to", {{}, {}}, -1, true, std::nullopt}},
        {{"master switch off", {{}, {"steam"}}, -1, false, std::nullopt},
         {"switched on", {{}, {"steam"}}, -1, true, 1},
         {"switched off again: back", {{}, {"steam"}}, -1, false, 0}},
    };
    for (const auto& steps : sequences) {
        CAutoSwitcher switcher;
        int nCurrent = 0;
        SwitchProfile(0);
        for (const Step& step : steps) {
            if (step.nManual >= 0) {
                nCurrent = step.nManual;
                switcher.ManualSwitch(step.nManual);
            }
            AutoSwitchSettings settings;
            settings.bEnabled = step.bEnabled;
            settings.rules = rules;
            const std::optional<int> nSwitch = switcher.Update(settings, step.scene, nCurrent).nSwitch;
            EXPECT_EQ(nSwitch, step.nSwitch) << step.pWhat;
            if (nSwitch) nCurrent = *nSwitch;
        }
    }
}

// A rule naming a library profile loads it into the current profile, whose
// own settings come back (with what was edited meanwhile going to the
// library) before anything else happens.
TEST_F(AutoSwitchTest, ALibraryRuleLoadsIntoTheCurrentProfileAndGivesItBack) {
    struct Step {
        const char* pWhat;
        AutoSwitchScene scene;
        AutoSwitchStep step;
    };
    const std::vector<AutoRule> rules = {Window("code", "library:Coding"), Process("steam", "2")};
    const std::vector<Step> steps = {
        {"editor focused: Coding into profile 1", {{"code"}, {}}, {{}, {}, {}, "Coding"}},
        {"the game starts too: the window rule still wins", {{"code"}, {"steam"}}, {}},
        {"editor loses the focus: profile 1 back, then the game's", {{"xterm"}, {"steam"}}, {0, "Coding", 1, {}}},
        {"editor again: Coding into profile 2", {{"code"}, {"steam"}}, {{}, {}, {}, "Coding"}},
        {"all ends: profile 2 back, then the user's profile 1", {{}, {}}, {1, "Coding", 0, {}}},
    };
    CAutoSwitcher switcher;
    int nCurrent = 0;
    for (const Step& step : steps) {
        AutoSwitchSettings settings;
        settings.rules = rules;
        const AutoSwitchStep got = switcher.Update(settings, step.scene, nCurrent);
        EXPECT_EQ(got, step.step) << step.pWhat;
        if (got.nSwitch) nCurrent = *got.nSwitch;
    }
}

TEST_F(AutoSwitchTest, TheRuleThatAppliesIsKnownByWhatItSaysNotByItsPlace) {
    // The list edited while a rule applies (the rules window, tavrinctl).
    struct Step {
        const char* pWhat;
        std::vector<AutoRule> rules;
        AutoSwitchScene scene;
        std::optional<int> nSwitch;
    };
    const AutoSwitchScene both = {{"code"}, {"steam"}};
    const std::vector<Step> steps = {
        {"editor focused", {Window("code", "3"), Process("steam", "Games")}, both, 2},
        {"its rule removed: the game's, now first in the list", {Process("steam", "Games"), Window("gimp", "4")},
         both, 1},
        {"the game's rule moved down: nothing to do", {Window("gimp", "4"), Process("steam", "Games")}, both,
         std::nullopt},
        {"game ends: back to the user's choice", {Window("gimp", "4"), Process("steam", "Games")}, {{"code"}, {}},
         0},
    };
    CAutoSwitcher switcher;
    int nCurrent = 0;
    SwitchProfile(0);
    for (const Step& step : steps) {
        AutoSwitchSettings settings;
        settings.rules = step.rules;
        const std::optional<int> nSwitch = switcher.Update(settings, step.scene, nCurrent).nSwitch;
        EXPECT_EQ(nSwitch, step.nSwitch) << step.pWhat;
        if (nSwitch) nCurrent = *nSwitch;
    }
}

TEST_F(AutoSwitchTest, EditsChangeTheListOrNothing) {
    // The list before each edit: 1 a -> 1, 2 b -> 2, 3 c -> 3; switching on, no notification.
    const struct {
        const char* pEdit;
        const char* pMatches; // the rules' names after the edit
        bool bEnabled, bNotify;
        bool bRefused;
    } cases[] = {
        {"remove 2", "ac", true, false, false},   {"remove 3", "ab", true, false, false},
        {"remove 0", "abc", true, false, true},   {"remove 4", "abc", true, false, true},
        {"remove 1x", "abc", true, false, true},  {"remove ", "abc", true, false, true},
        {"up 2", "bac", true, false, false},      {"up 1", "abc", true, false, false},
        {"down 2", "acb", true, false, false},    {"down 3", "abc", true, false, false},
        {"down 9", "abc", true, false, true},     {"off", "abc", false, false, false},
        {"notify on", "abc", true, true, false},  {"notify", "abc", true, false, true},
        {"add window|d|1", "abcd", true, false, false}, {"add window|d|4", "abc", true, false, true},
        {"add screen|d|1", "abc", true, false, true},   {"sort", "abc", true, false, true},
    };
    for (const auto& c : cases) {
        AutoSwitchSettings settings;
        settings.rules = {Process("a", "1"), Process("b", "2"), Window("c", "3")};
        const std::string strWhy = EditAutoSwitch(settings, c.pEdit);
        std::string strMatches;
        for (const AutoRule& rule : settings.rules) strMatches += rule.strMatch;
        EXPECT_EQ(!strWhy.empty(), c.bRefused) << c.pEdit << ": " << strWhy;
        EXPECT_EQ(strMatches, c.pMatches) << c.pEdit;
        EXPECT_EQ(settings.bEnabled, c.bEnabled) << c.pEdit;
        EXPECT_EQ(settings.bNotify, c.bNotify) << c.pEdit;
    }
}

TEST_F(AutoSwitchTest, EveryRuleOfALongListCanBeRemovedAndMoved) {
    AutoSwitchSettings settings;
    for (int i = 0; i < 10'012; ++i) settings.rules.push_back(Process(("p" + std::to_string(i + 1)).c_str(), "1"));
    EXPECT_EQ(EditAutoSwitch(settings, "remove 10010"), "");
    EXPECT_EQ(settings.rules.size(), 10'011u);
    EXPECT_EQ(settings.rules[10'009].strMatch, "p10011"); // rule 10010 now
    EXPECT_EQ(EditAutoSwitch(settings, "up 10011"), "");
    EXPECT_EQ(settings.rules[10'009].strMatch, "p10012");
    EXPECT_NE(EditAutoSwitch(settings, "remove 10012"), "");
    EXPECT_NE(EditAutoSwitch(settings, "remove 99999999999999999999999"), "");
    EXPECT_EQ(settings.rules.size(), 10'011u);
}

TEST_F(AutoSwitchTest, RulesAreKeptInTavrinIniAndABadLineStays) {
    const std::string strPath = ConfigFolder() + "tavrin.ini";
    WriteFileBytes(strPath, Utf16File("[Tavrin]\nAutoSwitch=0\nAutoSwitchNotify=1\nAutoRule=process|steam|Games\n"
                                      "AutoRule=desk|x|1\nAutoRule=window|code|A|B\n"));
    OwnSettings settings = LoadOwnSettings(strPath);
    EXPECT_FALSE(settings.autoSwitch.bEnabled);
    EXPECT_TRUE(settings.autoSwitch.bNotify);
    EXPECT_EQ(settings.autoSwitch.rules,
              (std::vector<AutoRule>{Process("steam", "Games"), Window("code", "A|B")}));
    EXPECT_EQ(settings.autoSwitch.keptLines, (std::vector<std::string>{"desk|x|1"}));
    EXPECT_EQ(std::count_if(m_messages.begin(), m_messages.end(),
                            [](const std::string& str) { return str.find("desk|x|1 is not a rule") != std::string::npos; }),
              1); // the warning about the bad line
    settings.autoSwitch.rules.push_back(Window("gimp", "2"));
    ASSERT_TRUE(SaveOwnSettings(strPath, settings));
    const OwnSettings again = LoadOwnSettings(strPath);
    EXPECT_EQ(again.autoSwitch.rules, settings.autoSwitch.rules);
    EXPECT_EQ(again.autoSwitch.keptLines, settings.autoSwitch.keptLines);
    EXPECT_NE(FileText(strPath).find("AutoRule=desk|x|1\n"), std::string::npos);
}

TEST_F(AutoSwitchTest, ASaveEditsTheFileAsItIsAndKeepsWhatItDoesNotKnow) {
    const std::string strPath = ConfigFolder() + "tavrin.ini";
    WriteFileBytes(strPath, Utf16File("; my notes\n[Tavrin]\nBatteryLowPercent=20\nautoswitch = 0\n"
                                      "AutoRule=process|steam|Games\nX-Mine=keep me\n\nAutoRule=window|code|1\n"
                                      "AutoSwitch=1\nAutoSwitch=1\n"));
    OwnSettings settings = LoadOwnSettings(strPath);
    settings.battery.nLowPercent = 25;
    settings.autoSwitch.bEnabled = false;
    settings.autoSwitch.rules = {Window("gimp", "2")};
    ASSERT_TRUE(SaveOwnSettings(strPath, settings));
    EXPECT_EQ(FileText(strPath), "; my notes\n[Tavrin]\nBatteryLowPercent=25\nautoswitch = 0\n"
                                 "AutoRule=window|gimp|2\nX-Mine=keep me\n\nAutoSwitch=0\n"
                                 "BatteryNotifications=1\nBatteryCriticalPercent=5\nBatteryHysteresis=5\n"
                                 "AutoSwitchNotify=0\nResyncMouse=1\n");
    // A missing file is written whole.
    std::filesystem::remove(strPath);
    ASSERT_TRUE(SaveOwnSettings(strPath, settings));
    const OwnSettings again = LoadOwnSettings(strPath);
    EXPECT_EQ(again.autoSwitch.rules, settings.autoSwitch.rules);
    EXPECT_EQ(again.battery.nLowPercent, 25);
    EXPECT_EQ(FileText(strPath).rfind("[Tavrin]\n", 0), 0u);
}

// The /proc scan against a fake proc tree: comm first, the executable only
// for a name longer than comm keeps.
TEST_F(AutoSwitchTest, ProcessScanReadsCommAndLongNamesFromTheExecutable) {
    const std::string strProc = DataFolder() + "proc/";
    const auto process = [&](const std::string& strPid, const std::string& strComm, const std::string& strExe = {}) {
        std::filesystem::create_directories(strProc + strPid);
        if (!strComm.empty()) WriteFileBytes(strProc + strPid + "/comm", strComm + "\n");
        if (!strComm.empty() && strPid != "2") WriteFileBytes(strProc + strPid + "/cmdline", strComm + std::string(1, '\0'));
        if (!strExe.empty()) std::filesystem::create_symlink(strExe, strProc + strPid + "/exe");
    };
    process("1", "systemd");
    process("2", "kthreadd"); // a kernel thread: no command line
    process("60", "zombiegame");  // ended, not yet reaped by its parent
    WriteFileBytes(strProc + "60/stat", "60 (zombie game) Z 1 60 60 0 -1\n");
    process("61", "livegame");
    WriteFileBytes(strProc + "61/stat", "61 (live) Z) S 1 61 61 0 -1\n");
    process("42", "steam");
    process("77", "averyveryverylo", "/opt/game/averyveryverylongname");
    process("78", "anotherveryvery", "/usr/bin/anotherveryverylongname (deleted)");
    process("self", "blender"); // not a process directory
    process("99", "");           // ended while it was read
    const struct {
        std::vector<std::string> wanted;
        std::vector<std::string> running;
    } cases[] = {
        {{"steam", "blender", "systemd"}, {"steam", "systemd"}},
        {{"averyveryverylongname", "averyveryverylo"}, {"averyveryverylongname", "averyveryverylo"}},
        {{"averyveryverylongother"}, {}},
        {{"anotherveryverylongname"}, {"anotherveryverylongname"}},
        {{"zombiegame", "livegame"}, {"livegame"}},
        {{}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(RunningProcessNames(strProc, c.wanted), c.running);
    EXPECT_TRUE(RunningProcessNames(DataFolder() + "none/", {"steam"}).empty());
    // The choice offered in the window: this user's programs, each once, full
    // names, the newest (highest pid) first.
    process("100", "steam");
    EXPECT_EQ(ProcessNamesOfUser(strProc, ::getuid()),
              (std::vector<std::string>{"steam", "anotherveryverylongname", "averyveryverylongname", "livegame",
                                        "zombiegame", "systemd"}));
    EXPECT_TRUE(ProcessNamesOfUser(strProc, ::getuid() + 1).empty());
}

// The scanner kept by the program reads a process's comm again only every
// third scan, yet never misses one that is new, one that replaced its
// program, or one that ended.
TEST_F(AutoSwitchTest, ScannerSeesNewRenamedAndEndedProcessesInTime) {
    const std::string strProc = DataFolder() + "proc/";
    const auto comm = [&](const std::string& strPid, const std::string& strComm) {
        std::filesystem::create_directories(strProc + strPid);
        WriteFileBytes(strProc + strPid + "/comm", strComm + "\n");
    };
    for (int nPid = 100; nPid < 130; ++nPid) comm(std::to_string(nPid), "bash");
    CProcessScanner scanner(strProc);
    const std::vector<std::string> wanted = {"game"};
    EXPECT_TRUE(scanner.Running(wanted).empty());
    // A launcher that replaces itself with the game (same pid): seen within three scans.
    comm("117", "game");
    int nScans = 1;
    while (scanner.Running(wanted).empty() && nScans < 10) ++nScans;
    EXPECT_LE(nScans, 3);
    // A new process: at once.
    std::filesystem::remove_all(strProc + "117");
    EXPECT_TRUE(scanner.Running(wanted).empty()) << "an ended process at once";
    comm("140", "game");
    EXPECT_EQ(scanner.Running(wanted), wanted) << "a new process at once";
    // The remembered match is read again: renamed away, it no longer counts.
    comm("140", "bash");
    EXPECT_TRUE(scanner.Running(wanted).empty());
    comm("140", "game");
    WriteFileBytes(strProc + "140/stat", "140 (game) Z 1 140 140 0 -1\n");
    for (int n = 0; n < 3; ++n) EXPECT_TRUE(scanner.Running(wanted).empty()) << "a zombie does not run";
}

// How the focused window is followed, from the session's environment.
TEST(FocusWatchTest, FollowsWhatEachDesktopOffers) {
    const struct {
        SessionEnvironment environment;
        FocusWatch nWatch;
    } cases[] = {
        {{"x11", "", ":0", "XFCE"}, FocusWatch::X11},
        {{"", "", ":1", ""}, FocusWatch::X11},
        {{"wayland", "wayland-1", ":0", "sway"}, FocusWatch::Wlroots},
        {{"wayland", "wayland-0", "", "KDE"}, FocusWatch::KWin},
        {{"wayland", "wayland-0", ":0", "ubuntu:GNOME"}, FocusWatch::GnomeShell},
        {{"", "wayland-1", "", ""}, FocusWatch::Wlroots},
        {{"tty", "", "", ""}, FocusWatch::Unavailable},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FocusWatchFor(c.environment), c.nWatch) << c.environment.strDesktop << " " << c.environment.strSessionType;
}

} // namespace
