// COmnGame: party gold, experience, party set-up, tokens, volumes, the death sequence and listings.
#include "COmnGame.h"

#include "CStandInLog.h"

void COmnGame::AddPartyGold(LONG nAmount)
{
}

void COmnGame::AddExperienceParty(DWORD nExperience)
{
}

void COmnGame::SetupCharacters(BYTE bArg)
{
}

void COmnGame::SetProtagonistTokens(LONG id)
{
}

BOOL COmnGame::IsAreaPlayerId(LONG playerId)
{
    return FALSE;
}

void COmnGame::ApplyVolumeSettings() { CStandInLog::Add("COmnGame::ApplyVolumeSettings"); }

BYTE COmnGame::GetLocalPartyMask()
{
    return 0;
}

BOOL COmnGame::AddPartyOverflow(LONG id)
{
    return FALSE;
}

void COmnGame::StartDeathSequence()
{
}

void COmnGame::EndDeathSequence()
{
}

CStringList* COmnGame::GetScriptFileList()
{
    return nullptr;
}

CStringList* COmnGame::GetPortraitFileList()
{
    return nullptr;
}

CStringList* COmnGame::GetCharacterFileList()
{
    return nullptr;
}

CStringList* COmnGame::GetSoundSetFileList()
{
    return nullptr;
}

STRREF COmnGame::GetLoadingStrRef(CString sArea)
{
    return -1;
}
