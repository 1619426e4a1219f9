// The performance section (the desktop's mouse settings; the pointer and
// wheel values it keeps without showing them), option section D (lift-off
// distance) and option section F (key debounce, never shown).
#include "mainwindow/ZorvexDlg.h"
#include "model/Profile.h"
#include "toolkit/ButtonControls.h"
#include "toolkit/LanguageText.h"
#include "toolkit/ValueControls.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

constexpr int PerformanceGroup = 3;
constexpr int OptionDGroup = 5;
constexpr int OptionFGroup = 6;

constexpr ControlPlacement PerformancePlacements[] = {
    {3330, 20, 30, 235, 75},    {3133, 20, 7, 220, 25},     {3139, 20, 36, 205, 39},
    {3140, 20, 150, 205, 153},  {3141, 20, 234, 205, 237},  {2043, 20, 31, 205, 44},
    {2041, 20, 145, 205, 158},  {2044, 20, 229, 205, 242},  {3130, 215, 29, 246, 46},
    {3131, 215, 143, 246, 160}, {3132, 215, 225, 246, 242}, {3134, 36, 54, 236, 72},
    {2030, 20, 57, 31, 68},     {3135, 20, 90, 220, 108},   {3137, 40, 119, 240, 137},
    {3136, 40, 166, 240, 184},  {2009, 18, 121, 33, 136},   {2010, 18, 168, 33, 183},
    {3138, 20, 200, 220, 218},
};

constexpr ControlPlacement OptionDPlacements[] = {
    {3510, 80, 27, 95, 42}, {3511, 160, 27, 175, 42}, {3520, 64, 47, 111, 65}, {3521, 144, 47, 191, 65}};

// The desktops' mouse settings, tried in this order; the first one found runs.
struct MouseSettingsProgram {
    const char* pProgram;
    const char* pArguments[2];
};
constexpr MouseSettingsProgram MouseSettingsPrograms[] = {
    {"gnome-control-center", {"mouse", nullptr}}, {"systemsettings", {"kcm_mouse", nullptr}},
    {"kcmshell6", {"kcm_mouse", nullptr}},        {"kcmshell5", {"mouse", nullptr}},
    {"xfce4-mouse-settings", {nullptr, nullptr}}, {"mate-mouse-properties", {nullptr, nullptr}},
    {"cinnamon-settings", {"mouse", nullptr}},    {"lxqt-config-input", {nullptr, nullptr}},
};

} // namespace

// Starts the desktop's own mouse settings; false when none is installed.
bool OpenDesktopMouseSettings() {
    for (const MouseSettingsProgram& candidate : MouseSettingsPrograms) {
        const QString strPath = QStandardPaths::findExecutable(QString::fromLatin1(candidate.pProgram));
        if (strPath.isEmpty()) continue;
        QStringList arguments;
        for (const char* pArgument : candidate.pArguments)
            if (pArgument != nullptr) arguments << QString::fromLatin1(pArgument);
        if (QProcess::startDetached(strPath, arguments)) return true;
    }
    return false;
}

void CZorvexDlg::CreatePerformanceSection() {
    const auto at = [](unsigned nId) { return PlacedRect(PerformancePlacements, nId, 846, 212); };
    auto button = std::make_unique<CImageButton>(this, 3330, at(3330), Text(260), true, true, false,
                                                 TF_LEFT | TF_VCENTER);
    button->m_pictures.LoadSkinStates("button4_nr.png", "button4_nr.png");
    button->m_nLeftInset = Scaled(50);
    AddControl(PerformanceGroup, std::move(button));
    OnMessage(3330, [this](uintptr_t, intptr_t l) {
        if (l == CE_CLICKED && !OpenDesktopMouseSettings())
            qInfo("No mouse settings program of the desktop was found.");
        return intptr_t{0};
    });
    // The rest is created hidden: its values pass through unchanged.
    const auto text = [this, &at](unsigned nId, const QString& strText) {
        return AddControl(PerformanceGroup, std::make_unique<CStaticText>(this, nId, at(nId), strText, true,
                                                                          false, COLOUR_TEXT_GREY, TF_LEFT));
    };
    text(3133, Text(130));
    for (unsigned nId : {3139u, 3140u, 3141u}) {
        auto track = std::make_unique<CStaticImage>(this, nId, at(nId), true, false);
        track->LoadPicture(Skin("Slider_bar2.png"));
        AddControl(PerformanceGroup, std::move(track));
    }
    for (const auto& [nId, nSteps, nPos] :
         {std::tuple{2043u, 11, 5}, std::tuple{2041u, 10, 4}, std::tuple{2044u, 11, 5}}) {
        auto slider =
            std::make_unique<CSliderControl>(this, nId, at(nId), true, false, nSteps, Scaled(6), Scaled(7));
        LoadSkinImage(Skin("Slider_Circle.png"), slider->m_thumb);
        slider->SetPos(nPos);
        AddControl(PerformanceGroup, std::move(slider));
    }
    for (const auto& [nId, pText] : {std::pair{3130u, "6"}, std::pair{3131u, "5"}, std::pair{3132u, "6"}})
        text(nId, QString::fromLatin1(pText))->CreateFont(Scaled(16), QStringLiteral("Tahoma"));
    text(3134, Text(131));
    auto check = std::make_unique<CCheckButton>(this, 2030, at(2030), QString(), true, false, false, TF_LEFT);
    check->m_pictures.LoadSkinStates("check_nr.png", "check_ov.png", "check_dn.png");
    AddControl(PerformanceGroup, std::move(check));
    text(3135, Text(132));
    text(3137, Text(133));
    text(3136, Text(134));
    for (unsigned nId : {2009u, 2010u}) {
        auto radio =
            std::make_unique<CRadioButton>(this, nId, at(nId), QString(), true, false, false, TF_LEFT);
        radio->m_pictures.LoadSkinStates("radio_nr.png", "radio_ov.png", "radio_dn.png");
        AddControl(PerformanceGroup, std::move(radio));
    }
    text(3138, Text(135));
}

void CZorvexDlg::PlacePerformanceSection(int x, int y) {
    PlaceControls(PerformancePlacements, x, y);
}

void CZorvexDlg::CreateOptionSections() {
    const auto at = [](unsigned nId) { return PlacedRect(OptionDPlacements, nId, 846, 182); };
    for (unsigned nId : {3510u, 3511u}) {
        auto radio =
            std::make_unique<CRadioButton>(this, nId, at(nId), QString(), true, true, false, TF_LEFT);
        radio->m_pictures.LoadSkinStates("radio_nr.png", "radio_ov.png", "radio_dn.png");
        AddControl(OptionDGroup, std::move(radio));
        OnMessage(nId, [this, nId](uintptr_t, intptr_t l) {
            if (l != CE_CLICKED) return intptr_t{0};
            SelectRadio(nId, nId == 3510 ? 3511u : 3510u);
            CollectControls();
            m_pLink->MarkChanged(Change::Settings);
            Apply();
            return intptr_t{0};
        });
    }
    AddControl(OptionDGroup, std::make_unique<CStaticText>(this, 3520, at(3520), Text(270), true, true,
                                                           COLOUR_TEXT_GREY, TF_CENTER));
    AddControl(OptionDGroup, std::make_unique<CStaticText>(this, 3521, at(3521), Text(271), true, true,
                                                           COLOUR_TEXT_GREY, TF_CENTER));
    // Section F never opens; its slider only carries the debounce value.
    auto track = std::make_unique<CStaticImage>(this, 3531, ScaledRect(761, 224, 906, 227), true, true);
    track->LoadPicture(Skin("Slider_bar.png"));
    AddControl(OptionFGroup, std::move(track));
    auto debounce = std::make_unique<CSliderControl>(this, 3530, ScaledRect(888, 219, 1033, 232), true, true,
                                                     16, Scaled(6), Scaled(7));
    LoadSkinImage(Skin("Slider_Circle.png"), debounce->m_thumb);
    debounce->SetPos(1);
    AddControl(OptionFGroup, std::move(debounce));
    AddControl(OptionFGroup, std::make_unique<CStaticText>(this, 3532, ScaledRect(914, 216, 945, 234),
                                                           QStringLiteral("12ms"), true, true,
                                                           COLOUR_TEXT_GREY, TF_VCENTER))
        ->CreateFont(Scaled(16), QStringLiteral("Tahoma"));
}

void CZorvexDlg::PlaceOptionSectionD(int x, int y) {
    PlaceControls(OptionDPlacements, x, y);
}
