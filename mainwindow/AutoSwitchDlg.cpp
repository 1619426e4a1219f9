#include "mainwindow/AutoSwitchDlg.h"

#include "app/ProcessNames.h"
#include "mainwindow/AttentionDlg.h"
#include "mainwindow/AutoSwitchDriver.h"
#include "mainwindow/ProfileSection.h"
#include "app/Settings.h"
#include "model/AutoSwitch.h"
#include "model/Profile.h"
#include "model/ProfileLibrary.h"
#include "toolkit/ButtonControls.h"
#include "toolkit/LanguageText.h"
#include "toolkit/TextShowList.h"
#include "toolkit/WndPopup.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <unistd.h>

namespace {

constexpr SkinColour COLOUR_TITLE = 0xFE9252;
constexpr SkinColour COLOUR_NOTICE = 0x5A9BF2; // warm orange on the dark frame
constexpr SkinColour COLOUR_FRAME = 0x949494;

enum : unsigned {
    CloseButton = 2004,
    OkButton = 2010,
    TitleText = 2012,
    ProcessRadio = 2031, // the two kinds of a new rule
    WindowRadio = 2032,
    MasterCheck = 4101,
    MasterText,
    NotifyCheck,
    NotifyText,
    NoticeText,
    RulesHeading,
    RulesList,
    UpButton,
    DownButton,
    RemoveButton,
    ProcessText,
    WindowText,
    NameText,
    ChooseButton,
    ProfileText,
    ProfileButton,
    AddRuleButton,
    NameChosen,
    NameClosed,
    ProfileChosen,
    ProfileClosed,
};

constexpr int NameChoiceSlot = 0;
constexpr int ProfileChoiceSlot = 1;
constexpr size_t MostProgramsOffered = 20;
constexpr int LibraryChoiceId = 100; // the first library profile in the profile choice
constexpr size_t MostLibraryOffered = 150; // the choice's ids are bytes

QString ProfileLabel(int nProfile) {
    return nProfile >= 0 && nProfile < PROFILE_COUNT ? ProfileShownName(ProfileTable[static_cast<size_t>(nProfile)])
                                                     : QString();
}

} // namespace

QString AutoRuleRowText(const AutoRule& rule) {
    const int nProfile = ProfileOfAutoRule(rule);
    const auto strLibrary = LibraryProfileOfAutoRule(rule);
    const QString strProfile = nProfile >= 0 ? ProfileLabel(nProfile)
                               : strLibrary  ? QString::fromStdString(*strLibrary) + Text(381)
                                             : QString::fromStdString(rule.strProfile);
    return QString::fromStdString(rule.strMatch) + Text(rule.nKind == AutoRuleKind::Process ? 356 : 357) +
           QStringLiteral("  \u2192  ") + strProfile;
}

CAutoSwitchDlg::CAutoSwitchDlg(CAutoSwitchDriver& driver, CDlgBase* pOwner)
    : CSecondaryDlg(528, 365, QStringLiteral("skins/Frame_Macro_Manager.bmp"), Text(343), pOwner), m_driver(driver),
      m_nProfile(GetCurrentProfile()) {
    m_nRadioMask = RadioMaskBit(ProcessRadio);
    const auto onClick = [this](unsigned nId, std::function<void()> run) {
        OnMessage(nId, [run = std::move(run)](uintptr_t, intptr_t l) {
            if (l == CE_CLICKED) run();
            return intptr_t{0};
        });
    };
    onClick(MasterCheck, [this] {
        const auto* pCheck = FindControl<CCheckButton>(MasterCheck);
        if (pCheck != nullptr) RunEdit(pCheck->m_bChecked ? "on" : "off");
    });
    onClick(NotifyCheck, [this] {
        const auto* pCheck = FindControl<CCheckButton>(NotifyCheck);
        if (pCheck != nullptr) RunEdit(pCheck->m_bChecked ? "notify on" : "notify off");
    });
    onClick(ProcessRadio, [this] { m_nRadioMask = RadioMaskBit(ProcessRadio); });
    onClick(WindowRadio, [this] { m_nRadioMask = RadioMaskBit(WindowRadio); });
    OnChoice(NameChosen, [this](unsigned, const PopupResult& choice) {
        ClosePopup(NameChoiceSlot);
        if (m_pName != nullptr) m_pName->setText(choice.text);
        m_nRadioMask = RadioMaskBit(choice.b0 == 2 ? WindowRadio : ProcessRadio);
        update();
    });
    OnChoice(ProfileChosen, [this](unsigned, const PopupResult& choice) {
        ClosePopup(ProfileChoiceSlot);
        if (const size_t nLibrary = choice.b0 - size_t{LibraryChoiceId};
            choice.b0 >= LibraryChoiceId && nLibrary < m_libraryOffered.size()) {
            SetLibraryProfile(m_libraryOffered[nLibrary]);
            return;
        }
        SetProfile(GetShowList(choice.b0 - 1));
    });
    for (const auto& [nClosed, nSlot] : {std::pair{NameClosed, NameChoiceSlot}, std::pair{ProfileClosed, ProfileChoiceSlot}})
        OnMessage(nClosed, [this, nSlot = nSlot](uintptr_t, intptr_t) {
            ClosePopup(nSlot);
            return intptr_t{0};
        });
}

void CAutoSwitchDlg::CreateControls(int, int, int, int) {
    AddCloseButton(CloseButton, ScaledRect(505, 3, 520, 18));
    AddText(TitleText, ScaledRect(21, 11, 400, 31), Text(343), COLOUR_TITLE, TF_LEFT | TF_VCENTER);
    const AutoSwitchSettings& settings = m_driver.Settings();
    const auto check = [this](unsigned nId, unsigned nTextId, int x, int nRight, int nEntry, bool bChecked) {
        auto box = std::make_unique<CCheckButton>(this, nId, ScaledRect(x, 40, x + 15, 55), QString(), true, true,
                                                  false, TF_LEFT);
        box->m_pictures.LoadSkinStates("check_nr.png", "check_ov.png", "check_dn.png");
        box->m_bChecked = bChecked;
        box->m_nLabelId = nTextId;
        AddControl(0, std::move(box));
        AddText(nTextId, ScaledRect(x + 20, 38, nRight, 57), Text(nEntry), COLOUR_TEXT_GREY, TF_LEFT | TF_VCENTER);
    };
    check(MasterCheck, MasterText, 24, 300, 344, settings.bEnabled);
    check(NotifyCheck, NotifyText, 310, 505, 345, settings.bNotify);
    CStaticText* pNotice = AddText(NoticeText, ScaledRect(24, 58, 505, 95),
                                   m_driver.NeedsExtension() ? Text(364) : Text(346), COLOUR_NOTICE,
                                   TF_LEFT | TF_VCENTER);
    pNotice->SetShown(m_driver.IsFocusWatched() && !m_driver.NeedsExtension() ? 0 : 1);
    AddText(RulesHeading, ScaledRect(24, 95, 505, 113), Text(361), COLOUR_TEXT_GREY, TF_LEFT | TF_VCENTER);
    auto rules = std::make_unique<CTextShowList>(this, RulesList, ScaledRect(25, 115, 419, 215));
    rules->m_nLabelId = RulesHeading;
    m_pRules = AddControl(0, std::move(rules));
    // Up, down and remove act on the selected rule, which stays selected.
    const auto onRule = [this](const char* pVerb, int nMove) {
        return [this, pVerb, nMove] {
            const int nRow = m_pRules != nullptr ? m_pRules->SelectedRow() : -1;
            if (nRow < 0 || !RunEdit(pVerb + std::to_string(nRow + 1))) return;
            m_pRules->Select(std::clamp(nRow + nMove, 0, m_pRules->RowCount() - 1));
            update();
        };
    };
    AddButton(UpButton, ScaledRect(432, 115, 505, 137), Text(354), onRule("up ", -1));
    AddButton(DownButton, ScaledRect(432, 143, 505, 165), Text(355), onRule("down ", 1));
    AddButton(RemoveButton, ScaledRect(432, 171, 505, 193), Text(353), onRule("remove ", 0));
    const auto radio = [this](unsigned nId, unsigned nTextId, int y, int nEntry) {
        auto button = std::make_unique<CRadioButton>(this, nId, ScaledRect(24, y + 2, 39, y + 17), QString(), true, true,
                                                     false, TF_LEFT);
        button->m_pictures.LoadSkinStates("radio_nr.png", "radio_ov.png", "radio_dn.png");
        button->m_nLabelId = nTextId;
        AddControl(0, std::move(button));
        AddText(nTextId, ScaledRect(44, y, 505, y + 19), Text(nEntry), COLOUR_TEXT_GREY, TF_LEFT | TF_VCENTER);
    };
    radio(ProcessRadio, ProcessText, 221, 347);
    radio(WindowRadio, WindowText, 242, 348);
    AddText(NameText, ScaledRect(24, 268, 84, 288), Text(349), COLOUR_TEXT_GREY, TF_LEFT | TF_VCENTER);
    m_pName = new QLineEdit(this);
    m_pName->setAccessibleName(Text(349));
    m_pName->setGeometry(ScaledRect(88, 268, 300, 288).ToQRect());
    m_pName->setStyleSheet(QStringLiteral("QLineEdit { color: black; background: white; }"));
    m_pName->installEventFilter(this);
    AddButton(ChooseButton, ScaledRect(310, 267, 420, 289), Text(350), [this] { OpenNameChoice(); });
    AddText(ProfileText, ScaledRect(24, 296, 84, 316), Text(351), COLOUR_TEXT_GREY, TF_LEFT | TF_VCENTER);
    AddButton(ProfileButton, ScaledRect(88, 295, 300, 317), ProfileLabel(m_nProfile), [this] { OpenProfileChoice(); })
        ->m_nLabelId = ProfileText;
    AddButton(AddRuleButton, ScaledRect(432, 295, 505, 317), Text(352), [this] { AddRule(); });
    AddButton(OkButton, ScaledRect(232, 333, 297, 356), Text(4), [this] { Finish(QDialog::Accepted); });
    ShowRules();
    m_pName->setFocus();
}

void CAutoSwitchDlg::DrawBackground(QPainter& painter, const SkinRect& client) {
    CSecondaryDlg::DrawBackground(painter, client);
    painter.setPen(ToQColor(COLOUR_FRAME));
    painter.drawRect(ScaledRect(24, 114, 420, 216).ToQRect().adjusted(0, 0, -1, -1));
}

bool CAutoSwitchDlg::eventFilter(QObject* pObject, QEvent* pEvent) {
    // Enter in the name field adds the rule; Escape there closes nothing.
    if (pObject == m_pName && pEvent->type() == QEvent::KeyPress) {
        const int nKey = static_cast<const QKeyEvent*>(pEvent)->key();
        if (nKey == Qt::Key_Return || nKey == Qt::Key_Enter) {
            AddRule();
            return true;
        }
    }
    return CSecondaryDlg::eventFilter(pObject, pEvent);
}

void CAutoSwitchDlg::SetProfile(int nProfile) {
    if (nProfile < 0 || nProfile >= PROFILE_COUNT) return;
    m_nProfile = nProfile;
    m_strLibrary.clear();
    if (auto* pButton = FindControl<CImageButton>(ProfileButton)) pButton->SetText(ProfileLabel(nProfile));
    update();
}

void CAutoSwitchDlg::SetLibraryProfile(const std::string& strName) {
    m_strLibrary = strName;
    if (auto* pButton = FindControl<CImageButton>(ProfileButton))
        pButton->SetText(QString::fromStdString(strName) + Text(381));
    update();
}

void CAutoSwitchDlg::ShowRules() {
    if (m_pRules == nullptr) return;
    std::vector<QString> rows;
    for (const AutoRule& rule : m_driver.Settings().rules) rows.push_back(AutoRuleRowText(rule));
    m_pRules->SetRows(std::move(rows));
    update();
}

bool CAutoSwitchDlg::RunEdit(const std::string& strEdit) {
    const std::string strWhy = m_driver.Edit(strEdit);
    ShowRules();
    if (strWhy.empty()) return true;
    ShowAttention(Text(150), QString::fromStdString(strWhy), this);
    // A refused switch shows the state it kept.
    if (auto* pMaster = FindControl<CCheckButton>(MasterCheck)) pMaster->m_bChecked = m_driver.Settings().bEnabled;
    if (auto* pNotify = FindControl<CCheckButton>(NotifyCheck)) pNotify->m_bChecked = m_driver.Settings().bNotify;
    update();
    return false;
}

bool CAutoSwitchDlg::AddRule() {
    const QString strName = m_pName != nullptr ? m_pName->text().trimmed() : QString();
    if (strName.isEmpty()) {
        ShowAttention(Text(150), Text(360), this);
        return false;
    }
    const bool bWindow = (m_nRadioMask & RadioMaskBit(WindowRadio)) != 0;
    const AutoRule rule{bWindow ? AutoRuleKind::Window : AutoRuleKind::Process, strName.toStdString(),
                        m_strLibrary.empty() ? std::to_string(m_nProfile + 1)
                                             : std::string(LIBRARY_RULE_PREFIX) + m_strLibrary};
    if (!RunEdit("add " + FormatAutoRule(rule))) return false;
    m_pName->clear();
    if (m_pRules != nullptr) m_pRules->Select(m_pRules->RowCount() - 1);
    update();
    return true;
}

void CAutoSwitchDlg::OpenChoice(unsigned nButton, int nSlot, unsigned nChosen, unsigned nClosed,
                                const std::function<void(CWndPopup&)>& fill) {
    ClosePopup(nSlot);
    const CControlBase* pButton = FindControlById(nButton);
    if (pButton == nullptr) return;
    auto* pList = new CWndPopup(20 + nSlot, nChosen, nClosed, nSlot, 200);
    pList->LoadPictures(Skin("menu_nr.png"), Skin("menu_ov.png"), {}, {});
    fill(*pList); // the rows first: the list is placed on the screen at its full size
    pList->Create(this, QRect(mapToGlobal(QPoint(pButton->m_rect.left, pButton->m_rect.bottom)),
                              QSize(Scaled(200), Scaled(200))),
                  nChosen, 0);
    SetPopup(nSlot, pList);
}

void CAutoSwitchDlg::OpenNameChoice() {
    OpenChoice(ChooseButton, NameChoiceSlot, NameChosen, NameClosed, [this](CWndPopup& list) {
        // The programs this user runs (the newest first), then the windows focused lately.
        std::vector<std::string> programs = ProcessNamesOfUser("/proc/", ::getuid());
        std::erase(programs, QCoreApplication::applicationName().toStdString()); // this program itself
        if (programs.size() > MostProgramsOffered) programs.resize(MostProgramsOffered);
        for (const std::string& strName : programs) list.AddItem(QString::fromStdString(strName), 1);
        if (!programs.empty() && !m_driver.RecentWindowNames().empty()) list.AddSeparator();
        for (const std::string& strName : m_driver.RecentWindowNames()) list.AddItem(QString::fromStdString(strName), 2);
    });
}

void CAutoSwitchDlg::OpenProfileChoice() {
    OpenChoice(ProfileButton, ProfileChoiceSlot, ProfileChosen, ProfileClosed, [this](CWndPopup& list) {
        // Only shown profiles: a rule naming a hidden one would do nothing.
        for (int k = 0; k < GetProfileShowCount(); ++k) list.AddItem(ProfileLabel(GetShowList(k)), k + 1);
        // Then the library's: loaded into the current profile while the rule applies.
        m_libraryOffered.clear();
        for (const LibraryEntry& entry : ListProfileLibrary())
            if (entry.bReadable && m_libraryOffered.size() < MostLibraryOffered) m_libraryOffered.push_back(entry.strName);
        if (!m_libraryOffered.empty()) list.AddSeparator();
        for (size_t i = 0; i < m_libraryOffered.size(); ++i)
            list.AddItem(QString::fromStdString(m_libraryOffered[i]) + Text(381), LibraryChoiceId + static_cast<int>(i));
    });
}
