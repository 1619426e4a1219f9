#include "mainwindow/CommandSection.h"

#include "app/Settings.h"
#include "mainwindow/FirmwareResetDlg.h"
#include "model/ProfileCommands.h"
#include "toolkit/ButtonControls.h"
#include "toolkit/LanguageText.h"
#include "toolkit/SelectorControls.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

const char* const ProjectAddress = "https://tavrin.example/";

} // namespace

void CCommandSection::Create() {
    auto link = std::make_unique<CLinkButton>(&m_dlg, ID_WEB_LINK, ScaledRect(463, 580, 663, 598),
                                              QStringLiteral("tavrin.example"), true, true, false, TF_CENTER);
    link->CreateFont(Scaled(18), QStringLiteral("Tahoma"));
    m_dlg.AddControl(0, std::move(link));
    for (const auto& [nId, rect, nText, bShown] :
         {std::tuple{ID_APPLY, ScaledRect(913, 611, 982, 631), 6, false},
          std::tuple{ID_FACTORY_RESET, ScaledRect(1040, 700, 1109, 720), 7, true}}) {
        auto button = std::make_unique<CImageButton>(&m_dlg, nId, rect, Text(nText), true, bShown, false, TF_CENTER);
        button->m_pictures.LoadSkinStates("button2_nr.png", "button2_ov.png");
        m_dlg.AddControl(0, std::move(button));
    }
    m_dlg.OnMessage(ID_APPLY, [this](uintptr_t, intptr_t l) {
        if (l != CE_CLICKED) return intptr_t{0};
        m_session.ApplyWholeProfile();
        return intptr_t{0};
    });
    m_dlg.OnMessage(ID_FACTORY_RESET, [this](uintptr_t, intptr_t l) {
        if (l == CE_CLICKED) FactoryReset();
        return intptr_t{0};
    });
    m_dlg.OnMessage(ID_WEB_LINK, [](uintptr_t, intptr_t l) {
        if (l == CE_CLICKED) QDesktopServices::openUrl(QUrl(QString::fromLatin1(ProjectAddress)));
        return intptr_t{0};
    });
}

void CCommandSection::FactoryReset() {
    CFirmwareResetDlg dlg(&m_dlg);
    if (dlg.DoModal() != QDialog::Accepted) return;
    // The mouse goes back to its defaults, and so does the current profile
    // (its name stays) once the mouse has taken the reset.
    m_session.FactoryReset();
}
