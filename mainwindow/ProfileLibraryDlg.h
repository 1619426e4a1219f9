// The profile library in the window ("Profile library..." in a profile's
// context menu): the library's profiles by name, loaded into that profile,
// renamed, deleted, imported from and exported to profile files. Each
// change is made at once; what cannot be done is told.
#pragma once

#include "mainwindow/SecondaryDlg.h"
#include "model/ProfileLibrary.h"

#include <string>
#include <vector>

class CMouseSession;
class CTextShowList;

class CProfileLibraryDlg : public CSecondaryDlg {
public:
    // `nProfile`: the profile slot (0-4) that Load replaces.
    CProfileLibraryDlg(CMouseSession& session, int nProfile, CDlgBase* pOwner);
    // The library's names as the list shows them, the selected one (empty: none).
    std::string SelectedName() const;
    void Select(const std::string& strName);

protected:
    void CreateControls(int left, int top, int right, int bottom) override;
    void DrawBackground(QPainter& painter, const SkinRect& client) override;

private:
    void ShowLibrary();
    // The selected name; none selected: empty, and the user told to choose one.
    std::string ChosenName();
    void Load();
    void Rename();
    void Delete();
    void Import();
    void Export();

    CMouseSession& m_session;
    int m_nProfile;
    std::vector<LibraryEntry> m_entries;
    CTextShowList* m_pList = nullptr;
};

// Saves profile `nProfile` into the library under a name the user gives
// (the profile's own name offered); false when nothing was saved.
bool SaveProfileToLibrary(int nProfile, CDlgBase* pOwner);
