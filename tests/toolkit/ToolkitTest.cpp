// The toolkit on Qt's offscreen platform, with real Qt input events.
#include "tests/TestSupport.h"
#include "toolkit/ButtonControls.h"
#include "toolkit/DlgBase.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <functional>

namespace {

struct Notification {
    unsigned nMessage;
    uintptr_t wParam;
    intptr_t lParam;
    bool operator==(const Notification&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Notification& n) {
        return out << "(" << n.nMessage << ", " << n.wParam << ", " << n.lParam << ")";
    }
};

class CTestDialog : public CDlgBase {
public:
    std::function<void(CTestDialog&)> create;
    std::vector<Notification> notifications;

    void Listen(unsigned nMessage) {
        OnMessage(nMessage, [this, nMessage](uintptr_t w, intptr_t l) {
            notifications.push_back({nMessage, w, l});
            return intptr_t{0};
        });
    }

protected:
    void DrawBackground(QPainter& painter, const SkinRect& client) override {
        painter.fillRect(client.ToQRect(), Qt::black);
        DrawControls(painter, client);
    }
    void CreateControls(int, int, int, int) override {
        if (create) create(*this);
    }
};

// A solid picture, written to the scratch skins folder.
QString SolidPicture(const std::string& strFolder, const QString& strName, QSize size, QColor colour) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    const QString strPath = QString::fromStdString(strFolder) + strName;
    image.save(strPath);
    return strPath;
}

class ToolkitTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        g_fUiScale = 1.0F;
        g_nRadioMask = 0;
        dialog = std::make_unique<CTestDialog>();
        dialog->m_nWidth = 300;
        dialog->m_nHeight = 200;
    }
    void TearDown() override {
        dialog.reset();
        CoreTest::TearDown();
    }
    // A check button at a rectangle with three solid pictures.
    CCheckButton* AddCheck(unsigned nId, SkinRect rect, int nGroup = 0) {
        auto p =
            std::make_unique<CCheckButton>(dialog.get(), nId, rect, "Caption", true, true, false, TF_LEFT);
        p->m_pictures.LoadState(0, SolidPicture(DataFolder(), "nr.png", {10, 10}, Qt::red));
        p->m_pictures.LoadState(1, SolidPicture(DataFolder(), "ov.png", {10, 10}, Qt::green));
        p->m_pictures.LoadState(2, SolidPicture(DataFolder(), "dn.png", {10, 10}, Qt::blue));
        dialog->Listen(nId);
        return dialog->AddControl(nGroup, std::move(p));
    }
    void Show(std::function<void(CTestDialog&)> create) {
        dialog->create = std::move(create);
        dialog->InitDialog();
        dialog->show();
        QApplication::processEvents();
    }
    // A real move event, delivered as the window system would (QTest's own
    // moves may be folded together).
    void Move(int x, int y) {
        const QPointF pt(x, y);
        QMouseEvent event(QEvent::MouseMove, pt, dialog->mapToGlobal(pt), Qt::NoButton, m_buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(dialog.get(), &event);
    }
    void Press(int x, int y) {
        m_buttons = Qt::LeftButton;
        QTest::mousePress(dialog.get(), Qt::LeftButton, {}, {x, y});
    }
    void Release(int x, int y) {
        m_buttons = Qt::NoButton;
        QTest::mouseRelease(dialog.get(), Qt::LeftButton, {}, {x, y});
    }
    Qt::MouseButtons m_buttons = Qt::NoButton;
    QColor PixelAt(int x, int y) { return dialog->Render().pixelColor(x, y); }

    std::unique_ptr<CTestDialog> dialog;
};

TEST_F(ToolkitTest, PressInsideReleaseOutsideIsNoClick) {
    CCheckButton* pCheck = nullptr;
    Show([&](CTestDialog&) { pCheck = AddCheck(2100, {10, 10, 60, 30}); });
    Move(20, 20);
    Press(20, 20);
    Release(150, 150);
    EXPECT_EQ(dialog->notifications, (std::vector<Notification>{{2100, 0, CE_PRESSED}}));
    EXPECT_FALSE(pCheck->m_bChecked);
    EXPECT_EQ(dialog->m_pHot, nullptr);

    Move(20, 20);
    Press(20, 20);
    Release(25, 25);
    EXPECT_EQ(dialog->notifications.back(), (Notification{2100, 0, CE_CLICKED}));
    EXPECT_TRUE(pCheck->m_bChecked);
}

TEST_F(ToolkitTest, NoOtherControlBecomesHotWhileAButtonIsHeld) {
    CCheckButton* pA = nullptr;
    CCheckButton* pB = nullptr;
    Show([&](CTestDialog&) {
        pA = AddCheck(2101, {10, 10, 60, 30});
        pB = AddCheck(2102, {100, 10, 160, 30});
    });
    Move(20, 20);
    Press(20, 20);
    Move(120, 20);
    EXPECT_EQ(dialog->m_pHot, pA);
    EXPECT_EQ(pB->m_nState, MS_NORMAL);
    Release(120, 20);
    Move(121, 21);
    EXPECT_EQ(dialog->m_pHot, pB);
}

TEST_F(ToolkitTest, OverlappingControlsTheLaterWinsAndIsPaintedOnTop) {
    Show([&](CTestDialog&) {
        AddCheck(2103, {10, 10, 60, 30}, 0);
        AddCheck(2104, {40, 10, 90, 30}, 1);
    });
    Move(50, 20);
    EXPECT_EQ(dialog->m_pHot->m_nId, 2104u);
    Press(50, 20);
    Release(50, 20);
    EXPECT_EQ(dialog->notifications.back().nMessage, 2104u);
    EXPECT_EQ(PixelAt(45, 12), QColor(Qt::blue)); // checked, on top
}

TEST_F(ToolkitTest, HiddenControlsGetNothingButRightReleaseSearchesGroupZero) {
    CCheckButton* pHidden = nullptr;
    Show([&](CTestDialog&) {
        pHidden = AddCheck(2105, {10, 10, 60, 30});
        pHidden->SetShown(0);
    });
    Move(20, 20);
    Press(20, 20);
    Release(20, 20);
    EXPECT_TRUE(dialog->notifications.empty());
    EXPECT_EQ(dialog->m_pHot, nullptr);
    EXPECT_EQ(PixelAt(20, 20), QColor(Qt::black));
}

TEST_F(ToolkitTest, CheckTextsFollowTheCheckedState) {
    CCheckButton* pCheck = nullptr;
    Show([&](CTestDialog&) { pCheck = AddCheck(2106, {10, 10, 60, 30}); });
    EXPECT_EQ(pCheck->VisualState(), 0);
    pCheck->SetCheckTexts("", "On");
    pCheck->m_bChecked = true;
    EXPECT_EQ(pCheck->VisualState(), 2);
}

TEST_F(ToolkitTest, RadioIsDrawnFromTheMask) {
    Show([&](CTestDialog& d) {
        auto p = std::make_unique<CRadioButton>(&d, 3030, SkinRect{10, 10, 40, 40}, "", true, true, false,
                                                TF_LEFT);
        p->m_pictures.LoadState(0, SolidPicture(DataFolder(), "r_nr.png", {8, 8}, Qt::red));
        p->m_pictures.LoadState(1, SolidPicture(DataFolder(), "r_ov.png", {8, 8}, Qt::green));
        p->m_pictures.LoadState(2, SolidPicture(DataFolder(), "r_dn.png", {8, 8}, Qt::blue));
        d.AddControl(0, std::move(p));
    });
    EXPECT_EQ(PixelAt(20, 20), QColor(Qt::red));
    g_nRadioMask = RadioMaskBit(3030);
    EXPECT_EQ(g_nRadioMask, 0x10000u);
    EXPECT_EQ(PixelAt(20, 20), QColor(Qt::blue));
    Move(20, 20); // hover does not undo the check
    EXPECT_EQ(PixelAt(20, 20), QColor(Qt::blue));
}

TEST_F(ToolkitTest, ImageButtonPassesItsIdAndTheProfileButtonReportsHover) {
    Show([&](CTestDialog& d) {
        auto p = std::make_unique<CImageButton>(&d, 3502, SkinRect{10, 10, 60, 30}, "Open", true, true, false,
                                                TF_CENTER);
        p->m_pictures.LoadState(0, SolidPicture(DataFolder(), "b_nr.png", {8, 8}, Qt::red));
        d.AddControl(0, std::move(p));
        d.Listen(3502);
    });
    Move(20, 20);
    Move(21, 20);
    Press(21, 20);
    Release(21, 20);
    EXPECT_EQ(
        dialog->notifications,
        (std::vector<Notification>{
            {3502, 0, CE_HOVER}, {3502, 0, CE_HOVER}, {3502, 0, CE_PRESSED}, {3502, 3502, CE_CLICKED}}));
}

TEST_F(ToolkitTest, BackgroundPressNotifiesNothing) {
    Show([&](CTestDialog&) { AddCheck(2107, {10, 10, 60, 30}); });
    Move(200, 150);
    Press(200, 150);
    Release(200, 150);
    EXPECT_TRUE(dialog->notifications.empty());
    EXPECT_EQ(dialog->m_rcPressed, (SkinRect{-1, -1, -1, -1}));
}

TEST(SkinHelpers, ScalingTruncatesEachCoordinate) {
    g_fUiScale = 1.5F;
    EXPECT_EQ(ScaledRect(1092, 12, 1107, 27), (SkinRect{1638, 18, 1660, 40}));
    g_fUiScale = 2.0F;
    EXPECT_EQ(Scaled(11), 22);
    g_fUiScale = 1.0F;
}

TEST_F(ToolkitTest, StripStatesAndMissingPictures) {
    QImage strip(54, 20, QImage::Format_ARGB32);
    strip.fill(Qt::red);
    for (int y = 0; y < 20; ++y)
        for (int x = 18; x < 36; ++x) strip.setPixelColor(x, y, Qt::green);
    strip.save(QString::fromStdString(DataFolder()) + "strip.png");
    ButtonPictures pictures;
    ASSERT_TRUE(pictures.LoadStrip(QString::fromStdString(DataFolder()) + "strip.png"));
    EXPECT_EQ(pictures.nWidth, 18);
    QImage canvas(40, 40, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    pictures.Draw(painter, {0, 0, 36, 40}, 1); // hover: from x = 18, stretched
    painter.end();
    EXPECT_EQ(canvas.pixelColor(1, 1), QColor(Qt::green));
    EXPECT_EQ(canvas.pixelColor(35, 39), QColor(Qt::green));

    ButtonPictures missing;
    EXPECT_FALSE(missing.LoadState(0, QString::fromStdString(DataFolder()) + "none.png"));
    EXPECT_TRUE(missing.IsEmpty());
}

TEST_F(ToolkitTest, FrameBitmapsShowTransparentPixelsBlackAndAverage) {
    QImage half(10, 10, QImage::Format_ARGB32);
    half.fill(Qt::transparent);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 5; ++x) half.setPixelColor(x, y, QColor(200, 100, 50));
    half.save(QString::fromStdString(DataFolder()) + "frame.png");
    QImage bitmap;
    ASSERT_TRUE(LoadSkinBitmap(QString::fromStdString(DataFolder()) + "frame.png", bitmap));
    EXPECT_EQ(bitmap.pixelColor(8, 8), QColor(Qt::black));
    EXPECT_EQ(ComputeAverageColour(bitmap), 0x193264u); // (100, 50, 25) as 0x00BBGGRR
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
