// The keyboard and screen readers in the skinned windows: the focus chain,
// the keys of each control kind and of popups, and each control as an
// accessible interface.
#include "tests/toolkit/ToolkitFixture.h"
#include "app/Language.h"
#include "toolkit/ControlAccessible.h"
#include "toolkit/FocusOrder.h"
#include "toolkit/ImageShowList.h"

#include <QAccessible>
#include <QKeyEvent>

namespace {

// The focus order over places: (group, rectangle) -> visiting order.
struct FocusOrderCase {
    const char* pName;
    std::vector<FocusPlace> places;
    std::vector<size_t> expected;
    friend void PrintTo(const FocusOrderCase& c, std::ostream* pOut) { *pOut << c.pName; }
};

class FocusOrderTest : public ::testing::TestWithParam<FocusOrderCase> {};

TEST_P(FocusOrderTest, VisitsGroupsThenRowsThenLeftToRight) {
    EXPECT_EQ(FocusOrder(GetParam().places), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FocusOrderTest,
    ::testing::Values(
        // A row of boxes of different heights is read from the left.
        FocusOrderCase{"one_row", {{0, {50, 10, 60, 20}}, {0, {10, 8, 40, 24}}, {0, {70, 12, 80, 18}}}, {1, 0, 2}},
        // Lower rows come after, even when further left.
        FocusOrderCase{"two_rows", {{0, {50, 10, 60, 20}}, {0, {0, 40, 10, 50}}, {0, {10, 10, 20, 20}}}, {2, 0, 1}},
        // A group comes before a higher-numbered one wherever it lies.
        FocusOrderCase{"groups", {{1, {0, 0, 10, 10}}, {0, {0, 100, 10, 110}}, {1, {20, 0, 30, 10}}}, {1, 0, 2}},
        // Controls just touching in height are separate rows.
        FocusOrderCase{"touching", {{0, {50, 0, 60, 10}}, {0, {0, 10, 10, 20}}}, {0, 1}},
        FocusOrderCase{"empty", {}, {}}),
    [](const auto& testInfo) { return std::string(testInfo.param.pName); });

class KeyboardTest : public ToolkitTest {
protected:
    void Key(int nKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(dialog.get(), static_cast<Qt::Key>(nKey), modifiers);
    }
    std::vector<unsigned> ChainIds() const {
        std::vector<unsigned> ids;
        for (const FocusStop& stop : dialog->FocusChain())
            if (stop.pControl != nullptr) ids.push_back(stop.pControl->m_nId);
        return ids;
    }
};

TEST_F(KeyboardTest, TabVisitsShownInteractiveControlsAndWrapsBothWays) {
    Show([&](CTestDialog& dlg) {
        AddCheck(2102, {100, 10, 120, 30});
        AddCheck(2101, {10, 10, 30, 30});
        AddCheck(2103, {10, 60, 30, 80})->m_bShown = 0;          // hidden
        AddCheck(2104, {50, 60, 70, 80})->m_bMouseEnabled = 0;   // switched off
        AddCheck(2105, {90, 60, 110, 80})->m_bStatic = 1;        // static
        dlg.AddControl(0, std::make_unique<CStaticText>(&dlg, 2106, SkinRect{10, 100, 90, 120}, "text", true,
                                                        true, COLOUR_TEXT_GREY, TF_LEFT));
        AddCheck(2107, {10, 150, 30, 170});
    });
    EXPECT_EQ(ChainIds(), (std::vector<unsigned>{2101, 2102, 2107}));
    ASSERT_NE(dialog->KeyFocus(), nullptr);
    EXPECT_EQ(dialog->KeyFocus()->m_nId, 2101u); // the first stop, its ring waiting for the keyboard
    EXPECT_FALSE(dialog->IsFocusRingShown());
    Key(Qt::Key_Tab);
    EXPECT_EQ(dialog->KeyFocus()->m_nId, 2102u);
    EXPECT_TRUE(dialog->IsFocusRingShown());
    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    EXPECT_EQ(dialog->KeyFocus()->m_nId, 2101u);
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(dialog->KeyFocus()->m_nId, 2107u);
    EXPECT_TRUE(dialog->notifications.empty()); // moving the focus presses nothing
}

TEST_F(KeyboardTest, TheRingIsDrawnAroundTheFocusedControlOnly) {
    Show([&](CTestDialog&) {
        AddCheck(2101, {20, 20, 40, 40});
        AddCheck(2102, {120, 20, 140, 40});
    });
    const QColor before = PixelAt(18, 30); // just outside the first box
    Key(Qt::Key_Tab);                       // to the second box
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_NE(PixelAt(18, 30), before);
    EXPECT_EQ(PixelAt(118, 30), QColor(Qt::black));
}

// A key on a focused control of each kind -> what it notifies.
struct KeyCase {
    const char* pName;
    std::function<CControlBase*(CTestDialog&)> make;
    int nKey;
    Qt::KeyboardModifiers modifiers;
    std::vector<Notification> expected;
    std::function<int(CControlBase&)> probe; // a number the key changes
    int nExpectedProbe;
    friend void PrintTo(const KeyCase& c, std::ostream* pOut) { *pOut << c.pName; }
};

CControlBase* MakeCheck(CTestDialog& dlg) {
    dlg.Listen(2101);
    return dlg.AddControl(0, std::make_unique<CCheckButton>(&dlg, 2101, SkinRect{10, 10, 60, 30}, "box", true,
                                                            true, false, TF_LEFT));
}
CControlBase* MakeButton(CTestDialog& dlg) {
    dlg.Listen(2102);
    return dlg.AddControl(0, std::make_unique<CImageButton>(&dlg, 2102, SkinRect{10, 10, 60, 30}, "OK", true,
                                                            true, false, TF_CENTER));
}
CControlBase* MakeSlider(CTestDialog& dlg) {
    dlg.Listen(2103);
    auto slider = std::make_unique<CSliderControl>(&dlg, 2103, SkinRect{10, 10, 110, 30}, true, true, 5, 6, 7);
    slider->SetPos(1);
    return dlg.AddControl(0, std::move(slider));
}
CControlBase* MakeCombo(CTestDialog& dlg) {
    dlg.Listen(2104);
    return dlg.AddControl(0, std::make_unique<CComboButton>(2104, &dlg, 2012, SkinRect{10, 10, 110, 30}, "Left",
                                                            true, true, false, TF_LEFT, "Left"));
}
CControlBase* MakeDial(CTestDialog& dlg) {
    dlg.Listen(3500);
    return dlg.AddControl(0, std::make_unique<CPowerManageButton>(&dlg, 3500, SkinRect{10, 10, 150, 94}, "",
                                                                  true, true, false, TF_CENTER));
}
int Checked(CControlBase& c) {
    return static_cast<CCheckButton&>(c).m_bChecked ? 1 : 0;
}
int SliderPos(CControlBase& c) {
    return static_cast<CSliderControl&>(c).m_nPos;
}
int Minutes(CControlBase& c) {
    return static_cast<CPowerManageButton&>(c).m_nSelectedMinutes;
}
int Nothing(CControlBase&) {
    return 0;
}

class ControlKeyTest : public KeyboardTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ControlKeyTest, KeyOnTheFocusedControl) {
    CControlBase* pControl = nullptr;
    Show([&](CTestDialog& dlg) { pControl = GetParam().make(dlg); });
    dialog->SetKeyFocus(pControl, true);
    Key(GetParam().nKey, GetParam().modifiers);
    EXPECT_EQ(dialog->notifications, GetParam().expected);
    EXPECT_EQ(GetParam().probe(*pControl), GetParam().nExpectedProbe);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControlKeyTest,
    ::testing::Values(
        KeyCase{"check_space", MakeCheck, Qt::Key_Space, {}, {{2101, 0, CE_PRESSED}, {2101, 0, CE_CLICKED}}, Checked, 1},
        KeyCase{"check_enter", MakeCheck, Qt::Key_Return, {}, {{2101, 0, CE_PRESSED}, {2101, 0, CE_CLICKED}}, Checked, 1},
        KeyCase{"check_letter", MakeCheck, Qt::Key_A, {}, {}, Checked, 0},
        KeyCase{"button_enter", MakeButton, Qt::Key_Enter, {}, {{2102, 0, CE_PRESSED}, {2102, 2102, CE_CLICKED}}, Nothing, 0},
        KeyCase{"slider_right", MakeSlider, Qt::Key_Right, {}, {{2103, 0, CE_PRESSED}, {2103, 0, CE_CLICKED}}, SliderPos, 2},
        KeyCase{"slider_down", MakeSlider, Qt::Key_Down, {}, {{2103, 0, CE_PRESSED}, {2103, 0, CE_CLICKED}}, SliderPos, 0},
        KeyCase{"slider_end", MakeSlider, Qt::Key_End, {}, {{2103, 0, CE_PRESSED}, {2103, 0, CE_CLICKED}}, SliderPos, 4},
        KeyCase{"slider_page_up", MakeSlider, Qt::Key_PageUp, {}, {{2103, 0, CE_PRESSED}, {2103, 0, CE_CLICKED}}, SliderPos, 2},
        KeyCase{"combo_space", MakeCombo, Qt::Key_Space, {}, {{2104, 2012, CE_CLICKED}}, Nothing, 0},
        KeyCase{"combo_alt_down", MakeCombo, Qt::Key_Down, Qt::AltModifier, {{2104, 2012, CE_CLICKED}}, Nothing, 0},
        KeyCase{"combo_plain_down", MakeCombo, Qt::Key_Down, {}, {}, Nothing, 0},
        KeyCase{"dial_right", MakeDial, Qt::Key_Right, {}, {{3500, 0, CE_PRESSED}, {3500, 0, CE_CLICKED}}, Minutes, 7},
        KeyCase{"dial_home", MakeDial, Qt::Key_Home, {}, {{3500, 0, CE_PRESSED}, {3500, 0, CE_CLICKED}}, Minutes, 3},
        KeyCase{"dial_space", MakeDial, Qt::Key_Space, {}, {}, Minutes, 6}),
    [](const auto& testInfo) { return std::string(testInfo.param.pName); });

TEST_F(KeyboardTest, ArrowsChooseTheNextRadioOfTheRun) {
    Show([&](CTestDialog& dlg) {
        for (unsigned nId : {3510u, 3511u}) {
            dlg.Listen(nId);
            dlg.AddControl(0, std::make_unique<CRadioButton>(&dlg, nId, SkinRect{10 + 40 * static_cast<int>(nId - 3510),
                                                                                  10, 30 + 40 * static_cast<int>(nId - 3510), 30},
                                                             "", true, true, false, TF_LEFT));
        }
    });
    dialog->SetKeyFocus(dialog->FindControlById(3510), true);
    Key(Qt::Key_Right);
    EXPECT_EQ(dialog->KeyFocus()->m_nId, 3511u);
    EXPECT_EQ(dialog->notifications, (std::vector<Notification>{{3511, 0, CE_PRESSED}, {3511, 0, CE_CLICKED}}));
    Key(Qt::Key_Right); // round to the first
    EXPECT_EQ(dialog->KeyFocus()->m_nId, 3510u);
}

TEST_F(KeyboardTest, ListKeysSelectRowsAsClicksDoAndRowsAreListItems) {
    MacroKey macro;
    for (int i = 0; i < 5; ++i) macro.InsertAction(i, MacroAction::Key(static_cast<uint8_t>(0x41 + i), i % 2 != 0));
    CImageShowList* pList = nullptr;
    Show([&](CTestDialog& dlg) {
        dlg.Listen(2020);
        pList = dlg.AddControl(0, std::make_unique<CImageShowList>(&dlg, 2020, SkinRect{10, 10, 150, 70}));
        pList->SetMacro(&macro); // three rows of five shown
    });
    dialog->SetKeyFocus(pList, true);
    Key(Qt::Key_Down);
    EXPECT_EQ(pList->SelectedRow(), 0);
    EXPECT_EQ(dialog->notifications, (std::vector<Notification>{{2020, 0, CE_PRESSED}, {2020, 0, CE_CLICKED}}));
    Key(Qt::Key_End);
    EXPECT_EQ(pList->SelectedRow(), 4);
    EXPECT_EQ(pList->FirstRow(), 2); // scrolled to show it
    Key(Qt::Key_PageUp);
    EXPECT_EQ(pList->SelectedRow(), 1);
    dialog->notifications.clear();
    Key(Qt::Key_Return);
    EXPECT_EQ(dialog->notifications, (std::vector<Notification>{{2020, 0, CE_DOUBLE_CLICK}}));

    QAccessibleInterface* pInterface = dialog->Accessibles().Of(*pList);
    EXPECT_EQ(pInterface->role(), QAccessible::List);
    ASSERT_EQ(pInterface->childCount(), 5);
    EXPECT_EQ(pInterface->child(1)->role(), QAccessible::ListItem);
    EXPECT_TRUE(pInterface->child(1)->state().selected);
    EXPECT_TRUE(pInterface->child(4)->state().invisible); // scrolled out of view
    pInterface->child(3)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(pList->SelectedRow(), 3);
}

class CCapturingDialog : public CTestDialog {
public:
    bool bCapturing = true;
    int nEnters = 0;
    int nEscapes = 0;

protected:
    bool CapturesKeys() const override { return bCapturing; }
    void OnEnterKey() override { ++nEnters; }
    void OnEscapeKey() override { ++nEscapes; }
};

TEST_F(KeyboardTest, ACaptureTakesEveryKeyAndTheWindowsRuleTakesEnterAndEscape) {
    dialog = std::make_unique<CCapturingDialog>();
    dialog->m_nWidth = 300;
    dialog->m_nHeight = 200;
    auto* pDialog = static_cast<CCapturingDialog*>(dialog.get());
    Show([&](CTestDialog&) {
        AddCheck(2101, {10, 10, 30, 30});
        AddCheck(2102, {50, 10, 70, 30});
    });
    for (int nKey : {int{Qt::Key_Tab}, int{Qt::Key_Space}, int{Qt::Key_Return}, int{Qt::Key_Escape}}) Key(nKey);
    EXPECT_EQ(dialog->KeyFocus()->m_nId, 2101u);
    EXPECT_TRUE(dialog->notifications.empty());
    EXPECT_EQ(pDialog->nEnters + pDialog->nEscapes, 0);
    pDialog->bCapturing = false;
    dialog->SetKeyFocus(nullptr, false);
    Key(Qt::Key_Return);
    Key(Qt::Key_Escape);
    EXPECT_EQ(pDialog->nEnters, 1);
    EXPECT_EQ(pDialog->nEscapes, 1);
}

TEST_F(KeyboardTest, EnterPressesTheDefaultButtonUnlessAFocusedButtonTakesIt) {
    Show([&](CTestDialog& dlg) {
        dlg.m_nDefaultId = 2102;
        AddCheck(2101, {10, 10, 30, 30});
        MakeButton(dlg);
    });
    dialog->SetKeyFocus(dialog->FindControlById(2102), true);
    Key(Qt::Key_Return);
    EXPECT_EQ(dialog->notifications.size(), 2u);
    dialog->notifications.clear();
    dialog->SetKeyFocus(nullptr, false);
    Key(Qt::Key_Return); // nothing focused: the default button
    EXPECT_EQ(dialog->notifications, (std::vector<Notification>{{2102, 0, CE_PRESSED}, {2102, 2102, CE_CLICKED}}));
}

class PopupKeyTest : public PopupTest {
protected:
    void Key(int nKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(dialog.get(), static_cast<Qt::Key>(nKey), modifiers);
    }
    // A popup in slot 4 with rows "a" and "b" around a separator; a choice
    // lands in `chosen`.
    CWndPopup* OpenTwoRows() {
        dialog->OnChoice(1155, [this](unsigned, const PopupResult& choice) { chosen = choice; });
        auto* pPopup = Open(std::make_unique<CWndPopup>(10, 1155, 1156, 4, 161));
        pPopup->AddItem("a", 1);
        pPopup->AddSeparator();
        pPopup->AddItem("b", 2);
        dialog->SetPopup(4, pPopup);
        return pPopup;
    }
    PopupResult chosen;
};

TEST_F(PopupKeyTest, ArrowsMoveTheHighlightPastSeparatorsAndEnterChooses) {
    CWndPopup* pPopup = OpenTwoRows();
    Key(Qt::Key_Down);
    EXPECT_EQ(pPopup->HoverIndex(), 0);
    Key(Qt::Key_Down);
    EXPECT_EQ(pPopup->HoverIndex(), 2);
    Key(Qt::Key_Down); // round to the top
    EXPECT_EQ(pPopup->HoverIndex(), 0);
    Key(Qt::Key_Up);
    Key(Qt::Key_Return);
    EXPECT_EQ(chosen.text, "b");
}

TEST_F(PopupKeyTest, RightOpensASubMenuAndLeftOrEscapeClosesOneLevel) {
    auto* pMenu = Open(std::make_unique<CComboPopup>());
    dialog->SetPopup(0, pMenu);
    for (int i = 0; i < 5; ++i) Key(Qt::Key_Down); // row 6: the DPI functions
    ASSERT_EQ(pMenu->HoverIndex(), 4);
    Key(Qt::Key_Down);
    ASSERT_EQ(pMenu->HoverIndex(), 5);
    dialog->notifications.clear();
    Key(Qt::Key_Right);
    EXPECT_EQ(dialog->notifications, (std::vector<Notification>{{1040, 2014, 6}}));
    auto* pSub = Open(std::make_unique<CDPIPopup>());
    dialog->SetPopup(3, pSub); // the owner opens it; keys now go to it
    dialog->notifications.clear();
    Key(Qt::Key_Left);
    EXPECT_EQ(dialog->notifications, (std::vector<Notification>{{1033, 2014, 0}}));
    pSub->close();
    dialog->notifications.clear();
    Key(Qt::Key_Escape); // the function menu itself closes
    EXPECT_EQ(dialog->notifications, (std::vector<Notification>{{1029, 2014, 0}}));
}

TEST_F(PopupKeyTest, AMenuOpensOnWhatItsControlIsSetToAndIsNamedAfterIt) {
    LanguageText[363] = u"Button ";
    auto* pCombo = static_cast<CComboButton*>(
        dialog->AddControl(0, std::make_unique<CComboButton>(2104, dialog.get(), 2012, SkinRect{10, 10, 110, 30}, "b",
                                                             true, true, false, TF_LEFT, "a")));
    pCombo->m_nTipEntry = 363;
    pCombo->m_nTipNumber = 2;
    CWndPopup* pPopup = nullptr;
    dialog->OnMessage(2104, [&](uintptr_t, intptr_t l) {
        if (l == CE_CLICKED) pPopup = OpenTwoRows();
        return intptr_t{0};
    });
    dialog->SetKeyFocus(pCombo, true);
    Key(Qt::Key_Space);
    ASSERT_NE(pPopup, nullptr);
    EXPECT_EQ(pPopup->HoverIndex(), 2); // "b", the combo's setting, not the first row
    EXPECT_EQ(QAccessible::queryAccessibleInterface(pPopup)->text(QAccessible::Name), "Button 2");
    pPopup->close();
    pCombo->SetText("none of the rows");
    Key(Qt::Key_Space);
    EXPECT_EQ(pPopup->HoverIndex(), 0); // a setting no row shows: the first row
}

// Accessibility: each control kind as a screen reader gets it.
struct AccessibleCase {
    const char* pName;
    std::function<CControlBase*(CTestDialog&)> make;
    QAccessible::Role role;
    QString strName;
    std::optional<int> value;
    QString strAction;
    bool bChecked;
    friend void PrintTo(const AccessibleCase& c, std::ostream* pOut) { *pOut << c.pName; }
};

CControlBase* MakeTippedDial(CTestDialog& dlg) {
    CControlBase* p = MakeDial(dlg);
    p->m_nTipEntry = 331; // a control without text is named by its tooltip
    return p;
}
CControlBase* MakeLabelledRadio(CTestDialog& dlg) {
    dlg.AddControl(0, std::make_unique<CStaticText>(&dlg, 3520, SkinRect{40, 10, 90, 30}, "1 mm", true, true,
                                                    COLOUR_TEXT_GREY, TF_LEFT));
    auto* p = dlg.AddControl(0, std::make_unique<CRadioButton>(&dlg, 3510, SkinRect{10, 10, 30, 30}, "", true,
                                                               true, false, TF_LEFT));
    p->m_nLabelId = 3520;
    dlg.m_nRadioMask = RadioMaskBit(3510);
    return p;
}
CControlBase* MakeCheckedCheck(CTestDialog& dlg) {
    auto* p = static_cast<CCheckButton*>(MakeCheck(dlg));
    p->m_bChecked = true;
    return p;
}
CControlBase* MakeBattery(CTestDialog& dlg) {
    auto* p = dlg.AddControl(0, std::make_unique<CBattery>(&dlg, 0, SkinRect{10, 10, 40, 70}, true, true));
    p->m_nLevel = 42;
    return p;
}
// A control that shows a setting is named by its tooltip with the setting after it.
CControlBase* MakeTippedCombo(CTestDialog& dlg) {
    CControlBase* p = MakeCombo(dlg);
    p->m_nTipEntry = 363; // "Button "
    p->m_nTipNumber = 2;
    return p;
}
CControlBase* MakeColour(CTestDialog& dlg) {
    auto p = std::make_unique<CColorSelectButton>(&dlg, 2107, SkinRect{10, 10, 40, 22}, true, true,
                                                  SkinRect{11, 11, 39, 21});
    p->m_nTipEntry = 363;
    p->m_nTipNumber = 1;
    p->m_crColour = 0x0080FF; // stored as 0x00BBGGRR: orange
    return dlg.AddControl(0, std::move(p));
}
// A slider told as the number shown beside it: 25, 50, 75, 100 (%).
CControlBase* MakePercentSlider(CTestDialog& dlg) {
    auto* p = static_cast<CSliderControl*>(MakeSlider(dlg));
    p->m_nShownFirst = 25;
    p->m_nShownStep = 25;
    return p;
}
// A DPI bar: a picture of its level's value, not a stop of Tab.
CControlBase* MakeDpiBar(CTestDialog& dlg) {
    return dlg.AddControl(0, std::make_unique<CDPIValueShowControl>(&dlg, 2108, SkinRect{10, 10, 20, 110}, true,
                                                                    true, 100, 6, 6));
}
CControlBase* MakeText(CTestDialog& dlg) {
    return dlg.AddControl(0, std::make_unique<CStaticText>(&dlg, 2106, SkinRect{10, 100, 90, 120}, "Speed", true,
                                                           true, COLOUR_TEXT_GREY, TF_LEFT));
}

class AccessibleTest : public KeyboardTest, public ::testing::WithParamInterface<AccessibleCase> {
protected:
    void SetUp() override {
        KeyboardTest::SetUp();
        LoadEnglishTexts();
        LanguageText[331] = u"Close";
        LanguageText[363] = u"Button ";
    }
};

TEST_P(AccessibleTest, ControlAsAScreenReaderGetsIt) {
    CControlBase* pControl = nullptr;
    Show([&](CTestDialog& dlg) { pControl = GetParam().make(dlg); });
    QAccessibleInterface* pWindow = QAccessible::queryAccessibleInterface(dialog.get());
    ASSERT_NE(pWindow, nullptr);
    QAccessibleInterface* pInterface = dialog->Accessibles().Of(*pControl);
    ASSERT_GE(pWindow->indexOfChild(pInterface), 0);
    EXPECT_EQ(pWindow->child(pWindow->indexOfChild(pInterface)), pInterface);
    EXPECT_EQ(pInterface->parent(), pWindow);
    EXPECT_EQ(pInterface->role(), GetParam().role);
    EXPECT_EQ(pInterface->text(QAccessible::Name), GetParam().strName);
    EXPECT_EQ(pInterface->state().checked, GetParam().bChecked);
    EXPECT_FALSE(pInterface->state().invisible);
    EXPECT_EQ(pInterface->rect().size(), pControl->m_rect.ToQRect().size());
    auto* pValue = pInterface->valueInterface();
    EXPECT_EQ(pValue != nullptr, GetParam().value.has_value());
    if (pValue != nullptr && GetParam().value) {
        EXPECT_EQ(pValue->currentValue().toInt(), *GetParam().value);
    }
    auto* pActions = pInterface->actionInterface();
    ASSERT_NE(pActions, nullptr);
    EXPECT_EQ(pActions->actionNames().value(0), GetParam().strAction);
    pControl->SetShown(0);
    EXPECT_TRUE(pInterface->state().invisible);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AccessibleTest,
    ::testing::Values(
        AccessibleCase{"check_box", MakeCheckedCheck, QAccessible::CheckBox, "box", std::nullopt,
                       QAccessibleActionInterface::toggleAction(), true},
        AccessibleCase{"push_button", MakeButton, QAccessible::PushButton, "OK", std::nullopt,
                       QAccessibleActionInterface::pressAction(), false},
        AccessibleCase{"radio_named_by_its_label", MakeLabelledRadio, QAccessible::RadioButton, "1 mm", std::nullopt,
                       QAccessibleActionInterface::pressAction(), true},
        AccessibleCase{"slider", MakeSlider, QAccessible::Slider, "", 1, QAccessibleActionInterface::increaseAction(),
                       false},
        AccessibleCase{"dial_named_by_its_tooltip", MakeTippedDial, QAccessible::Dial, "Close", 6,
                       QAccessibleActionInterface::increaseAction(), false},
        AccessibleCase{"combo", MakeCombo, QAccessible::ComboBox, "Left", std::nullopt,
                       QAccessibleActionInterface::showMenuAction(), false},
        AccessibleCase{"combo_says_what_it_sets", MakeTippedCombo, QAccessible::ComboBox, "Button 2: Left",
                       std::nullopt, QAccessibleActionInterface::showMenuAction(), false},
        AccessibleCase{"colour_says_its_colour", MakeColour, QAccessible::PushButton, "Button 1: #FF8000",
                       std::nullopt, QAccessibleActionInterface::pressAction(), false},
        AccessibleCase{"slider_told_as_shown", MakePercentSlider, QAccessible::Slider, "", 50,
                       QAccessibleActionInterface::increaseAction(), false},
        AccessibleCase{"dpi_bar_is_a_picture", MakeDpiBar, QAccessible::Graphic, "", std::nullopt, QString(), false},
        AccessibleCase{"battery", MakeBattery, QAccessible::ProgressBar, "", 42, QString(), false},
        AccessibleCase{"static_text", MakeText, QAccessible::StaticText, "Speed", std::nullopt, QString(), false}),
    [](const auto& testInfo) { return std::string(testInfo.param.pName); });

std::vector<std::pair<QAccessible::Event, int>> g_events;
void RecordEvent(QAccessibleEvent* pEvent) {
    int nValue = -1;
    if (pEvent->type() == QAccessible::ValueChanged)
        nValue = static_cast<QAccessibleValueChangeEvent*>(pEvent)->value().toInt();
    g_events.emplace_back(pEvent->type(), nValue);
}

TEST_F(KeyboardTest, ValueActionsAndFocusReachTheControlAndAreAnnounced) {
    CControlBase* pSlider = nullptr;
    Show([&](CTestDialog& dlg) {
        MakeCheck(dlg);
        pSlider = MakeSlider(dlg);
    });
    QAccessibleInterface* pInterface = dialog->Accessibles().Of(*pSlider);
    g_events.clear();
    SetAccessibleAnnouncer(RecordEvent);
    pInterface->valueInterface()->setCurrentValue(3);
    dialog->repaint();
    pInterface->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    dialog->repaint();
    dialog->SetKeyFocus(pSlider, true);
    SetAccessibleAnnouncer(nullptr);
    EXPECT_EQ(static_cast<CSliderControl*>(pSlider)->m_nPos, 2);
    EXPECT_EQ(dialog->notifications,
              (std::vector<Notification>{{2103, 0, CE_PRESSED}, {2103, 0, CE_CLICKED}, {2103, 0, CE_PRESSED},
                                         {2103, 0, CE_CLICKED}}));
    EXPECT_EQ(g_events, (std::vector<std::pair<QAccessible::Event, int>>{
                            {QAccessible::ValueChanged, 3}, {QAccessible::ValueChanged, 2}, {QAccessible::Focus, -1}}));
}

TEST_F(KeyboardTest, ASliderIsSetInTheNumbersItShows) {
    CSliderControl* pSlider = nullptr;
    Show([&](CTestDialog& dlg) { pSlider = static_cast<CSliderControl*>(MakePercentSlider(dlg)); });
    QAccessibleValueInterface* pValue = dialog->Accessibles().Of(*pSlider)->valueInterface();
    ASSERT_NE(pValue, nullptr);
    EXPECT_EQ(pValue->minimumValue().toInt(), 25);
    EXPECT_EQ(pValue->maximumValue().toInt(), 125); // five steps
    pValue->setCurrentValue(75);
    EXPECT_EQ(pSlider->m_nPos, 2);
    pValue->setCurrentValue(60); // between two steps: refused
    EXPECT_EQ(pSlider->m_nPos, 2);
    pValue->setCurrentValue(150); // past the end: refused
    EXPECT_EQ(pSlider->m_nPos, 2);
}

TEST_F(KeyboardTest, ADpiBarIsNoStopOfTab) {
    Show([&](CTestDialog& dlg) {
        MakeDpiBar(dlg);
        MakeCheck(dlg);
    });
    EXPECT_EQ(ChainIds(), (std::vector<unsigned>{2101}));
}

TEST_F(PopupKeyTest, PopupRowsAreMenuItemsAndPressChoosesThem) {
    CWndPopup* pPopup = OpenTwoRows();
    QAccessibleInterface* pMenu = QAccessible::queryAccessibleInterface(pPopup);
    ASSERT_NE(pMenu, nullptr);
    EXPECT_EQ(pMenu->role(), QAccessible::PopupMenu);
    ASSERT_EQ(pMenu->childCount(), 2);
    EXPECT_EQ(pMenu->child(1)->role(), QAccessible::MenuItem);
    EXPECT_EQ(pMenu->child(1)->text(QAccessible::Name), "b");
    pMenu->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(chosen.text, "b");
}

} // namespace
