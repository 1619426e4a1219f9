// The lighting section: the effect list, the speed and brightness sliders,
// the direction buttons and the colour slots with their single and double
// clicks; which of them show depends on the effect.
#pragma once

#include "mainwindow/MainSection.h"

#include <QTimer>
#include <array>

class CLightingSection : public CMainSection {
public:
    using CMainSection::CMainSection;
    void Create() override;
    void Refresh(const Profile& profile) override;
    void Collect(Profile& profile) override;
    void Place(int x, int y) override;
    // True once after a slider was dragged: its change goes out when the
    // button is let go.
    bool TakeDraggedSlider() { return std::exchange(m_bSliderDragged, false); }

private:
    void OpenList();
    void CloseList();
    void OnSlider(bool bDragging);
    void SetLabels();
    void OnColourSlotClick(int nSlot);
    void OnColourSlotDoubleClick(int nSlot);
    void ShowControlsOfEffect();

    std::array<QTimer, 8> m_colourClickTimers; // 150 ms after a click on a colour slot
    bool m_bSliderDragged = false;
};
