#include "mainwindow/MacroManagerDlg.h"

#include "app/TextFormat.h"
#include "macros/MacroImportExport.h"
#include "macros/MacroLibrary.h"
#include "mainwindow/ActionModifyDlgs.h"
#include "mainwindow/AttentionDlg.h"
#include "mainwindow/MacroNameDlgs.h"
#include "model/Profile.h"
#include "toolkit/ButtonControls.h"
#include "toolkit/EditShowList.h"
#include "toolkit/ImageShowList.h"
#include "toolkit/LanguageText.h"
#include "toolkit/SelectorControls.h"
#include "toolkit/ValueControls.h"
#include "toolkit/WndPopup.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWheelEvent>

namespace {

QString WithExtension(const QString& strPath, const QString& strExtension) {
    return strPath.endsWith(strExtension) ? strPath : strPath + strExtension;
}

constexpr unsigned TreeId = 2015;
constexpr unsigned TreeBarId = 2021;
constexpr unsigned ActionsId = 2020;
constexpr unsigned ActionBarId = 2022;
constexpr unsigned RecordButton = 2018;
constexpr unsigned DelaysBox = 2017;
constexpr unsigned InsertCombo = 2035;
constexpr unsigned InsertChosen = 0x048F;
constexpr unsigned InsertClosed = 0x0490;
constexpr int InsertListSlot = 0;
constexpr int TreeMenuSlot = 1;
constexpr unsigned TreeMenuChosen = 0x0491;
constexpr unsigned TreeMenuClosed = 0x0492;
constexpr SkinColour COLOUR_FRAME = 0x949494;

// The loop radios: id, loop mode.
struct LoopRadio {
    unsigned nId;
    uint8_t nMode;
};
constexpr LoopRadio LoopRadios[] = {{2031, 1}, {2032, 4}, {2033, 2}};

// Clicks of the insert list: left, right, middle button.
constexpr uint8_t ClickButtons[] = {0xE0, 0xE1, 0xE2};

template <typename T> T* Find(const CDlgBase& dlg, unsigned nId) {
    return static_cast<T*>(dlg.FindControlById(nId));
}

} // namespace

CMacroManagerDlg::CMacroManagerDlg(QWidget* pOwner)
    : CSecondaryDlg(528, 365, QStringLiteral("skins/Frame_Macro_Manager.bmp"), Text(191), pOwner) {
    g_MacroLibrary.CloseAllFolders();
    g_MacroSelection = MacroLocation{};
    OnMessage(TreeId, [this](uintptr_t, intptr_t l) {
        if (l == CE_CLICKED || l == CE_DOUBLE_CLICK || l == CE_PRESSED || l == CE_RIGHT_CLICK)
            UpdateCurrentMacro();
        if (l == CE_RIGHT_CLICK && Popup(TreeMenuSlot) == nullptr) {
            const MacroItem* pItem = g_MacroLibrary.ItemAt(g_MacroSelection);
            auto* pMenu = new CMacroListPopup(pItem == nullptr    ? CMacroListPopup::NoItem
                                              : pItem->IsFolder() ? CMacroListPopup::FolderItemTarget
                                                                  : CMacroListPopup::MacroItemTarget);
            pMenu->LoadPictures(Skin("menu_nr.png"), Skin("menu_ov.png"), Skin("menusub_nr.png"),
                                Skin("menusub_ov.png"));
            pMenu->Create(this, QRect(QCursor::pos(), QSize(Scaled(161), Scaled(200))), TreeMenuChosen, 0);
            SetPopup(TreeMenuSlot, pMenu);
        }
        return intptr_t{0};
    });
    OnPopupChoice(TreeMenuSlot, TreeMenuChosen, TreeMenuClosed,
                  [this](int nCommand) { RunTreeMenuCommand(nCommand); });
    OnMessage(ActionsId, [this](uintptr_t, intptr_t l) {
        if (l == CE_DOUBLE_CLICK) ModifyAction();
        update();
        return intptr_t{0};
    });
    for (unsigned nBar : {TreeBarId, ActionBarId})
        OnMessage(nBar, [this, nBar](uintptr_t wParam, intptr_t lParam) {
            auto* pBar = Find<CVScrollBar>(*this, nBar);
            if (pBar == nullptr || m_pTree == nullptr || m_pActions == nullptr) return intptr_t{0};
            const bool bTree = nBar == TreeBarId;
            const int nFirst = bTree ? m_pTree->FirstRow() : m_pActions->FirstRow();
            const int nPage = std::max(1, (bTree ? m_pTree->PageRows() : m_pActions->PageRows()) - 1);
            int nTarget = nFirst;
            if (lParam == CE_PRESSED && wParam == SP_UP) nTarget = nFirst - 1;
            if (lParam == CE_PRESSED && wParam == SP_DOWN) nTarget = nFirst + 1;
            if (lParam == CE_PRESSED && wParam == SP_TRACK_ABOVE) nTarget = nFirst - nPage;
            if (lParam == CE_PRESSED && wParam == SP_TRACK_BELOW) nTarget = nFirst + nPage;
            if (lParam == CE_DRAGGED) nTarget = pBar->m_nPos;
            if (bTree)
                m_pTree->ScrollTo(nTarget);
            else
                m_pActions->ScrollTo(nTarget);
            SyncScrollBars();
            update();
            return intptr_t{0};
        });
    OnMessage(RecordButton, [this](uintptr_t, intptr_t l) {
        if (l != CE_CLICKED) return intptr_t{0};
        const auto* pRecord = Find<CCheckButton>(*this, RecordButton);
        if (pRecord != nullptr && pRecord->m_bChecked)
            StartRecording();
        else
            StopRecording();
        return intptr_t{0};
    });
    for (const LoopRadio& radio : LoopRadios)
        OnMessage(radio.nId, [this, nId = radio.nId](uintptr_t, intptr_t l) {
            if (l == CE_CLICKED) OnLoopRadio(nId);
            return intptr_t{0};
        });
    OnMessage(1144, [this](uintptr_t, intptr_t l) { // the insert combo
        if (l != CE_CLICKED || Popup(InsertListSlot) != nullptr) return intptr_t{0};
        const CControlBase* pCombo = FindControlById(InsertCombo);
        if (pCombo == nullptr) return intptr_t{0};
        auto* pList = new CComboActionInsertPopup();
        pList->LoadPictures(Skin("menu_nr.png"), Skin("menu_ov.png"), {}, {});
        pList->Create(this,
                      QRect(mapToGlobal(QPoint(pCombo->m_rect.left, pCombo->m_rect.bottom)),
                            QSize(Scaled(117), Scaled(150))),
                      InsertChosen, 0);
        SetPopup(InsertListSlot, pList);
        return intptr_t{0};
    });
    OnPopupChoice(InsertListSlot, InsertChosen, InsertClosed,
                  [this](int nChoice) { RunInsertChoice(nChoice); });
    OnMessage(KEY_EVENT_MESSAGE, [this](uintptr_t wParam, intptr_t lParam) {
        RecordKeyEvent(static_cast<uint8_t>(wParam), static_cast<uint32_t>(lParam));
        return intptr_t{0};
    });
}

void CMacroManagerDlg::CreateControls(int, int, int, int) {
    AddText(2025, ScaledRect(24, 35, 124, 52), Text(191), COLOUR_TEXT_GREY, TF_LEFT | TF_VCENTER);
    AddText(2026, ScaledRect(189, 35, 289, 52), Text(192), COLOUR_TEXT_GREY, TF_LEFT | TF_VCENTER);
    AddCloseButton(2004, ScaledRect(505, 3, 520, 18));
    OnMessage(2004, [this](uintptr_t, intptr_t l) {
        if (l == CE_CLICKED) CloseManager();
        return intptr_t{0};
    });
    auto record = std::make_unique<CCheckButton>(this, RecordButton, ScaledRect(370, 53, 460, 71), Text(198),
                                                 true, true, false, TF_CENTER | TF_VCENTER);
    record->m_pictures.LoadSkinStates("macro_record_nr.png", "macro_record_nr.png", "macro_record_dn.png");
    record->SetCheckTexts(Text(198), Text(199));
    record->m_nTipEntry = 366; // how to stop without a pointer
    AddControl(0, std::move(record));
    auto delays = std::make_unique<CCheckButton>(this, DelaysBox, ScaledRect(370, 86, 381, 97), QString(),
                                                 true, true, false, TF_LEFT);
    delays->m_pictures.LoadSkinStates("check_nr.png", "check_ov.png", "check_dn.png");
    delays->m_bChecked = true; // on each time the manager opens
    delays->m_nLabelId = 2027;
    AddControl(0, std::move(delays));
    AddText(2027, ScaledRect(390, 84, 590, 102), Text(193), COLOUR_TEXT_GREY, TF_LEFT | TF_VCENTER);
    const int RadioTops[] = {113, 141, 169};
    for (int i = 0; i < 3; ++i) {
        auto radio = std::make_unique<CRadioButton>(this, LoopRadios[i].nId,
                                                    ScaledRect(368, RadioTops[i], 383, RadioTops[i] + 15),
                                                    QString(), true, true, false, TF_LEFT);
        radio->m_pictures.LoadSkinStates("radio_nr.png", "radio_ov.png", "radio_dn.png");
        radio->m_nLabelId = static_cast<unsigned>(2028 + i);
        AddControl(0, std::move(radio));
        AddText(static_cast<unsigned>(2028 + i), ScaledRect(390, RadioTops[i], 590, RadioTops[i] + 17),
                Text(194 + i), COLOUR_TEXT_GREY, TF_LEFT | TF_VCENTER);
    }
    m_pCount = new QLineEdit(this);
    m_pCount->setGeometry(ScaledRect(392, 190, 470, 210).ToQRect());
    m_pCount->setAlignment(Qt::AlignCenter);
    m_pCount->setStyleSheet(
        QStringLiteral("QLineEdit { color: rgb(180, 180, 180); background: rgb(20, 20, 20); }"));
    QFont countFont(QStringLiteral("Tahoma"));
    countFont.setPixelSize(Scaled(13));
    m_pCount->setFont(countFont);
    m_pCount->installEventFilter(this);
    m_pCount->setAccessibleName(Text(196));
    connect(m_pCount, &QLineEdit::textEdited, this, [this] { OnCountEdited(); });
    AddText(2036, ScaledRect(370, 230, 470, 247), Text(197), COLOUR_TEXT_GREY, TF_LEFT | TF_VCENTER);
    auto insert = std::make_unique<CComboButton>(1144, this, InsertCombo, ScaledRect(370, 250, 487, 264),
                                                 QString(), true, true, false, TF_LEFT, QString());
    insert->m_pictures.LoadSkinStates("combo3_nr.png", "combo3_ov.png");
    insert->m_nLabelId = 2036;
    AddControl(0, std::move(insert));
    auto tree = std::make_unique<CEditShowList>(this, TreeId, ScaledRect(25, 54, 168, 323), g_MacroLibrary);
    LoadSkinImage(Skin("foldr_open.png"), tree->m_open);
    LoadSkinImage(Skin("foldr_close.png"), tree->m_closed);
    tree->m_nLabelId = 2025;
    m_pTree = AddControl(0, std::move(tree));
    auto treeBar = std::make_unique<CVScrollBar>(this, TreeBarId, ScaledRect(169, 53, 187, 324), true, true);
    treeBar->LoadArrows();
    m_pTreeBar = AddControl(0, std::move(treeBar));
    m_pActions =
        AddControl(0, std::make_unique<CImageShowList>(this, ActionsId, ScaledRect(190, 54, 333, 323)));
    m_pActions->m_nLabelId = 2026;
    auto actionBar =
        std::make_unique<CVScrollBar>(this, ActionBarId, ScaledRect(334, 53, 352, 324), true, true);
    actionBar->LoadArrows();
    m_pActionBar = AddControl(0, std::move(actionBar));
    AddButton(2012, ScaledRect(24, 333, 89, 356), Text(200), [this] { NewItem(false); });
    AddButton(2013, ScaledRect(104, 333, 169, 356), Text(202), [this] { DeleteItem(); });
    AddButton(2023, ScaledRect(189, 333, 254, 356), Text(201), [this] { ModifyAction(); });
    AddButton(2024, ScaledRect(269, 333, 334, 356), Text(202), [this] { DeleteAction(); });
    // 2010 and 2011 have no action; they are left out.
    ShowLoopSettings();
    SyncScrollBars();
}

void CMacroManagerDlg::OnPopupChoice(int nSlot, unsigned nChosen, unsigned nClosed,
                                     std::function<void(int)> run) {
    OnChoice(nChosen, [this, nSlot, run = std::move(run)](unsigned, const PopupResult& choice) {
        const int nChoice = choice.b0;
        ClosePopup(nSlot);
        // The choice runs once the popup has gone.
        QTimer::singleShot(0, this, [run, nChoice] { run(nChoice); });
    });
    OnMessage(nClosed, [this, nSlot](uintptr_t, intptr_t) {
        ClosePopup(nSlot);
        return intptr_t{0};
    });
}

MacroKey* CMacroManagerDlg::CurrentMacro() const {
    return m_pActions != nullptr ? m_pActions->Macro() : nullptr;
}

void CMacroManagerDlg::UpdateCurrentMacro() {
    MacroItem* pItem = g_MacroLibrary.ItemAt(g_MacroSelection);
    if (m_pActions != nullptr)
        m_pActions->SetMacro(pItem != nullptr && pItem->IsMacro() ? pItem->pMacro.get() : nullptr);
    ShowLoopSettings();
    SyncScrollBars();
    update();
}

void CMacroManagerDlg::ShowLoopSettings() {
    const MacroKey* pMacro = CurrentMacro();
    for (const LoopRadio& radio : LoopRadios) m_nRadioMask &= ~RadioMaskBit(radio.nId);
    const bool bCount = pMacro != nullptr && pMacro->MacroKeyLoopType == 2;
    if (pMacro != nullptr)
        for (const LoopRadio& radio : LoopRadios)
            if (radio.nMode == pMacro->MacroKeyLoopType) m_nRadioMask |= RadioMaskBit(radio.nId);
    if (m_pCount != nullptr) {
        m_pCount->setVisible(bCount);
        if (bCount) m_pCount->setText(QString::number(pMacro->MacroKeyLoopNum));
    }
}

void CMacroManagerDlg::OnLoopRadio(unsigned nId) {
    MacroKey* pMacro = CurrentMacro();
    if (pMacro != nullptr)
        for (const LoopRadio& radio : LoopRadios)
            if (radio.nId == nId) pMacro->MacroKeyLoopType = radio.nMode;
    ShowLoopSettings();
    if (pMacro != nullptr && pMacro->MacroKeyLoopType == 2 && m_pCount != nullptr) {
        m_pCount->setFocus();
        m_pCount->end(false);
    }
    update();
}

void CMacroManagerDlg::OnCountEdited() {
    MacroKey* pMacro = CurrentMacro();
    if (pMacro == nullptr || pMacro->MacroKeyLoopType != 2 || m_pCount == nullptr) return;
    // The leading digits; 256 or more reads 255, nothing or 0 reads 1.
    auto nValue = static_cast<int>(ParseLeadingDigits(m_pCount->text().toStdU16String(), 1000));
    if (nValue >= 256) {
        nValue = 255;
        m_pCount->setText(QStringLiteral("255"));
    } else if (nValue == 0) {
        nValue = 1;
        m_pCount->setText(QStringLiteral("1"));
        m_pCount->end(false);
    }
    pMacro->MacroKeyLoopNum = static_cast<uint8_t>(nValue);
}

bool CMacroManagerDlg::eventFilter(QObject* pObject, QEvent* pEvent) {
    if (pObject == m_pCount && pEvent->type() == QEvent::KeyPress) {
        const MacroKey* pMacro = CurrentMacro();
        if (TakeNumberFieldKey(*static_cast<const QKeyEvent*>(pEvent), {},
                               pMacro != nullptr && pMacro->MacroKeyLoopType == 2))
            return true;
    }
    return CSecondaryDlg::eventFilter(pObject, pEvent);
}

void CMacroManagerDlg::SyncScrollBars() {
    if (m_pTree != nullptr && m_pTreeBar != nullptr)
        m_pTreeBar->SetScrollInfo(m_pTree->FirstRow(), m_pTree->PageRows(), std::max(1, m_pTree->RowCount()));
    if (m_pActions != nullptr && m_pActionBar != nullptr)
        m_pActionBar->SetScrollInfo(m_pActions->FirstRow(), m_pActions->PageRows(),
                                    std::max(1, m_pActions->RowCount()));
}

void CMacroManagerDlg::NewItem(bool bFolder) {
    CMacroKeyOrFolderNameDlg dlg(bFolder, this);
    if (dlg.DoModal() != QDialog::Accepted) return;
    if (dlg.Name().isEmpty()) {
        RunAttention(150, 242, this);
        return;
    }
    MacroItem* pBefore = g_MacroLibrary.ItemAt(g_MacroSelection);
    const bool bInFolder = pBefore != nullptr && pBefore->IsFolder();
    MacroLocation selection = g_MacroSelection;
    const MacroCreateResult result =
        g_MacroLibrary.CreateItem(dlg.Name().toStdU16String(), selection, bFolder);
    if (result == MacroCreateResult::NameClash) {
        RunAttention(150, 241, this);
        return;
    }
    if (result != MacroCreateResult::Created) return; // a full group takes nothing, without a message
    if (bInFolder && pBefore != nullptr) pBefore->MacroItemFolderIsOpen = 1; // the new item shows
    g_MacroSelection = selection;
    if (m_pTree != nullptr) m_pTree->ShowSelection();
    UpdateCurrentMacro();
}

void CMacroManagerDlg::DeleteItem() {
    if (g_MacroLibrary.ItemAt(g_MacroSelection) == nullptr) {
        RunAttention(150, 233, this);
        return;
    }
    if (RunAttention(150, 232, this) != QDialog::Accepted) return;
    // A macro a button of the current profile plays cannot go.
    for (const KeyAssignment& key : CurrentProfileRecord().Keys)
        if (key.KeyValue[0] == 0x90 &&
            g_MacroLibrary.ContainsMacroId(g_MacroSelection, static_cast<int32_t>(key.MacroKeyIndex))) {
            RunAttention(150, 257, this);
            return;
        }
    g_MacroLibrary.RemoveItem(g_MacroSelection);
    g_MacroSelection = MacroLocation{};
    if (m_pTree != nullptr) m_pTree->ScrollTo(m_pTree->FirstRow());
    UpdateCurrentMacro();
}

void CMacroManagerDlg::SetRecordingLook(bool bRecording) {
    // While recording only the record button and the insert list answer.
    for (const auto& pControl : m_vecControls[0])
        if (pControl->m_nId != RecordButton && pControl->m_nId != InsertCombo && pControl->m_nId != 2004)
            pControl->m_bMouseEnabled = bRecording ? 0 : 1;
    if (m_pCount != nullptr) {
        m_pCount->setEnabled(!bRecording);
        if (bRecording)
            m_pCount->clearFocus();
        else if (m_pCount->isVisible())
            m_pCount->setFocus();
    }
    if (auto* pRecord = Find<CCheckButton>(*this, RecordButton)) pRecord->m_bChecked = bRecording;
    update();
}

void CMacroManagerDlg::StartRecording() {
    MacroKey* pMacro = CurrentMacro();
    if (pMacro == nullptr) {
        SetRecordingLook(false);
        RunAttention(150, 234, this);
        return;
    }
    m_recorder.Start(*pMacro);
    m_bRecording = true;
    if (m_pActions != nullptr) {
        m_pActions->m_nSelected = -1;
        m_pActions->ScrollTo(0);
    }
    m_hook.StartHook(this);
    SetRecordingLook(true);
    setFocus();
    SyncScrollBars();
}

void CMacroManagerDlg::StopRecording(bool bSave) {
    m_hook.StopHook();
    m_bRecording = false;
    SetRecordingLook(false);
    if (bSave) SaveLibraryFile();
}

void CMacroManagerDlg::RecordKeyEvent(uint8_t nKey, uint32_t nStamp) {
    MacroKey* pMacro = CurrentMacro();
    if (!m_bRecording || pMacro == nullptr) return;

    const auto* pDelays = Find<CCheckButton>(*this, DelaysBox);
    const RecordOutcome outcome =
        m_recorder.Record(*pMacro, nKey, nStamp, pDelays != nullptr && pDelays->m_bChecked);
    if (outcome == RecordOutcome::Stopped) { // the stop key (Pause): never part of the macro
        StopRecording();
        return;
    }
    if (outcome == RecordOutcome::Full) {
        StopRecording();
        RunAttention(150, 235, this);
        return;
    }
    if (outcome == RecordOutcome::Recorded && m_pActions != nullptr) m_pActions->ShowLast();
    SyncScrollBars();
    update();
}

void CMacroManagerDlg::RunInsertChoice(int nChoice) {
    MacroKey* pMacro = CurrentMacro();
    if (pMacro == nullptr || m_pActions == nullptr) {
        RunAttention(150, 236, this);
        return;
    }
    if (m_bRecording) m_hook.StopHook(); // the editors need the keyboard
    const int nAt = InsertPosition(*pMacro, m_pActions->m_nSelected);
    int nSelect = m_pActions->m_nSelected;
    InsertOutcome outcome = InsertOutcome::Inserted;
    if (nChoice >= 0 && nChoice <= 2) {
        outcome = InsertClick(*pMacro, nAt, ClickButtons[nChoice], nSelect);
    } else if (nChoice == 3) {
        if (nAt > 0 && pMacro->GetAction(nAt - 1).IsDelay()) {
            MacroAction delay = pMacro->GetAction(nAt - 1); // a delay right before: that one is edited
            if (CActionTimeModifyDlg(delay, this).DoModal() == QDialog::Accepted)
                pMacro->SetAction(nAt - 1, delay);
        } else if (pMacro->InsertAction(nAt, MacroAction::Delay(100))) {
            MacroAction delay = pMacro->GetAction(nAt);
            if (CActionTimeModifyDlg(delay, this).DoModal() == QDialog::Accepted) {
                pMacro->SetAction(nAt, delay);
                nSelect = nAt;
            } else {
                pMacro->RemoveAction(nAt);
            }
        } else {
            outcome = InsertOutcome::NoRoom;
        }
    } else if (nChoice == 4) {
        outcome = InsertKeyPlaceholder(*pMacro, nAt);
        if (outcome == InsertOutcome::Inserted) {
            MacroAction press = pMacro->GetAction(nAt);
            if (CActionKeyModifyDlg(press, this).DoModal() == QDialog::Accepted)
                SetInsertedKey(*pMacro, nAt, press.b0, nSelect);
            else
                RemoveInsertedKey(*pMacro, nAt);
        }
    }
    if (outcome != InsertOutcome::Inserted) RunAttention(150, 237, this);
    m_pActions->m_nSelected = nSelect;
    if (m_pActions->RowCount() > m_pActions->PageRows()) m_pActions->ShowLast();
    if (m_bRecording) m_hook.StartHook(this);
    SyncScrollBars();
    update();
}

void CMacroManagerDlg::ModifyAction() {
    MacroKey* pMacro = CurrentMacro();
    if (pMacro == nullptr || m_pActions == nullptr) return;
    const int nIndex = m_pActions->m_nSelected;
    if (nIndex < 0 || nIndex >= pMacro->ValidActionCount()) return;
    MacroAction action = pMacro->GetAction(nIndex);
    if (action.b0 >= 0xE0 && action.b0 <= 0xE7) return; // buttons, moves and the wheel are not edited
    const bool bOk = action.IsDelay() ? CActionTimeModifyDlg(action, this).DoModal() == QDialog::Accepted
                                      : CActionKeyModifyDlg(action, this).DoModal() == QDialog::Accepted;
    if (bOk) pMacro->SetAction(nIndex, action);
    update();
}

void CMacroManagerDlg::DeleteAction() {
    MacroKey* pMacro = CurrentMacro();
    if (pMacro == nullptr || m_pActions == nullptr || m_pActions->m_nSelected < 0) return;
    m_pActions->m_nSelected = DeleteActionAt(*pMacro, m_pActions->m_nSelected);
    m_pActions->ScrollTo(m_pActions->FirstRow());
    SyncScrollBars();
    update();
}

void CMacroManagerDlg::RunTreeMenuCommand(int nCommand) {
    const QString strMacroFilter = QStringLiteral("mkf file(*.mkf)");
    const QString strSetFilter = QStringLiteral("mbf file(*.mbf)");
    const auto tell = [this](MacroTransferResult result) {
        if (result == MacroTransferResult::NameClash) RunAttention(150, 241, this);
        if (result == MacroTransferResult::NotAMacroFile) RunAttention(150, 303, this);
        if (result == MacroTransferResult::FileMissing) RunAttention(150, 305, this);
    };
    switch (nCommand) {
    case 0:
    case 1:
        NewItem(nCommand == 1);
        return;
    case 2: { // export the macro
        const QString strPath = QFileDialog::getSaveFileName(
            this, Text(253), QString::fromStdU16String(ProposedExportName(g_MacroSelection, false)), strMacroFilter);
        if (!strPath.isEmpty()) ExportMacro(g_MacroSelection, WithExtension(strPath, QStringLiteral(".mkf")).toStdString());
        return;
    }
    case 3: { // import a macro
        const QString strPath =
            QFileDialog::getOpenFileName(this, Text(254), QStringLiteral(".mkf"), strMacroFilter);
        if (!strPath.isEmpty()) tell(ImportMacro(g_MacroSelection, strPath.toStdString()));
        break;
    }
    case 4:
        RenameItem();
        return;
    case 5:
        DeleteItem();
        return;
    case 6: { // import a set
        const QString strPath =
            QFileDialog::getOpenFileName(this, Text(256), QStringLiteral(".mbf"), strSetFilter);
        if (!strPath.isEmpty()) tell(ImportAll(g_MacroSelection, strPath.toStdString()));
        break;
    }
    case 7: { // export everything
        const QString strPath = QFileDialog::getSaveFileName(
            this, Text(255), QString::fromStdU16String(ProposedExportName(g_MacroSelection, true)), strSetFilter);
        if (!strPath.isEmpty()) ExportAll(g_MacroSelection, WithExtension(strPath, QStringLiteral(".mbf")).toStdString());
        return;
    }
    default:
        return;
    }
    if (m_pTree != nullptr) m_pTree->ShowSelection();
    UpdateCurrentMacro();
}

void CMacroManagerDlg::RenameItem() {
    MacroItem* pItem = g_MacroLibrary.ItemAt(g_MacroSelection);
    if (pItem == nullptr) return;
    CMacroKeyRenameDlg dlg(QString::fromStdU16String(pItem->MacroItemName), this);
    if (dlg.DoModal() != QDialog::Accepted) return; // unchanged or cancelled
    const WString strName = dlg.Name().toStdU16String();
    if (strName.empty()) {
        RunAttention(150, 242, this);
        return;
    }
    if (g_MacroLibrary.NameClashAmongSiblings(strName, g_MacroSelection)) {
        RunAttention(150, 241, this);
        return;
    }
    pItem->MacroItemName = strName;
    update();
}

void CMacroManagerDlg::SaveLibraryFile() {
    g_MacroLibrary.SaveLibrary(MacroLibraryPath(), MacroLocation{-1, 0, 0, 0});
}

void CMacroManagerDlg::CloseManager() {
    SaveOnClose();
    Finish(QDialog::Accepted);
}

void CMacroManagerDlg::SaveOnClose() {
    if (m_bClosing) return;
    m_bClosing = true;
    m_hook.StopHook();
    m_bRecording = false;
    SaveLibraryFile();
    g_MacroSelection = MacroLocation{};
}

void CMacroManagerDlg::closeEvent(QCloseEvent* pEvent) {
    SaveOnClose(); // however the window goes (the program ending too), the library is saved
    CSecondaryDlg::closeEvent(pEvent);
}

void CMacroManagerDlg::DrawBackground(QPainter& painter, const SkinRect& client) {
    CSecondaryDlg::DrawBackground(painter, client);
    painter.setPen(ToQColor(COLOUR_FRAME));
    painter.drawRect(ScaledRect(24, 53, 169, 324).ToQRect().adjusted(0, 0, -1, -1));
    painter.drawRect(ScaledRect(189, 53, 334, 324).ToQRect().adjusted(0, 0, -1, -1));
}

void CMacroManagerDlg::wheelEvent(QWheelEvent* pEvent) {
    const QPoint pt = pEvent->position().toPoint();
    const int nStep = pEvent->angleDelta().y() > 0 ? -1 : 1;
    if (m_pTree != nullptr && m_pTree->m_rect.Contains(pt.x(), pt.y()))
        m_pTree->ScrollTo(m_pTree->FirstRow() + nStep);
    if (m_pActions != nullptr && m_pActions->m_rect.Contains(pt.x(), pt.y()))
        m_pActions->ScrollTo(m_pActions->FirstRow() + nStep);
    SyncScrollBars();
    update();
}

