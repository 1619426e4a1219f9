#include "model/LightingRules.h"
#include "tests/TestSupport.h"

namespace {

using Selection = std::array<uint8_t, LIGHTING_COLOUR_SLOTS>;

Profile WithSelection(int nEffect, const Selection& selected) {
    Profile profile;
    profile.Lighting1ColorSelected[static_cast<size_t>(nEffect)] = selected;
    return profile;
}

// Each effect keeps the colours it needs: the refused unselects, with the
// message they show, and the allowed ones next to them.
TEST(LightingRules, UnselectingTheLastColoursAnEffectNeedsIsRefused) {
    const struct {
        int nEffect;
        Selection selected;
        int nSlot;
        int nMessage; // 0: allowed
    } cases[] = {
        {3, {1, 0, 0, 0, 0, 0, 0, 0}, 0, 153}, // fixed colour: always refused
        {3, {1, 1, 1, 0, 0, 0, 0, 0}, 1, 153}, //   even with others selected
        {2, {0, 0, 0, 0, 0, 0, 1, 0}, 6, 153}, // the only one among 0..6
        {2, {0, 0, 0, 1, 0, 0, 1, 0}, 6, 0},   //   another one left
        {2, {0, 0, 0, 0, 0, 0, 1, 1}, 6, 153}, //   slot 7 does not count
        {6, {1, 0, 0, 0, 0, 0, 0, 1}, 0, 154}, // exactly two among 0..7
        {6, {1, 1, 1, 0, 0, 0, 0, 0}, 0, 0},   //   three: one may go
        {7, {0, 1, 0, 0, 0, 0, 0, 0}, 1, 153}, // the only one among 0..1
        {7, {1, 1, 0, 0, 0, 0, 0, 0}, 0, 0},   //   both selected
        {0, {1, 0, 0, 0, 0, 0, 0, 0}, 0, 0},   // other effects allow it
        {1, {1, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
    };
    for (const auto& c : cases) {
        Profile profile = WithSelection(c.nEffect, c.selected);
        const LightingRefusal refusal = ToggleColourSlot(profile, c.nEffect, c.nSlot);
        const uint8_t nAfter =
            profile.Lighting1ColorSelected[static_cast<size_t>(c.nEffect)][static_cast<size_t>(c.nSlot)];
        EXPECT_EQ(refusal.nMessageEntry, c.nMessage) << "effect " << c.nEffect << " slot " << c.nSlot;
        EXPECT_EQ(nAfter, c.nMessage != 0 ? 1 : 0) << "a refused slot stays selected";
        if (c.nMessage != 0) {
            EXPECT_EQ(refusal.nTitleEntry, 150);
        }
    }
}

TEST(LightingRules, SelectingIsAlwaysAllowedAndBadIndicesChangeNothing) {
    Profile profile = WithSelection(3, {});
    EXPECT_FALSE(ToggleColourSlot(profile, 3, 4).IsRefused());
    EXPECT_EQ(profile.Lighting1ColorSelected[3][4], 1);
    const Profile before = profile;
    EXPECT_FALSE(ToggleColourSlot(profile, 10, 0).IsRefused());
    EXPECT_FALSE(ToggleColourSlot(profile, 3, -1).IsRefused());
    EXPECT_EQ(profile, before);
}

TEST(LightingRules, EachEffectShowsTheControlsItUses) {
    const struct {
        int nEffect;
        LightingControlsShown shown;
    } cases[] = {
        {0, {false, false, false, false, false, false}}, {1, {true, false, true, false, false, false}},
        {2, {true, false, false, false, false, false}},  {3, {false, true, false, false, false, true}},
        {6, {false, false, false, true, true, false}},   {7, {true, false, false, true, false, false}},
    };
    for (const auto& c : cases) {
        const LightingControlsShown shown = LightingControlsOfEffect(c.nEffect);
        EXPECT_EQ(shown.bSpeed, c.shown.bSpeed) << c.nEffect;
        EXPECT_EQ(shown.bBrightness, c.shown.bBrightness) << c.nEffect;
        EXPECT_EQ(shown.bDirection, c.shown.bDirection) << c.nEffect;
        EXPECT_EQ(shown.bFirstTwoColours, c.shown.bFirstTwoColours) << c.nEffect;
        EXPECT_EQ(shown.bOtherColours, c.shown.bOtherColours) << c.nEffect;
        EXPECT_EQ(shown.bOneColour, c.shown.bOneColour) << c.nEffect;
    }
    EXPECT_STREQ(BrightnessLabel(0), "25%");
    EXPECT_STREQ(BrightnessLabel(7), "100%");
}

} // namespace
