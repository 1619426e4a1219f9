#include "mainwindow/MacroNameDlgs.h"

#include "toolkit/LanguageText.h"

#include <QKeyEvent>
#include <QLineEdit>

CMacroKeyOrFolderNameDlg::CMacroKeyOrFolderNameDlg(bool bFolder, QWidget* pOwner)
    : CMacroKeyOrFolderNameDlg(bFolder ? 243 : 239, QString(), pOwner) {}

CMacroKeyOrFolderNameDlg::CMacroKeyOrFolderNameDlg(int nPromptEntry, const QString& strName, QWidget* pOwner)
    : CSecondaryDlg(319, 102, QStringLiteral("skins/Frame_warning.bmp"), Text(nPromptEntry), pOwner),
      m_strName(strName), m_nPromptEntry(nPromptEntry) {}

void CMacroKeyOrFolderNameDlg::CreateControls(int, int, int, int) {
    AddCloseButton(2004, ScaledRect(300, 4, 315, 19));
    AddText(2012, ScaledRect(21, 11, 280, 31), Text(m_nPromptEntry), COLOUR_TEXT_GREY, TF_LEFT | TF_VCENTER);
    m_pEdit = new QLineEdit(m_strName, this);
    m_pEdit->setGeometry(ScaledRect(40, 38, 280, 60).ToQRect());
    m_pEdit->setAlignment(Qt::AlignCenter);
    m_pEdit->setAccessibleName(Text(m_nPromptEntry));
    m_pEdit->setStyleSheet(QStringLiteral("QLineEdit { color: black; background: white; }"));
    m_pEdit->installEventFilter(this);
    m_pEdit->setFocus();
    AddButton(2010, ScaledRect(160, 70, 229, 90), Text(4), [this] { Confirm(); });
    AddButton(2011, ScaledRect(240, 70, 309, 90), Text(5), [this] { Finish(QDialog::Rejected); });
}

void CMacroKeyOrFolderNameDlg::Confirm() {
    m_strName = m_pEdit != nullptr ? m_pEdit->text() : QString(); // as typed
    Finish(QDialog::Accepted);
}

bool CMacroKeyOrFolderNameDlg::eventFilter(QObject* pObject, QEvent* pEvent) {
    if (pObject == m_pEdit && pEvent->type() == QEvent::KeyPress) {
        const int nKey = static_cast<const QKeyEvent*>(pEvent)->key();
        if (nKey == Qt::Key_Return || nKey == Qt::Key_Enter) {
            Confirm();
            return true;
        }
        if (nKey == Qt::Key_Escape) return true;
    }
    return CSecondaryDlg::eventFilter(pObject, pEvent);
}

CMacroKeyRenameDlg::CMacroKeyRenameDlg(const QString& strName, QWidget* pOwner)
    : CMacroKeyOrFolderNameDlg(238, strName, pOwner), m_strOldName(strName) {}

void CMacroKeyRenameDlg::Confirm() {
    const QString strName = m_pEdit != nullptr ? m_pEdit->text() : QString();
    m_strName = strName;
    Finish(strName == m_strOldName ? QDialog::Rejected : QDialog::Accepted);
}
