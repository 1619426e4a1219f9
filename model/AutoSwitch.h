// Automatic profile switching: which rule applies to what the desktop shows
// now, and the profile to return to when none applies any more. Pure over
// the rules, the scene and the current profile; the window and tavrinctl
// feed it and make the switches it asks for.
#pragma once

#include "app/OwnSettings.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the desktop shows, as far as the rules look at it.
struct AutoSwitchScene {
    // The focused window's names (X11: WM_CLASS instance and class; Wayland:
    // the app id); empty when no window or one of our own has the focus.
    std::vector<std::string> focusedNames;
    // The names of the running processes (comm, or the executable's base name).
    std::vector<std::string> processes;
};

// The first rule that matches: a window rule for the focused window wins over
// every process rule; among rules of one kind the first in the list wins.
// Window names compare without regard to case, process names exactly.
std::optional<size_t> MatchingAutoRule(const std::vector<AutoRule>& rules, const AutoSwitchScene& scene);

// The profile a rule names (a number 1-5, else a profile's exact name), when
// it is shown in the profile list; -1 otherwise (also for a library rule).
int ProfileOfAutoRule(const AutoRule& rule);
// A rule whose profile is "library:NAME" names library profile NAME: it is
// loaded into the current profile while the rule applies, and that profile's
// own settings come back when it ends.
constexpr std::string_view LIBRARY_RULE_PREFIX = "library:";
std::optional<std::string> LibraryProfileOfAutoRule(const AutoRule& rule);

enum class AutoRuleCheck { Accepted, EmptyName, NoSuchProfile, HiddenProfile };
// Whether a rule may be added: a hidden profile is refused.
AutoRuleCheck CheckAutoRule(const AutoRule& rule);

// Applies an edit as the channel carries it ("add KIND|NAME|PROFILE",
// "remove N", "up N", "down N" (rule N moved one place), "on", "off",
// "notify on", "notify off"): empty when done, else why it was refused (and
// nothing changed).
std::string EditAutoSwitch(AutoSwitchSettings& settings, std::string_view strEdit);
// Why a rule cannot be added, in words; empty when it can.
std::string AutoRuleRefusal(const AutoRule& rule);

// What the frontend does after a change, in this order.
struct AutoSwitchStep {
    std::optional<int> nRestore; // a profile a library rule had loaded into: its own settings back
    std::string strRestoreFrom;  // ... and the library profile it held (its edits go back to the library)
    std::optional<int> nSwitch;  // the profile to switch to
    std::string strLoad;         // a library profile to load into the current profile
    bool operator==(const AutoSwitchStep&) const = default;
};

class CAutoSwitcher {
public:
    // After a change of the scene or the rules: what to do, if anything.
    AutoSwitchStep Update(const AutoSwitchSettings& settings, const AutoSwitchScene& scene, int nCurrentProfile);
    // A switch the user made: while a rule applies it becomes the profile to
    // return to.
    void ManualSwitch(int nProfile);
    // The rule that chose the current profile, if any.
    const AutoRule* ActiveRule() const { return m_rule ? &*m_rule : nullptr; }

private:
    // Known by what it says, not by its place: an edit of the list may move
    // it, or put another rule at its place.
    std::optional<AutoRule> m_rule;
    std::optional<int> m_nReturn;
    // The profile a library rule loaded into, and the library profile.
    std::optional<std::pair<int, std::string>> m_loaded;
};
