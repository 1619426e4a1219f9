#include "model/AutoSwitch.h"

#include "model/Profile.h"
#include "model/ProfileCommands.h"
#include "model/ProfileLibrary.h"

#include <algorithm>
#include <cctype>

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The profile a rule names, shown or hidden; -1 when none.
int NamedProfile(const std::string& strProfile) {
    if (strProfile.size() == 1 && strProfile[0] >= '1' && strProfile[0] <= '0' + PROFILE_COUNT)
        return strProfile[0] - '1';
    for (int p = 0; p < PROFILE_COUNT; ++p)
        if (ToUtf8(ProfileTable[static_cast<size_t>(p)].Settings[PS_PROFILE_NAME].strValue) == strProfile) return p;
    return -1;
}

} // namespace

std::optional<size_t> MatchingAutoRule(const std::vector<AutoRule>& rules, const AutoSwitchScene& scene) {
    for (const AutoRuleKind nKind : {AutoRuleKind::Window, AutoRuleKind::Process})
        for (size_t i = 0; i < rules.size(); ++i) {
            const AutoRule& rule = rules[i];
            if (rule.nKind != nKind) continue;
            const bool bMatches =
                nKind == AutoRuleKind::Window
                    ? std::any_of(scene.focusedNames.begin(), scene.focusedNames.end(),
                                  [&](const std::string& strName) { return SameIgnoringCase(strName, rule.strMatch); })
                    : std::find(scene.processes.begin(), scene.processes.end(), rule.strMatch) != scene.processes.end();
            if (bMatches) return i;
        }
    return std::nullopt;
}

int ProfileOfAutoRule(const AutoRule& rule) {
    if (LibraryProfileOfAutoRule(rule)) return -1;
    const int nProfile = NamedProfile(rule.strProfile);
    return nProfile >= 0 && IsProfileVisible(nProfile) ? nProfile : -1;
}

std::optional<std::string> LibraryProfileOfAutoRule(const AutoRule& rule) {
    if (rule.strProfile.rfind(LIBRARY_RULE_PREFIX, 0) != 0) return std::nullopt;
    return rule.strProfile.substr(LIBRARY_RULE_PREFIX.size());
}

AutoRuleCheck CheckAutoRule(const AutoRule& rule) {
    if (rule.strMatch.empty()) return AutoRuleCheck::EmptyName;
    if (const auto strLibrary = LibraryProfileOfAutoRule(rule)) {
        Profile profile;
        return ReadLibraryProfile(*strLibrary, profile) == LibraryResult::Done ? AutoRuleCheck::Accepted
                                                                               : AutoRuleCheck::NoSuchProfile;
    }
    const int nProfile = NamedProfile(rule.strProfile);
    if (nProfile < 0) return AutoRuleCheck::NoSuchProfile;
    return IsProfileVisible(nProfile) ? AutoRuleCheck::Accepted : AutoRuleCheck::HiddenProfile;
}

AutoSwitchStep CAutoSwitcher::Update(const AutoSwitchSettings& settings, const AutoSwitchScene& scene,
                                     int nCurrentProfile) {
    const std::optional<size_t> nRule =
        settings.bEnabled ? MatchingAutoRule(settings.rules, scene) : std::optional<size_t>{};
    AutoSwitchStep step;
    const auto restore = [this, &step] {
        if (!m_loaded) return;
        step.nRestore = m_loaded->first;
        step.strRestoreFrom = m_loaded->second;
        m_loaded.reset();
    };
    if (nRule && settings.rules[*nRule] != m_rule) {
        if (!m_nReturn) m_nReturn = nCurrentProfile; // the user's choice before the first rule
        restore();
        m_rule = settings.rules[*nRule];
        if (const auto strLibrary = LibraryProfileOfAutoRule(*m_rule)) {
            step.strLoad = *strLibrary;
            m_loaded = std::pair{nCurrentProfile, *strLibrary};
            return step;
        }
        const int nTarget = ProfileOfAutoRule(*m_rule);
        if (nTarget >= 0 && nTarget != nCurrentProfile) step.nSwitch = nTarget;
        return step;
    }
    if (!nRule && m_rule) {
        restore();
        const int nReturn = m_nReturn.value_or(nCurrentProfile);
        m_rule.reset();
        m_nReturn.reset();
        if (nReturn != nCurrentProfile && IsProfileVisible(nReturn)) step.nSwitch = nReturn;
    }
    return step;
}

void CAutoSwitcher::ManualSwitch(int nProfile) {
    if (m_rule) m_nReturn = nProfile;
}

std::string AutoRuleRefusal(const AutoRule& rule) {
    switch (CheckAutoRule(rule)) {
    case AutoRuleCheck::Accepted:
        return {};
    case AutoRuleCheck::EmptyName:
        return "the rule needs a process or window name";
    case AutoRuleCheck::NoSuchProfile:
        if (const auto strLibrary = LibraryProfileOfAutoRule(rule))
            return "there is no readable library profile '" + *strLibrary + "' (see 'tavrinctl library list')";
        return "there is no profile '" + rule.strProfile +
               "' (give its number 1-5 or its name, as 'tavrinctl profile list' prints them)";
    case AutoRuleCheck::HiddenProfile:
        break;
    }
    return "profile '" + rule.strProfile + "' is hidden; show it in the profile list first";
}

namespace {

// Rule N of "WORD N" (numbered from 1), or why there is none.
std::optional<size_t> RuleNumber(const AutoSwitchSettings& settings, std::string_view strNumber, std::string& strWhy) {
    size_t nNumber = 0;
    for (const char c : strNumber) {
        if (c < '0' || c > '9') {
            strWhy = "there is no rule " + std::string(strNumber);
            return std::nullopt;
        }
        nNumber = nNumber * 10 + static_cast<size_t>(c - '0');
        if (nNumber > settings.rules.size()) break; // past the last rule (and far from overflowing)
    }
    if (nNumber < 1 || nNumber > settings.rules.size()) {
        strWhy = "there is no rule " + std::string(strNumber) + " (see 'tavrinctl auto list')";
        return std::nullopt;
    }
    return nNumber - 1;
}

bool StartsWith(std::string_view strText, std::string_view strStart) {
    return strText.substr(0, strStart.size()) == strStart;
}

} // namespace

std::string EditAutoSwitch(AutoSwitchSettings& settings, std::string_view strEdit) {
    if (strEdit == "on" || strEdit == "off") {
        settings.bEnabled = strEdit == "on";
        return {};
    }
    if (strEdit == "notify on" || strEdit == "notify off") {
        settings.bNotify = strEdit == "notify on";
        return {};
    }
    constexpr std::string_view Add = "add ";
    if (StartsWith(strEdit, Add)) {
        const std::optional<AutoRule> rule = ParseAutoRule(strEdit.substr(Add.size()));
        if (!rule) return "a rule is KIND|NAME|PROFILE, KIND process or window";
        if (std::string strWhy = AutoRuleRefusal(*rule); !strWhy.empty()) return strWhy;
        settings.rules.push_back(*rule);
        return {};
    }
    std::string strWhy;
    for (const std::string_view strVerb : {"remove ", "up ", "down "}) {
        if (!StartsWith(strEdit, strVerb)) continue;
        const std::optional<size_t> nRule = RuleNumber(settings, strEdit.substr(strVerb.size()), strWhy);
        if (!nRule) return strWhy;
        auto& rules = settings.rules;
        if (strVerb == "remove ") rules.erase(rules.begin() + static_cast<std::ptrdiff_t>(*nRule));
        // Moving the first rule up or the last down leaves the list as it is.
        else if (strVerb == "up " && *nRule > 0) std::swap(rules[*nRule - 1], rules[*nRule]);
        else if (strVerb == "down " && *nRule + 1 < rules.size()) std::swap(rules[*nRule], rules[*nRule + 1]);
        return {};
    }
    return "unknown change of the rules";
}
