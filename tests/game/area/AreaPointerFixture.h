// AreaPointerFixture: a loaded 1024 x 768 area made visible on an 800 x 600 screen whose viewport
// covers the whole screen, with the game object, the cursor and the world screen as the active
// screen; fog tiles and search-map cells answer from tables the test fills; creatures that record
// the pointer's calls on them.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GroupMembers.h"
#include "../ui/SharedControlsFixture.h"
#include "../../../game/area/AreaPointer.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CVidMode.h"
#include "CreBuilder.h"
#include "VisibleAreaSlot.h"

// A creature with a rectangle of its own for the pointer's hit tests; it records its clicks and
// cursor choices in the stand-in log ("Creature::OnLeftClick <id> <x> <y>" ...).
class CPointerCreature : public CGameSprite {
public:
    // A living creature of 10 hit points (the builder's creature file).
    static const std::vector<BYTE>& CreatureFile()
    {
        static const std::vector<BYTE> a = CreBuilder().Bytes();
        return a;
    }
    CPointerCreature(CGameArea* pArea, const CRect& rBox)
        : CGameSprite(CreatureFile().data(), static_cast<LONG>(CreatureFile().size()))
        , m_rBox(rBox)
    {
        m_pArea = pArea;
        m_pos = rBox.CenterPoint();
        m_nCountdown = 10;
        // One selection line and one order acknowledgement (no text, no sound): what the creature
        // says shows in its sound-set counters (SaidLines).
        m_baseStats.m_soundSet[SOUND_SET_SELECTION] = SOUND_SET_TEXT;
        m_baseStats.m_soundSet[SOUND_SET_ACKNOWLEDGE] = SOUND_SET_TEXT;
    }
    static constexpr INT SOUND_SET_SELECTION = 26;
    static constexpr INT SOUND_SET_ACKNOWLEDGE = 32;
    static constexpr STRREF SOUND_SET_TEXT = 1;
    BOOL IsOver(const CPoint& pt) override { return m_rBox.PtInRect(pt); }
    BOOL IsWithinRect(CRect r) override { return r.PtInRect(m_pos); }
    void OnLeftClick(const CPoint& pt) override
    {
        CTestCallLog::Add("Creature::OnLeftClick %ld %ld %ld", static_cast<long>(m_id), static_cast<long>(pt.x),
            static_cast<long>(pt.y));
    }
    void OnRightClick(const CPoint& pt) override
    {
        CTestCallLog::Add("Creature::OnRightClick %ld %ld %ld", static_cast<long>(m_id), static_cast<long>(pt.x),
            static_cast<long>(pt.y));
    }
    void SetCursor(LONG nPickedTime) override
    {
        CTestCallLog::Add("Creature::SetCursor %ld %ld", static_cast<long>(m_id), static_cast<long>(nPickedTime));
    }
    LONG GetTargetId() override { return m_id + 1000; }
    CRect m_rBox;
};

class AreaPointerFixture : public SharedControlsFixture {
protected:
    void SetUp() override
    {
        SharedControlsFixture::SetUp();
        m_nSavedWidth = CVidMode::SCREENWIDTH;
        m_nSavedHeight = CVidMode::SCREENHEIGHT;
        CVidMode::SCREENWIDTH = 800;
        CVidMode::SCREENHEIGHT = 600;
        m_pArea = std::make_unique<CGameArea>(0);
        m_pArea->m_bAreaLoaded = 1;
        m_pArea->m_cOmnara.nAreaX = 1024;
        m_pArea->m_cOmnara.nAreaY = 768;
        m_pArea->m_cOmnara.rViewPort = CRect(0, 0, 800, 600);
        ShowArea(*m_pGame, m_pArea.get());
        m_pApp->m_pActiveEngine = m_pWorld.get();
        s_unexplored.clear();
        s_cellCodes.clear();
        AreaPointer::s_pfnTileExplored = [](CGameArea*, const CPoint& pt) -> BOOL {
            return s_unexplored.count({ pt.x / 32, pt.y / 32 }) == 0;
        };
        AreaPointer::s_pfnCellCost = [](CGameArea* pArea, const CPoint& pt, SHORT* pCode) -> BYTE {
            auto it = s_cellCodes.find({ pt.x / 16, pt.y / 12 });
            *pCode = it == s_cellCodes.end() ? 1 : it->second;
            return pArea->m_terrainTable[*pCode & 0x0F];
        };
        CTestCallLog::Clear();
    }

    void TearDown() override
    {
        m_apCreatures.clear();
        AreaPointer::s_pfnTileExplored = nullptr;
        AreaPointer::s_pfnCellCost = nullptr;
        ShowArea(*m_pGame, nullptr);
        m_pApp->m_pActiveEngine = nullptr;
        m_pArea.reset();
        CVidMode::SCREENWIDTH = m_nSavedWidth;
        CVidMode::SCREENHEIGHT = m_nSavedHeight;
        SharedControlsFixture::TearDown();
    }

    // A creature in the area with its hit box; registered in the game's object table.
    CPointerCreature* AddCreature(const CRect& rBox)
    {
        m_apCreatures.push_back(std::make_unique<CPointerCreature>(m_pArea.get(), rBox));
        return m_apCreatures.back().get();
    }
    // The selection group's members (ids need not name objects).
    void SetGroup(std::vector<LONG> aMembers) { SetGroupMembers(m_pGame->m_group, aMembers); }

    // Stand-in log entries of the group, the game's selection calls, the cursor and the creatures.
    static std::vector<std::string> Orders() { return Calls({ "CAIGroup::", "COmnGame::" }); }
    static std::vector<std::string> Cursors() { return Calls({ "COmnCursor::SetCursor" }); }
    // The lines the creatures said since the last call, in creation order, "CGameSprite::PlaySoundSet
    // <id> <type>" (20 selection, 22 order acknowledgement), read from the counters their choices
    // advance (which this resets).
    std::vector<std::string> SaidLines()
    {
        std::vector<std::string> a;
        for (const auto& p : m_apCreatures) {
            const std::string sId = std::to_string(p->GetId());
            for (SHORT n = 0; n < p->m_nSoundSetCycle; n++) {
                a.push_back("CGameSprite::PlaySoundSet " + sId + " 20");
            }
            for (SHORT n = 0; n < p->m_nCommandCount; n++) {
                a.push_back("CGameSprite::PlaySoundSet " + sId + " 22");
            }
            p->m_nSoundSetCycle = 0;
            p->m_nCommandCount = 0;
            p->m_nCommandCycle = 0;
        }
        return a;
    }
    static std::string LastCursor()
    {
        std::vector<std::string> a = Cursors();
        return a.empty() ? std::string() : a.back();
    }

    // Tiles (32 x 32) not explored; search cells (16 x 12) with their terrain code (1 elsewhere).
    inline static std::set<std::pair<LONG, LONG>> s_unexplored;
    inline static std::map<std::pair<LONG, LONG>, SHORT> s_cellCodes;

    std::unique_ptr<CGameArea> m_pArea;
    std::vector<std::unique_ptr<CPointerCreature>> m_apCreatures;
    WORD m_nSavedWidth = 0;
    WORD m_nSavedHeight = 0;
};
