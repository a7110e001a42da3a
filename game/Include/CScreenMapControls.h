// The area map screen's own controls (CHU "GUIMAP") other than the map view.
//
// CUIControlButtonMapNote: a note's marker on panel 2 (ids from 11 up, made by the area's notes).
// It draws and reacts only while shown (m_bShown), which the map view decides; its cell sequence
// is the note's colour.
#pragma once

#include "CResRef.h"
#include "CUIControlButton.h"
#include "afx/CPoint.h"

class CUIControlButtonMapNote : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonMapNote(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonMapNote() override;
    BOOL Render(BOOL bForce) override;
    // The cell sequence (the note's colour) for the next frames.
    void SetSequence(WORD nSequence);

    // The marker is on the map now.
    BYTE m_bShown = 0;
    // Its position was moved by the map's origin once.
    INT m_bPlaced = 0;
    // The area whose note it shows, and the area point its position stands for.
    CResRef m_cResArea;
    CPoint m_ptArea;
};
