// The steps of a player on the demo game's world screen, for the suites that play a DemoGameRun
// by hand: a creature of the object table, a creature clicked through the area's own pointer and
// click path, and the message window read back as paragraphs. Each update is the suite's own tick.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CAIAction.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CTextDisplayLine.h"
#include "CUIControlTextDisplay.h"
#include "CVidOmn.h"

class DemoWorldSteps {
public:
    DemoWorldSteps(CTavrelTessel* pApp, CGameArea* pArea, std::function<void()> tick)
        : m_pApp(pApp)
        , m_pArea(pArea)
        , m_tick(std::move(tick))
    {
    }

    // The creature of an id; NULL for an id that names no creature.
    CGameSprite* Sprite(LONG id) const
    {
        COmnGame& game = *m_pApp->GetObjectGame();
        CGameObject* pObject = nullptr;
        if (game.m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
            != CGameObjectArray::SUCCESS) {
            return nullptr;
        }
        game.m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        return pObject != nullptr && pObject->GetObjectType() == CGameObject::TYPE_SPRITE
            ? static_cast<CGameSprite*>(pObject)
            : nullptr;
    }

    // The screen point of an area point in the visible view.
    CPoint Screen(const CPoint& pt) const
    {
        INT vx = 0;
        INT vy = 0;
        m_pArea->m_cOmnara.GetViewPosition(vx, vy);
        return CPoint(
            pt.x - vx + m_pArea->m_cOmnara.rViewPort.left, pt.y - vy + m_pArea->m_cOmnara.rViewPort.top);
    }

    // Frames drawn and updates run, the pointer moved to the creature (round its feet, in the view
    // as it then stands) and left there for one update, pressed and released: the area's own
    // pointer, pick and click path.
    void Click(CGameSprite* pClicked) const
    {
        for (int n = 0; n < 4; n++) {
            m_pArea->Render(m_pApp->GetCurrentVideoMode(), CVIDOMN_SURFACE_BACK);
            m_tick();
        }
        // A creature is pointed at round its feet (its marker's ellipse): from the feet upward,
        // until the area's pick is the creature.
        CPoint screenPt;
        for (LONG dy = 0; dy <= 10; dy += 2) {
            screenPt = Screen(CPoint(pClicked->m_pos.x, pClicked->m_pos.y - dy));
            m_pArea->OnMouseMove(screenPt);
            m_tick();
            if (m_pArea->m_iPicked == pClicked->GetId()) {
                break;
            }
        }
        m_pArea->OnLButtonDown(screenPt);
        m_pArea->OnLButtonUp(screenPt);
        EXPECT_EQ(m_pArea->m_iLastClicked, pClicked->GetId()) << "the click did not pick the creature";
    }

    // The message window's paragraphs, each "name|text" (the name as shown, without its
    // surrounding blanks; the text's lines joined by spaces).
    std::vector<std::string> Paragraphs() const
    {
        std::vector<std::string> a;
        CUIControlTextDisplay* pText = m_pApp->m_pEngineWorld->m_pActiveTextDisplay;
        if (pText == nullptr || pText->m_plstStrings == nullptr) {
            return a;
        }
        CTextDisplayLineList& lines = *pText->m_plstStrings;
        for (POSITION pos = lines.GetHeadPosition(); pos != nullptr;) {
            const POSITION posThis = pos;
            CTextDisplayLine* pLine = static_cast<CTextDisplayLine*>(lines.GetNext(pos));
            if (pLine->m_posBoss == posThis) {
                CString sName = pLine->m_sName;
                sName.TrimLeft();
                sName.TrimRight();
                a.push_back(std::string(static_cast<const char*>(sName)) + "|"
                    + static_cast<const char*>(pLine->m_sText));
            } else if (!a.empty()) {
                a.back() += std::string(" ") + static_cast<const char*>(pLine->m_sText);
            }
        }
        return a;
    }

    // Every party member sent by action 350 to an entry point of an area (the rule table
    // "Entries"); TRUE once each stands in that area and it is the visible one, within nMaxUpdates
    // updates. Ten updates more follow, in which the area's creatures settle in.
    BOOL PartyToEntry(const char* szArea, const char* szEntry, int nMaxUpdates) const
    {
        COmnGame& game = *m_pApp->GetObjectGame();
        std::vector<LONG> aIds;
        for (INT n = 0; n < game.m_nCharacters; n++) {
            aIds.push_back(game.m_characterPortraits[n]);
        }
        for (LONG id : aIds) {
            CGameSprite* p = Sprite(id);
            if (p == nullptr) {
                return FALSE;
            }
            CAIAction travel(ACTION_ARRIVE_AT_ENTRY);
            travel.SetString1(CString(szArea));
            travel.SetString2(CString(szEntry));
            p->ClearAllActions();
            p->AddAction(travel);
        }
        auto arrived = [&] {
            for (LONG id : aIds) {
                CGameSprite* p = Sprite(id);
                if (p == nullptr || p->m_pArea == nullptr || !(p->m_pArea->m_resRef == CResRef(szArea))) {
                    return false;
                }
            }
            return game.GetVisibleArea() != nullptr && game.GetVisibleArea()->m_resRef == CResRef(szArea);
        };
        for (int n = 0; n < nMaxUpdates && !arrived(); n++) {
            m_tick();
        }
        if (!arrived()) {
            return FALSE;
        }
        for (int n = 0; n < 10; n++) {
            m_tick();
        }
        return TRUE;
    }

private:
    // The travel to an area's entry point (its area, its entry, the facing 0).
    static constexpr SHORT ACTION_ARRIVE_AT_ENTRY = 350;

    CTavrelTessel* m_pApp;
    CGameArea* m_pArea;
    std::function<void()> m_tick;
};
