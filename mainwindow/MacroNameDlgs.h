// The name dialogs of the macro manager: a new macro or folder, and a new
// name for an item.
#pragma once

#include "mainwindow/SecondaryDlg.h"

class QLineEdit;

class CMacroKeyOrFolderNameDlg : public CSecondaryDlg {
public:
    CMacroKeyOrFolderNameDlg(bool bFolder, QWidget* pOwner);
    QString Name() const { return m_strName; }
    virtual void Confirm();

protected:
    CMacroKeyOrFolderNameDlg(int nPromptEntry, const QString& strName, QWidget* pOwner);
    void CreateControls(int left, int top, int right, int bottom) override;
    void OnEnterKey() override { Confirm(); }
    void OnEscapeKey() override {}
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;
    QString m_strName;
    QLineEdit* m_pEdit = nullptr;

private:
    int m_nPromptEntry;
};

// Rename: OK with the name unchanged closes as Cancel.
class CMacroKeyRenameDlg : public CMacroKeyOrFolderNameDlg {
public:
    CMacroKeyRenameDlg(const QString& strName, QWidget* pOwner);
    void Confirm() override;

private:
    QString m_strOldName;
};
