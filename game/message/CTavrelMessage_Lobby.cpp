// CTavrelMessage: the session services that the lobby and the start of a multiplayer game use -
// the character slot data ('P','D', 'P','d'). See the header.
//
// Every body comes from a peer: it is read through the bounded reader, and a body of the wrong
// length, a value out of range or a sender that may not send it is dropped with one log line and
// changes nothing.
//
// Bodies (after the 3 header bytes; sizes count the header):
//   'P','D'  5  WORD character slot
//   'P','d'     WORD character slot, BYTE valid; when valid: the 352-byte party record (its
//               creature data offset counted from the first body byte), the creature data (its
//               size from the record), WORD v, v 84-byte local variables, DWORD t, t name chars
//
// TEMPORARY (the multiplayer-session-services issue): these are the parts of the slot family
// that the lobby's road needs; the rest of that family (the slot updates 'P','U' and 'P','u')
// comes with that issue.
#include "CTavrelMessage.h"

#include <cstring>

#include "CGameObjectArray.h"
#include "CGameSaveCharacter.h"
#include "CGameSprite.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CSoundMixer.h"
#include "CTavrelTessel.h"
#include "CTessel.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "STR_RES.h"
#include "stream/CReadStream.h"
#include "stream/CWriteStream.h"
#include "win32/Kernel.h"

namespace {

// The name strref of the character of slot 0 once it came from a 'P','d'; slot n has 62016 + n.
constexpr STRREF SLOT_NAME_STRREF = 62016;
// Where the creature data begin in a valid 'P','d', counted from the first body byte.
constexpr DWORD SLOT_CREATURE_OFFSET = 2 + 1 + CGameSaveCharacter::RECORD_SIZE;
// The longest name text a slot carries.
constexpr DWORD MAX_NAME_TEXT = 4096;

COmnGame* Game()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

BOOL IsCharacterSlot(LONG n)
{
    return n >= 0 && n < CMultiplayerSettings::MAX_CHARACTERS;
}

CTlkTableOverride* Override()
{
    return g_pTavrelTessel != nullptr ? &g_pTavrelTessel->GetTlkTable()->m_cOverride : nullptr;
}

// Shared access to the creature of a slot (retried while it is shared or denied); nullptr when the
// slot is empty or the access fails.
CGameSprite* ShareSlotCreature(COmnGame& game, LONG id)
{
    if (id == CGameObjectArray::INVALID_INDEX || id == -1) {
        return nullptr;
    }
    CGameObject* pObject = nullptr;
    BYTE rc;
    do {
        rc = game.m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
    } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
    if (rc != CGameObjectArray::SUCCESS) {
        return nullptr;
    }
    if (pObject == nullptr || pObject->GetObjectType() != CGameObject::TYPE_SPRITE) {
        game.m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        return nullptr;
    }
    return static_cast<CGameSprite*>(pObject);
}

} // namespace

// ---- players ------------------------------------------------------------------------------------

// ---- character slot data ---------------------------------------------------------------------

BOOL CTavrelMessage::RequestCharacterSlotData(INT nCharacterSlot, BOOL bToHost, INT nPlayerSlot)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || (bToHost && net.GetSessionHosting())) {
        return FALSE;
    }
    CString sName;
    if (bToHost) {
        sName = HostName();
    } else {
        net.GetPlayerName(nPlayerSlot, sName);
    }
    return DemandCharacterSlotData(nCharacterSlot, sName);
}

BOOL CTavrelMessage::DemandCharacterSlotData(INT nCharacterSlot, const CString& sPlayerName)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || sPlayerName.IsEmpty() || !IsCharacterSlot(nCharacterSlot)) {
        return FALSE;
    }
    BYTE body[2];
    body[0] = static_cast<BYTE>(nCharacterSlot & 0xFF);
    body[1] = static_cast<BYTE>((nCharacterSlot >> 8) & 0xFF);
    if (!net.SendSpecificMessage(sPlayerName, SEND_GAME_MESSAGE, MSG_TYPE_CHARACTER_SLOT,
            MSG_SUBTYPE_CHARACTER_SLOT_DEMAND, body, 2)) {
        LogLine("bSuccess == TRUE: the demand of character slot %d was not sent", nCharacterSlot);
    }
    return TRUE;
}

BOOL CTavrelMessage::OnDemandCharacterSlotData(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    COmnGame* pGame = Game();
    if (!net.GetSessionOpen()) {
        return FALSE;
    }
    if (pMessage == nullptr || dwSize != SPEC_MSG_HEADER_LENGTH + 2 || pGame == nullptr) {
        LogLine("cnt == dwSize: a character slot demand of %lu bytes from slot %d dropped",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    const WORD nCharacterSlot = static_cast<WORD>(pMessage[3] | (pMessage[4] << 8));
    CString sName;
    net.GetPlayerName(nPlayerSlot, sName);
    if (!IsCharacterSlot(nCharacterSlot) || sName.IsEmpty()) {
        LogLine("a demand of character slot %u from slot %d dropped", static_cast<unsigned>(nCharacterSlot),
            nPlayerSlot);
        return FALSE;
    }
    const BOOL bValid = pGame->GetCharacterSlot(nCharacterSlot) != -1;
    SendCharacterSlotData(sName, static_cast<SHORT>(nCharacterSlot), bValid);
    return TRUE;
}

BOOL CTavrelMessage::SendCharacterSlotData(const CString& sPlayerName, SHORT nCharacterSlot, BOOL bValid)
{
    CNetworkPort& net = Network();
    COmnGame* pGame = Game();
    if (!net.GetSessionOpen() || pGame == nullptr || !IsCharacterSlot(nCharacterSlot)) {
        return FALSE;
    }
    CWriteStream out;
    out.WriteUint16LE(static_cast<WORD>(nCharacterSlot));
    CGameSprite* pSprite = nullptr;
    const LONG id = bValid ? pGame->GetCharacterSlot(nCharacterSlot) : -1;
    if (bValid) {
        pSprite = ShareSlotCreature(*pGame, id);
    }
    if (pSprite == nullptr) {
        out.WriteUint8(0);
    } else {
        CGameSaveCharacter record;
        pSprite->MarshalSaveCharacter(&record, TRUE);
        CVariable* pVariables = nullptr;
        WORD nVariables = 0;
        if (pSprite->m_pLocalVariables != nullptr) {
            pSprite->m_pLocalVariables->Marshal(&pVariables, &nVariables);
        }
        STR_RES name;
        CTlkTableOverride* pOverride = Override();
        const BOOL bName = pOverride != nullptr && pOverride->Fetch(pSprite->m_baseStats.m_name, name);
        pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);

        out.WriteUint8(1);
        record.m_nCreatureOffset = SLOT_CREATURE_OFFSET;
        record.m_nCreatureSize = static_cast<DWORD>(record.m_aCreatureData.size());
        BYTE aRecord[CGameSaveCharacter::RECORD_SIZE];
        record.Write(aRecord);
        out.WriteBytes(aRecord, CGameSaveCharacter::RECORD_SIZE);
        out.WriteBytes(record.m_aCreatureData.data(), record.m_nCreatureSize);
        out.WriteUint16LE(nVariables);
        for (WORD n = 0; n < nVariables; n++) {
            BYTE aVariable[CVariable::RECORD_SIZE];
            pVariables[n].Write(aVariable);
            out.WriteBytes(aVariable, CVariable::RECORD_SIZE);
        }
        delete[] pVariables;
        const DWORD nText = bName ? static_cast<DWORD>(name.szText.GetLength()) : 0;
        out.WriteUint32LE(nText);
        if (nText != 0) {
            out.WriteBytes(static_cast<const char*>(name.szText), nText);
        }
    }
    if (!net.SendSpecificMessage(sPlayerName, SEND_GAME_MESSAGE, MSG_TYPE_CHARACTER_SLOT,
            MSG_SUBTYPE_CHARACTER_SLOT_DATA, out.Data(), out.Size())) {
        LogLine("bSuccess == TRUE: character slot %d was not sent", nCharacterSlot);
    }
    return TRUE;
}

BOOL CTavrelMessage::OnCharacterSlotData(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    COmnGame* pGame = Game();
    if (!net.GetSessionOpen()) {
        return FALSE;
    }
    if (pMessage == nullptr || dwSize < SPEC_MSG_HEADER_LENGTH) {
        LogLine("pMessage != NULL: a character slot of %lu bytes from slot %d dropped",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    CReadStream in(pMessage + SPEC_MSG_HEADER_LENGTH, dwSize - SPEC_MSG_HEADER_LENGTH);
    const WORD nCharacterSlot = in.ReadUint16LE();
    const BYTE nValid = in.ReadUint8();
    if (!in.Good() || !IsCharacterSlot(nCharacterSlot) || nValid > 1 || pGame == nullptr) {
        LogLine("a character slot of %lu bytes from slot %d dropped: bad slot or valid byte, or no game",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    // The slot's data come from the host, or from the player that controls the slot.
    CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
    const BOOL bHosting = net.GetSessionHosting();
    const BOOL bFromHost = !bHosting && IsFromHost(nPlayerSlot);
    const BOOL bFromController = nPlayerSlot >= 0 && net.GetPlayerID(nPlayerSlot) != 0
        && settings.GetCharacterControlledByPlayer(nCharacterSlot) == nPlayerSlot;
    if (!bFromHost && !bFromController) {
        LogLine("character slot %u from slot %d dropped: neither the host nor its controller",
            static_cast<unsigned>(nCharacterSlot), nPlayerSlot);
        return FALSE;
    }

    if (nValid == 0) {
        if (in.Remaining() != 0) {
            LogLine("cnt == dwSize: an empty character slot %u from slot %d with %lu bytes more dropped",
                static_cast<unsigned>(nCharacterSlot), nPlayerSlot,
                static_cast<unsigned long>(in.Remaining()));
            return FALSE;
        }
        if (pGame->GetCharacterSlot(nCharacterSlot) != -1) {
            pGame->ClearCharacterSlot(nCharacterSlot);
        }
        if (bHosting) {
            settings.SignalCharacterStatus(
                nCharacterSlot, CMultiplayerSettings::CHARSTATUS_SIGNAL_CHARACTER_REMOVED, TRUE, TRUE);
        } else if (settings.GetCharacterStatus(nCharacterSlot) == CMultiplayerSettings::CHARSTATUS_FILLED) {
            RequestCharacterSlotData(nCharacterSlot, TRUE, net.GetHostPlayerSlot());
        }
        return TRUE;
    }

    // The whole body is checked before anything changes.
    const BYTE* pRecord = in.ReadSpan(CGameSaveCharacter::RECORD_SIZE);
    if (pRecord == nullptr) {
        LogLine("character slot %u from slot %d dropped: the party record runs past the end",
            static_cast<unsigned>(nCharacterSlot), nPlayerSlot);
        return FALSE;
    }
    CGameSaveCharacter record;
    record.Read(pRecord);
    if (record.m_nCreatureOffset != SLOT_CREATURE_OFFSET || record.m_nCreatureSize == 0) {
        LogLine(
            "partyCreature.m_creatureSize > 0: character slot %u from slot %d dropped (creature data at %lu, "
            "%lu bytes)",
            static_cast<unsigned>(nCharacterSlot), nPlayerSlot,
            static_cast<unsigned long>(record.m_nCreatureOffset),
            static_cast<unsigned long>(record.m_nCreatureSize));
        return FALSE;
    }
    if (record.m_creatureResRef[0] != 0 && record.m_creatureResRef[0] != '*') {
        LogLine(
            "*pCreature->m_creatureResRef == 0 || *pCreature->m_creatureResRef == '*': slot %u from slot %d",
            static_cast<unsigned>(nCharacterSlot), nPlayerSlot);
    }
    const BYTE* pCreature = in.ReadSpan(record.m_nCreatureSize);
    const WORD nVariables = in.ReadUint16LE();
    const BYTE* pVariables = in.ReadSpan(static_cast<DWORD>(nVariables) * CVariable::RECORD_SIZE);
    const DWORD nText = in.ReadUint32LE();
    const BYTE* pText = nText <= MAX_NAME_TEXT ? in.ReadSpan(nText) : nullptr;
    if (!in.Good() || pText == nullptr || in.Remaining() != 0) {
        LogLine(
            "cnt == dwSize: character slot %u of %lu bytes from slot %d dropped: its lengths do not add up",
            static_cast<unsigned>(nCharacterSlot), static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    std::vector<CVariable> aVariables(nVariables);
    for (WORD n = 0; n < nVariables; n++) {
        if (!aVariables[n].Read(
                pVariables + static_cast<DWORD>(n) * CVariable::RECORD_SIZE, CVariable::RECORD_SIZE)) {
            LogLine("character slot %u from slot %d dropped: local variable %u refused",
                static_cast<unsigned>(nCharacterSlot), nPlayerSlot, static_cast<unsigned>(n));
            return FALSE;
        }
    }

    // The creature goes through the creature reader.
    if (!CGameSprite::IsCreatureFile(pCreature, record.m_nCreatureSize)) {
        LogLine("FALSE: character slot %u from slot %d dropped: creature data refused",
            static_cast<unsigned>(nCharacterSlot), nPlayerSlot);
        return FALSE;
    }
    m_bCreatingRemoteObject = TRUE;
    CGameSprite* pSprite = new CGameSprite(pCreature, static_cast<LONG>(record.m_nCreatureSize));
    if (!pSprite->IsValid()) {
        delete pSprite;
        m_bCreatingRemoteObject = FALSE;
        LogLine("FALSE: character slot %u from slot %d dropped: creature data refused",
            static_cast<unsigned>(nCharacterSlot), nPlayerSlot);
        return FALSE;
    }
    // The name stays as the record carries it ('*' first); the character it replaced is kept
    // beside it, as a saved game's party keeps it, so the record written of it again is the same.
    pSprite->SetResRef(CResRef(record.m_creatureResRef));
    pSprite->m_cFirstResRefChar = record.m_nResRefFirstChar;
    pGame->UpdateCharacterOnScreens(static_cast<BYTE>(nCharacterSlot), TRUE);
    pSprite->UnmarshalSaveCharacter(&record, FALSE, FALSE);
    m_bCreatingRemoteObject = FALSE;

    if (pGame->GetCharacterSlot(nCharacterSlot) != -1) {
        pGame->ClearCharacterSlot(nCharacterSlot);
    }
    pGame->SetCharacterSlot(nCharacterSlot, pSprite->m_id);
    if (bHosting) {
        settings.SignalCharacterStatus(
            nCharacterSlot, CMultiplayerSettings::CHARSTATUS_SIGNAL_CHARACTER_ADDED, TRUE, TRUE);
    }
    if (pSprite->m_pLocalVariables != nullptr) {
        for (CVariable& var : aVariables) {
            pSprite->m_pLocalVariables->AddKey(var);
        }
    }
    CTlkTableOverride* pOverride = Override();
    if (nText != 0 && pOverride != nullptr) {
        const STRREF strName = SLOT_NAME_STRREF + nCharacterSlot;
        pSprite->m_baseStats.m_name = strName;
        pOverride->Remove(strName);
        STR_RES str;
        str.szText = CString(reinterpret_cast<const char*>(pText), static_cast<int>(nText));
        pOverride->Add(strName, str);
    }
    return TRUE;
}
