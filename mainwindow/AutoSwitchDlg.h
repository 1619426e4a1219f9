// The rules of automatic switching in the window ("Switch automatically..."
// in a profile's context menu): the ordered list with remove, up and down,
// a new rule (a program or a window class, typed or chosen from the
// programs running and the windows focused lately, and its profile), the
// master switch and the notification switch. Each change is saved at once
// and takes effect at once, as tavrinctl's do.
#pragma once

#include "mainwindow/SecondaryDlg.h"

#include <functional>
#include <string>
#include <vector>

class CAutoSwitchDriver;
class CTextShowList;
class CWndPopup;
class QLineEdit;
struct AutoRule;

class CAutoSwitchDlg : public CSecondaryDlg {
public:
    CAutoSwitchDlg(CAutoSwitchDriver& driver, CDlgBase* pOwner);
    // Adds the rule the fields describe; false (and the user told) when it
    // cannot be added.
    bool AddRule();
    QLineEdit* NameField() const { return m_pName; }
    // The profile a new rule switches to, or the library profile it loads.
    void SetProfile(int nProfile);
    void SetLibraryProfile(const std::string& strName);

protected:
    void CreateControls(int left, int top, int right, int bottom) override;
    void DrawBackground(QPainter& painter, const SkinRect& client) override;
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;
    void OnEnterKey() override {}

private:
    void ShowRules();
    // An edit as tavrinctl sends it; false (and the user told) when refused.
    bool RunEdit(const std::string& strEdit);
    // A list of choices under a button (`fill` adds its rows).
    void OpenChoice(unsigned nButton, int nSlot, unsigned nChosen, unsigned nClosed,
                    const std::function<void(CWndPopup&)>& fill);
    void OpenNameChoice();
    void OpenProfileChoice();

    CAutoSwitchDriver& m_driver;
    CTextShowList* m_pRules = nullptr;
    QLineEdit* m_pName = nullptr;
    int m_nProfile = 0;
    std::string m_strLibrary; // a library profile chosen instead of m_nProfile
    std::vector<std::string> m_libraryOffered; // the library profiles the open choice lists
};

// A rule as the list shows it: "NAME runs -> PROFILE" or "NAME has the focus -> PROFILE".
QString AutoRuleRowText(const AutoRule& rule);
