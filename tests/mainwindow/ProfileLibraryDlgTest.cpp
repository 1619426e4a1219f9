// The profile library dialog driven as a user drives it: a library profile
// chosen in the list and loaded into the profile whose menu opened it (the
// current one goes to the mouse), one that cannot be read only told, and a
// delete that asks first.
#include "app/Settings.h"
#include "device/Dispatcher.h"
#include "device/MouseSession.h"
#include "device/virtual/VirtualMouse.h"
#include "mainwindow/ProfileLibraryDlg.h"
#include "model/Profile.h"
#include "model/ProfileCommands.h"
#include "model/ProfileLibrary.h"
#include "tests/TestSupport.h"
#include "tests/mainwindow/DialogDriver.h"
#include "toolkit/LanguageText.h"
#include "toolkit/TextShowList.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>

namespace {

enum : unsigned { LibraryList = 4202, LoadButton, RenameButton, DeleteButton };

class ProfileLibraryDlgTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        LoadEnglishTexts();
        g_fUiScale = 1.0F;
        LoadSettingsAndProfiles();
        SwitchProfile(0);
        SetPowerDownTime(9);
        ASSERT_EQ(SaveToLibrary(0, "Alpha", false), LibraryResult::Done);
        SetPowerDownTime(3);
        ASSERT_EQ(SaveToLibrary(0, "Beta", false), LibraryResult::Done);
        SetPowerDownTime(5);
        ASSERT_TRUE(SaveSettingsAndProfiles());
        m_session.Start(true);
    }
    static void Open(CDlgBase& dialog) { OpenDialog(dialog); }
    static void Click(CDlgBase& dialog, unsigned nId, int nRow = -1) { ClickControl(dialog, nId, nRow); }
    std::vector<QString> Rows(CDlgBase& dialog) {
        std::vector<QString> rows;
        if (const auto* pList = dialog.FindControl<CTextShowList>(LibraryList))
            for (int i = 0; i < pList->RowCount(); ++i) rows.push_back(pList->RowText(i));
        return rows;
    }

    CVirtualMouse m_mouse;
    CQueueDispatcher m_dispatcher;
    IMouseSessionEvents m_events;
    CMouseSession m_session{m_mouse, m_dispatcher, m_events, SavePolicy::Deferred};
    COwner m_owner;
};

TEST_F(ProfileLibraryDlgTest, AChosenLibraryProfileIsLoadedIntoTheProfileOfTheMenu) {
    CProfileLibraryDlg dialog(m_session, 0, &m_owner);
    Open(dialog);
    EXPECT_EQ(Rows(dialog), (std::vector<QString>{"Alpha", "Beta"}));
    Click(dialog, LibraryList, 1);
    EXPECT_EQ(dialog.SelectedName(), "Beta");
    Click(dialog, LoadButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << "the dialog closes once it is loaded";
    EXPECT_EQ(ProfileTable[0].Settings[PS_PROFILE_NAME].strValue, u"Beta");
    EXPECT_EQ(ProfileTable[0].Settings[PS_POWER_DOWN_TIME].strValue, u"3");
    EXPECT_NE(FileText(ConfigFolder() + "default0.psf").find("Beta"), std::string::npos);
    EXPECT_TRUE(m_session.HasUnsentEdits()) << "the current profile replaced goes to the mouse";
}

TEST_F(ProfileLibraryDlgTest, OneThatCannotBeReadIsShownSoAndLoadsNothing) {
    ASSERT_EQ(mkdir(ProfileLibraryPath("Broken").c_str(), 0700), 0); // a folder in a file's place
    CProfileLibraryDlg dialog(m_session, 1, &m_owner);
    Open(dialog);
    EXPECT_EQ(Rows(dialog), (std::vector<QString>{"Alpha", "Beta", "Broken (cannot be read)"}));
    const WString strBefore = ProfileTable[1].Settings[PS_PROFILE_NAME].strValue;
    Click(dialog, LibraryList, 2);
    Click(dialog, LoadButton);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ProfileTable[1].Settings[PS_PROFILE_NAME].strValue, strBefore);
    for (QWidget* pWidget : QApplication::topLevelWidgets())
        if (pWidget != &dialog && pWidget->isVisible() && pWidget->windowTitle() == Text(150)) pWidget->close();
}

TEST_F(ProfileLibraryDlgTest, DeleteAsksFirst) {
    CProfileLibraryDlg dialog(m_session, 0, &m_owner);
    Open(dialog);
    Click(dialog, LibraryList, 0);
    // The question's button (OK 2010, Cancel 2011) clicked once it is up.
    const auto answer = [](unsigned nButton) {
        QTimer::singleShot(200, [nButton] {
            auto* pModal = dynamic_cast<CDlgBase*>(QApplication::activeModalWidget());
            const CControlBase* pButton = pModal != nullptr ? pModal->FindControlById(nButton) : nullptr;
            if (pButton != nullptr) QTest::mouseClick(pModal, Qt::LeftButton, {}, pButton->m_rect.ToQRect().center());
        });
    };
    answer(2011);
    Click(dialog, DeleteButton);
    EXPECT_EQ(Rows(dialog), (std::vector<QString>{"Alpha", "Beta"})) << "cancelled: kept";
    answer(2010);
    Click(dialog, DeleteButton);
    EXPECT_EQ(Rows(dialog), std::vector<QString>{"Beta"});
    struct stat info {};
    EXPECT_NE(stat(ProfileLibraryPath("Alpha").c_str(), &info), 0);
}

} // namespace
