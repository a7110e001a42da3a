// CMessageSpriteUpdate: a snapshot of a creature for the other machines of a session (message
// 'C', subtype 57, comm type 3: it never runs on the machine that sends it).
//
// The machine that controls a creature sends it whenever the creature changes area, jumps, starts
// walking, rests, changes hit points or control, or asks for it with its pending-update flag; the
// other machines apply it to their copy. The body is a delta against the creature's last-update
// record (CGameSpriteLastUpdate): the target reference (8 bytes), a flag word (2 bytes) naming the
// groups that follow, then the groups in this wire order:
//   path 0x0001 (13 + 4n), position 0x0002 (8), sequence 0x0100 (2), facing 0x0200 (2),
//   state 0x0004 (4), hit points 0x0008 (4), statistics 0x0010 (10), portrait icons 0x0020
//   (2 + 4m), allegiance 0x0040 (5), condition 0x0080 (11), area 0x0400 (1 + k).
// A full update has the flag word 0xFFFF (the bits 0x0800 to 0x8000 name no group). About one send
// in twenty, chosen at random, and the first one after the record is reset carry every group.
// MarshalMessage copies what it sends into the record, so the record holds what the peers last
// received; nothing changed: nothing is sent.
//
// Ownership: m_pPath and m_pPortraitIcons are the message's (new[]) until Run hands the path to the
// creature. Threads: the game-loop thread only.
#pragma once

#include "CMessage.h"
#include "afx/CPoint.h"
#include "afx/CString.h"

class CGameArea;
class CGameSprite;

class CMessageSpriteUpdate : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 57;
    static constexpr SHORT COMM_TYPE = COMM_OTHERS_IF_CONTROLLER;

    // The groups of the flag word.
    static constexpr WORD GROUP_PATH = 0x0001;
    static constexpr WORD GROUP_POSITION = 0x0002;
    static constexpr WORD GROUP_STATE = 0x0004;
    static constexpr WORD GROUP_HIT_POINTS = 0x0008;
    static constexpr WORD GROUP_STATISTICS = 0x0010;
    static constexpr WORD GROUP_ICONS = 0x0020;
    static constexpr WORD GROUP_ALLEGIANCE = 0x0040;
    static constexpr WORD GROUP_CONDITION = 0x0080;
    static constexpr WORD GROUP_SEQUENCE = 0x0100;
    static constexpr WORD GROUP_FACING = 0x0200;
    static constexpr WORD GROUP_AREA = 0x0400;
    static constexpr WORD FULL_UPDATE = 0xFFFF;
    // What a new walk or a changed path sends with it.
    static constexpr WORD GROUPS_WALK = GROUP_PATH | GROUP_POSITION | GROUP_SEQUENCE | GROUP_FACING;

    // Bytes of the target reference and the flag word, before the groups.
    static constexpr DWORD FIXED_SIZE = 10;
    // The walking sequence.
    static constexpr SHORT SEQ_WALK = 10;
    // The area name of a creature in no area.
    static constexpr const char* NO_AREA = "NO_AREA";
    // The longest area name that travels.
    static constexpr INT MAX_AREA_NAME = 8;

    // With a creature (held by the caller): its present state, but for the area name and the icons,
    // which MarshalMessage reads at sending time. NULL: every member 0 or empty (a received body is
    // read into it).
    CMessageSpriteUpdate(CGameSprite* pSprite, LONG caller, LONG target);
    ~CMessageSpriteUpdate() override;

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    // TRUE when the snapshot names no area ("NO_AREA") or names sArea, regardless of case.
    BOOL IsForArea(CString sArea) const;

    DWORD* m_pPath = nullptr;
    SHORT m_nPath = 0;
    SHORT m_nPathIndex = 0;
    CPoint m_ptDestination;
    CString m_sArea;
    SHORT m_nSequence = 0;
    CPoint m_ptPos;
    SHORT m_nDirection = 0;
    DWORD m_dwState = 0;
    SHORT m_nHitPoints = 0;
    SHORT m_nStat[6] = {};
    SHORT m_nPortraitIcons = 0;
    DWORD* m_pPortraitIcons = nullptr;
    BYTE m_nEA = 0;
    BYTE m_nLiveEA = 0;
    BYTE m_nGeneral = 0;
    BYTE m_nLiveGeneral = 0;
    BYTE m_bNotControllable = 0;
    BYTE m_nMoveSpeed = 0;
    LONG m_nConHitPointBonus = 0;
    BYTE m_bLevelUpNoticed = 0;
    // Low bytes of stats 150, 75, 63, 169 and 58 of the current statistics.
    BYTE m_nStatByte[5] = {};
    BYTE m_bActive = 0;
    WORD m_wFlags = 0;

private:
    // The groups that differ from the creature's record (step 7 of the packing).
    WORD ChangedGroups(const CGameSprite* pSprite) const;
    // The body's size for m_wFlags.
    DWORD BodySize() const;
    // Writes the groups of m_wFlags at p (room for all of them) and copies each into the
    // creature's record; answers the byte after the last one written.
    BYTE* WriteGroups(BYTE* p, CGameSprite* pSprite) const;
    // Run on the creature held exclusively.
    void RunOn(CGameSprite* pSprite);
    // What the body did not carry, from the creature.
    void FillMissing(CGameSprite* pSprite);
    // The area snapshot: transition, then sequence, position, path and facing.
    void ApplyArea(CGameSprite* pSprite);
    void MoveBetweenAreas(CGameSprite* pSprite, CGameArea* pArea);
    void BringMotionInStep(CGameSprite* pSprite);
    void ApplyMoveSpeed(CGameSprite* pSprite);
    void ApplyStatistics(CGameSprite* pSprite);
    void ApplyCondition(CGameSprite* pSprite);
    void ApplyAllegiance(CGameSprite* pSprite);
    void ApplyIcons(CGameSprite* pSprite);
    void LeaveArea(CGameSprite* pSprite);
};
