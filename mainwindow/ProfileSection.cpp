// The profile list: switching profiles, and the context menu's commands.
#include "app/Language.h"
#include "app/Settings.h"
#include "mainwindow/ZorvexDlg.h"
#include "model/Profile.h"
#include "model/ProfileCommands.h"

#include <QFileDialog>
#include <QTimer>

namespace {

constexpr int ProfileListSlot = 1;
constexpr int ProfileMenuSlot = 2;

QString Text(int nEntry) {
    return QString::fromStdU16String(GetLanguageText(nEntry));
}

} // namespace

void CZorvexDlg::CreateProfileHandlers() {
    OnMessage(3502, [this](uintptr_t, intptr_t lParam) {
        if (lParam == CE_CLICKED && Popup(ProfileListSlot) == nullptr) OpenProfileList();
        return intptr_t{0};
    });
    OnMessage(PM_PROFILE_SELECT, [this](uintptr_t wParam, intptr_t lParam) {
        if (wParam == CE_CLICKED) {
            ClosePopup(ProfileListSlot);
            if (lParam >= 2 && lParam <= 6) SwitchToShownProfile(static_cast<int>(lParam) - 2);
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
    m_pLink->m_bKeysDirty = true;
    m_pLink->m_bSettingsDirty = true;
    Apply();
}

void CZorvexDlg::RunProfileAction(int nAction, int nProfile) {
    const QString strFilter = QStringLiteral("psf file(*.psf)");
    switch (nAction) {
    case 0: { // import
        const QString strPath = QFileDialog::getOpenFileName(this, Text(142), {}, strFilter);
        if (!strPath.isEmpty() &&
            ImportProfile(nProfile, strPath.toStdString()) == ProfileCommandResult::RefusedBadFile)
            qInfo("%s", qPrintable(Text(300)));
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
    case 3: // delete (hide)
        if (DeleteProfile(nProfile) == ProfileCommandResult::RefusedCurrent)
            qInfo("%s", qPrintable(Text(152)));
        break;
    default:
        break; // rename and add need their dialogs
    }
    RefreshAll();
}
