// The progress box shown while settings go to the mouse: the bar fills in
// half a second on the window's own timer (the window keeps repainting and
// answering), and the box closes by itself once the bar is full and the
// reports it stands for have left. It blocks nothing: clicks and keys go on
// reaching the window's controls while it shows.
#pragma once

#include "mainwindow/SecondaryDlg.h"

#include <QTimer>

class CProgressBarDlg : public CSecondaryDlg {
public:
    CProgressBarDlg(const QString& strTitle, const QString& strSecond, QWidget* pOwner);
    // Keeps the box open until ReportsLeft() is called as well.
    void WaitForReports() { m_bWaiting = true; }
    void ReportsLeft();

protected:
    void DrawBackground(QPainter& painter, const SkinRect& client) override;
    void CreateControls(int left, int top, int right, int bottom) override;
    bool EntersOpenDialogTable() const override { return false; }
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void Step();
    void CloseWhenDone();

    QString m_strTitle;
    QImage m_fill;
    int m_nProgress = 0;
    bool m_bWaiting = false;
    QTimer m_stepTimer; // every 10 ms, 2 % a step
};

// Shows a progress box that deletes itself when it closes; nullptr while
// another one is already showing.
CProgressBarDlg* ShowProgress(const QString& strTitle, QWidget* pOwner);
