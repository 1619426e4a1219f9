#include "mainwindow/SectionHeaders.h"

#include <gtest/gtest.h>

namespace {

// Index order: DPI, lighting, polling, option D, option F, performance.
TEST(SectionHeaders, OpeningOneKeepsAtMostOnePartnerOpen) {
    const struct {
        const char* pWhat;
        SectionStates before; // the clicked header already toggled
        std::size_t nClicked;
        SectionStates after;
    } cases[] = {
        {"lighting opened beside DPI and polling closes polling",
         {true, true, true, false, false, false},
         1,
         {true, true, false, false, false, false}},
        {"performance opened with only option D open closes nothing (D is not a partner of it)",
         {false, false, false, true, false, true},
         5,
         {false, false, false, true, false, true}},
        {"polling opened beside lighting and performance closes performance",
         {false, true, true, false, false, true},
         2,
         {false, true, true, false, false, false}},
        {"option D opened: DPI is the first open of the three before it",
         {true, true, false, true, false, false},
         3,
         {true, false, false, true, false, false}},
        {"a header that was closed changes nothing else",
         {true, false, true, false, false, true},
         1,
         {true, false, true, false, false, true}},
        {"nothing else open: nothing changes",
         {false, false, false, false, false, true},
         5,
         {false, false, false, false, false, true}},
    };
    for (const auto& c : cases) EXPECT_EQ(SectionsAfterClick(c.before, c.nClicked), c.after) << c.pWhat;
}

} // namespace
