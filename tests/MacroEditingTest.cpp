#include "macros/MacroEditing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Actions = std::vector<MacroAction>;

Actions ActionsOf(const MacroKey& macro) {
    Actions actions;
    for (int i = 0; i < macro.ValidActionCount(); ++i) actions.push_back(macro.GetAction(i));
    return actions;
}

constexpr uint32_t Release = 0x80000000u;

TEST(MacroRecorder, HeldKeyGivesOnePressAndTheFirstActionIsNeverADelay) {
    MacroKey macro;
    macro.InsertAction(0, MacroAction::Key(0x42, false)); // old actions go when a recording starts
    macro.MacroCommandActionNum = 1;
    CMacroRecorder recorder;
    recorder.Start(macro);
    EXPECT_EQ(recorder.Record(macro, 0x41, 1000, true), RecordOutcome::Recorded);
    EXPECT_EQ(recorder.Record(macro, 0x41, 1030, true), RecordOutcome::Ignored); // auto-repeat
    EXPECT_EQ(recorder.Record(macro, 0x41, 1060, true), RecordOutcome::Ignored);
    EXPECT_EQ(recorder.Record(macro, 0x41, Release | 1200, true), RecordOutcome::Recorded);
    EXPECT_EQ(recorder.Record(macro, 0x02, 1300, true), RecordOutcome::Ignored); // a mouse-button code
    EXPECT_EQ(ActionsOf(macro), (Actions{MacroAction::Key(0x41, false), MacroAction::Delay(200),
                                         MacroAction::Key(0x41, true)}));
    EXPECT_EQ(macro.MacroCommandActionNum, 2);
}

TEST(MacroRecorder, DelaysAreCappedWrapAndCanBeLeftOut) {
    const struct {
        uint32_t nEarlier;
        uint32_t nLater;
        uint32_t nDelay;
    } cases[] = {
        {1000, 6000, 4095}, {0x7FFFFFF0u, 0x00000010u, 0x20}, {0x7FFFFFF0u | Release, 5, 21}, {7, 7, 0}};
    for (const auto& c : cases) EXPECT_EQ(RecordedDelay(c.nEarlier, c.nLater), c.nDelay) << c.nEarlier;

    MacroKey macro;
    CMacroRecorder recorder;
    recorder.Start(macro);
    recorder.Record(macro, 0x41, 1000, false);
    recorder.Record(macro, 0x41, Release | 6000, false);
    EXPECT_EQ(ActionsOf(macro), (Actions{MacroAction::Key(0x41, false), MacroAction::Key(0x41, true)}));
}

// Pause ends a recording and is never recorded: a keyboard user's way out.
TEST(MacroRecorder, ThePauseKeyStopsAndIsNeverRecorded) {
    MacroKey macro;
    CMacroRecorder recorder;
    recorder.Start(macro);
    recorder.Record(macro, 0x41, 1000, true);
    recorder.Record(macro, 0x41, Release | 1100, true);
    EXPECT_EQ(recorder.Record(macro, RECORDING_STOP_KEY, 1300, true), RecordOutcome::Stopped);
    EXPECT_EQ(recorder.Record(macro, RECORDING_STOP_KEY, Release | 1400, true), RecordOutcome::Ignored);
    EXPECT_EQ(ActionsOf(macro), (Actions{MacroAction::Key(0x41, false), MacroAction::Delay(100),
                                         MacroAction::Key(0x41, true)}));
}

TEST(MacroRecorder, StopsOnTheKeyActionThatWouldBeThe169th) {
    MacroKey macro;
    CMacroRecorder recorder;
    recorder.Start(macro);
    uint32_t nStamp = 0;
    int nRecorded = 0;
    RecordOutcome outcome = RecordOutcome::Recorded;
    for (int i = 0; outcome != RecordOutcome::Full && i < 400; ++i) {
        const auto nKey = static_cast<uint8_t>(0x41 + (i / 2) % 26);
        outcome = recorder.Record(macro, nKey, (nStamp += 10) | (i % 2 == 1 ? Release : 0u), true);
        if (outcome == RecordOutcome::Recorded) ++nRecorded;
    }
    EXPECT_EQ(outcome, RecordOutcome::Full);
    EXPECT_EQ(nRecorded, MACRO_COMMAND_LIMIT);
    EXPECT_EQ(macro.MacroCommandActionNum, MACRO_COMMAND_LIMIT);
    EXPECT_EQ(macro.CountCommandActions(), MACRO_COMMAND_LIMIT);
    EXPECT_EQ(macro.ValidActionCount(), 2 * MACRO_COMMAND_LIMIT - 1); // a delay between each two keys
}

TEST(MacroEditing, ClickInsertionIntoAnEmptyMacroSelectsTheRelease) {
    MacroKey macro;
    int nSelect = -1;
    ASSERT_EQ(InsertClick(macro, InsertPosition(macro, -1), 0xE0, nSelect), InsertOutcome::Inserted);
    EXPECT_EQ(ActionsOf(macro), (Actions{{0xE0, 0, 0, 0}, {0x03, 0, 0, 0x32}, {0xE0, 0x80, 0, 0}}));
    EXPECT_EQ(nSelect, 2);
    EXPECT_EQ(macro.MacroCommandActionNum, 2);
}

TEST(MacroEditing, InsertionsThatWouldPassALimitChangeNothing) {
    MacroKey macro;
    macro.MacroCommandActionNum = 167; // one more click would make 169
    int nSelect = -1;
    EXPECT_EQ(InsertClick(macro, 0, 0xE1, nSelect), InsertOutcome::TooManyCommands);
    EXPECT_EQ(InsertKeyPlaceholder(macro, 0), InsertOutcome::TooManyCommands);
    EXPECT_EQ(macro.ValidActionCount(), 0);

    MacroKey full; // 334 delays: three more actions do not fit into 336 slots
    for (int i = 0; i < 334; ++i) full.InsertAction(i, MacroAction::Delay(10));
    const MacroKey before = full;
    EXPECT_EQ(InsertClick(full, 5, 0xE0, nSelect), InsertOutcome::NoRoom);
    EXPECT_EQ(full, before);
}

TEST(MacroEditing, AKeyInsertionCancelledLeavesTheListAsBefore) {
    MacroKey macro;
    macro.InsertAction(0, MacroAction::Key(0x42, false));
    macro.InsertAction(1, MacroAction::Key(0x42, true));
    macro.MacroCommandActionNum = 2;
    const MacroKey before = macro;
    const int nAt = InsertPosition(macro, 0);
    ASSERT_EQ(InsertKeyPlaceholder(macro, nAt), InsertOutcome::Inserted);
    RemoveInsertedKey(macro, nAt);
    EXPECT_EQ(macro, before);
    int nSelect = -1;
    ASSERT_EQ(InsertKeyPlaceholder(macro, nAt), InsertOutcome::Inserted);
    SetInsertedKey(macro, nAt, 0x5A, nSelect);
    EXPECT_EQ(ActionsOf(macro),
              (Actions{MacroAction::Key(0x42, false), MacroAction::Key(0x5A, false), MacroAction::Delay(50),
                       MacroAction::Key(0x5A, true), MacroAction::Key(0x42, true)}));
    EXPECT_EQ(nSelect, 3);
    EXPECT_EQ(macro.MacroCommandActionNum, 4);
}

TEST(MacroEditing, DelaysAreCappedAndDeletingMovesTheSelection) {
    EXPECT_EQ(DelayAction(99999999), (MacroAction{0x03, 0xE9, 0x75, 0xA0}));
    MacroKey macro;
    int nSelect = -1;
    InsertClick(macro, 0, 0xE0, nSelect);   // press, delay, release
    EXPECT_EQ(DeleteActionAt(macro, 1), 1); // a delay: the count stays, the next action is selected
    EXPECT_EQ(macro.MacroCommandActionNum, 2);
    EXPECT_EQ(DeleteActionAt(macro, 1), 0); // the last one: the one before is selected
    EXPECT_EQ(macro.MacroCommandActionNum, 1);
    EXPECT_EQ(DeleteActionAt(macro, 0), -1); // empty now
    EXPECT_EQ(macro.MacroCommandActionNum, 0);
}

} // namespace
