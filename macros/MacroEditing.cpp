#include "macros/MacroEditing.h"

#include <algorithm>

namespace {

constexpr uint32_t ReleaseBit = 0x80000000u;
constexpr uint32_t ClockMask = 0x7FFFFFFFu;
constexpr uint32_t ClickHoldMs = 50;
constexpr uint8_t PlaceholderKey = 0x41; // A

bool HasRoomFor(const MacroKey& macro, int nActions) {
    return macro.ValidActionCount() + nActions <= MACRO_ACTION_SLOTS;
}

// Press, hold, release at `nAt`.
void InsertPressHoldRelease(MacroKey& macro, int nAt, uint8_t nCode) {
    macro.InsertAction(nAt, MacroAction::Key(nCode, false));
    macro.InsertAction(nAt + 1, MacroAction::Delay(ClickHoldMs));
    macro.InsertAction(nAt + 2, MacroAction::Key(nCode, true));
}

InsertOutcome CheckRoomForClick(const MacroKey& macro) {
    if (macro.MacroCommandActionNum > MACRO_COMMAND_LIMIT - 2) return InsertOutcome::TooManyCommands;
    if (!HasRoomFor(macro, 3)) return InsertOutcome::NoRoom;
    return InsertOutcome::Inserted;
}

} // namespace

void CMacroRecorder::Start(MacroKey& macro) {
    m_nLastKey = 0;
    m_nLastStamp = 0;
    macro.MacroActionNum = 0;
    macro.MacroCommandActionNum = 0;
    macro.actions = {};
}

uint32_t RecordedDelay(uint32_t nEarlier, uint32_t nLater) {
    const uint32_t nDelay = ((nLater & ClockMask) - (nEarlier & ClockMask)) & ClockMask;
    return std::min(nDelay, RECORDED_DELAY_CAP_MS);
}

RecordOutcome CMacroRecorder::Record(MacroKey& macro, uint8_t nKey, uint32_t nStamp, bool bRecordDelays) {
    if (nKey <= 7) return RecordOutcome::Ignored; // mouse buttons and code 0
    if (nKey == RECORDING_STOP_KEY)
        return (nStamp & ReleaseBit) != 0 ? RecordOutcome::Ignored : RecordOutcome::Stopped;
    if (nKey == m_nLastKey && (nStamp & ReleaseBit) == (m_nLastStamp & ReleaseBit))
        return RecordOutcome::Ignored; // a held key repeats its press
    const MacroAction action = MacroAction::Key(nKey, (nStamp & ReleaseBit) != 0);
    RecordOutcome outcome = RecordOutcome::Recorded;
    if (macro.ValidActionCount() == 0) {
        // The first action is never a delay.
        macro.MacroCommandActionNum = static_cast<uint8_t>(macro.MacroCommandActionNum + 1);
        macro.InsertAction(macro.ValidActionCount(), action);
    } else if (macro.MacroCommandActionNum >= MACRO_COMMAND_LIMIT ||
               !HasRoomFor(macro, bRecordDelays ? 2 : 1)) {
        outcome = RecordOutcome::Full;
    } else {
        macro.MacroCommandActionNum = static_cast<uint8_t>(macro.MacroCommandActionNum + 1);
        if (bRecordDelays)
            macro.InsertAction(macro.ValidActionCount(),
                               MacroAction::Delay(RecordedDelay(m_nLastStamp, nStamp)));
        macro.InsertAction(macro.ValidActionCount(), action);
    }
    m_nLastKey = nKey;
    m_nLastStamp = nStamp;
    return outcome;
}

int InsertPosition(const MacroKey& macro, int nSelected) {
    const int nCount = macro.ValidActionCount();
    return nSelected >= 0 && nSelected < nCount ? nSelected + 1 : nCount;
}

InsertOutcome InsertClick(MacroKey& macro, int nAt, uint8_t nButton, int& nSelect) {
    const InsertOutcome outcome = CheckRoomForClick(macro);
    if (outcome != InsertOutcome::Inserted) return outcome;
    macro.MacroCommandActionNum = static_cast<uint8_t>(macro.MacroCommandActionNum + 2);
    InsertPressHoldRelease(macro, nAt, nButton);
    nSelect = nAt + 2;
    return InsertOutcome::Inserted;
}

InsertOutcome InsertKeyPlaceholder(MacroKey& macro, int nAt) {
    const InsertOutcome outcome = CheckRoomForClick(macro);
    if (outcome == InsertOutcome::Inserted) InsertPressHoldRelease(macro, nAt, PlaceholderKey);
    return outcome;
}

void SetInsertedKey(MacroKey& macro, int nAt, uint8_t nKey, int& nSelect) {
    macro.MacroCommandActionNum = static_cast<uint8_t>(macro.MacroCommandActionNum + 2);
    macro.SetAction(nAt, MacroAction::Key(nKey, false));
    macro.SetAction(nAt + 2, MacroAction::Key(nKey, true));
    nSelect = nAt + 2;
}

void RemoveInsertedKey(MacroKey& macro, int nAt) {
    for (int i = 0; i < 3; ++i) macro.RemoveAction(nAt);
}

MacroAction DelayAction(uint32_t nMs) {
    return MacroAction::Delay(std::min(nMs, DELAY_CAP_MS));
}

int DeleteActionAt(MacroKey& macro, int nIndex) {
    const int nCount = macro.ValidActionCount();
    if (nIndex < 0 || nIndex >= nCount) return nIndex;
    const bool bWasLast = nIndex == nCount - 1;
    const MacroAction removed = macro.GetAction(nIndex);
    macro.RemoveAction(nIndex);
    if (!removed.IsDelay() && macro.MacroCommandActionNum > 0)
        macro.MacroCommandActionNum = static_cast<uint8_t>(macro.MacroCommandActionNum - 1);
    if (macro.ValidActionCount() == 0) return -1;
    return bWasLast && nIndex > 0 ? nIndex - 1 : nIndex;
}
