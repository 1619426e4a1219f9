// The button list: the nine rows (five shown), the function menu of each
// button and its sub-menus, the editors it opens, the macro manager, and the
// left-click guard after every choice.
#pragma once

#include "mainwindow/MainSection.h"
#include "toolkit/PopupResult.h"

#include <memory>

class CWndPopup;
struct MacroKey;

class CButtonSection : public CMainSection {
public:
    using CMainSection::CMainSection;
    void Create() override;
    void Refresh(const Profile& profile) override;
    // The button (1..9) under the pointer, whose number shows over the mouse; 0 for none.
    int HighlightedButton() const { return m_nHighlightButton; }

private:
    void OpenFunctionMenu(unsigned nComboId);
    void OpenSubMenu(std::unique_ptr<CWndPopup> pSubMenu, unsigned nComboId, int nRow);
    void CloseSubMenus();
    // Closes the function menu and then runs the editor (message 1034, 1061
    // or 1064) for the button combo that opened it.
    void OpenEditorAfterMenu(unsigned nComboId, unsigned nRunMessage);
    void AssignFromMenu(unsigned nComboId, const PopupResult& result, const MacroKey* pMacro = nullptr);
    void OpenMacroManager();
    void CreateHandlers();

    unsigned m_nEditorTarget = 0;
    int m_nHighlightButton = 0;
};
