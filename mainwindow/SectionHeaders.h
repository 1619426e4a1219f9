// The rule of the right column's section headers: opening one keeps at most
// one other open, the first open one among the first three of the order
// DPI, lighting, polling, option D that is not the one clicked.
#pragma once

#include <array>
#include <cstddef>

// The headers in that order; index 4 and 5 (option F, performance) are never
// partners.
constexpr std::size_t SECTION_HEADER_COUNT = 6;
using SectionStates = std::array<bool, SECTION_HEADER_COUNT>;

// The open states after header `nClicked` (already toggled in `states`).
constexpr SectionStates SectionsAfterClick(SectionStates states, std::size_t nClicked) {
    if (nClicked >= SECTION_HEADER_COUNT || !states[nClicked]) return states;
    // The candidates: the first three headers of the order, skipping the clicked one.
    std::size_t nSeen = 0;
    std::size_t nPartner = SECTION_HEADER_COUNT;
    for (std::size_t i = 0; i < 4 && nSeen < 3; ++i) {
        if (i == nClicked) continue;
        ++nSeen;
        if (states[i]) {
            nPartner = i;
            break;
        }
    }
    if (nPartner == SECTION_HEADER_COUNT) return states; // none open: nothing else changes
    for (std::size_t i = 0; i < SECTION_HEADER_COUNT; ++i)
        if (i != nClicked && i != nPartner) states[i] = false;
    return states;
}
