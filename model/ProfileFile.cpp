#include "model/ProfileFile.h"

#include "app/Log.h"
#include "app/Settings.h"
#include "app/TextFile.h"
#include "app/UnreadableFiles.h"
#include "macros/MacroActionsText.h"

#include <cstdint>

namespace {

// Which "=" positions make a line unreadable.
enum class EqualsRule {
    NotFirst, // "=" must exist and not open the line
    NotLast,  // "=" must exist and not end the line (macro numbers and actions)
    Present,  // "=" must exist (the macro name line)
};

class CProfileLineReader {
public:
    explicit CProfileLineReader(CTextFileReader& reader) : m_reader(reader) {}

    bool Next(EqualsRule nRule = EqualsRule::NotFirst) {
        if (!m_reader.ReadLine(m_strLine)) return false;
        m_nEq = 0;
        while (m_nEq < m_strLine.size() && m_strLine[m_nEq] != u'=') ++m_nEq;
        if (m_nEq == m_strLine.size()) return false;
        switch (nRule) {
        case EqualsRule::NotFirst:
            return m_nEq != 0;
        case EqualsRule::NotLast:
            return m_nEq + 1 != m_strLine.size();
        case EqualsRule::Present:
            return true;
        }
        return false;
    }
    // The action line of a button: "=" and then exactly 2688 hex digits. The
    // usual line is decoded in one pass without a separate search for its
    // end; anything else goes through the line-by-line rules.
    bool NextActions(MacroActionSlots& actions) {
        if (ReadActionLineFast(m_reader, actions)) return true;
        if (!Next(EqualsRule::NotLast) || Value().size() != ALL_ACTION_DIGITS) return false;
        ReadActions(Value(), actions);
        return true;
    }

    WStringView Key() const { return m_strLine.substr(0, m_nEq); }
    WStringView Value() const { return m_strLine.substr(m_nEq + 1); }
    uint8_t Byte(size_t nOffset = 0) const {
        return static_cast<uint8_t>(HexAt(m_strLine, m_nEq + 1 + nOffset, 2));
    }
    uint16_t Word() const { return static_cast<uint16_t>(HexAt(m_strLine, m_nEq + 1, 4)); }
    uint32_t Colour(size_t nOffset = 0) const {
        // Six hex digits red, green, blue; a short or odd piece reads digit
        // by digit like every other value.
        const size_t nPos = m_nEq + 1 + nOffset;
        if (nPos + 6 <= m_strLine.size()) {
            const char16_t* p = m_strLine.data() + nPos;
            int nDigits[6];
            int nAll = 0;
            for (int i = 0; i < 6; ++i) nAll |= nDigits[i] = HexDigitValue(p[i]);
            if (nAll >= 0)
                return static_cast<uint32_t>((nDigits[0] << 4 | nDigits[1]) |
                                             (nDigits[2] << 12 | nDigits[3] << 8) |
                                             (nDigits[4] << 20 | nDigits[5] << 16));
        }
        return uint32_t{Byte(nOffset)} | (uint32_t{Byte(nOffset + 2)} << 8) |
               (uint32_t{Byte(nOffset + 4)} << 16);
    }
    std::array<uint8_t, 3> ThreeBytes() const { return {Byte(0), Byte(2), Byte(4)}; }
    template <size_t N> void TenValues(std::array<uint8_t, N>& values) const {
        for (size_t j = 0; j < N; ++j) values[j] = Byte(3 * j);
    }

private:
    CTextFileReader& m_reader;
    WStringView m_strLine;
    size_t m_nEq = 0;
};

void AppendBytes(CTextFileWriter& writer, std::span<const uint8_t> bytes) {
    for (uint8_t b : bytes) AppendHex(writer.Text(), b, 2);
}

void AppendLine(CTextFileWriter& writer, std::string_view strKey, WStringView strValue) {
    writer.AppendAscii(strKey);
    writer.Append(strValue);
    writer.EndLine();
}

void AppendByteLine(CTextFileWriter& writer, std::string_view strKey, uint8_t nValue) {
    writer.AppendAscii(strKey);
    AppendHex(writer.Text(), nValue, 2);
    writer.EndLine();
}

void AppendBytesLine(CTextFileWriter& writer, std::string_view strKey, std::span<const uint8_t> bytes) {
    writer.AppendAscii(strKey);
    AppendBytes(writer, bytes);
    writer.EndLine();
}

void AppendTenValuesLine(CTextFileWriter& writer, std::string_view strKey,
                         const EffectArray<uint8_t>& values) {
    writer.AppendAscii(strKey);
    for (size_t j = 0; j < values.size(); ++j) {
        if (j != 0) writer.Append(u'|');
        AppendHex(writer.Text(), values[j], 2);
    }
    writer.EndLine();
}

std::string Numbered(std::string_view strBefore, int n, std::string_view strAfter) {
    std::string str(strBefore);
    str += std::to_string(n);
    str += strAfter;
    return str;
}

void DeriveMacroFields(Profile& profile) {
    // The file keeps neither a macro's command count nor its identifier, but
    // the upload needs both: a button's macro is the copy of the macro whose
    // identifier the button holds, and its command count follows from its
    // actions.
    for (KeyAssignment& key : profile.Keys) {
        key.Macro.MacroKeyIndex = static_cast<int32_t>(key.MacroKeyIndex);
        const int nCommands = key.Macro.CountCommandActions();
        key.Macro.MacroCommandActionNum = static_cast<uint8_t>(nCommands > 255 ? 255 : nCommands);
    }
}

} // namespace

void FormatProfileFile(const Profile& profile, CTextFileWriter& writer) {
    writer.Text().reserve(PROFILE_BUTTON_COUNT * (ALL_ACTION_DIGITS + 128) + 4096);
    writer.AppendAscii("[Setting]\n");
    for (const ProfileSetting& setting : profile.Settings) {
        writer.Append(setting.strName);
        writer.Append(u'=');
        writer.Append(setting.strValue);
        writer.EndLine();
    }
    AppendByteLine(writer, "DPIOffOnFlagValue=", profile.DPIOffOnFlagValue);
    for (int i = 0; i < DPI_LEVEL_COUNT; ++i) {
        writer.AppendAscii(Numbered("\tXYSetting", i + 1, "Value="));
        AppendHex(writer.Text(), profile.XYSettingValue[static_cast<size_t>(i)], 4);
        writer.EndLine();
    }
    AppendByteLine(writer, "\tCurrentDPILevelValue=", profile.CurrentDPILevelValue);
    for (int i = 0; i < DPI_LEVEL_COUNT; ++i) {
        writer.AppendAscii(Numbered("\tDPILevelIndication", i, "Valuer="));
        AppendColour(writer.Text(), profile.DPILevelIndicationValue[static_cast<size_t>(i)]);
        writer.EndLine();
    }
    AppendByteLine(writer, "\tAngleSnapValue=", profile.AngleSnapValue);
    AppendByteLine(writer, "\tLiftDetectionValue=", profile.LiftDetectionValue);
    AppendLine(writer, "PollingRateName=", profile.PollingRateName);
    AppendBytesLine(writer, "\tPollingRateValue=", profile.PollingRateValue);
    AppendLine(writer, "Lighting1Name=", profile.Lighting1Name);
    AppendBytesLine(writer, "\tLighting1ModeValue=", profile.Lighting1ModeValue);
    AppendByteLine(writer, "\tLighting1OffOn=", profile.Lighting1OffOn);
    AppendTenValuesLine(writer, "\tLighting1Speed=", profile.Lighting1Speed);
    AppendTenValuesLine(writer, "\tLighting1Brightness=", profile.Lighting1Brightness);
    writer.AppendAscii("\tLighting1ColorSelected=");
    for (const auto& row : profile.Lighting1ColorSelected) {
        for (size_t j = 0; j < row.size(); ++j) {
            AppendHex(writer.Text(), row[j], 2);
            writer.Append(j + 1 == row.size() ? u';' : u'|');
        }
    }
    writer.EndLine();
    writer.AppendAscii("\tLighting1FixedColor=");
    for (const auto& row : profile.Lighting1FixedColor) {
        for (size_t j = 0; j < row.size(); ++j) {
            AppendColour(writer.Text(), row[j]);
            writer.Append(j + 1 == row.size() ? u';' : u'|');
        }
    }
    writer.EndLine();
    AppendTenValuesLine(writer, "\tLighting1Direction=", profile.Lighting1Direction);
    AppendLine(writer, "Lighting2Name=", profile.Lighting2Name);
    AppendBytesLine(writer, "\tLighting2ModeValue=", profile.Lighting2ModeValue);
    AppendByteLine(writer, "\tLighting2OffOn=", profile.Lighting2OffOn);
    AppendByteLine(writer, "\tLighting2Speed=", profile.Lighting2Speed);
    AppendByteLine(writer, "\tLighting2Brightness=", profile.Lighting2Brightness);
    writer.AppendAscii("\tLighting2FixedColor=");
    AppendColour(writer.Text(), profile.Lighting2FixedColor);
    writer.EndLine();
    for (int k = 0; k < PROFILE_BUTTON_COUNT; ++k) {
        const KeyAssignment& key = profile.Keys[static_cast<size_t>(k)];
        AppendLine(writer, Numbered("Key", k, "Name="), key.KeyName);
        AppendBytesLine(writer, Numbered("\tKey", k, "Value="), key.KeyValue);
        AppendLine(writer, "\tMacroKeyIndex=", FormatDecimal(key.MacroKeyIndex));
        AppendLine(writer, Numbered("\tMacroKey", k, "Name="), key.Macro.name);
        // "%u" of the stored count, as the file has always carried it.
        AppendLine(writer,
                   "\t\tMacroActionNum=", FormatDecimal(static_cast<uint32_t>(key.Macro.MacroActionNum)));
        writer.AppendAscii("\t\tAllAction=");
        AppendActions(writer, key.Macro.actions);
        writer.EndLine();
    }
}

bool ParseProfileFile(CTextFileReader& reader, Profile& profile) {
    WStringView strFirst;
    if (!reader.ReadLine(strFirst) || strFirst != u"[Setting]") return false;
    CProfileLineReader line(reader);

    for (ProfileSetting& setting : profile.Settings) {
        if (!line.Next()) return false;
        setting.strName = line.Key();
        setting.strValue = line.Value();
    }
    if (!line.Next()) return false;
    profile.DPIOffOnFlagValue = line.Byte();
    for (uint16_t& nStep : profile.XYSettingValue) {
        if (!line.Next()) return false;
        nStep = line.Word();
    }
    if (!line.Next()) return false;
    profile.CurrentDPILevelValue = line.Byte();
    for (uint32_t& nColour : profile.DPILevelIndicationValue) {
        if (!line.Next()) return false;
        nColour = line.Colour();
    }
    if (!line.Next()) return false;
    profile.AngleSnapValue = line.Byte();
    if (!line.Next()) return false;
    profile.LiftDetectionValue = line.Byte();
    if (!line.Next()) return false;
    profile.PollingRateName = line.Value();
    if (!line.Next()) return false;
    profile.PollingRateValue = line.ThreeBytes();
    if (!line.Next()) return false;
    profile.Lighting1Name = line.Value();
    if (!line.Next()) return false;
    profile.Lighting1ModeValue = line.ThreeBytes();
    if (!line.Next()) return false;
    profile.Lighting1OffOn = line.Byte();
    if (!line.Next()) return false;
    line.TenValues(profile.Lighting1Speed);
    if (!line.Next()) return false;
    line.TenValues(profile.Lighting1Brightness);
    if (!line.Next()) return false;
    for (size_t n = 0; n < LIGHTING_EFFECT_COUNT * LIGHTING_COLOUR_SLOTS; ++n)
        profile.Lighting1ColorSelected[n / LIGHTING_COLOUR_SLOTS][n % LIGHTING_COLOUR_SLOTS] =
            line.Byte(3 * n);
    if (!line.Next()) return false;
    for (size_t n = 0; n < LIGHTING_EFFECT_COUNT * LIGHTING_COLOUR_SLOTS; ++n)
        profile.Lighting1FixedColor[n / LIGHTING_COLOUR_SLOTS][n % LIGHTING_COLOUR_SLOTS] =
            line.Colour(7 * n);
    if (!line.Next()) return false;
    line.TenValues(profile.Lighting1Direction);
    if (!line.Next()) return false;
    profile.Lighting2Name = line.Value();
    if (!line.Next()) return false;
    profile.Lighting2ModeValue = line.ThreeBytes();
    if (!line.Next()) return false;
    profile.Lighting2OffOn = line.Byte();
    if (!line.Next()) return false;
    profile.Lighting2Speed = line.Byte();
    if (!line.Next()) return false;
    profile.Lighting2Brightness = line.Byte();
    if (!line.Next()) return false;
    profile.Lighting2FixedColor = line.Colour();

    for (KeyAssignment& key : profile.Keys) {
        if (!line.Next()) return false;
        key.KeyName = line.Value();
        if (!line.Next()) return false;
        key.KeyValue = line.ThreeBytes();
        if (!line.Next(EqualsRule::NotLast)) return false;
        key.MacroKeyIndex = static_cast<uint32_t>(ParseDecimal(line.Value()));
        if (!line.Next(EqualsRule::Present)) return false;
        key.Macro.name = line.Value();
        if (!line.Next(EqualsRule::NotLast)) return false;
        // Read like the "%u" it was written with: modulo 2^32, so any count
        // the file carries is written back as it was read.
        key.Macro.MacroActionNum = static_cast<int32_t>(static_cast<uint32_t>(ParseDecimal(line.Value())));
        if (!line.NextActions(key.Macro.actions)) return false;
    }
    DeriveMacroFields(profile);
    return true;
}

bool WriteProfileFile(const Profile& profile, const std::string& strPath) {
    CTextFileWriter writer;
    FormatProfileFile(profile, writer);
    return writer.Save(strPath);
}

bool WriteProfileFile(int nProfile, const std::string& strPath) {
    if (nProfile < 0 || nProfile >= PROFILE_COUNT) return false;
    return WriteProfileFile(ProfileTable[static_cast<size_t>(nProfile)], strPath);
}

bool ReadProfileFile(int nProfile, const std::string& strPath) {
    if (nProfile < 0 || nProfile >= PROFILE_COUNT) return false;
    Profile& profile = ProfileTable[static_cast<size_t>(nProfile)];
    // Read in place: a failure resets the whole record below, except the DPI
    // steps of a sensor without defaults, which get their old values back.
    const auto stepsBefore = profile.XYSettingValue;
    CTextFileReader reader;
    const bool bParsed = reader.Open(strPath) && ParseProfileFile(reader, profile);
    if (reader.Error() != 0 && !reader.IsMissing()) {
        // There but not readable: the profile shows its defaults and the
        // file is left alone (saves of it are refused).
        profile.XYSettingValue = stepsBefore;
        ResetProfile(nProfile);
        NoteUnreadableFile(strPath, reader.Error());
        return false;
    }
    if (bParsed) return true;
    profile.XYSettingValue = stepsBefore;
    const std::string strSlot = GetProfileSlotPath(nProfile);
    // A missing file is the first start; only a file that is there but
    // cannot be read is worth a word.
    const bool bExisted = FileExists(strPath);
    LogMessage(bExisted ? LogLevel::Warning : LogLevel::Info,
               "the profile file " + strPath + (bExisted ? " could not be read" : " does not exist") +
                   "; profile " + std::to_string(nProfile) + " is reset to its defaults");
    ResetProfile(nProfile);
    if (FileExists(strSlot)) KeepBackup(strSlot);
    WriteProfileFile(nProfile, strSlot);
    return false;
}

bool ImportProfileFile(int nProfile, const std::string& strPath) {
    if (nProfile < 0 || nProfile >= PROFILE_COUNT) return false;
    Profile scratch = ProfileTable[static_cast<size_t>(nProfile)];
    CTextFileReader reader;
    if (!reader.Open(strPath) || !ParseProfileFile(reader, scratch)) return false;
    ProfileTable[static_cast<size_t>(nProfile)] = std::move(scratch);
    return true;
}
