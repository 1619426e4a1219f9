// Every text of every window fits its box: each label, caption and DPI
// value measured with its own font against its rectangle, in both languages
// at scale 1 and 2 (a clipped or elided word is a fault a user sees).
#include "app/AppFolders.h"
#include "app/Language.h"
#include "device/Dispatcher.h"
#include "device/DpiTable.h"
#include "device/virtual/VirtualMouse.h"
#include "macros/MacroKey.h"
#include "mainwindow/ActionModifyDlgs.h"
#include "mainwindow/AutoSwitchDlg.h"
#include "mainwindow/ConfirmDlg.h"
#include "mainwindow/ProfileLibraryDlg.h"
#include "mainwindow/AutoSwitchDriver.h"
#include "mainwindow/ColorPaletteDlg.h"
#include "mainwindow/ControlIds.h"
#include "mainwindow/DpiValueDlg.h"
#include "mainwindow/FireKeyDlg.h"
#include "mainwindow/FirmwareResetDlg.h"
#include "mainwindow/MacroManagerDlg.h"
#include "mainwindow/MacroNameDlgs.h"
#include "mainwindow/MacroSelectDlg.h"
#include "mainwindow/ProfileNameDlg.h"
#include "mainwindow/ShortcutDlg.h"
#include "mainwindow/ZorvexDlg.h"
#include "model/Profile.h"
#include "tests/TestSupport.h"
#include "toolkit/ButtonControls.h"
#include "toolkit/LanguageText.h"
#include "toolkit/SelectorControls.h"
#include "toolkit/ValueControls.h"

#include <QApplication>
#include <QFontMetrics>
#include <functional>
#include <memory>

namespace {

class COwner : public CDlgBase {
protected:
    void DrawBackground(QPainter&, const SkinRect&) override {}
    void CreateControls(int, int, int, int) override {}
};

Profile g_profile;
MacroAction g_action = MacroAction::Delay(100);
DpiTables g_tables;
std::unique_ptr<CDPIValueShowControl> g_pBar;

struct FitCase {
    const char* pName;
    std::function<std::unique_ptr<CDlgBase>(COwner&)> make;
    friend void PrintTo(const FitCase& c, std::ostream* pOut) { *pOut << c.pName; }
};

// Why the control's text does not fit, or empty.
std::string Misfit(const CControlBase& control) {
    QString strText;
    QRect area = control.m_rect.ToQRect();
    QFont font = control.m_font;
    bool bWraps = false;
    if (const auto* pText = dynamic_cast<const CStaticText*>(&control)) {
        strText = pText->m_strLabel;
        bWraps = true;
    } else if (const auto* pButton = dynamic_cast<const CImageButton*>(&control)) {
        strText = pButton->m_strText;
        area.adjust(pButton->m_nLeftInset, 0, -pButton->m_nRightInset, 0);
    } else if (const auto* pValue = dynamic_cast<const CDPIRadioButton*>(&control)) {
        strText = pValue->ValueText();
        font = pValue->TextFont();
        area.setHeight(Scaled(11));
    }
    // Hidden ones too: a section or an effect shows them later.
    if (strText.isEmpty()) return {};
    const QFontMetrics metrics(font);
    const QRect needed = bWraps ? metrics.boundingRect(QRect(0, 0, area.width(), 100000),
                                                       Qt::AlignLeft | Qt::TextWordWrap, strText)
                                : QRect(0, 0, metrics.horizontalAdvance(strText), metrics.height());
    // A pixel of width, and the font's leading (2 pixels a scale), may hang
    // over; more is a cut.
    if (needed.width() <= area.width() + 1 && needed.height() <= area.height() + Scaled(2)) return {};
    return "control " + std::to_string(control.m_nId) + " \"" + strText.toStdString() + "\" needs " +
           std::to_string(needed.width()) + "x" + std::to_string(needed.height()) + ", has " +
           std::to_string(area.width()) + "x" + std::to_string(area.height());
}

class TextFitTest : public CoreTest, public ::testing::WithParamInterface<std::tuple<FitCase, bool>> {};

TEST_P(TextFitTest, EveryTextFitsItsBox) {
    ASSERT_TRUE(InstallLanguageFiles(TAVRIN_SOURCE_DIR "/data/config/", ConfigFolder(), std::get<1>(GetParam()) ? "CN" : "EN"));
    for (const float fScale : {1.0F, 2.0F}) {
        g_fUiScale = fScale;
        ASSERT_TRUE(LoadLanguage(ConfigFolder(), fScale));
        COwner owner;
        std::unique_ptr<CDlgBase> pWindow = std::get<0>(GetParam()).make(owner);
        pWindow->InitDialog();
        // The widest text each value label shows.
        const std::pair<unsigned, QString> widest[] = {{ID_BRIGHTNESS_VALUE, QStringLiteral("100%")},
                                                       {ID_BATTERY_PERCENT, QStringLiteral("100%")},
                                                       {ID_POWER_TIME_TEXT, Text(266) + "10" + Text(267)}};
        for (const auto& [nId, strText] : widest)
            if (auto* pLabel = pWindow->FindControl<CStaticText>(nId)) pLabel->SetLabel(strText);
        for (CControlBase* pControl : pWindow->ControlsInOrder()) {
            // DPI values up to the widest a sensor offers.
            if (auto* pValue = dynamic_cast<CDPIRadioButton*>(pControl)) pValue->m_nValue = 26000 / 50;
            const std::string strMisfit = Misfit(*pControl);
            EXPECT_TRUE(strMisfit.empty()) << "scale " << fScale << ": " << strMisfit;
        }
    }
}

// The main window on a virtual mouse, its files in the test's data folder.
struct MainWindowParts {
    CVirtualMouse mouse;
    CQueueDispatcher dispatcher;
};
std::unique_ptr<MainWindowParts> g_pParts;

INSTANTIATE_TEST_SUITE_P(
    Windows, TextFitTest,
    ::testing::Combine(
        ::testing::Values(
            FitCase{"main",
                    [](COwner&) -> std::unique_ptr<CDlgBase> {
                        g_pParts = std::make_unique<MainWindowParts>();
                        return std::make_unique<CZorvexDlg>(g_pParts->mouse, g_pParts->dispatcher);
                    }},
            FitCase{"palette",
                    [](COwner& o) -> std::unique_ptr<CDlgBase> {
                        return std::make_unique<CColorPaletteDlg>(g_profile, ColorPaletteMode::LightingColour, 0, 0, &o);
                    }},
            FitCase{"dpi_value",
                    [](COwner& o) -> std::unique_ptr<CDlgBase> {
                        g_pBar = std::make_unique<CDPIValueShowControl>(nullptr, 3280, SkinRect{}, true, true, 10, 0, 0);
                        return std::make_unique<CDPIValueSettingDlg>(g_pBar.get(), 10, g_tables, &o);
                    }},
            FitCase{"auto_switch",
                    [](COwner& o) -> std::unique_ptr<CDlgBase> {
                        static CAutoSwitchDriver driver{[](int) {}}; // follows no focus: its notice shows
                        return std::make_unique<CAutoSwitchDlg>(driver, &o);
                    }},
            FitCase{"profile_library",
                    [](COwner& o) -> std::unique_ptr<CDlgBase> {
                        static CVirtualMouse mouse;
                        static CQueueDispatcher dispatcher;
                        static IMouseSessionEvents events;
                        static CMouseSession session{mouse, dispatcher, events, SavePolicy::Deferred};
                        return std::make_unique<CProfileLibraryDlg>(session, 4, &o);
                    }},
            FitCase{"library_delete",
                    [](COwner& o) -> std::unique_ptr<CDlgBase> {
                        return std::make_unique<CConfirmDlg>(Text(369), Text(380).arg(QStringLiteral("Work and office")), &o);
                    }},
            FitCase{"fire_key", [](COwner& o) -> std::unique_ptr<CDlgBase> { return std::make_unique<CFireKeyDlg>(&o, 2015); }},
            FitCase{"factory_reset",
                    [](COwner& o) -> std::unique_ptr<CDlgBase> { return std::make_unique<CFirmwareResetDlg>(&o); }},
            FitCase{"macro_manager",
                    [](COwner& o) -> std::unique_ptr<CDlgBase> { return std::make_unique<CMacroManagerDlg>(&o); }},
            FitCase{"macro_name",
                    [](COwner& o) -> std::unique_ptr<CDlgBase> {
                        return std::make_unique<CMacroKeyOrFolderNameDlg>(false, &o);
                    }},
            FitCase{"macro_select",
                    [](COwner& o) -> std::unique_ptr<CDlgBase> { return std::make_unique<CMacroSelectDlg>(&o); }},
            FitCase{"profile_name",
                    [](COwner& o) -> std::unique_ptr<CDlgBase> { return std::make_unique<CAddProfileDlg>(&o); }},
            FitCase{"shortcut", [](COwner& o) -> std::unique_ptr<CDlgBase> { return std::make_unique<CShortcutDlg>(&o, 2014); }},
            FitCase{"delay",
                    [](COwner& o) -> std::unique_ptr<CDlgBase> {
                        return std::make_unique<CActionTimeModifyDlg>(g_action, &o);
                    }},
            FitCase{"action_key",
                    [](COwner& o) -> std::unique_ptr<CDlgBase> {
                        return std::make_unique<CActionKeyModifyDlg>(g_action, &o);
                    }}),
        ::testing::Bool()),
    [](const auto& testInfo) {
        return std::string(std::get<0>(testInfo.param).pName) + (std::get<1>(testInfo.param) ? "_chinese" : "_english");
    });

} // namespace
