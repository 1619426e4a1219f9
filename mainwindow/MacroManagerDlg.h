// The macro manager: the library tree, the actions of the selected macro,
// recording from the keyboard, inserting, modifying and deleting actions,
// the loop settings, new and deleted items. Closing saves the library.
#pragma once

#include "macros/MacroEditing.h"
#include "mainwindow/SecondaryDlg.h"
#include "toolkit/KeyboardHook.h"

#include <functional>

class CEditShowList;
class CImageShowList;
class CVScrollBar;
class QLineEdit;

class CMacroManagerDlg : public CSecondaryDlg {
public:
    explicit CMacroManagerDlg(QWidget* pOwner);
    ~CMacroManagerDlg() override { m_hook.StopHook(); }

    void NewItem(bool bFolder);
    void DeleteItem();
    void StartRecording();
    void StopRecording(bool bSave = true);
    void RecordKeyEvent(uint8_t nKey, uint32_t nStamp);
    void RunInsertChoice(int nChoice);
    void ModifyAction();
    void DeleteAction();
    void CloseManager();
    void RunTreeMenuCommand(int nCommand);
    void RenameItem();

protected:
    void DrawBackground(QPainter& painter, const SkinRect& client) override;
    void CreateControls(int left, int top, int right, int bottom) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    // Enter and Escape do nothing anywhere in the window; while recording
    // every key is recorded.
    void OnEnterKey() override {}
    void OnEscapeKey() override {}
    bool CapturesKeys() const override { return m_bRecording; }
    void closeEvent(QCloseEvent* pEvent) override;
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    // The macro of the tree's selection becomes the current one.
    void UpdateCurrentMacro();
    void ShowLoopSettings();
    void OnLoopRadio(unsigned nId);
    void OnCountEdited();
    void SyncScrollBars();
    void SetRecordingLook(bool bRecording);
    void SaveLibraryFile();
    // Saves the library and forgets the selection, once, whichever way the window closes.
    void SaveOnClose();
    // A popup's choice closes the popup, then runs `run` with the choice.
    void OnPopupChoice(int nSlot, unsigned nChosen, unsigned nClosed, std::function<void(int)> run);
    MacroKey* CurrentMacro() const;

    CEditShowList* m_pTree = nullptr;
    CImageShowList* m_pActions = nullptr;
    CVScrollBar* m_pTreeBar = nullptr;
    CVScrollBar* m_pActionBar = nullptr;
    QLineEdit* m_pCount = nullptr;
    CKeyboardHook m_hook;
    CMacroRecorder m_recorder;
    bool m_bRecording = false;
    bool m_bClosing = false;
};
