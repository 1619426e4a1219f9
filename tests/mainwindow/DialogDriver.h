// Driving a dialog of the window as a user does, on Qt's offscreen platform.
#pragma once

#include "toolkit/ControlBase.h"
#include "toolkit/DlgBase.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

// The owner of a dialog under test: a window of nothing.
class COwner : public CDlgBase {
protected:
    void DrawBackground(QPainter&, const SkinRect&) override {}
    void CreateControls(int, int, int, int) override {}
};

// Builds and shows the dialog.
inline void OpenDialog(CDlgBase& dialog) {
    dialog.InitDialog();
    dialog.show();
    QApplication::processEvents();
}

// A click on control `nId`; in a list, on row `nRow` (rows 20 design pixels high).
inline void ClickControl(CDlgBase& dialog, unsigned nId, int nRow = -1) {
    const CControlBase* pControl = dialog.FindControlById(nId);
    ASSERT_NE(pControl, nullptr) << nId;
    QPoint at = pControl->m_rect.ToQRect().center();
    if (nRow >= 0) at.setY(pControl->m_rect.top + nRow * Scaled(20) + Scaled(10));
    QTest::mouseClick(&dialog, Qt::LeftButton, {}, at);
    QApplication::processEvents();
}
