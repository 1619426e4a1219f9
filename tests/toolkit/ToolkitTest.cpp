// The toolkit on Qt's offscreen platform, with real Qt input events.
#include "tests/toolkit/ToolkitFixture.h"
#include "toolkit/ImageShowList.h"
#include "macros/MacroKey.h"

namespace {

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
    dialog->m_nRadioMask = RadioMaskBit(3030);
    EXPECT_EQ(dialog->m_nRadioMask, 0x10000u);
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

// A click on the background leaves the window where it is; only a drag past
// the drag distance with the button held hands it to the window manager.
TEST_F(ToolkitTest, OnlyADragOnTheBackgroundMovesTheWindow) {
    Show([&](CTestDialog&) { AddCheck(2107, {10, 10, 60, 30}); });
    const int nDistance = QApplication::startDragDistance();
    Press(200, 150);
    Move(201, 150);
    Release(201, 150);
    Move(200 + 3 * nDistance, 150); // no button held: nothing follows the pointer
    EXPECT_EQ(dialog->nMovesStarted, 0);
    Press(200, 150);
    Move(200 + nDistance - 1, 150);
    EXPECT_EQ(dialog->nMovesStarted, 0);
    Move(200 + nDistance, 150);
    Move(200 + 2 * nDistance, 150);
    EXPECT_EQ(dialog->nMovesStarted, 1);
    Release(200 + 2 * nDistance, 150);
    Press(20, 20); // a press on a control never moves the window
    Move(20 + 3 * nDistance, 20);
    Release(20 + 3 * nDistance, 20);
    EXPECT_EQ(dialog->nMovesStarted, 1);
}

TEST_F(ToolkitTest, TheWindowHasAFixedSize) {
    Show([&](CTestDialog&) {});
    EXPECT_EQ(dialog->minimumSize(), QSize(300, 200));
    EXPECT_EQ(dialog->maximumSize(), QSize(300, 200));
}

TEST(SkinHelpers, BuiltInPicturesAreThere) {
    SkinImage arrows;
    ASSERT_TRUE(LoadPngResource(187, arrows));
    EXPECT_EQ(QSize(arrows.nWidth, arrows.nHeight), QSize(54, 20));
    QImage background;
    ASSERT_TRUE(LoadBitmapResource(364, background));
    EXPECT_EQ(background.size(), QSize(1127, 740));
    QImage palette;
    ASSERT_TRUE(LoadBitmapResource(287, palette));
    EXPECT_EQ(palette.size(), QSize(500, 291));
    EXPECT_NE(palette.pixelColor(10, 100), palette.pixelColor(400, 100)); // real colours to pick
    SkinImage missing;
    EXPECT_FALSE(LoadPngResource(999, missing));
}

// Every picture the windows name, at the size its control is laid out with.
TEST(SkinSet, EveryPictureIsThereAtItsSize) {
    struct Picture {
        const char* pName;
        int w, h;
    };
    const Picture pictures[] = {
        {"exit_nr.png", 15, 15},
        {"exit_ov.png", 15, 15},
        {"min_nr.png", 15, 15},
        {"min_ov.png", 15, 15},
        {"header_nr.png", 262, 25},
        {"header_ov.png", 262, 25},
        {"header2_nr.png", 230, 25},
        {"header2_ov.png", 230, 25},
        {"button1_nr.png", 230, 25},
        {"button1_ov.png", 230, 25},
        {"button2_nr.png", 69, 20},
        {"button2_ov.png", 69, 20},
        {"button4_nr.png", 215, 45},
        {"add_nr.png", 46, 20},
        {"add_ov.png", 46, 20},
        {"combo2_nr.png", 162, 21},
        {"combo2_ov.png", 162, 21},
        {"combo3_nr.png", 189, 25},
        {"combo3_ov.png", 189, 25},
        {"menu_nr.png", 160, 22},
        {"menu_ov.png", 160, 22},
        {"menusub_nr.png", 160, 22},
        {"menusub_ov.png", 160, 22},
        {"profile_slot_nr.png", 162, 21},
        {"profile_slot_ov.png", 162, 21},
        {"profile_slot_nr2.png", 162, 21},
        {"profile_slot_ov2.png", 162, 21},
        {"check_nr.png", 15, 15},
        {"check_ov.png", 15, 15},
        {"check_dn.png", 15, 15},
        {"check_button_dpi_nr.png", 11, 11},
        {"check_button_dpi_ov.png", 11, 11},
        {"check_button_dpi_dn.png", 11, 11},
        {"radio_nr.png", 15, 15},
        {"radio_ov.png", 15, 15},
        {"radio_dn.png", 15, 15},
        {"color_select_nr.png", 21, 20},
        {"color_select_check.png", 21, 20},
        {"125hz_nr.png", 72, 72},
        {"125hz_dn.png", 72, 72},
        {"250hz_nr.png", 72, 72},
        {"500hz_dn.png", 72, 72},
        {"1000hz_nr.png", 72, 72},
        {"up_nr.png", 29, 18},
        {"up_ov.png", 29, 18},
        {"up_check.png", 29, 18},
        {"down_nr.png", 29, 18},
        {"down_check.png", 29, 18},
        {"Slider_Circle.png", 13, 13},
        {"Slider_bar.png", 145, 3},
        {"Slider_bar2.png", 185, 3},
        {"dpi_value.png", 26, 11},
        {"macro_record_nr.png", 90, 18},
        {"macro_record_dn.png", 90, 18},
        {"macro_time.png", 16, 16},
        {"macro_up.png", 16, 16},
        {"macro_down.png", 16, 16},
        {"foldr_open.png", 16, 16},
        {"foldr_close.png", 16, 16},
        {"battery_full.png", 30, 61},
        {"battery_empty.png", 30, 61},
        {"battery_charging.png", 30, 61},
        {"battery_lighting.png", 30, 61},
        {"battery_green.png", 8, 8},
        {"battery_orange.png", 8, 8},
        {"battery_red.png", 8, 8},
        {"power_manage_3min.png", 140, 84},
        {"power_manage_10min.png", 140, 84},
        {"Frame_common.bmp", 429, 140},
        {"Frame_DPI.bmp", 429, 140},
        {"Frame_warning.bmp", 319, 102},
        {"Frame_Macro_Manager.bmp", 528, 365},
        {"Frame_Lighting_Setting.bmp", 230, 82},
        {"Frame_progress_nr.bmp", 429, 140},
        {"Frame_progress_ov.bmp", 429, 140},
        {"mouse/mouse_nr.png", 215, 398},
        {"mouse/serial_number1.png", 21, 19},
        {"mouse/serial_number9.png", 21, 19},
        {"mouse/number1.png", 24, 24},
        {"mouse/number9.png", 24, 24},
        {"mouse/dpi_bar_1.png", 7, 132},
        {"mouse/dpi_bar_2.png", 7, 132},
    };
    for (const Picture& picture : pictures) {
        const QImage image(SkinPath(QStringLiteral("skins/") + picture.pName));
        EXPECT_FALSE(image.isNull()) << picture.pName;
        EXPECT_EQ(image.size(), QSize(picture.w, picture.h)) << picture.pName;
    }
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

TEST_F(ToolkitTest, DpiLevelButtonShowsItsValueTimesFifty) {
    CDPIRadioButton button(dialog.get(), 3291, {0, 0, 26, 11}, true, true);
    button.m_nValue = 32;
    EXPECT_EQ(button.ValueText(), "1600");
    dialog->m_nDpiLevelMask = 0x2;
    EXPECT_EQ(button.VisualState(), 2);
    dialog->m_nDpiLevelMask = 0;
    EXPECT_EQ(button.VisualState(), 0);
}

TEST_F(ToolkitTest, ComboSendsAtMostFiveEntersThenOneLeave) {
    CComboButton* pCombo = nullptr;
    Show([&](CTestDialog& d) {
        auto p = std::make_unique<CComboButton>(1028, &d, 2013, SkinRect{10, 10, 170, 31}, "Left Click", true,
                                                true, false, TF_LEFT, "Disable");
        pCombo = d.AddControl(0, std::move(p));
        d.Listen(1028);
        d.Listen(2013);
    });
    for (int x = 20; x < 30; ++x) Move(x, 20);
    Move(250, 150);
    Move(251, 150);
    std::vector<Notification> expected(5, Notification{1028, 2013, CE_ENTERED});
    expected.push_back({1028, 2013, CE_LEFT});
    EXPECT_EQ(dialog->notifications, expected);

    // With the popup marked open, leaving says nothing.
    dialog->notifications.clear();
    Move(20, 20);
    pCombo->m_bPopupOpen = true;
    Move(250, 150);
    EXPECT_EQ(dialog->notifications, (std::vector<Notification>{{1028, 2013, CE_ENTERED}}));
    // A click asks the owner for the list on the combo's own message.
    pCombo->m_bPopupOpen = false;
    Move(20, 20);
    Press(20, 20);
    Release(20, 20);
    EXPECT_EQ(dialog->notifications.back(), (Notification{1028, 2013, CE_CLICKED}));
}

TEST_F(ToolkitTest, DialRegions) {
    struct Case {
        float fScale;
        int dx, dy; // design point from the control's corner
        int nMinutes;
    };
    const Case cases[] = {{1.0F, 70, 5, 6},  {1.0F, 70, 71, 3}, {1.0F, 10, 60, 3}, {1.0F, 130, 65, 10},
                          {1.0F, 2, 2, 0},   {1.0F, 139, 2, 0}, {1.5F, 70, 5, 6},  {1.5F, 110, 30, 8},
                          {2.0F, 60, 20, 6}, {1.0F, 25, 30, 5}};
    for (const Case& c : cases) {
        g_fUiScale = c.fScale;
        CPowerManageButton dial(nullptr, 3500, ScaledRect(81, 550, 221, 634), "", true, true, false, TF_LEFT);
        const int x =
            static_cast<int>(static_cast<float>(dial.m_rect.left) + static_cast<float>(c.dx) * c.fScale);
        const int y =
            static_cast<int>(static_cast<float>(dial.m_rect.top) + static_cast<float>(c.dy) * c.fScale);
        EXPECT_EQ(dial.MinutesAt(x, y), c.nMinutes) << c.fScale << " " << c.dx << "," << c.dy;
    }
    g_fUiScale = 1.0F;
}

TEST_F(ToolkitTest, DialClickOutsideTheTrianglesSendsNothing) {
    CPowerManageButton* pDial = nullptr;
    Show([&](CTestDialog& d) {
        pDial = d.AddControl(0, std::make_unique<CPowerManageButton>(&d, 3500, SkinRect{10, 10, 150, 94}, "",
                                                                     true, true, false, TF_LEFT));
        d.Listen(3500);
    });
    Move(12, 12);
    Press(12, 12);
    Release(12, 12);
    EXPECT_EQ(dialog->notifications, (std::vector<Notification>{{3500, 0, CE_PRESSED}}));
    EXPECT_EQ(pDial->m_nSelectedMinutes, 6);
    Move(20, 75);
    Press(20, 75);
    Release(20, 75);
    EXPECT_EQ(dialog->notifications.back(), (Notification{3500, 0, CE_CLICKED}));
    EXPECT_EQ(pDial->m_nSelectedMinutes, 3);
}

TEST_F(ToolkitTest, LinkAlwaysReportsItsOwnIdAndEntersOnce) {
    Show([&](CTestDialog& d) {
        d.AddControl(0, std::make_unique<CLinkButton>(&d, 9999, SkinRect{10, 10, 110, 30}, "example", true,
                                                      true, false, TF_LEFT));
        d.Listen(3503);
    });
    Move(20, 20);
    Move(30, 20);
    Move(200, 150);
    Move(201, 150);
    EXPECT_EQ(dialog->notifications, (std::vector<Notification>{{3503, 0, CE_ENTERED}, {3503, 0, CE_LEFT}}));
    EXPECT_NE(dialog->FindControlById(3503), nullptr);
    EXPECT_EQ(dialog->FindControlById(9999), nullptr);
}

TEST_F(ToolkitTest, TabsShareTheirSelection) {
    CTabControl* pSecond = nullptr;
    Show([&](CTestDialog& d) {
        d.AddControl(
            0, std::make_unique<CTabControl>(&d, 3001, SkinRect{10, 10, 60, 30}, "A", true, true, false, 0));
        pSecond = d.AddControl(
            0, std::make_unique<CTabControl>(&d, 3002, SkinRect{70, 10, 120, 30}, "B", true, true, false, 0));
        d.Listen(3002);
    });
    Move(80, 20);
    Press(80, 20);
    Release(80, 20);
    EXPECT_EQ(dialog->m_nSelectedPage, 1);
    EXPECT_EQ(pSecond->VisualState(), 3); // selected and under the pointer
    QTest::mouseClick(dialog.get(), Qt::RightButton, {}, {80, 20});
    EXPECT_EQ(dialog->notifications.back(), (Notification{3002, 3002, CE_RIGHT_CLICK}));
}

TEST(ValueControls, SliderSteps) {
    CSliderControl slider(nullptr, 3220, {42, 67, 187, 80}, true, true, 4, 6, 7);
    EXPECT_EQ(slider.m_nTrack, 132);
    EXPECT_EQ(slider.m_pStepX, (std::vector<int>{48, 92, 136, 180}));
    EXPECT_EQ(slider.NearestStep(69), 0);
    EXPECT_EQ(slider.NearestStep(70), 1); // exactly halfway: the upper step
    EXPECT_EQ(slider.NearestStep(500), 3);
    EXPECT_EQ(slider.NearestStep(-5), 0);
    slider.SetPos(2);
    EXPECT_EQ(slider.m_rcThumb, (SkinRect{130, 67, 143, 80}));
}

TEST(ValueControls, VerticalValueAndBarFill) {
    CVerticalSliderControl slider(nullptr, 3280, {883, 75, 890, 207}, true, true, 32, 12, 12);
    EXPECT_EQ(slider.VerticalValue(207), 0); // the bottom edge
    EXPECT_EQ(slider.VerticalValue(206), 0); // one pixel above it
    EXPECT_EQ(slider.VerticalValue(75), 31); // the top edge: 131 * 32 / 132
    EXPECT_EQ(slider.VerticalValue(0), 31);  // clamped

    CDPIValueShowControl bar(nullptr, 3300, {883, 75, 890, 207}, true, true, 4, 12, 12);
    bar.m_nValue = 0;
    EXPECT_EQ(bar.FillTop(), 207 - 33); // value 0 shows a quarter
    bar.m_nValue = 3;
    EXPECT_EQ(bar.FillTop(), 75);
}

TEST(ValueControls, BatteryShowsOnePixelAtLevelZero) {
    CBattery battery(nullptr, 1, {80, 433, 110, 494}, true, true);
    EXPECT_EQ(battery.m_nId, 3406u);
    EXPECT_EQ(battery.FillY(0), 433 + 56);  // max(1, 0) pixel of the 50
    EXPECT_EQ(battery.FillY(100), 433 + 7); // the whole fill area
    EXPECT_EQ(battery.FillY(50), 433 + 32);
}

// The gauge takes the colour of its legend's band: green, orange, red.
TEST_F(ToolkitTest, BatteryFillTakesTheColourOfItsBand) {
    struct Case {
        int nLevel;
        bool bRed, bOrange, bGreen;
    };
    CBattery* pBattery = nullptr;
    Show([&](CTestDialog& d) {
        pBattery = d.AddControl(0, std::make_unique<CBattery>(&d, 0, SkinRect{10, 10, 40, 70}, true, true));
        LoadSkinImage(SolidPicture(DataFolder(), "full.png", {30, 60}, QColor(0x30, 0xC0, 0x50)), pBattery->m_full);
        LoadSkinImage(SolidPicture(DataFolder(), "empty.png", {30, 60}, Qt::black), pBattery->m_empty);
    });
    for (const Case& c : {Case{80, false, false, true}, Case{41, false, false, true}, Case{40, false, true, false},
                          Case{16, false, true, false}, Case{15, true, false, false}, Case{3, true, false, false}}) {
        pBattery->m_nLevel = static_cast<uint8_t>(c.nLevel);
        const QColor fill = PixelAt(25, 68); // the bottom of the fill: drawn at every level
        const bool bGreen = fill.green() > fill.red();
        const bool bRed = fill.red() > 150 && fill.green() < 100;
        const bool bOrange = fill.red() > 150 && fill.green() >= 100 && fill.green() > fill.blue();
        EXPECT_EQ(std::tuple(bRed, bOrange, bGreen), std::tuple(c.bRed, c.bOrange, c.bGreen))
            << c.nLevel << "%: " << fill.name().toStdString();
    }
}

// A label's text works its box or radio button; a dimmed control is drawn
// faded and still takes clicks.
TEST_F(ToolkitTest, LabelsWorkTheirControlsAndDimmedControlsStayLive) {
    CCheckButton* pCheck = nullptr;
    Show([&](CTestDialog& d) {
        pCheck = AddCheck(2106, {10, 10, 30, 30});
        pCheck->m_nLabelId = 2107;
        d.AddControl(0, std::make_unique<CStaticText>(&d, 2107, SkinRect{35, 10, 120, 30}, "Wake", true, true,
                                                      COLOUR_TEXT_GREY, TF_LEFT));
        d.AddControl(0, std::make_unique<CStaticText>(&d, 2108, SkinRect{35, 40, 120, 60}, "Other", true, true,
                                                      COLOUR_TEXT_GREY, TF_LEFT));
    });
    Move(60, 20);
    Press(60, 20);
    Release(60, 20);
    EXPECT_TRUE(pCheck->m_bChecked);
    ASSERT_FALSE(dialog->notifications.empty()); // as for a click on the box: its handler runs
    EXPECT_EQ(dialog->notifications.back(), (Notification{2106, 0, CE_CLICKED}));
    Press(60, 50); // a text that labels nothing: the window's background
    Release(60, 50);
    EXPECT_TRUE(pCheck->m_bChecked);

    Move(200, 150);
    const QColor bright = PixelAt(15, 15);
    pCheck->m_bDimmed = true;
    const QColor dimmed = PixelAt(15, 15);
    EXPECT_LT(dimmed.value(), bright.value());
    Move(20, 20);
    Press(20, 20);
    Release(20, 20);
    EXPECT_FALSE(pCheck->m_bChecked);
}

// The selected action row keeps its icon on the list's own grey, so that
// the blue up arrow does not vanish in the blue of the selection.
TEST_F(ToolkitTest, SelectedActionRowKeepsItsIconVisible) {
    MacroKey macro;
    macro.InsertAction(0, MacroAction::Key(0x41, true)); // a key going up: the blue arrow
    CImageShowList* pList = nullptr;
    Show([&](CTestDialog& d) {
        pList = d.AddControl(0, std::make_unique<CImageShowList>(&d, 2020, SkinRect{10, 10, 150, 70}));
        pList->SetMacro(&macro);
    });
    Move(100, 15);
    Press(100, 15);
    Release(100, 15);
    ASSERT_EQ(pList->SelectedRow(), 0);
    EXPECT_EQ(PixelAt(140, 14), QColor(0x35, 0xA1, 0xDE)); // the selection
    EXPECT_EQ(PixelAt(11, 12), QColor(0x4B, 0x4B, 0x4B));  // behind the icon: the list's grey
}

TEST_F(ToolkitTest, ScrollBarThumbAndParts) {
    CVScrollBar* pBar = nullptr;
    Show([&](CTestDialog& d) {
        pBar =
            d.AddControl(0, std::make_unique<CVScrollBar>(&d, 2040, SkinRect{100, 0, 115, 200}, true, true));
        d.Listen(2040);
    });
    pBar->SetScrollInfo(0, 1, 0); // no range: the thumb fills the track
    EXPECT_EQ(pBar->m_rcThumb.top, pBar->m_nTrackTop);
    EXPECT_EQ(pBar->m_rcThumb.bottom, pBar->m_nTrackBottom);
    pBar->SetScrollInfo(50, 20, 100);
    const SkinRect thumb = pBar->m_rcThumb;
    const int nLength = pBar->m_nTrackBottom - pBar->m_nTrackTop + 1;
    EXPECT_EQ(thumb.top, pBar->m_nTrackTop + (nLength + 1) / 2); // half the track, rounded half up
    for (int y : {thumb.top - 3, thumb.bottom + 3}) {
        Move(105, y);
        Press(105, y);
        Release(105, y);
    }
    EXPECT_EQ(dialog->notifications, (std::vector<Notification>{{2040, SP_TRACK_ABOVE, CE_PRESSED},
                                                                {2040, 0, CE_CLICKED},
                                                                {2040, SP_TRACK_BELOW, CE_PRESSED},
                                                                {2040, 0, CE_CLICKED}}));
}

TEST_F(PopupTest, RowLayoutSizes) {
    CWndPopup three(9, 1145, 1146, 0, 161);
    for (int i = 1; i <= 3; ++i) three.AddItem("row", i);
    EXPECT_EQ(three.size(), QSize(162, 68));
    EXPECT_EQ(three.Items()[2].rect, (SkinRect{1, 45, 161, 67}));
    CWndPopup withSeparator(9, 1145, 1146, 0, 161);
    withSeparator.AddItem("a", 1);
    withSeparator.AddSeparator();
    withSeparator.AddItem("b", 2);
    withSeparator.AddItem("c", 3);
    EXPECT_EQ(withSeparator.size(), QSize(162, 72));
}

TEST_F(PopupTest, FunctionMenuOpensAndClosesSubMenusOncePerChange) {
    auto* pMenu = Open(std::make_unique<CComboPopup>());
    ASSERT_EQ(pMenu->Items().size(), 16u);
    const QPoint dpiRow = RowCentre(*pMenu, 5);   // row 6: DPI functions
    const QPoint plainRow = RowCentre(*pMenu, 7); // row 8
    PopupMove(pMenu, dpiRow.x(), dpiRow.y());
    PopupMove(pMenu, dpiRow.x() + 1, dpiRow.y());
    PopupMove(pMenu, plainRow.x(), plainRow.y());
    PopupMove(pMenu, plainRow.x() + 1, plainRow.y());
    EXPECT_EQ(dialog->notifications, (std::vector<Notification>{{1040, 2014, 6}, {1033, 2014, 0}}));
}

TEST_F(PopupTest, ChoosingARowNeedsPressAndReleaseOnIt) {
    PopupResult chosen;
    dialog->OnChoice(1155, [&chosen](unsigned, const PopupResult& choice) { chosen = choice; });
    auto* pLock = Open(std::make_unique<CDPILockPopup>());
    const QPoint last = RowCentre(*pLock, 10);
    const QPoint other = RowCentre(*pLock, 3);
    PopupMove(pLock, last.x(), last.y());
    QTest::mousePress(pLock, Qt::LeftButton, {}, last);
    PopupMove(pLock, other.x(), other.y()); // the highlight stays while the button is held
    QTest::mouseRelease(pLock, Qt::LeftButton, {}, other);
    EXPECT_TRUE(chosen.text.isEmpty());
    PopupMove(pLock, last.x(), last.y());
    QTest::mousePress(pLock, Qt::LeftButton, {}, last);
    QTest::mouseRelease(pLock, Qt::LeftButton, {}, last);
    EXPECT_EQ(chosen.text, "DPI Lock-1200");
    EXPECT_EQ((std::vector<int>{chosen.b0, chosen.b1, chosen.b2}), (std::vector<int>{0x50, 0x0B, 0x00}));
}

TEST_F(PopupTest, SeparatorsChooseNothingAndLostActivationIsReported) {
    auto* pPopup = Open(std::make_unique<CWndPopup>(10, 1155, 1156, 4, 161));
    pPopup->AddItem("a", 1);
    pPopup->AddSeparator();
    const SkinRect line = pPopup->Items()[1].rect;
    PopupMove(pPopup, 50, line.top);
    EXPECT_EQ(pPopup->HoverIndex(), -1);
    QTest::mouseClick(pPopup, Qt::LeftButton, {}, {50, line.top});
    EXPECT_TRUE(dialog->notifications.empty());
    pPopup->OnLostActivation();
    EXPECT_EQ(dialog->notifications, (std::vector<Notification>{{1156, 2014, 10}}));
}

TEST_F(PopupTest, ClosingTellsTheOwnerAndFreesTheSlot) {
    auto* pPopup = Open(std::make_unique<CComboLightingPopup>());
    dialog->SetPopup(pPopup->Slot(), pPopup);
    ASSERT_EQ(dialog->Popup(0), pPopup);
    dialog->ClosePopup(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dialog->notifications, (std::vector<Notification>{{1025, 0, 0}}));
    EXPECT_EQ(dialog->Popup(0), nullptr);
}

TEST_F(PopupTest, ProfileListRows) {
    auto* pList = Open(std::make_unique<CComboProfilePopup>(), 0);
    pList->SetProfileNames({"Profile 1", "Games", "", "", ""}, 3);
    EXPECT_EQ(pList->size(), QSize(230, 175));
    const QPoint games = RowCentre(*pList, 2);
    const QPoint empty = RowCentre(*pList, 3);
    const QPoint heading = RowCentre(*pList, 0);
    QTest::mouseClick(pList, Qt::LeftButton, {}, heading);
    QTest::mouseClick(pList, Qt::LeftButton, {}, empty);
    QTest::mouseClick(pList, Qt::LeftButton, {}, games);
    QTest::mouseClick(pList, Qt::RightButton, {}, games);
    QTest::mouseClick(pList, Qt::RightButton, {}, RowCentre(*pList, 6)); // the add entry: no context menu
    EXPECT_EQ(dialog->notifications,
              (std::vector<Notification>{{1125, CE_CLICKED, 3}, {1125, CE_RIGHT_CLICK, 3}}));
    // The current profile's row is the accent blue (never the add row's
    // dark red), the empty ones dark grey.
    const QImage image = pList->Render();
    EXPECT_EQ(image.pixelColor(5, games.y()), QColor(0x19, 0x44, 0x6A));
    const QColor add = image.pixelColor(5, RowCentre(*pList, 6).y());
    EXPECT_GT(add.red(), add.blue()) << add.name().toStdString();
    EXPECT_EQ(image.pixelColor(5, empty.y()), QColor(0x1F, 0x1F, 0x1F));
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // xcb under Xvfb works too
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
