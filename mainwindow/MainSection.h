// A section of the main window: it creates its controls in the window, owns
// their handlers (and timers), sets them from the current profile and reads
// them back. The window lays the sections out, routes the messages to the
// handlers the sections registered, and keeps start-up, the link, the tray,
// profiles and saving.
#pragma once

#include "mainwindow/ControlIds.h"
#include "model/Profile.h"
#include "toolkit/SkinImage.h"

#include <span>

class CZorvexDlg;

// Where a control of a section sits, relative to the section's origin.
struct ControlPlacement {
    unsigned nId;
    int left, top, right, bottom;
};
// The scaled rectangle of control `nId` for a section whose origin is (x, y).
SkinRect PlacedRect(std::span<const ControlPlacement> placements, unsigned nId, int x, int y);

class CMainSection {
public:
    explicit CMainSection(CZorvexDlg& dlg) : m_dlg(dlg) {}
    virtual ~CMainSection() = default;
    CMainSection(const CMainSection&) = delete;
    CMainSection& operator=(const CMainSection&) = delete;

    // Adds the section's controls to the window and registers their handlers.
    virtual void Create() = 0;
    // Sets the controls from the current profile.
    virtual void Refresh(const Profile&) {}
    // Reads the controls back into the current profile.
    virtual void Collect(Profile&) {}

protected:
    // Marks radio `nOn` checked and `nOff` unchecked (the window's radio mask).
    void SelectRadio(unsigned nOn, unsigned nOff);
    // Moves the controls of `placements` to the section's origin (x, y).
    void PlaceControls(std::span<const ControlPlacement> placements, int x, int y);

    CZorvexDlg& m_dlg;
};
