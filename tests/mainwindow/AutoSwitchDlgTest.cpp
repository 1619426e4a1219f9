// The rules dialog of automatic switching driven as a user drives it: a name
// typed or chosen, a profile chosen, Add, the list's Up, Down and Remove, the
// switches; each change is in tavrin.ini at once, as tavrinctl leaves it.
#include "app/OwnSettings.h"
#include "app/Settings.h"
#include "mainwindow/AutoSwitchDlg.h"
#include "mainwindow/AutoSwitchDriver.h"
#include "model/Profile.h"
#include "model/ProfileCommands.h"
#include "model/ProfileLibrary.h"
#include "tests/TestSupport.h"
#include "tests/mainwindow/DialogDriver.h"
#include "toolkit/ButtonControls.h"
#include "toolkit/LanguageText.h"
#include "toolkit/WndPopup.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <sys/stat.h>

namespace {

// The dialog's controls.
enum : unsigned {
    MasterCheck = 4101,
    NotifyCheck = 4103,
    NoticeText = 4105,
    RulesList = 4107,
    UpButton = 4108,
    DownButton = 4109,
    RemoveButton = 4110,
    WindowRadio = 2032,
    ChooseButton = 4114,
    ProfileButton = 4116,
    AddRuleButton = 4117,
};

class AutoSwitchDlgTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        LoadEnglishTexts();
        g_fUiScale = 1.0F;
        LoadSettingsAndProfiles(); // profiles 1-3 shown, 4 and 5 hidden
        m_strIni = DataFolder() + "tavrin.ini";
        m_driver.Start(m_strIni, LoadOwnSettings(m_strIni), [] { return GetCurrentProfile(); });
    }
    static void Open(CDlgBase& dialog) { OpenDialog(dialog); }
    static void Click(CDlgBase& dialog, unsigned nId, int nRow = -1) { ClickControl(dialog, nId, nRow); }
    // The rules as tavrin.ini keeps them, one "KIND|NAME|PROFILE" each.
    std::vector<std::string> StoredRules() const {
        std::vector<std::string> rules;
        for (const AutoRule& rule : LoadOwnSettings(m_strIni).autoSwitch.rules) rules.push_back(FormatAutoRule(rule));
        return rules;
    }
    CWndPopup* PopupIn(CDlgBase& dialog, int nSlot) { return dynamic_cast<CWndPopup*>(dialog.Popup(nSlot)); }

    std::string m_strIni;
    std::vector<int> m_switches;
    CAutoSwitchDriver m_driver{[this](int nProfile) { m_switches.push_back(nProfile); }};
    COwner m_owner;
};

TEST_F(AutoSwitchDlgTest, RulesAreAddedMovedAndRemovedAndSavedAtOnce) {
    CAutoSwitchDlg dialog(m_driver, &m_owner);
    Open(dialog);
    dialog.NameField()->setText(QStringLiteral("tavringame"));
    Click(dialog, AddRuleButton);
    EXPECT_TRUE(dialog.NameField()->text().isEmpty());
    // A window rule typed, added with Enter, to the profile chosen from the list.
    Click(dialog, WindowRadio);
    dialog.NameField()->setText(QStringLiteral("code"));
    Click(dialog, ProfileButton);
    CWndPopup* pProfiles = PopupIn(dialog, 1);
    ASSERT_NE(pProfiles, nullptr);
    ASSERT_EQ(pProfiles->Items().size(), 3U) << "only the shown profiles";
    pProfiles->PressRow(2);
    QApplication::processEvents();
    QTest::keyClick(dialog.NameField(), Qt::Key_Return);
    EXPECT_EQ(StoredRules(), (std::vector<std::string>{"process|tavringame|1", "window|code|3"}));
    EXPECT_EQ(dialog.FindControlById(RulesList)->RowText(1), QStringLiteral("code has the focus  \u2192  Profile 3"));
    // The second rule moved up (it stays selected), then down again, then the first removed.
    Click(dialog, RulesList, 1);
    Click(dialog, UpButton);
    EXPECT_EQ(StoredRules(), (std::vector<std::string>{"window|code|3", "process|tavringame|1"}));
    EXPECT_TRUE(dialog.FindControlById(RulesList)->IsRowSelected(0));
    Click(dialog, DownButton);
    EXPECT_EQ(StoredRules(), (std::vector<std::string>{"process|tavringame|1", "window|code|3"}));
    Click(dialog, RulesList, 0);
    Click(dialog, RemoveButton);
    EXPECT_EQ(StoredRules(), (std::vector<std::string>{"window|code|3"}));
    EXPECT_EQ(dialog.FindControlById(RulesList)->RowCount(), 1);
    // The switches.
    Click(dialog, MasterCheck);
    Click(dialog, NotifyCheck);
    const OwnSettings stored = LoadOwnSettings(m_strIni);
    EXPECT_FALSE(stored.autoSwitch.bEnabled);
    EXPECT_TRUE(stored.autoSwitch.bNotify);
}

TEST_F(AutoSwitchDlgTest, AnEmptyNameAddsNothingAndSaysWhy) {
    CAutoSwitchDlg dialog(m_driver, &m_owner);
    Open(dialog);
    dialog.NameField()->setText(QStringLiteral("   "));
    EXPECT_FALSE(dialog.AddRule());
    EXPECT_TRUE(StoredRules().empty());
    bool bTold = false;
    for (QWidget* pWidget : QApplication::topLevelWidgets())
        if (pWidget->isVisible() && pWidget->windowTitle() == QStringLiteral("Attention")) {
            bTold = true;
            pWidget->close();
        }
    EXPECT_TRUE(bTold);
}

TEST_F(AutoSwitchDlgTest, ChoicesOfferRunningProgramsAndRecentWindows) {
    m_driver.SetFocusedNames({"krita", "Krita"});
    m_driver.SetFocusedNames({});
    CAutoSwitchDlg dialog(m_driver, &m_owner);
    Open(dialog);
    // Nothing here follows the focus: the dialog says window rules do nothing.
    EXPECT_NE(dialog.FindControlById(NoticeText)->m_bShown, 0);
    Click(dialog, ChooseButton);
    CWndPopup* pNames = PopupIn(dialog, 0);
    ASSERT_NE(pNames, nullptr);
    const auto& items = pNames->Items();
    ASSERT_GE(items.size(), 3U) << "this test's own process, a separator, the window";
    EXPECT_EQ(items.back().text, QStringLiteral("krita"));
    EXPECT_EQ(items.back().id, 2) << "a window";
    EXPECT_EQ(items.front().id, 1) << "a program of this user (this test runs)";
    pNames->PressRow(static_cast<int>(items.size()) - 1);
    QApplication::processEvents();
    EXPECT_EQ(dialog.NameField()->text(), QStringLiteral("krita"));
    EXPECT_TRUE(dialog.AddRule());
    EXPECT_EQ(StoredRules(), (std::vector<std::string>{"window|krita|1"})) << "a chosen window makes a window rule";
}

// A window rule naming a library profile: the profile current when it
// applies takes the library profile and gets its own settings back when it
// ends (what was changed meanwhile goes to the library), also when the
// program ended while the rule applied.
TEST_F(AutoSwitchDlgTest, ALibraryRuleLoadsTheLibraryProfileAndGivesTheOwnOneBack) {
    SwitchProfile(0);
    SetPowerDownTime(9);
    ASSERT_EQ(SaveToLibrary(0, "Coding", false), LibraryResult::Done);
    SetPowerDownTime(5);
    ASSERT_TRUE(SaveSettingsAndProfiles());
    const auto importInto = [](int nSlot, const std::string& strPath) {
        return ImportProfile(nSlot, strPath) == ProfileCommandResult::Done;
    };
    CAutoSwitchDriver driver{[](int) {}, importInto};
    driver.Start(m_strIni, LoadOwnSettings(m_strIni), [] { return GetCurrentProfile(); });
    ASSERT_EQ(driver.Edit("add window|code|library:Coding"), "");
    const auto power = [] { return ProfileTable[0].Settings[PS_POWER_DOWN_TIME].strValue; };
    const auto name = [] { return ProfileTable[0].Settings[PS_PROFILE_NAME].strValue; };

    driver.SetFocusedNames({"code"});
    EXPECT_EQ(name(), u"Coding");
    EXPECT_EQ(power(), u"9");
    EXPECT_NE(FileText(ConfigFolder() + "default0.psf").find("Coding"), std::string::npos) << "saved";
    SetPowerDownTime(7); // changed while the rule applies
    driver.SetFocusedNames({"xterm"});
    EXPECT_EQ(name(), u"Profile 1");
    EXPECT_EQ(power(), u"5");
    EXPECT_FALSE(HasKeptSlot(0));
    Profile library;
    ASSERT_EQ(ReadLibraryProfile("Coding", library), LibraryResult::Done);
    EXPECT_EQ(library.Settings[PS_POWER_DOWN_TIME].strValue, u"7") << "the change went to the library";

    driver.SetFocusedNames({"code"});
    ASSERT_EQ(name(), u"Coding");
    // The program ends here; at its next start the profile comes back.
    CAutoSwitchDriver next{[](int) {}, importInto};
    next.Start(m_strIni, LoadOwnSettings(m_strIni), [] { return GetCurrentProfile(); });
    EXPECT_EQ(name(), u"Profile 1");
    EXPECT_EQ(power(), u"5");
    EXPECT_FALSE(HasKeptSlot(0));
}

TEST_F(AutoSwitchDlgTest, TheProfileChoiceOffersTheLibrary) {
    ASSERT_EQ(SaveToLibrary(0, "Coding", false), LibraryResult::Done);
    CAutoSwitchDlg dialog(m_driver, &m_owner);
    Open(dialog);
    dialog.NameField()->setText(QStringLiteral("code"));
    Click(dialog, ProfileButton);
    CWndPopup* pProfiles = PopupIn(dialog, 1);
    ASSERT_NE(pProfiles, nullptr);
    const auto& items = pProfiles->Items();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.back().text, QStringLiteral("Coding (library)"));
    pProfiles->PressRow(static_cast<int>(items.size()) - 1);
    QApplication::processEvents();
    EXPECT_EQ(dialog.FindControl<CImageButton>(ProfileButton)->m_strText, QStringLiteral("Coding (library)"));
    EXPECT_TRUE(dialog.AddRule());
    EXPECT_EQ(StoredRules(), (std::vector<std::string>{"process|code|library:Coding"}));
}

// A library rule whose profile cannot be loaded changes nothing and says why.
TEST_F(AutoSwitchDlgTest, ALibraryRuleThatCannotLoadChangesNothingAndSaysWhy) {
    ASSERT_EQ(SaveToLibrary(0, "Coding", false), LibraryResult::Done);
    std::vector<std::string> failures;
    CAutoSwitchDriver driver{[](int) {}, [](int nSlot, const std::string& strPath) {
                                 return ImportProfile(nSlot, strPath) == ProfileCommandResult::Done;
                             }};
    driver.SetFailureNotice([&failures](const std::string& strWhy) { failures.push_back(strWhy); });
    driver.Start(m_strIni, LoadOwnSettings(m_strIni), [] { return GetCurrentProfile(); });
    ASSERT_EQ(driver.Edit("add window|code|library:Coding"), "");
    ASSERT_EQ(mkdir(KeptSlotPath(0).c_str(), 0700), 0); // the place to keep the profile aside is taken
    const WString strBefore = ProfileTable[0].Settings[PS_PROFILE_NAME].strValue;
    driver.SetFocusedNames({"code"});
    EXPECT_EQ(ProfileTable[0].Settings[PS_PROFILE_NAME].strValue, strBefore);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("'Coding' was not loaded"), std::string::npos) << failures[0];
    driver.SetFocusedNames({"xterm"});
    EXPECT_EQ(failures.size(), 1u) << "nothing was loaded, so nothing is given back";
    EXPECT_EQ(ProfileTable[0].Settings[PS_PROFILE_NAME].strValue, strBefore);
}

} // namespace
