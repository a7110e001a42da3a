// COmnGame: party membership, character slots, allies, familiars and reputation.
#include "COmnGame.h"

#include <cstdint>

BOOL COmnGame::AddCharacterToParty(LONG id, SHORT nPortrait)
{
    return FALSE;
}

BOOL COmnGame::RemoveCharacterFromParty(LONG id, BOOL* pbFromOverflow)
{
    return FALSE;
}

BOOL COmnGame::SetCharacterSlot(INT nCharacterSlot, LONG id)
{
    return FALSE;
}

BOOL COmnGame::ClearCharacterSlot(INT nCharacterSlot)
{
    return FALSE;
}

LONG COmnGame::GetCharacterSlot(INT nCharacterSlot)
{
    return nCharacterSlot >= 0 && nCharacterSlot < MAX_CHARACTERS ? m_characters[nCharacterSlot] : -1;
}

INT COmnGame::FindCharacterSlot(LONG id)
{
    return -1;
}

void COmnGame::BuildParty()
{
}

BOOL COmnGame::AddCharacterToAllies(LONG id)
{
    if (m_lstAllies.Find(reinterpret_cast<void*>(static_cast<intptr_t>(id))) != nullptr) {
        return FALSE;
    }
    m_lstAllies.AddTail(reinterpret_cast<void*>(static_cast<intptr_t>(id)));
    return TRUE;
}

BOOL COmnGame::AddCharacterToFamiliars(LONG id)
{
    return FALSE;
}

BOOL COmnGame::RemoveCharacterFromAllies(LONG id)
{
    return FALSE;
}

BOOL COmnGame::RemoveCharacterFromFamiliars(LONG id)
{
    return FALSE;
}

void COmnGame::SetReputation(SHORT nValue, BOOL bClamp)
{
}

void COmnGame::AddReputation(SHORT nDelta, BOOL bSet)
{
}

void COmnGame::AddReputationByTable(SHORT nColumn)
{
}

LONG COmnGame::PickPartyMember(SHORT nRule)
{
    return -1;
}

DWORD COmnGame::GetScrollSpeed()
{
    return 0;
}
