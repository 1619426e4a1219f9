// The DPI value dialog: one DPI step of the sensor, chosen on a slider or
// typed in a field.
#pragma once

#include "device/DpiTable.h"
#include "mainwindow/SecondaryDlg.h"

class CDPIValueShowControl;
class QLineEdit;

class CDPIValueSettingDlg : public CSecondaryDlg {
public:
    // Edits the step index held by a DPI bar of the main window.
    CDPIValueSettingDlg(CDPIValueShowControl* pEdited, int nStepCount, const DpiTables& tables,
                        QWidget* pOwner);
    int Index() const { return m_nIndex; }
    // The typed value snapped to a step; the slider, label and field follow.
    void ApplyTypedValue();
    void StepBy(int nDelta);
    void Confirm();

protected:
    void CreateControls(int left, int top, int right, int bottom) override;
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void ShowIndex(int nIndex, bool bMoveSlider);
    bool HandleKey(int nKey);

    CDPIValueShowControl* m_pEdited;
    int m_nStepCount;
    const DpiTables& m_tables;
    int m_nIndex = 0;
    QLineEdit* m_pEdit = nullptr;
};
