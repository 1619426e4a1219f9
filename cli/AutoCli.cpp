// tavrinctl auto: the rules of automatic profile switching in tavrin.ini.
#include "app/FocusWatch.h"
#include "app/InstanceChannel.h"
#include "app/OwnSettings.h"
#include "cli/CtlContext.h"
#include "cli/Json.h"
#include "cli/ProfileCli.h"
#include "model/AutoSwitch.h"
#include "model/Profile.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <functional>
#include <memory>

namespace ctl {

namespace {

const char* KindName(AutoRuleKind nKind) {
    return nKind == AutoRuleKind::Process ? "process" : "window";
}

// Whether the Shell runs our extension, as it tells on the session bus
// (state 1: enabled and running); false when it cannot tell.
bool GnomeExtensionRuns() {
    const std::string strCommand =
        std::string("gdbus call --session --timeout 3 --dest org.gnome.Shell --object-path /org/gnome/Shell "
                    "--method org.gnome.Shell.Extensions.GetExtensionInfo ") +
        GnomeFocusExtension + " 2>/dev/null";
    FILE* pOut = popen(strCommand.c_str(), "r");
    if (pOut == nullptr) return false;
    std::string strText;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pOut) != nullptr) strText += buffer;
    const int nStatus = pclose(pOut);
    return nStatus == 0 && strText.find("'state': <1.0>") != std::string::npos;
}

// What window rules need here, when they do not work yet (empty: they work).
std::string WindowRulesNeed(FocusWatch nWatch) {
    if (nWatch == FocusWatch::Unavailable)
        return "this session offers no way to follow the focused window (no graphical session)";
    if (nWatch == FocusWatch::GnomeShell && !GnomeExtensionRuns())
        return std::string("GNOME Shell tells the focused window only to our extension: enable it once with "
                           "'gnome-extensions enable ") +
               GnomeFocusExtension + "' (log in again first if the program is new)";
    return {};
}

// The rules, numbered from 1 as `auto remove` takes them.
int ListRules(const Options& options) {
    const OwnSettings settings = LoadOwnSettings(OwnSettingsPath());
    const FocusWatch nWatch = FocusWatchFor(CurrentSessionEnvironment());
    const auto& rules = settings.autoSwitch.rules;
    if (options.bJson) {
        const std::string strNeed = WindowRulesNeed(nWatch);
        Json answer = {{"enabled", settings.autoSwitch.bEnabled},
                       {"notify", settings.autoSwitch.bNotify},
                       {"focus", FocusWatchName(nWatch)},
                       {"window_rules_work", strNeed.empty()}};
        if (!strNeed.empty()) answer["window_rules_need"] = strNeed;
        Json list = Json::array();
        for (size_t i = 0; i < rules.size(); ++i) {
            const int nProfile = ProfileOfAutoRule(rules[i]);
            list.push_back({{"number", i + 1},
                            {"kind", KindName(rules[i].nKind)},
                            {"match", rules[i].strMatch},
                            {"profile", rules[i].strProfile},
                            {"profile_number", nProfile >= 0 ? Json(nProfile + 1) : Json(nullptr)}});
        }
        answer["rules"] = std::move(list);
        PrintJson(answer);
        return EXIT_OK;
    }
    std::cout << "automatic switching " << (settings.autoSwitch.bEnabled ? "on" : "off") << ", notifications "
              << (settings.autoSwitch.bNotify ? "on" : "off") << '\n';
    if (const std::string strNeed = WindowRulesNeed(nWatch); !strNeed.empty())
        std::cout << "window rules: do nothing here yet: " << strNeed << "; process rules work\n";
    for (size_t i = 0; i < rules.size(); ++i) {
        const int nProfile = ProfileOfAutoRule(rules[i]);
        std::cout << i + 1 << "  " << KindName(rules[i].nKind) << "  " << rules[i].strMatch << "  -> "
                  << rules[i].strProfile;
        if (nProfile < 0 && CheckAutoRule(rules[i]) != AutoRuleCheck::Accepted)
            std::cout << "  (no such profile shown now: the rule does nothing)";
        std::cout << '\n';
    }
    return EXIT_OK;
}

// The edit applied to tavrin.ini, as the running program applies it.
int EditInFiles(const std::string& strEdit) {
    OwnSettings settings = LoadOwnSettings(OwnSettingsPath());
    if (const std::string strWhy = EditAutoSwitch(settings.autoSwitch, strEdit); !strWhy.empty()) return Fail(strWhy);
    return SaveOwnSettings(OwnSettingsPath(), settings) ? EXIT_OK : Fail(LastError());
}

// While the program runs (for its own data folder), it takes the edit, saves
// the rules and applies them at once. False when no program answered.
bool ThroughProgram(const Options& options, const std::string& strEdit, int& nExit) {
    if (options.IsVirtual() || !options.strDataDir.empty()) return false;
    const auto answer = AskRunningProgram("auto " + strEdit);
    if (!answer) return false;
    nExit = *answer == "ok" ? EXIT_OK : Fail(AnswerReason(*answer));
    return true;
}

// An edit of the rules: through the running program, else in the files.
std::function<void()> EditCommand(const Options& options, int& nExit, std::function<std::string()> edit) {
    return [&options, &nExit, edit] {
        const std::string strEdit = edit();
        if (!ThroughProgram(options, strEdit, nExit))
            Command(options, nExit, [strEdit] { return EditInFiles(strEdit); }, Access::ChangesFiles)();
    };
}

} // namespace

void AddAutoCommands(CLI::App& app, const Options& options, int& nExit) {
    CLI::App* pAuto = app.add_subcommand(
        "auto", "Rules that switch the mouse's profile while a program runs or a window has the focus");
    pAuto->require_subcommand(1);
    pAuto->footer("Window rules win over process rules; among rules of one kind the first in the list wins.\n"
                  "When no rule applies any more, the profile chosen before comes back.");
    pAuto->add_subcommand("list", "Print the rules, numbered, and whether switching is on (--json: the rules "
                                  "with kind, match, profile and its number)")
        ->callback(Command(options, nExit, [&options] { return ListRules(options); }));

    auto strProcess = std::make_shared<std::string>();
    auto strWindow = std::make_shared<std::string>();
    auto strProfile = std::make_shared<std::string>();
    CLI::App* pAdd = pAuto->add_subcommand("add", "Add a rule at the end of the list");
    CLI::Option* pProcess =
        pAdd->add_option("--process", *strProcess, "a program's name, as ps shows it (its executable's name)");
    CLI::Option* pWindow =
        pAdd->add_option("--window", *strWindow, "a window's class or app id (any case)");
    pProcess->excludes(pWindow);
    pAdd->add_option("--profile", *strProfile,
                     "the profile: its number 1-5 or its name, or library:NAME for a library profile (loaded into "
                     "the current profile while the rule applies; that profile's own settings come back after)")
        ->required();
    pAdd->callback([&options, &nExit, pProcess, strProcess, strWindow, strProfile] {
        if (strProcess->empty() && strWindow->empty()) {
            std::cerr << "tavrinctl: auto add needs --process NAME or --window CLASS\n";
            nExit = EXIT_USAGE;
            return;
        }
        const AutoRule rule{pProcess->count() > 0 ? AutoRuleKind::Process : AutoRuleKind::Window,
                            pProcess->count() > 0 ? *strProcess : *strWindow, *strProfile};
        EditCommand(options, nExit, [rule] { return "add " + FormatAutoRule(rule); })();
        if (nExit != EXIT_OK || rule.nKind != AutoRuleKind::Window) return;
        if (const std::string strNeed = WindowRulesNeed(FocusWatchFor(CurrentSessionEnvironment()));
            !strNeed.empty())
            std::cerr << "tavrinctl: note: the rule is kept, but does nothing here yet: " << strNeed
                      << "; process rules work\n";
    });

    auto nNumber = std::make_shared<int>(0);
    CLI::App* pRemove = pAuto->add_subcommand("remove", "Remove rule N (as 'auto list' numbers them)");
    pRemove->add_option("N", *nNumber, "the rule's number")->required();
    pRemove->callback(EditCommand(options, nExit, [nNumber] { return "remove " + std::to_string(*nNumber); }));

    pAuto->add_subcommand("on", "Switch automatically (the rules apply)")
        ->callback(EditCommand(options, nExit, [] { return std::string("on"); }));
    pAuto->add_subcommand("off", "Stop switching automatically (the rules are kept)")
        ->callback(EditCommand(options, nExit, [] { return std::string("off"); }));
    CLI::App* pNotify =
        pAuto->add_subcommand("notify", "Whether a notification tells each switch a rule makes (off at first)");
    auto strNotify = std::make_shared<std::string>();
    pNotify->add_option("on|off", *strNotify, "on or off")->required()->check(CLI::IsMember({"on", "off"}));
    pNotify->callback(EditCommand(options, nExit, [strNotify] { return "notify " + *strNotify; }));
    for (const char* pVerb : {"up", "down"}) {
        auto nMoved = std::make_shared<int>(0);
        CLI::App* pMove = pAuto->add_subcommand(
            pVerb, std::string("Move rule N one place ") + pVerb + " (the first matching rule of a kind wins)");
        pMove->add_option("N", *nMoved, "the rule's number")->required();
        pMove->callback(EditCommand(options, nExit, [nMoved, pVerb] { return pVerb + (" " + std::to_string(*nMoved)); }));
    }
}

} // namespace ctl
