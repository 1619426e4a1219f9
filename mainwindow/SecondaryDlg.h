// What the small dialogs of the main window share: their design size, a
// frame bitmap, the close button at the top right, image buttons with a
// caption, and the open-dialog table.
#pragma once

#include "toolkit/DlgBase.h"

#include <functional>

class CImageButton;
class QKeyEvent;
class CStaticText;

class CSecondaryDlg : public CDlgBase {
public:
    CSecondaryDlg(int nDesignWidth, int nDesignHeight, const QString& strFrame, const QString& strTitle,
                  QWidget* pOwner);

protected:
    void DrawBackground(QPainter& painter, const SkinRect& client) override;
    bool EntersOpenDialogTable() const override { return true; }
    // Escape closes as the close button does.
    void OnEscapeKey() override { Finish(QDialog::Rejected); }
    // The close button (its id cancels the dialog).
    void AddCloseButton(unsigned nId, const SkinRect& rect);
    // A caption button; `onClick` runs on its click.
    CImageButton* AddButton(unsigned nId, const SkinRect& rect, const QString& strText,
                            std::function<void()> onClick);
    CStaticText* AddText(unsigned nId, const SkinRect& rect, const QString& strText, SkinColour colour,
                         int nFormat);
    // Ends the dialog, its pictures released.
    void Finish(int nResult);
    // A key pressed in one of the dialog's number fields: Enter runs
    // `onEnter` (when given; otherwise it is swallowed), Escape is swallowed,
    // a typed non-digit is told (when `bTellNonDigit`) and still goes in.
    // True when the key is taken.
    bool TakeNumberFieldKey(const QKeyEvent& key, const std::function<void()>& onEnter,
                            bool bTellNonDigit = true);

    int m_nDesignWidth;
    int m_nDesignHeight;
    QString m_strFrame;
};

// A typed character that is not a digit (Backspace and keys without a
// character do not count): the number fields tell the user about it.
bool IsTypedNonDigit(const QKeyEvent& key);
