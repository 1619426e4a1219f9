// The two dialogs that ask for a profile's name: rename and add. OK with an
// empty name tells the user and keeps the dialog open.
#pragma once

#include "mainwindow/SecondaryDlg.h"

class QLineEdit;

class CProfileNameDlgBase : public CSecondaryDlg {
public:
    CProfileNameDlgBase(const QString& strTitle, const QString& strName, QWidget* pOwner);
    QString Name() const { return m_strName; }
    // OK: false (and the dialog stays) when the name is empty.
    bool Confirm();

protected:
    void CreateControls(int left, int top, int right, int bottom) override;
    void OnEnterKey() override { Confirm(); }
    void OnEscapeKey() override { Finish(QDialog::Rejected); }

private:
    QString m_strTitle;
    QString m_strName;
    QLineEdit* m_pEdit = nullptr;
};

// Rename: starts with the profile's name.
class CEditProfileDlg : public CProfileNameDlgBase {
public:
    CEditProfileDlg(const QString& strName, QWidget* pOwner);
};

// Add: starts empty.
class CAddProfileDlg : public CProfileNameDlgBase {
public:
    explicit CAddProfileDlg(QWidget* pOwner);
};
