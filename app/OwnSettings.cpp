#include "app/OwnSettings.h"

#include "app/AppFolders.h"
#include "app/Log.h"
#include "app/TextFile.h"
#include "app/UnreadableFiles.h"

#include <algorithm>
#include <charconv>
#include <utility>
#include <vector>

namespace {

// A key of the file: its name, where its value lives, its range.
struct OwnKey {
    const char* pName;
    int BatteryNoticeSettings::*pInt;
    int nMin;
    int nMax;
};

constexpr OwnKey OwnKeys[] = {
    {"BatteryLowPercent", &BatteryNoticeSettings::nLowPercent, 1, 100},
    {"BatteryCriticalPercent", &BatteryNoticeSettings::nCriticalPercent, 0, 100},
    {"BatteryHysteresis", &BatteryNoticeSettings::nHysteresis, 0, 50},
};
constexpr const char* EnabledKey = "BatteryNotifications";
constexpr const char* AutoSwitchKey = "AutoSwitch";
constexpr const char* AutoNotifyKey = "AutoSwitchNotify";
constexpr const char* AutoRuleKey = "AutoRule";
constexpr const char* ResyncKey = "ResyncMouse";

bool ParseInt(const std::string& strValue, int nMin, int nMax, int& nOut) {
    int n = 0;
    const auto [pEnd, error] = std::from_chars(strValue.data(), strValue.data() + strValue.size(), n);
    if (error != std::errc{} || pEnd != strValue.data() + strValue.size() || n < nMin || n > nMax)
        return false;
    nOut = n;
    return true;
}

void Warn(const std::string& strPath, const std::string& strKey, const std::string& strValue) {
    LogMessage(LogLevel::Warning,
               strPath + ": " + strKey + "=" + strValue + " is not a valid value; the default is used");
}

} // namespace

std::string OwnSettingsPath() {
    return g_AppFolders.strConfigFolder + "tavrin.ini";
}

OwnSettings LoadOwnSettings(const std::string& strPath) {
    OwnSettings settings;
    CTextFileReader reader;
    if (!reader.Open(strPath)) {
        if (reader.IsMissing())
            SaveOwnSettings(strPath, settings);
        else
            NoteUnreadableFile(strPath, reader.Error());
        return settings;
    }
    WStringView strLine;
    while (reader.ReadLine(strLine)) {
        std::string strText = ToUtf8(strLine);
        if (!strText.empty() && strText.back() == '\r') strText.pop_back();
        const size_t nEquals = strText.find('=');
        if (nEquals == std::string::npos) continue;
        const std::string strKey = strText.substr(0, nEquals);
        const std::string strValue = strText.substr(nEquals + 1);
        int n = 0;
        if (strKey == AutoRuleKey) {
            if (auto rule = ParseAutoRule(strValue)) {
                settings.autoSwitch.rules.push_back(std::move(*rule));
            } else {
                LogMessage(LogLevel::Warning, strPath + ": " + strText + " is not a rule (KIND|NAME|PROFILE, KIND "
                                                                        "process or window); it is skipped and kept");
                settings.autoSwitch.keptLines.push_back(strValue);
            }
            continue;
        }
        if (strKey == AutoSwitchKey || strKey == AutoNotifyKey) {
            if (ParseInt(strValue, 0, 1, n))
                (strKey == AutoSwitchKey ? settings.autoSwitch.bEnabled : settings.autoSwitch.bNotify) = n == 1;
            else
                Warn(strPath, strKey, strValue);
            continue;
        }
        if (strKey == EnabledKey || strKey == ResyncKey) {
            if (ParseInt(strValue, 0, 1, n))
                (strKey == EnabledKey ? settings.battery.bEnabled : settings.bResyncMouse) = n == 1;
            else
                Warn(strPath, strKey, strValue);
            continue;
        }
        for (const OwnKey& key : OwnKeys)
            if (strKey == key.pName) {
                if (ParseInt(strValue, key.nMin, key.nMax, n))
                    settings.battery.*key.pInt = n;
                else
                    Warn(strPath, strKey, strValue);
            }
    }
    if (reader.Error() != 0) { // cut short by a failed read
        NoteUnreadableFile(strPath, reader.Error());
        return OwnSettings{};
    }
    // A critical level above the low one would make the low notice unreachable.
    if (settings.battery.nCriticalPercent > settings.battery.nLowPercent) {
        LogMessage(LogLevel::Warning, strPath + ": BatteryCriticalPercent is above BatteryLowPercent; the "
                                                "defaults are used for both");
        settings.battery.nLowPercent = BatteryNoticeSettings{}.nLowPercent;
        settings.battery.nCriticalPercent = BatteryNoticeSettings{}.nCriticalPercent;
    }
    return settings;
}

namespace {

// The file's lines as they are on disk now; empty when it is missing or
// cannot be read (then it is written afresh).
std::vector<std::string> LinesOnDisk(const std::string& strPath) {
    std::vector<std::string> lines;
    CTextFileReader reader;
    if (!reader.Open(strPath)) return lines;
    WStringView strLine;
    while (reader.ReadLine(strLine)) {
        std::string strText = ToUtf8(strLine);
        if (!strText.empty() && strText.back() == '\r') strText.pop_back();
        lines.push_back(std::move(strText));
    }
    if (reader.Error() != 0) lines.clear();
    return lines;
}

} // namespace

bool SaveOwnSettings(const std::string& strPath, const OwnSettings& settings) {
    // The file is edited as it is on disk now: each key this program knows
    // takes its value where it stands; comments, blank lines, keys it does
    // not know and lines written another way stay as they are; the rules
    // stand where the first rule stood.
    std::vector<std::pair<std::string, std::string>> values = {
        {EnabledKey, settings.battery.bEnabled ? "1" : "0"}};
    for (const OwnKey& key : OwnKeys) values.emplace_back(key.pName, std::to_string(settings.battery.*key.pInt));
    values.emplace_back(AutoSwitchKey, settings.autoSwitch.bEnabled ? "1" : "0");
    values.emplace_back(AutoNotifyKey, settings.autoSwitch.bNotify ? "1" : "0");
    values.emplace_back(ResyncKey, settings.bResyncMouse ? "1" : "0");
    std::vector<std::string> rules;
    for (const AutoRule& rule : settings.autoSwitch.rules) rules.push_back(AutoRuleKey + ("=" + FormatAutoRule(rule)));
    for (const std::string& strKept : settings.autoSwitch.keptLines) rules.push_back(AutoRuleKey + ("=" + strKept));

    std::vector<std::string> lines = LinesOnDisk(strPath);
    if (lines.empty()) lines.emplace_back("[Tavrin]");
    std::vector<std::string> out;
    std::vector<bool> written(values.size(), false);
    bool bRulesWritten = false;
    for (const std::string& strLine : lines) {
        const std::string strKey = strLine.substr(0, strLine.find('='));
        if (strLine.find('=') != std::string::npos && strKey == AutoRuleKey) {
            if (!std::exchange(bRulesWritten, true)) out.insert(out.end(), rules.begin(), rules.end());
            continue;
        }
        const auto it = std::find_if(values.begin(), values.end(),
                                     [&strKey](const auto& value) { return value.first == strKey; });
        if (strLine.find('=') == std::string::npos || it == values.end()) {
            out.push_back(strLine);
            continue;
        }
        // A key given twice: the first place takes the value (reading takes the last).
        const size_t nIndex = static_cast<size_t>(it - values.begin());
        if (!written[nIndex]) out.push_back(it->first + "=" + it->second);
        written[nIndex] = true;
    }
    for (size_t i = 0; i < values.size(); ++i)
        if (!written[i]) out.push_back(values[i].first + "=" + values[i].second);
    if (!bRulesWritten) out.insert(out.end(), rules.begin(), rules.end());

    CTextFileWriter writer;
    for (const std::string& strLine : out) {
        writer.Append(FromUtf8(strLine));
        writer.EndLine();
    }
    return writer.Save(strPath);
}

bool SaveResyncMouse(const std::string& strPath, bool bResync) {
    OwnSettings settings = LoadOwnSettings(strPath);
    settings.bResyncMouse = bResync;
    return SaveOwnSettings(strPath, settings);
}

std::string FormatAutoRule(const AutoRule& rule) {
    return std::string(rule.nKind == AutoRuleKind::Process ? "process" : "window") + "|" + rule.strMatch + "|" +
           rule.strProfile;
}

std::optional<AutoRule> ParseAutoRule(std::string_view strValue) {
    const size_t nFirst = strValue.find('|');
    const size_t nSecond = nFirst == std::string_view::npos ? nFirst : strValue.find('|', nFirst + 1);
    if (nSecond == std::string_view::npos) return std::nullopt;
    AutoRule rule;
    const std::string_view strKind = strValue.substr(0, nFirst);
    if (strKind == "process")
        rule.nKind = AutoRuleKind::Process;
    else if (strKind == "window")
        rule.nKind = AutoRuleKind::Window;
    else
        return std::nullopt;
    rule.strMatch = strValue.substr(nFirst + 1, nSecond - nFirst - 1);
    rule.strProfile = strValue.substr(nSecond + 1); // a profile's name may hold '|'
    if (rule.strMatch.empty() || rule.strProfile.empty()) return std::nullopt;
    return rule;
}
