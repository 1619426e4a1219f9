// The function editors driven as a user drives them: boxes clicked with the
// mouse, keys arriving from the key source, OK; what reaches the main
// window is checked byte for byte.
#include "app/AppFolders.h"
#include "app/Language.h"
#include "device/DpiTable.h"
#include "mainwindow/ColorPaletteDlg.h"
#include "mainwindow/DpiValueDlg.h"
#include "toolkit/ValueControls.h"
#include "mainwindow/FireKeyDlg.h"
#include "model/Profile.h"
#include "toolkit/SkinImage.h"
#include "mainwindow/ShortcutDlg.h"
#include "tests/TestSupport.h"
#include "toolkit/LanguageText.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <optional>

namespace {

// The main window's side: the result record as it arrived.
class CResultOwner : public CDlgBase {
public:
    std::optional<PopupResult> result;
    unsigned nTarget = 0;
    explicit CResultOwner(unsigned nMessage) {
        OnChoice(nMessage, [this](unsigned nOwnerParam, const PopupResult& choice) {
            result = choice;
            nTarget = nOwnerParam;
        });
    }

protected:
    void DrawBackground(QPainter&, const SkinRect&) override {}
    void CreateControls(int, int, int, int) override {}
};

// Attention boxes are modal; each one that opens is counted and closed.
class CAttentionCloser {
public:
    CAttentionCloser() {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget* pWidget : QApplication::topLevelWidgets())
                if (pWidget->isVisible() && pWidget->windowTitle() == QStringLiteral("Attention")) {
                    ++nShown;
                    pWidget->close();
                }
        });
        m_timer.start();
    }
    int nShown = 0;

private:
    QTimer m_timer;
};

class EditorsTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        LoadEnglishTexts();
        g_fUiScale = 1.0F;
    }
    template <typename Dialog> void Open(Dialog& dialog) {
        dialog.InitDialog();
        dialog.show();
        QApplication::processEvents();
    }
    void Click(QWidget& dialog, int x, int y) {
        QTest::mouseClick(&dialog, Qt::LeftButton, {}, {x, y});
        QApplication::processEvents();
    }
};

// The boxes of the shortcut editor, where a user clicks them.
struct BoxAt {
    const char* pName;
    int x;
};
constexpr BoxAt KeyOnly{"Key only", 28};
constexpr BoxAt Ctrl{"Ctrl", 157};
constexpr BoxAt Alt{"Alt", 227};
constexpr BoxAt Shift{"Shift", 297};
constexpr BoxAt Win{"Win", 367};

TEST_F(EditorsTest, ShortcutEditorBuildsTheKeyboardCode) {
    struct Case {
        const char* pWhat;
        std::vector<BoxAt> boxes;
        std::vector<uint8_t> keys; // virtual-key codes from the key source
        std::optional<PopupResult> expected;
    };
    const Case cases[] = {
        {"Ctrl and Shift with A",
         {Ctrl, Shift},
         {0x41},
         PopupResult{QStringLiteral("Ctrl+Shift+A"), 0x70, 0x03, 0x04}},
        {"Alt alone", {Alt}, {}, PopupResult{QStringLiteral("Alt"), 0x70, 0x04, 0x00}},
        {"key only over a ticked Ctrl",
         {Ctrl, KeyOnly},
         {0x74},
         PopupResult{QStringLiteral("F5"), 0x70, 0x00, 0x3E}},
        {"every modifier in the joining order",
         {Win, Alt, Shift, Ctrl},
         {0x58},
         PopupResult{QStringLiteral("Ctrl+Shift+Alt+Win+X"), 0x70, 0x0F, 0x1B}},
        {"a later key replaces the first",
         {},
         {0x41, 0x42},
         PopupResult{QStringLiteral("B"), 0x70, 0x00, 0x05}},
        {"modifier keys pressed alone change nothing",
         {},
         {0x41, 0xA0, 0xA3, 0x5B},
         PopupResult{QStringLiteral("A"), 0x70, 0x00, 0x04}},
        {"nothing captured and nothing ticked sends nothing", {}, {0xA0, 0x5C}, std::nullopt},
        {"a box ticked twice is clear again",
         {Ctrl, Ctrl},
         {0x41},
         PopupResult{QStringLiteral("A"), 0x70, 0x00, 0x04}},
    };
    for (const Case& c : cases) {
        CResultOwner owner(SHORTCUT_RESULT_MESSAGE);
        CShortcutDlg dialog(&owner, 2014);
        Open(dialog);
        for (const BoxAt& box : c.boxes) Click(dialog, box.x, 91);
        for (const uint8_t nKey : c.keys) dialog.OnKey(nKey);
        dialog.Confirm();
        ASSERT_EQ(owner.result.has_value(), c.expected.has_value()) << c.pWhat;
        if (!c.expected) continue;
        EXPECT_EQ(owner.result->text, c.expected->text) << c.pWhat;
        EXPECT_EQ(owner.result->b0, c.expected->b0) << c.pWhat;
        EXPECT_EQ(owner.result->b1, c.expected->b1) << c.pWhat;
        EXPECT_EQ(owner.result->b2, c.expected->b2) << c.pWhat;
        EXPECT_EQ(owner.nTarget, 2014u) << c.pWhat;
    }
}

TEST_F(EditorsTest, UnderTheKeyOnlyBoxTheModifierBoxesDoNotAnswer) {
    CResultOwner owner(SHORTCUT_RESULT_MESSAGE);
    CShortcutDlg dialog(&owner, 2014);
    Open(dialog);
    Click(dialog, KeyOnly.x, 91);
    Click(dialog, Alt.x, 91); // switched off: no tick
    Click(dialog, KeyOnly.x, 91);
    dialog.OnKey(0x41);
    dialog.Confirm();
    ASSERT_TRUE(owner.result);
    EXPECT_EQ(owner.result->b1, 0x00) << "the click on Alt while it was off did not tick it";
}

TEST_F(EditorsTest, FireKeyEditorSendsItsTwoNumbers) {
    CResultOwner owner(FIRE_KEY_RESULT_MESSAGE);
    CFireKeyDlg dialog(&owner, 2015);
    Open(dialog);
    EXPECT_TRUE(dialog.Confirm());
    ASSERT_TRUE(owner.result);
    EXPECT_EQ(owner.result->b0, 0x30);
    EXPECT_EQ(owner.result->b1, 50);
    EXPECT_EQ(owner.result->b2, 0);
    EXPECT_EQ(owner.result->text, Text(26));
}

TEST_F(EditorsTest, FireKeyEditorRefusesAnIntervalOfFourOrLess) {
    CResultOwner owner(FIRE_KEY_RESULT_MESSAGE);
    CFireKeyDlg dialog(&owner, 2015);
    Open(dialog);
    const QList<QLineEdit*> fields = dialog.findChildren<QLineEdit*>();
    ASSERT_EQ(fields.size(), 2);
    fields[0]->setText(QStringLiteral("4"));
    CAttentionCloser closer;
    EXPECT_FALSE(dialog.Confirm());
    EXPECT_FALSE(owner.result) << "nothing is sent";
    EXPECT_EQ(closer.nShown, 1) << "the refusal is told";
    fields[0]->setText(QStringLiteral("5"));
    fields[1]->setText(QStringLiteral("7"));
    EXPECT_TRUE(dialog.Confirm());
    ASSERT_TRUE(owner.result);
    EXPECT_EQ(owner.result->b1, 5);
    EXPECT_EQ(owner.result->b2, 7);
}

TEST_F(EditorsTest, FireKeyValuesAbove255BecomeTheMaximumWithAMessage) {
    CResultOwner owner(FIRE_KEY_RESULT_MESSAGE);
    CFireKeyDlg dialog(&owner, 2015);
    Open(dialog);
    const QList<QLineEdit*> fields = dialog.findChildren<QLineEdit*>();
    ASSERT_EQ(fields.size(), 2);
    fields[0]->setText(QStringLiteral("300"));
    fields[1]->setText(QStringLiteral("256"));
    CAttentionCloser closer;
    dialog.CheckRanges(); // what the 100 ms timer runs
    EXPECT_EQ(fields[0]->text(), QStringLiteral("255"));
    EXPECT_EQ(fields[1]->text(), QStringLiteral("255"));
    EXPECT_EQ(closer.nShown, 2) << "one message for each field";
}

// The interval the label names is the one the editor takes and the one its
// refusal names, in both languages.
TEST_F(EditorsTest, FireKeyLabelAndRefusalNameTheRangeItTakes) {
    for (const bool bChinese : {true, false}) { // English last: the refusal below is closed by its title
        ASSERT_TRUE(InstallLanguageFiles(TAVRIN_SOURCE_DIR "/data/config/", ConfigFolder(), bChinese ? "CN" : "EN"));
        WriteFileBytes(ConfigFolder() + "LanSetting.ini",
                       Utf16File(bChinese ? "[ChangeLanguage]\nLanguage=CN\n" : "[ChangeLanguage]\nLanguage=EN\n"));
        ASSERT_TRUE(LoadLanguage(ConfigFolder(), 1.0F));
        const auto numbers = [](const QString& strText) {
            QStringList found;
            for (const auto& match : QRegularExpression(QStringLiteral("\\d+")).globalMatch(strText)) found << match.captured();
            return found;
        };
        EXPECT_EQ(numbers(Text(171)), (QStringList{"5", "255"})) << bChinese;
        EXPECT_EQ(numbers(Text(174)), (QStringList{"5", "255"})) << bChinese;
    }
    CResultOwner owner(FIRE_KEY_RESULT_MESSAGE);
    CFireKeyDlg dialog(&owner, 2015);
    Open(dialog);
    const QList<QLineEdit*> fields = dialog.findChildren<QLineEdit*>();
    ASSERT_EQ(fields.size(), 2);
    CAttentionCloser closer;
    fields[0]->setText(QStringLiteral("4"));
    EXPECT_FALSE(dialog.Confirm());
    fields[0]->setText(QStringLiteral("5"));
    EXPECT_TRUE(dialog.Confirm());
}

// The colour dialog: a hex field to read and type, and a spectrum without a
// seam (no row differs from the next by more than a gradient step).
TEST_F(EditorsTest, ColourDialogTakesHexAndItsSpectrumHasNoSeam) {
    Profile profile;
    CColorPaletteDlg dialog(profile, ColorPaletteMode::DpiLevelColour, 0, 0, nullptr);
    Open(dialog);
    const QList<QLineEdit*> fields = dialog.findChildren<QLineEdit*>();
    ASSERT_EQ(fields.size(), 1);
    for (const auto& [pTyped, bTaken, nKept] : {std::tuple{"#1E90FF", true, 0xFF901Eu}, std::tuple{"00ff00", true, 0x00FF00u},
                                                std::tuple{"#12", false, 0x00FF00u}, std::tuple{"#GG0000", false, 0x00FF00u}}) {
        EXPECT_EQ(dialog.TakeHex(QString::fromLatin1(pTyped)), bTaken) << pTyped;
        EXPECT_EQ(dialog.Chosen(), nKept) << pTyped;
    }
    dialog.PickAt(300, 100); // a swatch: the field shows its colour
    EXPECT_TRUE(fields[0]->text().startsWith(QLatin1Char('#')));
    EXPECT_TRUE(dialog.TakeHex(fields[0]->text()));

    QImage palette;
    ASSERT_TRUE(LoadBitmapResource(287, palette));
    int nLargestStep = 0;
    for (int y = 27; y < 269; ++y)
        for (int x = 20; x < 220; x += 10) {
            const QColor a = palette.pixelColor(x, y);
            const QColor b = palette.pixelColor(x, y + 1);
            nLargestStep = std::max({nLargestStep, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                     std::abs(a.blue() - b.blue())});
        }
    EXPECT_LE(nLargestStep, 6);
}

// The DPI value dialog: the arrows move by the sensor's step, Page Up/Down
// by a tenth of the range (a wide sensor's slider otherwise barely moves).
TEST_F(EditorsTest, DpiValueKeysStepBySensorStepAndByTenths) {
    DpiTables tables;
    BuildDpiTable(0x3395, tables);
    ASSERT_GT(tables.m_nDpiStepCount, 100);
    CDPIValueShowControl bar(nullptr, 3280, SkinRect{}, true, true, tables.m_nDpiStepCount, 0, 0);
    bar.m_nValue = 10;
    CDPIValueSettingDlg dialog(&bar, tables.m_nDpiStepCount, tables, nullptr);
    Open(dialog);
    const int nTenth = tables.m_nDpiStepCount / 10;
    for (const auto& [nKey, nExpected] : {std::pair{Qt::Key_Right, 11}, std::pair{Qt::Key_Left, 10},
                                          std::pair{Qt::Key_PageUp, 10 + nTenth}, std::pair{Qt::Key_PageDown, 10},
                                          std::pair{Qt::Key_End, tables.m_nDpiStepCount - 1}, std::pair{Qt::Key_Home, 0}}) {
        QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &dialog, nKey);
        EXPECT_EQ(dialog.Index(), nExpected) << nKey;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
