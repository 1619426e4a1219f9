// Every secondary window as a keyboard and screen-reader user gets it: each
// control and edit field the focus stops at has a name (its text, its
// label's or its tooltip), in both languages.
#include "app/AppFolders.h"
#include "app/Language.h"
#include "device/DpiTable.h"
#include "macros/MacroKey.h"
#include "mainwindow/ActionModifyDlgs.h"
#include "mainwindow/AttentionDlg.h"
#include "mainwindow/AutoSwitchDlg.h"
#include "mainwindow/AutoSwitchDriver.h"
#include "mainwindow/ColorPaletteDlg.h"
#include "mainwindow/DpiValueDlg.h"
#include "mainwindow/FireKeyDlg.h"
#include "mainwindow/FirmwareResetDlg.h"
#include "mainwindow/MacroManagerDlg.h"
#include "mainwindow/MacroNameDlgs.h"
#include "mainwindow/MacroSelectDlg.h"
#include "mainwindow/ProfileNameDlg.h"
#include "mainwindow/ShortcutDlg.h"
#include "model/Profile.h"
#include "tests/TestSupport.h"
#include "toolkit/LanguageText.h"
#include "toolkit/ButtonControls.h"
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

struct WindowCase {
    const char* pName;
    std::function<std::unique_ptr<CDlgBase>(COwner&)> make;
    friend void PrintTo(const WindowCase& c, std::ostream* pOut) { *pOut << c.pName; }
};

// What the windows are opened on.
Profile g_profile;
MacroAction g_action = MacroAction::Delay(100);
DpiTables g_tables;

class WindowAccessTest : public CoreTest, public ::testing::WithParamInterface<std::tuple<WindowCase, bool>> {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        g_fUiScale = 1.0F;
        ASSERT_TRUE(InstallLanguageFiles(TAVRIN_SOURCE_DIR "/data/config/", ConfigFolder(), std::get<1>(GetParam()) ? "CN" : "EN"));
        ASSERT_TRUE(LoadLanguage(ConfigFolder(), 1.0F));
    }
};

TEST_P(WindowAccessTest, EveryFocusStopHasAName) {
    COwner owner;
    std::unique_ptr<CDlgBase> pWindow = std::get<0>(GetParam()).make(owner);
    pWindow->InitDialog();
    pWindow->show();
    QApplication::processEvents();
    const std::vector<FocusStop> chain = pWindow->FocusChain();
    EXPECT_FALSE(chain.empty());
    for (const FocusStop& stop : chain) {
        if (stop.pWidget != nullptr) {
            EXPECT_FALSE(stop.pWidget->accessibleName().trimmed().isEmpty()) << "an edit field has no name";
            continue;
        }
        EXPECT_FALSE(stop.pControl->AccessibleName().trimmed().isEmpty())
            << "control " << stop.pControl->m_nId << " has no name";
    }
    pWindow->hide();
}

std::unique_ptr<CDPIValueShowControl> g_pBar;

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowAccessTest,
    ::testing::Combine(
        ::testing::Values(
            WindowCase{"attention", [](COwner& o) { return std::make_unique<CAttentionDlg>("Attention", "text", &o); }},
            WindowCase{"palette",
                       [](COwner& o) {
                           return std::make_unique<CColorPaletteDlg>(g_profile, ColorPaletteMode::LightingColour, 0, 0,
                                                                     &o);
                       }},
            WindowCase{"dpi_value",
                       [](COwner& o) {
                           g_pBar = std::make_unique<CDPIValueShowControl>(nullptr, 3280, SkinRect{}, true, true, 10,
                                                                           0, 0);
                           return std::make_unique<CDPIValueSettingDlg>(g_pBar.get(), 10, g_tables, &o);
                       }},
            WindowCase{"auto_switch",
                       [](COwner& o) {
                           static CAutoSwitchDriver driver{[](int) {}};
                           return std::make_unique<CAutoSwitchDlg>(driver, &o);
                       }},
            WindowCase{"fire_key", [](COwner& o) { return std::make_unique<CFireKeyDlg>(&o, 2015); }},
            WindowCase{"factory_reset", [](COwner& o) { return std::make_unique<CFirmwareResetDlg>(&o); }},
            WindowCase{"macro_manager", [](COwner& o) { return std::make_unique<CMacroManagerDlg>(&o); }},
            WindowCase{"macro_name", [](COwner& o) { return std::make_unique<CMacroKeyOrFolderNameDlg>(false, &o); }},
            WindowCase{"macro_select", [](COwner& o) { return std::make_unique<CMacroSelectDlg>(&o); }},
            WindowCase{"profile_name", [](COwner& o) { return std::make_unique<CAddProfileDlg>(&o); }},
            WindowCase{"shortcut", [](COwner& o) { return std::make_unique<CShortcutDlg>(&o, 2014); }},
            WindowCase{"delay", [](COwner& o) { return std::make_unique<CActionTimeModifyDlg>(g_action, &o); }},
            WindowCase{"action_key", [](COwner& o) { return std::make_unique<CActionKeyModifyDlg>(g_action, &o); }}),
        ::testing::Bool()),
    [](const auto& testInfo) {
        return std::string(std::get<0>(testInfo.param).pName) + (std::get<1>(testInfo.param) ? "_chinese" : "_english");
    });

// An attention box is as tall as its message needs: the message's text, at
// its font and width, fits its rectangle, and OK sits below it.
class AttentionBoxTest : public CoreTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        g_fUiScale = 1.0F;
        ASSERT_TRUE(InstallLanguageFiles(TAVRIN_SOURCE_DIR "/data/config/", ConfigFolder(), GetParam() ? "CN" : "EN"));
        ASSERT_TRUE(LoadLanguage(ConfigFolder(), 1.0F));
    }
};

TEST_P(AttentionBoxTest, FitsItsMessage) {
    COwner owner;
    for (const int nEntry : {302, 320, 4}) {
        const QString strMessage = nEntry == 320 ? Text(320) + "/dev/hidraw0" + Text(321) : Text(nEntry);
        CAttentionDlg box(Text(150), strMessage, &owner);
        box.InitDialog();
        const auto* pText = box.FindControl<CStaticText>(2013);
        const auto* pOk = box.FindControlById(2010);
        ASSERT_NE(pText, nullptr);
        ASSERT_NE(pOk, nullptr);
        const QRect needed = QFontMetrics(pText->m_font).boundingRect(
            QRect(0, 0, pText->m_rect.Width(), 100000), Qt::AlignHCenter | Qt::TextWordWrap, strMessage);
        EXPECT_LE(needed.height(), pText->m_rect.Height()) << nEntry;
        EXPECT_GE(pOk->m_rect.top, pText->m_rect.bottom) << nEntry;
        EXPECT_LE(pOk->m_rect.bottom, box.height()) << nEntry;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, AttentionBoxTest, ::testing::Bool(),
                         [](const auto& testInfo) { return testInfo.param ? "chinese" : "english"; });

} // namespace
