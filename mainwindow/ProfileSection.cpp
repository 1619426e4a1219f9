// The profile list: switching profiles, and the context menu's commands.
#include "app/Language.h"
#include "app/Settings.h"
#include "mainwindow/AttentionDlg.h"
#include "mainwindow/ProfileNameDlg.h"
#include "mainwindow/ZorvexDlg.h"
#include "model/Profile.h"
#include "model/ProfileCommands.h"
#include "toolkit/LanguageText.h"

#include <QFileDialog>
#include <QTimer>

namespace {

constexpr int ProfileListSlot = 1;
constexpr int ProfileMenuSlot = 2;

} // namespace

void CZorvexDlg::CreateProfileHandlers() {
    OnMessage(3502, [this](uintptr_t, intptr_t lParam) {
        if (lParam == CE_CLICKED && Popup(ProfileListSlot) == nullptr) OpenProfileList();
        return intptr_t{0};
    });
    OnMessage(PM_PROFILE_SELECT, [this](uintptr_t wParam, intptr_t lParam) {
        if (wParam == CE_CLICKED) {
            ClosePopup(ProfileListSlot);
            if (lParam >= 2 && lParam <= 6) {
                SwitchToShownProfile(static_cast<int>(lParam) - 2);
            } else if (lParam == 7) { // the add row: runs once the list has closed
                const int nAction = GetProfileShowCount() < 5 ? 4 : 5;
                QTimer::singleShot(100, this, [this, nAction] { RunProfileAction(nAction, -1); });
            }
        } else if (wParam == CE_RIGHT_CLICK && lParam >= 2 && lParam <= 6) {
            const int nProfile = GetShowList(static_cast<int>(lParam) - 2);
            ClosePopup(ProfileMenuSlot);
            auto* pMenu = new CProfileRKeyPopup();
            pMenu->LoadPictures(SkinPath("skins/menu_nr.png"), SkinPath("skins/menu_ov.png"), {}, {});
            pMenu->Create(this, QRect(QCursor::pos(), QSize(Scaled(200), Scaled(200))),
                          pMenu->SelectMessage(), 2049 + nProfile);
            SetPopup(ProfileMenuSlot, pMenu);
        }
        return intptr_t{0};
    });
    OnMessage(1126, [this](uintptr_t, intptr_t) {
        ClosePopup(ProfileListSlot);
        return intptr_t{0};
    });
    OnMessage(1164, [this](uintptr_t wParam, intptr_t lParam) {
        const int nAction = reinterpret_cast<const PopupResult*>(lParam)->b0;
        const int nProfile = static_cast<int>(wParam) - 2049;
        ClosePopup(ProfileMenuSlot);
        ClosePopup(ProfileListSlot);
        // The command runs once the menus have closed.
        QTimer::singleShot(100, this, [this, nAction, nProfile] { RunProfileAction(nAction, nProfile); });
        return intptr_t{0};
    });
    OnMessage(1165, [this](uintptr_t, intptr_t) {
        ClosePopup(ProfileMenuSlot);
        return intptr_t{0};
    });
}

void CZorvexDlg::OpenProfileList() {
    const CControlBase* pButton = FindControlById(3502);
    if (pButton == nullptr) return;
    auto* pList = new CComboProfilePopup(ProfileListSlot);
    const QPoint at = mapToGlobal(QPoint(pButton->m_rect.left, pButton->m_rect.bottom - Scaled(201)));
    pList->Create(this, QRect(at, QSize(Scaled(300), Scaled(300))), pList->SelectMessage(), 0);
    std::vector<QString> names;
    int nCurrentRow = -1;
    const int nShown = GetProfileShowCount();
    for (int k = 0; k < 5; ++k) {
        const int nProfile = GetShowList(k);
        names.push_back(
            k < nShown ? QString::fromStdU16String(
                             ProfileTable[static_cast<size_t>(nProfile)].Settings[PS_PROFILE_NAME].strValue)
                       : QString());
        if (k < nShown && nProfile == GetCurrentProfile()) nCurrentRow = 2 + k;
    }
    pList->SetProfileNames(names, nCurrentRow);
    SetPopup(ProfileListSlot, pList);
}

void CZorvexDlg::SwitchToShownProfile(int nPosition) {
    SwitchProfile(GetShowList(nPosition));
    RefreshAll();
    // The whole profile goes to the mouse: every difference is sent.
    m_pLink->MarkChanged(Change::Keys);
    m_pLink->MarkChanged(Change::Settings);
    Apply();
}

std::string CZorvexDlg::SwitchProfileRequest(int nProfile) {
    if (nProfile < 0 || nProfile >= PROFILE_COUNT)
        return "there is no profile " + std::to_string(nProfile) + " (profiles are 0 to 4)";
    for (int k = 0; k < GetProfileShowCount(); ++k)
        if (GetShowList(k) == nProfile) {
            SwitchToShownProfile(k);
            return {};
        }
    return "profile " + std::to_string(nProfile) + " is hidden; add it in the profile list first";
}

void CZorvexDlg::RunProfileAction(int nAction, int nProfile) {
    const QString strFilter = QStringLiteral("psf file(*.psf)");
    switch (nAction) {
    case 0: { // import: a file that is not a profile changes nothing
        const QString strPath = QFileDialog::getOpenFileName(this, Text(142), {}, strFilter);
        if (strPath.isEmpty()) break;
        if (ImportProfile(nProfile, strPath.toStdString()) == ProfileCommandResult::RefusedBadFile)
            RunAttention(150, 300, this);
        break;
    }
    case 1: { // export
        QString strPath = QFileDialog::getSaveFileName(this, Text(143), QStringLiteral(".psf"), strFilter);
        if (!strPath.isEmpty()) {
            if (!strPath.endsWith(QStringLiteral(".psf"))) strPath += QStringLiteral(".psf");
            ExportProfile(nProfile, strPath.toStdString());
        }
        break;
    }
    case 2:
        RenameProfileAction(nProfile);
        break;
    case 3: // delete (hide)
        if (DeleteProfile(nProfile) == ProfileCommandResult::RefusedCurrent) RunAttention(150, 152, this);
        break;
    case 4:
        AddProfileAction();
        break;
    default: // all five are shown already
        RunAttention(150, 145, this);
        break;
    }
    RefreshAll();
}

void CZorvexDlg::RenameProfileAction(int nProfile) {
    if (nProfile < 0 || nProfile >= PROFILE_COUNT) return;
    CEditProfileDlg dlg(QString::fromStdU16String(
                            ProfileTable[static_cast<size_t>(nProfile)].Settings[PS_PROFILE_NAME].strValue),
                        this);
    if (dlg.DoModal() != QDialog::Accepted) return;
    RenameProfile(nProfile, dlg.Name().toStdU16String());
}

void CZorvexDlg::AddProfileAction() {
    if (GetProfileShowCount() >= 5) {
        RunAttention(150, 145, this);
        return;
    }
    CAddProfileDlg dlg(this);
    if (dlg.DoModal() != QDialog::Accepted) return;
    if (AddProfile(dlg.Name().toStdU16String()) == ProfileCommandResult::RefusedAllShown)
        RunAttention(150, 145, this);
}
