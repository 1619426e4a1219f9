// What the macro manager does to a macro's actions, without its windows:
// recording key events (with or without the time between them), inserting
// clicks, keys and delays, and deleting an action. Every refusal leaves the
// macro as it was.
#pragma once

#include "macros/MacroKey.h"

// The most key and button actions a macro holds.
constexpr int MACRO_COMMAND_LIMIT = 168;
// The longest delay recording puts between two keys, and the longest a delay can be.
constexpr uint32_t RECORDED_DELAY_CAP_MS = 4095;
constexpr uint32_t DELAY_CAP_MS = 15300000;

enum class RecordOutcome {
    Ignored,  // not a key, or the same key again (held down), or the stop key's release
    Recorded, // appended (after its delay)
    Full,     // the macro holds the most key actions: the recording ends
    Stopped,  // the stop key was pressed: the recording ends, the key is not recorded
};

// The key that ends a recording and is never recorded (Pause), so that
// someone without a pointer can stop it.
constexpr uint8_t RECORDING_STOP_KEY = 0x13;

class CMacroRecorder {
public:
    // A recording starts on an empty macro: the old actions go.
    void Start(MacroKey& macro);
    // One key event: the virtual-key code and its stamp (milliseconds in bits
    // 0..30, bit 31 set on a release).
    RecordOutcome Record(MacroKey& macro, uint8_t nKey, uint32_t nStamp, bool bRecordDelays);

private:
    uint8_t m_nLastKey = 0;
    uint32_t m_nLastStamp = 0;
};

// The milliseconds between two stamps on their 31-bit clock (wrapping), capped.
uint32_t RecordedDelay(uint32_t nEarlier, uint32_t nLater);

enum class InsertOutcome {
    Inserted,
    TooManyCommands, // another click or key would pass the limit
    NoRoom,          // the 336 action slots cannot take them
};

// Where an insertion goes: after the selected action, or at the end.
int InsertPosition(const MacroKey& macro, int nSelected);
// A click of mouse button `nButton` (0xE0 left, 0xE1 right, 0xE2 middle):
// press, 50 ms, release at `nAt`. `nSelect` gets the release's index.
InsertOutcome InsertClick(MacroKey& macro, int nAt, uint8_t nButton, int& nSelect);
// A key (press, 50 ms, release) at `nAt`; the key is chosen afterwards with
// SetInsertedKey, or the three actions are taken out with RemoveInsertedKey.
InsertOutcome InsertKeyPlaceholder(MacroKey& macro, int nAt);
void SetInsertedKey(MacroKey& macro, int nAt, uint8_t nKey, int& nSelect);
void RemoveInsertedKey(MacroKey& macro, int nAt);
// A delay action of `nMs` (capped).
MacroAction DelayAction(uint32_t nMs);
// Deletes action `nIndex`; returns the index to select afterwards (-1 for none).
int DeleteActionAt(MacroKey& macro, int nIndex);
