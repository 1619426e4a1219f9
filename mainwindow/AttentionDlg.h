// The attention box: a title, a message and one button. Modal where the user
// must read it before going on; modeless for the start-up connection message.
#pragma once

#include "mainwindow/SecondaryDlg.h"

#include <QString>

class CAttentionDlg : public CSecondaryDlg {
public:
    CAttentionDlg(const QString& strTitle, const QString& strMessage, QWidget* pOwner);

    // The extra height (design units) a long message needs beyond the two
    // lines the box has room for.
    int ExtraHeight() const { return m_nExtra; }

protected:
    void CreateControls(int left, int top, int right, int bottom) override;
    // The frame is stretched over a box made taller for its message.
    void DrawBackground(QPainter& painter, const SkinRect& client) override;

private:
    QString m_strTitle;
    QString m_strMessage;
    int m_nExtra = 0;
};

// Shows the box without waiting for it; it deletes itself when closed.
CAttentionDlg* ShowAttention(const QString& strTitle, const QString& strMessage, QWidget* pOwner);

// Shows the box with two language entries and waits until it is closed.
int RunAttention(int nTitleEntry, int nMessageEntry, QWidget* pOwner);
