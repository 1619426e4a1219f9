#include "mainwindow/PerformanceSection.h"

#include "mainwindow/AttentionDlg.h"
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
    {ID_MOUSE_SETTINGS, 20, 30, 235, 75}, {3133, 20, 7, 220, 25},
    {3139, 20, 36, 205, 39},              {3140, 20, 150, 205, 153},
    {3141, 20, 234, 205, 237},            {ID_POINTER_SPEED, 20, 31, 205, 44},
    {ID_SCROLL_SPEED, 20, 145, 205, 158}, {ID_DOUBLE_CLICK_SPEED, 20, 229, 205, 242},
    {3130, 215, 29, 246, 46},             {3131, 215, 143, 246, 160},
    {3132, 215, 225, 246, 242},           {3134, 36, 54, 258, 72},
    {ID_ACCELERATION, 20, 57, 31, 68},    {3135, 20, 90, 220, 108},
    {3137, 40, 119, 258, 137},            {3136, 40, 166, 258, 184},
    {ID_SCROLL_LINES, 18, 121, 33, 136},  {ID_SCROLL_PAGE, 18, 168, 33, 183},
    {3138, 20, 200, 220, 218},            {ID_RESYNC_MOUSE, 20, 84, 35, 99},
    {ID_RESYNC_MOUSE_TEXT, 40, 82, 258, 120},
};

constexpr ControlPlacement OptionDPlacements[] = {{ID_LIFT_LOW, 80, 27, 95, 42},
                                                  {ID_LIFT_HIGH, 160, 27, 175, 42},
                                                  {ID_LIFT_LOW_TEXT, 64, 47, 111, 65},
                                                  {ID_LIFT_HIGH_TEXT, 144, 47, 191, 65}};

// The radio word's bits that carry X_DPI 0..5 (no control of the window sets them).
constexpr unsigned XDpiRadios[] = {2006, 2080, 2081, 2082, 2083, 2084};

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

int SliderPos(const CDlgBase& dlg, unsigned nId, int nMissing) {
    const auto* pSlider = dlg.FindControl<CSliderControl>(nId);
    return pSlider != nullptr ? pSlider->m_nPos : nMissing;
}

void SetSlider(const CDlgBase& dlg, unsigned nId, int nPos) {
    if (auto* pSlider = dlg.FindControl<CSliderControl>(nId)) pSlider->SetPos(nPos);
}

} // namespace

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

void CPerformanceSection::Create() {
    const auto at = [](unsigned nId) { return PlacedRect(PerformancePlacements, nId, 846, 212); };
    auto button = std::make_unique<CImageButton>(&m_dlg, ID_MOUSE_SETTINGS, at(ID_MOUSE_SETTINGS), Text(260),
                                                 true, true, false, TF_LEFT | TF_VCENTER);
    button->m_pictures.LoadSkinStates("button4_nr.png", "button4_nr.png");
    button->m_nLeftInset = Scaled(50);
    m_dlg.AddControl(PerformanceGroup, std::move(button));
    m_dlg.OnMessage(ID_MOUSE_SETTINGS, [this](uintptr_t, intptr_t l) {
        // Said where the user looks, not on a terminal nobody sees.
        if (l == CE_CLICKED && !OpenDesktopMouseSettings()) ShowAttention(Text(150), Text(306), &m_dlg);
        return intptr_t{0};
    });
    // The program's own setting (tavrin.ini), not the profile's.
    auto resync = std::make_unique<CCheckButton>(&m_dlg, ID_RESYNC_MOUSE, at(ID_RESYNC_MOUSE), QString(), true, true,
                                                 false, TF_LEFT);
    resync->m_pictures.LoadSkinStates("check_nr.png", "check_ov.png", "check_dn.png");
    resync->m_nTipEntry = 368;
    resync->m_nLabelId = ID_RESYNC_MOUSE_TEXT; // a click on the text toggles the box
    m_dlg.AddControl(PerformanceGroup, std::move(resync));
    m_dlg.AddControl(PerformanceGroup,
                     std::make_unique<CStaticText>(&m_dlg, ID_RESYNC_MOUSE_TEXT, at(ID_RESYNC_MOUSE_TEXT), Text(367),
                                                   true, true, COLOUR_TEXT_GREY, TF_LEFT));
    m_dlg.OnMessage(ID_RESYNC_MOUSE, [this](uintptr_t, intptr_t l) {
        if (l != CE_CLICKED) return intptr_t{0};
        if (const auto* pCheck = m_dlg.FindControl<CCheckButton>(ID_RESYNC_MOUSE))
            // In use either way; the user is told when the file does not hold it.
            if (const std::string strWhy = m_session.ChooseResyncMouse(pCheck->m_bChecked); !strWhy.empty())
                ShowAttention(Text(150), Text(362) + QString::fromStdString(strWhy), &m_dlg);
        return intptr_t{0};
    });
    // The rest is created hidden: its values pass through unchanged.
    const auto text = [this, &at](unsigned nId, const QString& strText) {
        return m_dlg.AddControl(PerformanceGroup,
                                std::make_unique<CStaticText>(&m_dlg, nId, at(nId), strText, true, false,
                                                              COLOUR_TEXT_GREY, TF_LEFT));
    };
    text(3133, Text(130));
    for (unsigned nId : {3139u, 3140u, 3141u}) {
        auto track = std::make_unique<CStaticImage>(&m_dlg, nId, at(nId), true, false);
        track->LoadPicture(Skin("Slider_bar2.png"));
        m_dlg.AddControl(PerformanceGroup, std::move(track));
    }
    for (const auto& [nId, nSteps, nPos] : {std::tuple{unsigned{ID_POINTER_SPEED}, 11, 5},
                                            std::tuple{unsigned{ID_SCROLL_SPEED}, 10, 4},
                                            std::tuple{unsigned{ID_DOUBLE_CLICK_SPEED}, 11, 5}}) {
        auto slider =
            std::make_unique<CSliderControl>(&m_dlg, nId, at(nId), true, false, nSteps, Scaled(6), Scaled(7));
        LoadSkinImage(Skin("Slider_Circle.png"), slider->m_thumb);
        slider->SetPos(nPos);
        slider->m_nTipEntry = nId == ID_POINTER_SPEED ? 130 : nId == ID_SCROLL_SPEED ? 132 : 135;
        m_dlg.AddControl(PerformanceGroup, std::move(slider));
    }
    for (const auto& [nId, pText] : {std::pair{3130u, "6"}, std::pair{3131u, "5"}, std::pair{3132u, "6"}})
        text(nId, QString::fromLatin1(pText))->CreateFont(Scaled(16), QStringLiteral("Tahoma"));
    text(3134, Text(131));
    auto check = std::make_unique<CCheckButton>(&m_dlg, ID_ACCELERATION, at(ID_ACCELERATION), QString(), true,
                                                false, false, TF_LEFT);
    check->m_pictures.LoadSkinStates("check_nr.png", "check_ov.png", "check_dn.png");
    check->m_nTipEntry = 131;
    m_dlg.AddControl(PerformanceGroup, std::move(check));
    text(3135, Text(132));
    text(3137, Text(133));
    text(3136, Text(134));
    for (unsigned nId : {ID_SCROLL_LINES, ID_SCROLL_PAGE}) {
        auto radio =
            std::make_unique<CRadioButton>(&m_dlg, nId, at(nId), QString(), true, false, false, TF_LEFT);
        radio->m_pictures.LoadSkinStates("radio_nr.png", "radio_ov.png", "radio_dn.png");
        radio->m_nTipEntry = nId == ID_SCROLL_LINES ? 133 : 134;
        m_dlg.AddControl(PerformanceGroup, std::move(radio));
    }
    text(3138, Text(135));
}

void CPerformanceSection::Place(int x, int y) {
    PlaceControls(PerformancePlacements, x, y);
}

void CPerformanceSection::Refresh(const Profile&) {
    if (auto* pCheck = m_dlg.FindControl<CCheckButton>(ID_RESYNC_MOUSE)) pCheck->m_bChecked = m_session.ResyncsMouse();
    SetSlider(m_dlg, ID_SCROLL_SPEED, GetSettingInt(PS_SCROLL_WHEEL_SPEED));
    SetSlider(m_dlg, ID_POINTER_SPEED, GetSettingInt(PS_POINTER_SPEED));
    SetSlider(m_dlg, ID_DOUBLE_CLICK_SPEED, GetSettingInt(PS_DOUBLE_CLICK_SPEED));
    const bool bPage = GetSettingInt(PS_SCROLL_WHEEL_PAGE_ENABLE) == 1;
    SelectRadio(bPage ? ID_SCROLL_PAGE : ID_SCROLL_LINES, bPage ? ID_SCROLL_LINES : ID_SCROLL_PAGE);
    if (auto* pCheck = m_dlg.FindControl<CCheckButton>(ID_ACCELERATION))
        pCheck->m_bChecked = GetSettingInt(PS_ACCELERATION_ENABLE) != 0;
    const int nXDpi = GetSettingInt(PS_X_DPI);
    m_dlg.m_nRadioMask &= ~0x3Fu;
    if (nXDpi >= 0 && nXDpi < 6) m_dlg.m_nRadioMask |= RadioMaskBit(XDpiRadios[nXDpi]);
}

void CPerformanceSection::Collect(Profile&) {
    int nXDpi = 6;
    for (int i = 0; i < 6; ++i)
        if ((m_dlg.m_nRadioMask & 0x3F) == RadioMaskBit(XDpiRadios[i])) nXDpi = i;
    SetX_DPI(nXDpi);
    SetScrollWheelPageEnable((m_dlg.m_nRadioMask & 0x180) == 0x100 ? 1 : 0);
    // Tilt speed has no slider in this window: it keeps its stored value.
    SetScrollWheelSpeed(SliderPos(m_dlg, ID_SCROLL_SPEED, GetSettingInt(PS_SCROLL_WHEEL_SPEED)));
    SetPointerSpeed(SliderPos(m_dlg, ID_POINTER_SPEED, GetSettingInt(PS_POINTER_SPEED)));
    SetDoubleClickSpeed(SliderPos(m_dlg, ID_DOUBLE_CLICK_SPEED, GetSettingInt(PS_DOUBLE_CLICK_SPEED)));
    const auto* pCheck = m_dlg.FindControl<CCheckButton>(ID_ACCELERATION);
    SetAccelerationEnable(pCheck == nullptr || pCheck->m_bChecked ? 1 : 0);
}

void CLiftOffSection::Create() {
    const auto at = [](unsigned nId) { return PlacedRect(OptionDPlacements, nId, 846, 182); };
    for (unsigned nId : {ID_LIFT_LOW, ID_LIFT_HIGH}) {
        auto radio =
            std::make_unique<CRadioButton>(&m_dlg, nId, at(nId), QString(), true, true, false, TF_LEFT);
        radio->m_pictures.LoadSkinStates("radio_nr.png", "radio_ov.png", "radio_dn.png");
        radio->m_nLabelId = nId == ID_LIFT_LOW ? ID_LIFT_LOW_TEXT : ID_LIFT_HIGH_TEXT;
        m_dlg.AddControl(OptionDGroup, std::move(radio));
        m_dlg.OnMessage(nId, [this, nId](uintptr_t, intptr_t l) {
            if (l != CE_CLICKED) return intptr_t{0};
            SelectRadio(nId, nId == ID_LIFT_LOW ? ID_LIFT_HIGH : ID_LIFT_LOW);
            Collect(CurrentProfileRecord());
            m_session.ProfileEdited();
            return intptr_t{0};
        });
    }
    m_dlg.AddControl(OptionDGroup, std::make_unique<CStaticText>(&m_dlg, ID_LIFT_LOW_TEXT, at(ID_LIFT_LOW_TEXT),
                                                                 Text(270), true, true, COLOUR_TEXT_GREY,
                                                                 TF_CENTER));
    m_dlg.AddControl(OptionDGroup, std::make_unique<CStaticText>(&m_dlg, ID_LIFT_HIGH_TEXT,
                                                                 at(ID_LIFT_HIGH_TEXT), Text(271), true, true,
                                                                 COLOUR_TEXT_GREY, TF_CENTER));
}

void CLiftOffSection::Place(int x, int y) {
    PlaceControls(OptionDPlacements, x, y);
}

void CLiftOffSection::Refresh(const Profile&) {
    const bool bLow = GetSettingInt(PS_LIFT_DETECTION_HEIGHT) == 1;
    SelectRadio(bLow ? ID_LIFT_LOW : ID_LIFT_HIGH, bLow ? ID_LIFT_HIGH : ID_LIFT_LOW);
}

void CLiftOffSection::Collect(Profile&) {
    SetLiftDetectionHeight((m_dlg.m_nRadioMask & 0x300000) == 0x100000 ? 1 : 2);
}

void CDebounceSection::Create() {
    // Section F never opens; its slider only carries the debounce value.
    auto track = std::make_unique<CStaticImage>(&m_dlg, ID_DEBOUNCE_TRACK, ScaledRect(761, 224, 906, 227), true,
                                                true);
    track->LoadPicture(Skin("Slider_bar.png"));
    m_dlg.AddControl(OptionFGroup, std::move(track));
    auto debounce = std::make_unique<CSliderControl>(&m_dlg, ID_DEBOUNCE_SLIDER, ScaledRect(888, 219, 1033, 232),
                                                     true, true, 16, Scaled(6), Scaled(7));
    LoadSkinImage(Skin("Slider_Circle.png"), debounce->m_thumb);
    debounce->SetPos(1);
    debounce->m_nTipEntry = 272;
    m_dlg.AddControl(OptionFGroup, std::move(debounce));
    m_dlg.AddControl(OptionFGroup, std::make_unique<CStaticText>(&m_dlg, ID_DEBOUNCE_TEXT,
                                                                 ScaledRect(914, 216, 962, 234),
                                                                 QStringLiteral("12ms"), true, true,
                                                                 COLOUR_TEXT_GREY, TF_VCENTER))
        ->CreateFont(Scaled(16), QStringLiteral("Tahoma"));
}

void CDebounceSection::Refresh(const Profile&) {
    SetSlider(m_dlg, ID_DEBOUNCE_SLIDER, GetSettingInt(PS_KEY_DEBOUNCE) / 2);
    if (auto* pText = m_dlg.FindControl<CStaticText>(ID_DEBOUNCE_TEXT))
        pText->SetLabel(QStringLiteral("%1ms").arg(GetSettingInt(PS_KEY_DEBOUNCE)));
}

void CDebounceSection::Collect(Profile&) {
    SetKeyDebounce(m_dlg.FindControlById(ID_DEBOUNCE_SLIDER) != nullptr ? SliderPos(m_dlg, ID_DEBOUNCE_SLIDER, 6) * 2
                                                                        : 12);
}
