#include "mainwindow/ProfileSection.h"

#include "app/Language.h"
#include "app/Log.h"
#include "app/Settings.h"
#include "mainwindow/AttentionDlg.h"
#include "mainwindow/AutoSwitchDlg.h"
#include "mainwindow/ProfileLibraryDlg.h"
#include "mainwindow/ProfileNameDlg.h"
#include "model/Profile.h"
#include "model/ProfileCommands.h"
#include "toolkit/ButtonControls.h"
#include "toolkit/LanguageText.h"
#include "toolkit/WndPopup.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QTimer>

namespace {

constexpr int ProfileListSlot = 1;

constexpr int ProfileMenuSlot = 2;

} // namespace

QString ProfileShownName(const Profile& profile) {
    return QString::fromStdU16String(
        ShownName(profile.Settings[PS_PROFILE_NAME].strValue, PROFILE_NAME_ENTRIES[0], PROFILE_NAME_ENTRIES[1]));
}

void CProfileSection::Create() {
    // The button names the current profile (Refresh), so it is always in sight.
    auto button = std::make_unique<CImageButton>(&m_dlg, ID_PROFILE_BUTTON, ScaledRect(36, 700, 140, 720), Text(1),
                                                 true, true, false, TF_CENTER);
    button->m_pictures.LoadSkinStates("button2_nr.png", "button2_ov.png");
    button->m_nTipEntry = 340;
    m_dlg.AddControl(0, std::move(button));
    m_dlg.OnMessage(ID_PROFILE_BUTTON, [this](uintptr_t, intptr_t lParam) {
        if (lParam == CE_CLICKED && m_dlg.Popup(ProfileListSlot) == nullptr) OpenList();
        return intptr_t{0};
    });
    m_dlg.OnMessage(PM_PROFILE_SELECT, [this](uintptr_t wParam, intptr_t lParam) {
        if (wParam == CE_CLICKED) {
            m_dlg.ClosePopup(ProfileListSlot);
            if (lParam >= 2 && lParam <= 6 && lParam - 2 >= GetProfileShowCount()) {
                // A hidden profile: shown again as it was (hiding is undone here).
                ShowProfileAgain(GetShowList(static_cast<int>(lParam) - 2));
                m_session.ProfilesEdited();
            } else if (lParam >= 2 && lParam <= 6) {
                SwitchToShown(static_cast<int>(lParam) - 2);
            } else if (lParam == 7) { // the add row: runs once the list has closed
                const int nAction = GetProfileShowCount() < 5 ? 4 : 5;
                QTimer::singleShot(100, &m_dlg, [this, nAction] { RunAction(nAction, -1); });
            }
        } else if (wParam == CE_RIGHT_CLICK && lParam >= 2 && lParam <= 6) {
            const int nProfile = GetShowList(static_cast<int>(lParam) - 2);
            m_dlg.ClosePopup(ProfileMenuSlot);
            auto* pMenu = new CProfileRKeyPopup();
            pMenu->LoadPictures(SkinPath("skins/menu_nr.png"), SkinPath("skins/menu_ov.png"), {}, {});
            pMenu->Create(&m_dlg, QRect(QCursor::pos(), QSize(Scaled(200), Scaled(200))), pMenu->SelectMessage(),
                          2049 + nProfile);
            m_dlg.SetPopup(ProfileMenuSlot, pMenu);
        }
        return intptr_t{0};
    });
    m_dlg.OnMessage(MSG_PROFILE_LIST_CLOSE, [this](uintptr_t, intptr_t) {
        m_dlg.ClosePopup(ProfileListSlot);
        return intptr_t{0};
    });
    m_dlg.OnChoice(MSG_PROFILE_MENU_CHOSEN, [this](unsigned nOwnerParam, const PopupResult& choice) {
        const int nAction = choice.b0;
        const int nProfile = static_cast<int>(nOwnerParam) - 2049;
        m_dlg.ClosePopup(ProfileMenuSlot);
        m_dlg.ClosePopup(ProfileListSlot);
        // The command runs once the menus have closed.
        QTimer::singleShot(100, &m_dlg, [this, nAction, nProfile] { RunAction(nAction, nProfile); });
    });
    m_dlg.OnMessage(MSG_PROFILE_MENU_CLOSE, [this](uintptr_t, intptr_t) {
        m_dlg.ClosePopup(ProfileMenuSlot);
        return intptr_t{0};
    });
}

void CProfileSection::Refresh(const Profile& current) {
    auto* pButton = m_dlg.FindControl<CImageButton>(ID_PROFILE_BUTTON);
    if (pButton == nullptr) return;
    const QString strName = ProfileShownName(current);
    pButton->SetText(QFontMetrics(pButton->m_font).elidedText(strName, Qt::ElideRight,
                                                              pButton->m_rect.Width() - Scaled(8)));
}

void CProfileSection::OpenList() {
    const CControlBase* pButton = m_dlg.FindControlById(ID_PROFILE_BUTTON);
    if (pButton == nullptr) return;
    auto* pList = new CComboProfilePopup(ProfileListSlot);
    const QPoint at = m_dlg.mapToGlobal(QPoint(pButton->m_rect.left, pButton->m_rect.bottom - Scaled(201)));
    pList->Create(&m_dlg, QRect(at, QSize(Scaled(300), Scaled(300))), pList->SelectMessage(), 0);
    std::vector<QString> names;
    int nCurrentRow = -1;
    const int nShown = GetProfileShowCount();
    for (int k = 0; k < 5; ++k) {
        // Hidden profiles are listed too: a click shows one again.
        const int nProfile = GetShowList(k);
        names.push_back(ProfileShownName(ProfileTable[static_cast<size_t>(nProfile)]));
        if (k < nShown && nProfile == GetCurrentProfile()) nCurrentRow = 2 + k;
    }
    pList->SetProfileNames(names, nCurrentRow, 2 + nShown);
    m_dlg.SetPopup(ProfileListSlot, pList);
}

std::string CProfileSection::SwitchToShown(int nPosition) {
    return m_session.SwitchProfile(GetShowList(nPosition));
}

void CProfileSection::RunAction(int nAction, int nProfile) {
    const QString strFilter = QStringLiteral("psf file(*.psf)");
    switch (nAction) {
    case 0: { // import: a file that is not a profile changes nothing
        const QString strPath = QFileDialog::getOpenFileName(&m_dlg, Text(142), {}, strFilter);
        if (strPath.isEmpty()) break;
        const ProfileCommandResult nResult = m_session.ImportProfile(nProfile, strPath.toStdString());
        if (nResult == ProfileCommandResult::RefusedBadFile)
            RunAttention(150, 300, &m_dlg);
        else if (nResult == ProfileCommandResult::WriteFailed) // taken in memory, not yet in its file
            ShowAttention(Text(150), Text(362) + QString::fromStdString(LastLoggedError()), &m_dlg);
        break;
    }
    case 1: { // export
        // The profile's name is the file's suggested name (never a bare,
        // hidden ".psf").
        QString strName = ProfileShownName(ProfileTable[static_cast<size_t>(nProfile)]);
        strName.replace(QLatin1Char('/'), QLatin1Char('_'));
        if (strName.trimmed().isEmpty() || strName.startsWith(QLatin1Char('.'))) strName.prepend(QStringLiteral("profile"));
        QString strPath = QFileDialog::getSaveFileName(&m_dlg, Text(143), strName + QStringLiteral(".psf"), strFilter);
        if (!strPath.isEmpty()) {
            if (!strPath.endsWith(QStringLiteral(".psf"))) strPath += QStringLiteral(".psf");
            // A file that could not be written is told with the reason the core logged.
            if (ExportProfile(nProfile, strPath.toStdString()) != ProfileCommandResult::Done)
                ShowAttention(Text(150), QString::fromStdString(LastLoggedError()), &m_dlg);
        }
        break;
    }
    case 2:
        RenameAction(nProfile);
        break;
    case 3: // delete (hide)
        if (DeleteProfile(nProfile) == ProfileCommandResult::RefusedCurrent) RunAttention(150, 152, &m_dlg);
        break;
    case 4:
        AddAction();
        break;
    case 6: {
        CAutoSwitchDlg dlg(m_autoSwitch, &m_dlg);
        dlg.DoModal();
        break;
    }
    case 7:
        SaveProfileToLibrary(nProfile, &m_dlg);
        break;
    case 8: {
        CProfileLibraryDlg dlg(m_session, nProfile, &m_dlg);
        dlg.DoModal();
        break;
    }
    default: // all five are shown already
        RunAttention(150, 145, &m_dlg);
        break;
    }
    m_session.ProfilesEdited(); // names and the shown list: written and shown
}

void CProfileSection::RenameAction(int nProfile) {
    if (nProfile < 0 || nProfile >= PROFILE_COUNT) return;
    CEditProfileDlg dlg(ProfileShownName(ProfileTable[static_cast<size_t>(nProfile)]),
                        &m_dlg);
    if (dlg.DoModal() != QDialog::Accepted) return;
    RenameProfile(nProfile, dlg.Name().toStdU16String());
}

void CProfileSection::AddAction() {
    if (GetProfileShowCount() >= 5) {
        RunAttention(150, 145, &m_dlg);
        return;
    }
    CAddProfileDlg dlg(&m_dlg);
    if (dlg.DoModal() != QDialog::Accepted) return;
    if (AddProfile(dlg.Name().toStdU16String()) == ProfileCommandResult::RefusedAllShown)
        RunAttention(150, 145, &m_dlg);
}
