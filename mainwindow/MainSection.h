// A section of the main window: it creates its controls in its dialog, owns
// their handlers (and timers), sets them from the current profile and reads
// them back. An edit goes to the session (CMouseSession::ProfileEdited),
// which sends what changed, has the files written and has every section
// refreshed once. The window lays the sections out and routes the messages
// to the handlers the sections registered; a section knows its dialog and
// the session, never the window.
#pragma once

#include "device/MouseSession.h"
#include "mainwindow/ControlIds.h"
#include "model/Profile.h"
#include "toolkit/DlgBase.h"
#include "toolkit/SkinImage.h"

#include <span>

// Where a control of a section sits, relative to the section's origin.
struct ControlPlacement {
    unsigned nId;
    int left, top, right, bottom;
};
// The scaled rectangle of control `nId` for a section whose origin is (x, y).
SkinRect PlacedRect(std::span<const ControlPlacement> placements, unsigned nId, int x, int y);

class CMainSection {
public:
    CMainSection(CDlgBase& dlg, CMouseSession& session) : m_dlg(dlg), m_session(session) {}
    virtual ~CMainSection() = default;
    CMainSection(const CMainSection&) = delete;
    CMainSection& operator=(const CMainSection&) = delete;

    // Adds the section's controls to the window and registers their handlers.
    virtual void Create() = 0;
    // Sets the controls from the current profile.
    virtual void Refresh(const Profile&) {}
    // Reads the controls back into the current profile.
    virtual void Collect(Profile&) {}
    // Moves the controls to the section's origin (x, y) in the window's
    // unscaled pixels (a section of the right column follows the open ones above it).
    virtual void Place(int /*x*/, int /*y*/) {}

protected:
    // Marks radio `nOn` checked and `nOff` unchecked (the window's radio mask).
    void SelectRadio(unsigned nOn, unsigned nOff);
    // Moves the controls of `placements` to the section's origin (x, y).
    void PlaceControls(std::span<const ControlPlacement> placements, int x, int y);

    CDlgBase& m_dlg;
    CMouseSession& m_session;
};
