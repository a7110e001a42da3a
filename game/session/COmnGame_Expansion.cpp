// COmnGame: the expansion start, the move of the party onto the expansion's world map, and the
// merge of an area table into the world map of a game saved before the expansion existed.
//
// Everything other machines must see goes as a game message (variables, actions, effects, texts,
// dialog names); the variable "INACW" stays on this machine.
#include "COmnGame.h"

#include <cstring>
#include <vector>

#include "C2DArray.h"
#include "CAIAction.h"
#include "CAIScript.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMessageAddAction.h"
#include "CMessageAddEffect.h"
#include "CMessageAppendAction.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageSetDialogResRef.h"
#include "CMessageSetVariable.h"
#include "COmnGameObjectAccess.h"
#include "CResCreature.h"
#include "CResHelper.h"
#include "CRuleTables.h"
#include "CScreenStart.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CWorldMap.h"
#include "SessionServices.h"
#include "TsLog.h"
#include "win32/Ini.h"

using namespace SessionServices;

namespace {

// Party members below this value are raised to it. The thresholds are 64 bits wide, like the sum
// from ExperienceValue, so comparing them cuts nothing off.
constexpr ULONGLONG EXPERIENCE_FLOOR = 2500000;
constexpr ULONGLONG BAG_THRESHOLD = 1750000;
constexpr ULONGLONG GEAR_THRESHOLD = 161000;
constexpr BYTE EXPANSION_LOAD_SCREENS = 16;
constexpr WORD EFFECT_EXPERIENCE = 104;
constexpr WORD EFFECT_DESTROY_SELF = 168;
constexpr WORD EFFECT_FAMILIAR_HIT_POINTS = 195;
constexpr WORD EFFECT_FAMILIAR_BOND = 196;
constexpr WORD EFFECT_FAMILIAR_MARK = 268;
constexpr SHORT ACTION_NONE = 0;
constexpr SHORT ACTION_LEAVE_AREA_LUA = 110;
constexpr SHORT ACTION_START_CUT_SCENE = 121;
constexpr SHORT ACTION_END_CUT_SCENE = 122;
constexpr BYTE ENEMY_ALLY_FAMILIAR = 3;
constexpr BYTE ALIGNMENT_LAWFUL_NEUTRAL = 0x12;

// StartExpansion sets each of these to 1 in the GLOBAL scope through a message.
const char* const STORY_VARIABLES[] = { "StartMP", "HadTirashelDream1", "HadLiraeDream1", "HadSlayerDream",
    "HadZevDream1", "HadZevDream2", "HadTirashelDream2" };

struct SReplacement {
    const char* szFrom;
    const char* szTo;
};
// The new name serves twice: the carried item is renamed to it, and the familiar is created from
// the creature resource of the same name. Each row therefore needs both resources. Longer names
// are shortened so that the result stays within eight characters, as in famdus25.
const SReplacement FAMILIARS[] = { { "famcat", "famcat25" }, { "famdust", "famdus25" },
    { "famfair", "famfai25" }, { "famfer", "famfer25" }, { "famimp", "famimp25" }, { "fampsd", "fampsd25" },
    { "famquas", "famqua25" }, { "famrab", "famrab25" } };
// Two rows map an ability to itself. They are still needed, because the old abilities are removed
// from everyone and only the members after the first get them back through this table.
const SReplacement INNATE_ABILITIES[] = { { "SPIN101", "SPIN200" }, { "SPIN102", "SPIN201" },
    { "SPIN103", "SPIN103" }, { "SPIN104", "SPIN202" }, { "SPIN105", "SPIN203" }, { "SPIN106", "SPIN106" } };
// Taken from each member and then given to the first one alone, so that only one member of the
// party holds it.
const char* const LEADER_ABILITY = "SPIN822";

CTavrelTessel* App()
{
    return g_pTavrelTessel;
}

void LogExpansion(const CString& sLine)
{
    if (g_bLoggingOn) {
        g_logLine = "COmnGame: " + sLine + "\n";
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
}

// The variable of the table, made under sName when it is missing.
void SetVariable(CVariableHash& variables, const CString& sFind, const CString& sName, LONG nValue)
{
    // The lookup uses sFind, while sName matters only when a new record has to be made; the two
    // may be spelled differently, as with StartMP and STARTMP.
    CVariable* pVariable = variables.FindKey(sFind);
    if (pVariable == nullptr) {
        CVariable var;
        // The key field is 32 bytes without a terminator when full (the record was cleared).
        memcpy(var.m_name, static_cast<const char*>(sName), strnlen(static_cast<const char*>(sName), sizeof(var.m_name)));
        var.m_nValue = nValue;
        variables.AddKey(var);
        return;
    }
    pVariable->m_nValue = nValue;
}

void SendEffect(ITEM_EFFECT& record, const CPoint& source, LONG sourceId, LONG targetId)
{
    // The effect is not applied here but sent as a message from the source to the target. When the
    // record yields no effect, nothing is sent and the caller isn't told.
    CGameEffect* pEffect = CGameEffect::CreateEffect(&record, source, sourceId, CPoint(-1, -1), -1);
    if (pEffect != nullptr) {
        SendGameMessage(new CMessageAddEffect(sourceId, targetId, pEffect, 0));
    }
}

// The experience that counts for the expansion: the creature's own, plus the share of its second
// class when its class splits into two different ones.
ULONGLONG ExperienceValue(CGameSprite& sprite)
{
    ULONGLONG nExperience = sprite.m_baseStats.m_xp;
    const CAIObjectType& type = sprite.GetAIType();
    BYTE nFirst = 0;
    BYTE nSecond = 0;
    type.GetClasses(nFirst, nSecond);
    // A creature with one class reports the same class twice, and then its own experience is the
    // whole value. Adding the second share without this test would count that class again.
    if (nFirst != nSecond) {
        nExperience += sprite.m_derivedStats.GetClassXP(type.GetClass(), nSecond, nFirst, nSecond);
    }
    return nExperience;
}

// The slot of the first item of that name the creature carries, or -1.
INT FindItemSlot(CGameSprite& sprite, const CResRef& name)
{
    // Searches from the lowest slot up and skips empty ones. Slot 0 is a valid answer, so callers
    // must compare with 0 or -1 and not treat the result as true or false.
    for (INT n = 0; n < CGameSpriteEquipment::NUM_SLOTS; n++) {
        CItem* pItem = sprite.m_equipment.m_items[n];
        if (pItem != nullptr && pItem->GetResRef() == name) {
            return n;
        }
    }
    return -1;
}

// Whether one of the creature's bags holds an item of that name.
BOOL FindItemInBags(CGameSprite& sprite, const CResRef& name)
{
    return sprite.FindItemInBags(name) != -1;
}
// The copies of an innate ability the creature knows.
INT CountInnate(CGameSprite& sprite, const CResRef& name)
{
    INT n = 0;
    // Goes through all the innate lists, so copies of the same ability in different lists add up.
    for (CPtrList& list : sprite.m_knownSpellsInnate) {
        POSITION pos = list.GetHeadPosition();
        while (pos != nullptr) {
            // GetNext also moves pos forward, so it must be called exactly once in each round.
            if (static_cast<CCreatureFileKnownSpell*>(list.GetNext(pos))->m_knownSpellId == name) {
                n++;
            }
        }
    }
    return n;
}

// A creature built from the creature resource, or null (the resource missing or refused).
CGameSprite* NewCreature(const CResRef& name)
{
    CResHelper<CResCreature, CResCreature::RES_TYPE> res;
    res.SetResRef(name, FALSE, FALSE);
    const BYTE* pData = static_cast<const BYTE*>(res.GetData());
    if (pData == nullptr) {
        return nullptr;
    }
    // The sprite is built from the loaded bytes, so the resource may be released only after the
    // constructor has run.
    CGameSprite* pSprite = new CGameSprite(pData, static_cast<LONG>(res.GetRes()->m_nResSizeActual), 0,
        CGameSprite::EXPIRY_NEVER, 0, 0, 0x7FFFFFFF, -1, -1, 0);
    res.ReleaseData();
    // A sprite that refused the data is deleted here, so the caller gets either a usable creature
    // or null and has nothing to clean up.
    if (!pSprite->IsValid()) {
        delete pSprite;
        return nullptr;
    }
    return pSprite;
}

// A cell as text: the first nSize characters, "*" for none when bStar.
void CopyCell(const CString& sCell, char* pField, size_t nSize, BOOL bStar)
{
    // The field is cleared first, so shorter text is padded with zeros: "AR4000" in an eight-byte
    // field leaves two zero bytes. Text that fills the field has no terminator, so such a field
    // must be read with its size.
    memset(pField, 0, nSize);
    if (bStar && sCell == "*") {
        return;
    }
    memcpy(pField, static_cast<const char*>(sCell),
        std::min<size_t>(static_cast<size_t>(sCell.GetLength()), nSize));
}

// x is the column and y the row. A negative cell becomes a large unsigned number, -1 becoming
// 0xFFFFFFFF; the map coordinates are cast back to LONG and so keep their sign.
DWORD CellNumber(const C2DArray& table, INT x, INT y)
{
    return static_cast<DWORD>(table.GetIntAtPoint(CPoint(x, y)));
}

} // namespace

// Turns the running game into an expansion game. The party is moved first, then the script and
// variables are set, then each member is converted, and last come the amulet and the experience
// message. nShortfall is how far an imported party was below the experience floor, with -1 for no
// such value.
void COmnGame::StartExpansion(BOOL bCreated, BOOL bImported, LONG nShortfall)
{
    // 1-3. The flag and the start screen's background, every time.
    m_bExpansion = TRUE;
    CScreenStart* pStart = App() != nullptr ? App()->m_pEngineStart : nullptr;
    if (pStart != nullptr) {
        CUIPanel* pPanel = pStart->m_cUIManager.GetPanel(0);
        if (pPanel != nullptr) {
            pPanel->m_mosBackground.m_cResMosaic.SetResRef(CResRef("Start"), TRUE, TRUE);
        }
    }
    // MovePartyToNewWorld sets this flag, so everything below runs only for a game not yet moved.
    // Without the test a second call would hand out items, familiars and experience again.
    if (m_bExpansionCampaign) {
        return;
    }
    // 4-5.
    MovePartyToNewWorld("WorldM25", "AR4000", 1300, 1840);
    WritePrivateProfileStringA("Game Options", "Current Loading Hint", "0",
        g_pTessel != nullptr ? static_cast<const char*>(g_pTessel->GetIniFileName()) : ".\\Tavrel.ini");
    // 6. The game script.
    {
        CGameObject* pObject = nullptr;
        BYTE rc;
        do {
            rc = m_cObjectArray.GetDeny(m_iGameAIObject, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
        } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
        if (rc == CGameObjectArray::SUCCESS) {
            // The object is fetched by id as a plain game object, so the cast is checked; with
            // another type no script is set, but the object is still released.
            CGameAIBase* pAI = dynamic_cast<CGameAIBase*>(pObject);
            if (pAI != nullptr) {
                pAI->SetScript(7, new CAIScript(CResRef("TAVREL25")));
            }
            m_cObjectArray.ReleaseDeny(m_iGameAIObject, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
    }
    // 7-8. The variables.
    SetVariable(m_variables, "INACW", "INACW", 1);
    const LONG idLeader = m_characters[0];
    for (const char* szName : STORY_VARIABLES) {
        SendGameMessage(new CMessageSetVariable("GLOBAL", szName, 1, FALSE, idLeader, idLeader));
    }

    // 9. Each party member.
    const INT nMembers = std::min<INT>(m_nCharacters, MAX_CHARACTERS);
    ULONGLONG nTotalGiven = 0;
    for (INT i = 0; i < nMembers; i++) {
        const LONG id = m_characters[i];
        // The third argument must be the same in TakeSprite and ReleaseSprite. A null result means
        // that nothing was taken, so the member is skipped without a release.
        CGameSprite* pSprite = TakeSprite(m_cObjectArray, id, TRUE);
        if (pSprite == nullptr) {
            continue;
        }
        // Read before anything is given, so that the bag, the starting gear and the experience
        // floor are all judged by what the member brought along.
        const ULONGLONG nExperience = ExperienceValue(*pSprite);
        const CString sScriptName = pSprite->GetScriptName();
        BOOL bLeaves = FALSE;
        // Companions.
        const BOOL bKestril = sScriptName.CompareNoCase("KESTRIL") == 0;
        const BOOL bLirae = sScriptName.CompareNoCase("LIRAE") == 0;
        // These two leave the party, but the rest of the round still runs for them; bLeaves only
        // keeps them from receiving the gifts meant for the first member.
        if (bKestril || bLirae) {
            pSprite->LeaveParty();
            pSprite->GiveItemsToParty();
            if (bLirae) {
                pSprite->UnequipSlot(CGameSprite::SLOT_BELT);
            }
            ITEM_EFFECT destroy;
            CGameEffect::ClearItemEffect(&destroy, EFFECT_DESTROY_SELF);
            SendEffect(destroy, CPoint(-1, -1), id, id);
            // The farewell text is sent under the leader's id and not under that of the departing
            // companion, who has just been sent the effect that destroys it.
            CMessageDisplayTextRef* pText = new CMessageDisplayTextRef(static_cast<STRREF>(-1),
                bKestril ? 72046 : 72047, 0, RGB(0xF5, 0xF5, 0x96), -1, idLeader, idLeader);
            pText->m_bFloatingText = 1;
            pText->m_bPlaySound = 1;
            SendGameMessage(pText);
            bLeaves = TRUE;
        } else if (sScriptName.CompareNoCase("HASKO") == 0) {
            pSprite->FireSpell(
                CResRef("SPIN661"), pSprite, FALSE, static_cast<STRREF>(-1), nullptr, FALSE, FALSE);
        } else if (sScriptName.CompareNoCase("DOVREN") == 0
            && pSprite->GetAIType().m_align == ALIGNMENT_LAWFUL_NEUTRAL) {
            pSprite->FireSpell(
                CResRef("SPIN678"), pSprite, FALSE, static_cast<STRREF>(-1), nullptr, FALSE, FALSE);
        }
        // Starting gear.
        const ULONGLONG nImported = EXPERIENCE_FLOOR - static_cast<ULONGLONG>(static_cast<DWORD>(nShortfall));
        // The shortfall is turned back into the experience that was imported: 2,400,000 gives
        // 100,000, which is at or below the gear threshold, while 500,000 gives 2,000,000, which
        // isn't.
        const BOOL bImportedLow = nShortfall != -1
            && static_cast<DWORD>(EXPERIENCE_FLOOR - static_cast<DWORD>(nShortfall)) <= GEAR_THRESHOLD;
        // A newly created party gets the gear through its first member only, whereas a low import
        // gives it to every member.
        if ((bCreated && i == 0 && !bLeaves) || bImportedLow) {
            m_ruleTables.GiveExpansionStartEquipment(pSprite, FALSE);
        } else if ((bCreated || bImported) && i == 0 && !bLeaves) {
            // Both the member's own value and the imported one must reach the threshold, outside a
            // session. A shortfall of 700,000 leaves 1,800,000 and passes; 800,000 leaves
            // 1,700,000 and gives the plain bag. With -1 the subtraction wraps, and its low 32
            // bits are 2,500,001, so a missing shortfall passes as well.
            const BOOL bLarge = nExperience >= BAG_THRESHOLD && static_cast<DWORD>(nImported) >= BAG_THRESHOLD
                && !InSession();
            pSprite->AddItemToInventory(
                new CItem(CResRef(bLarge ? "BAG19A" : "BAG19"), 0, 0, 0, 0, 0), 0, TRUE, TRUE, TRUE);
        }
        // Familiars: the items change; one familiar is made from the last name found.
        CResRef newFamiliar;
        // An item is renamed where it lies and keeps its slot. No new name appears among the old
        // ones, so an item can't be converted twice.
        for (const SReplacement& r : FAMILIARS) {
            const INT nSlot = FindItemSlot(*pSprite, CResRef(r.szFrom));
            if (nSlot >= 0 && pSprite->m_equipment.m_items[nSlot] != nullptr) {
                pSprite->m_equipment.m_items[nSlot]->SetResRef(CResRef(r.szTo));
                newFamiliar = CResRef(r.szTo);
            }
        }
        // The name is still empty when the member carried none of the familiar items.
        if (!newFamiliar.IsEmpty()) {
            CGameSprite* pFamiliar = NewCreature(newFamiliar);
            if (pFamiliar == nullptr) {
                LogExpansion("the familiar " + newFamiliar.GetResRefStr() + " has no creature; none made");
            } else {
                pFamiliar->SetResRef(CResRef());
                AddCharacterToFamiliars(pFamiliar->m_id);
                pFamiliar->m_bGlobal = TRUE;
                // The type is copied, changed in one field and set again, so race, class and the
                // other parts stay as the creature resource gave them.
                CAIObjectType type = pFamiliar->GetAIType();
                type.SetEA(ENEMY_ALLY_FAMILIAR);
                pFamiliar->SetAllAITypes(type, TRUE, TRUE);
                // It stands on the nearest free search cell around its party member, in the
                // member's area.
                CGameArea* pArea = pSprite->GetArea();
                if (pArea != nullptr) {
                    // Search cells are 16 by 12 pixels, so positions are divided to get a cell and
                    // multiplied to get back. A member at (1300, 1840) is in cell (81, 153).
                    const CPoint cell = pArea->m_search.GetNearestOpenSquare(
                        CPoint(pSprite->m_pos.x / 16, pSprite->m_pos.y / 12), pFamiliar->GetTerrainTable(),
                        pFamiliar->GetFootprintSize(), -1);
                    // Adding 8 and 6 puts the familiar in the middle of its cell; cell (81, 153)
                    // gives (1304, 1842).
                    pFamiliar->AddToArea(
                        pArea, CPoint(cell.x * 16 + 8, cell.y * 12 + 6), 0, CGameObject::LIST_FRONT);
                }
                ITEM_EFFECT effect;
                // One record serves three effects, so it must be cleared before each of them, or
                // the parameters of one would carry over into the next.
                CGameEffect::ClearItemEffect(&effect, EFFECT_FAMILIAR_HIT_POINTS);
                // A negative amount of half the familiar's hit points, rounded down: 25 hit points
                // give -12.
                effect.param1 = -(pFamiliar->m_baseStats.m_hitPoints / 2);
                effect.param2 = 0x400000;
                effect.timing = 9;
                SendEffect(effect, pFamiliar->m_pos, id, pFamiliar->m_id);
                CGameEffect::ClearItemEffect(&effect, EFFECT_FAMILIAR_MARK);
                effect.timing = 1;
                SendEffect(effect, pFamiliar->m_pos, id, pFamiliar->m_id);
                CGameEffect::ClearItemEffect(&effect, EFFECT_FAMILIAR_BOND);
                effect.timing = 9;
                effect.param1 = 2;
                SendEffect(effect, pFamiliar->m_pos, id, pFamiliar->m_id);
            }
        }
        // Innate abilities.
        INT aKnown[std::size(INNATE_ABILITIES)] = {};
        // The copies must be counted before the removal below, since afterwards nothing would tell
        // how many the member had.
        for (size_t k = 0; k < std::size(INNATE_ABILITIES); k++) {
            aKnown[k] = CountInnate(*pSprite, CResRef(INNATE_ABILITIES[k].szFrom));
        }
        for (const SReplacement& r : INNATE_ABILITIES) {
            pSprite->RemoveSpell(CResRef(r.szFrom));
        }
        pSprite->RemoveSpell(CResRef(LEADER_ABILITY));
        // The first member gets the leader's ability instead of the replacements; the counts taken
        // above are used only for the others.
        if (i == 0) {
            pSprite->AddSpell(CResRef(LEADER_ABILITY), FALSE);
        } else {
            for (size_t k = 0; k < std::size(INNATE_ABILITIES); k++) {
                // The number of copies is kept: a member who knew SPIN101 twice gets SPIN200
                // twice.
                for (INT n = 0; n < aKnown[k]; n++) {
                    pSprite->AddSpell(CResRef(INNATE_ABILITIES[k].szTo), TRUE);
                }
            }
        }
        if (bCreated) {
            SetVariable(m_variables, "StartMP", "STARTMP", 1);
            SendGameMessage(new CMessageSetVariable("GLOBAL", "StartMP", 1, FALSE, id, id));
        }
        // The experience floor.
        if (nExperience < EXPERIENCE_FLOOR) {
            // The first member of a created party already received the gear above, so this call is
            // left to parties that weren't created.
            if (!bCreated && i == 0 && !bLeaves) {
                m_ruleTables.GiveExpansionStartEquipment(pSprite, TRUE);
            }
            // The test above keeps this between 1 and 2,500,000, so it fits a LONG. A member with
            // 1,900,000 is given 600,000.
            const LONG nMissing = static_cast<LONG>(EXPERIENCE_FLOOR - nExperience);
            nTotalGiven += static_cast<ULONGLONG>(nMissing);
            // Each member who is topped up overwrites the value, so it ends as the last amount
            // given; the sum for the whole party is in nTotalGiven.
            SetVariable(m_variables, "XPGiven", "XPGiven", nMissing);
            SendGameMessage(new CMessageSetVariable("GLOBAL", "XPGiven", nMissing, FALSE, id, id));
            ITEM_EFFECT experience;
            CGameEffect::ClearItemEffect(&experience, EFFECT_EXPERIENCE);
            experience.param1 = nMissing;
            experience.timing = 1;
            SendEffect(experience, CPoint(-1, -1), id, id);
        }
        // Dialogs and the override script.
        pSprite->m_interactionDialog
            = CResRef(static_cast<const char*>(m_ruleTables.GetInteractionDialogFile(sScriptName)));
        // The table's default value means that the character has no dialog of its own, and
        // "multig" is used instead.
        const CString sJoin = m_ruleTables.GetJoinDialogFile(sScriptName);
        pSprite->m_dialog = CResRef(
            sJoin == m_ruleTables.m_tPDIALOG.GetDefault() ? "multig" : static_cast<const char*>(sJoin));
        const CString& sOverride = m_ruleTables.m_tPDIALOG.GetAt("25OVERRIDE_SCRIPT_FILE", sScriptName);
        // Without an entry of its own the character keeps the script it already has in slot 0.
        if (sOverride != m_ruleTables.m_tPDIALOG.GetDefault()) {
            pSprite->SetScript(0, new CAIScript(CResRef(static_cast<const char*>(sOverride))));
        }
        // Copied while the sprite is still held, because the message is sent after the release,
        // when the sprite must no longer be read.
        const CResRef dialog = pSprite->m_dialog;
        ReleaseSprite(m_cObjectArray, id, TRUE);
        // The other machines take the new dialog too.
        if (InSession()) {
            SendGameMessage(new CMessageSetDialogResRef(dialog, id, id));
        }
    }

    // 10. The amulet.
    BOOL bHasAmulet = FALSE;
    // The count is read afresh, since companions may have left in the loop above, and the search
    // ends at the first member who has the amulet.
    for (INT n = 0; n < std::min<INT>(m_nCharacters, MAX_CHARACTERS) && !bHasAmulet; n++) {
        const LONG id = m_characterPortraits[n];
        CGameSprite* pSprite = TakeSprite(m_cObjectArray, id, FALSE);
        if (pSprite == nullptr) {
            continue;
        }
        // The slots are searched first and the bags only if needed; an amulet inside a bag counts
        // too, so no second one is handed out.
        bHasAmulet
            = FindItemSlot(*pSprite, CResRef("AMUL27")) >= 0 || FindItemInBags(*pSprite, CResRef("AMUL27"));
        ReleaseSprite(m_cObjectArray, id, FALSE);
    }
    if (!bHasAmulet) {
        CGameSprite* pLeader = TakeSprite(m_cObjectArray, idLeader, TRUE);
        if (pLeader != nullptr) {
            pLeader->AddItemToInventory(new CItem(CResRef("AMUL27"), 0, 0, 0, 0, 0), 0, TRUE, TRUE, TRUE);
            ReleaseSprite(m_cObjectArray, idLeader, TRUE);
        }
    }
    // 11.
    if (nTotalGiven > 0) {
        // The sum is limited before the cast, so that it can't turn negative as a LONG.
        FeedBack(2, static_cast<LONG>(std::min<ULONGLONG>(nTotalGiven, 0x7FFFFFFF)));
    }
}

// Loads the new world map, queues the journey for each party member and marks the campaign as
// begun. The members don't arrive within this call: they travel when their queued actions run.
void COmnGame::MovePartyToNewWorld(const CString& sWorldMap, const CString& sArea, LONG x, LONG y)
{
    m_cWorldMap.Unmarshal(CResRef(static_cast<const char*>(sWorldMap)));
    SelectAllCharacters(FALSE);
    for (INT n = 0; n < std::min<INT>(m_nCharacters, MAX_CHARACTERS); n++) {
        const LONG id = m_characterPortraits[n];
        CGameSprite* pSprite = TakeSprite(m_cObjectArray, id, TRUE);
        // Sent once, by the host alone, and before the null test, so it goes out even when the
        // first member can't be taken.
        if (n == 0 && IsHost()) {
            g_pTavrelTessel->GetTavrelMessage()->SendLeaveAreaLuaPanic(x, y, 8, sArea, CString());
        }
        if (pSprite == nullptr) {
            continue;
        }
        // An empty action is added first and the others are appended, so the order is fixed. The
        // first member gets empty, start of the cut scene, leave, end of the cut scene; the others
        // get only empty and leave.
        CAIAction none(ACTION_NONE);
        none.m_internalFlags |= 1;
        SendGameMessage(new CMessageAddAction(none, id, id));
        if (n == 0) {
            CAIAction start(ACTION_START_CUT_SCENE);
            start.m_internalFlags |= 1;
            SendGameMessage(new CMessageAppendAction(start, id, id));
        }
        CAIAction leave(ACTION_LEAVE_AREA_LUA, CPoint(x, y), 0, 0);
        leave.m_internalFlags |= 1;
        // With the 15-bit rand of the Windows runtime this gives 0 to 15: 20000 times 16 is
        // 320000, and shifted right by 15 that is 9.
        leave.m_specificID = (rand() * 16) >> 15;
        leave.m_string1 = sArea;
        leave.m_string2 = CString();
        SendGameMessage(new CMessageAppendAction(leave, id, id));
        if (n == 0) {
            // Copied from the leave action, so it carries the same area, point, number and flag,
            // and only the action id differs.
            CAIAction end(leave);
            end.m_actionID = ACTION_END_CUT_SCENE;
            SendGameMessage(new CMessageAppendAction(end, id, id));
        }
        ReleaseSprite(m_cObjectArray, id, TRUE);
    }
    m_bExpansionCampaign = TRUE;
    g_nLoadScreenCount = EXPANSION_LOAD_SCREENS;
}

// Adds one area per table row, with its links, to map nMap. A row is read and checked completely
// before AddArea is called, so a bad row is logged and skipped without leaving a half-linked area.
// Row order matters: a link can name only an area already on the map, including those added by
// earlier rows.
void COmnGame::AddWorldMapAreas(DWORD nMap, const CString& sAreaTable)
{
    C2DArray areas;
    areas.Load(CResRef(static_cast<const char*>(sAreaTable)));
    for (INT nRow = 0; nRow < areas.GetHeight(); nRow++) {
        CWorldMapArea area;
        CopyCell(areas.GetAtPoint(CPoint(0, nRow)), reinterpret_cast<char*>(area.m_resArea),
            sizeof(area.m_resArea), FALSE);
        CopyCell(areas.GetAtPoint(CPoint(1, nRow)), area.m_szName, sizeof(area.m_szName), FALSE);
        area.m_dwFlags = CellNumber(areas, 2, nRow);
        area.m_nIconSequence = CellNumber(areas, 3, nRow);
        area.m_nX = static_cast<LONG>(CellNumber(areas, 4, nRow));
        area.m_nY = static_cast<LONG>(CellNumber(areas, 5, nRow));
        area.m_strrefCaption = CellNumber(areas, 6, nRow);
        area.m_strrefExtra = CellNumber(areas, 7, nRow);
        area.m_nLinkCountNorth = CellNumber(areas, 9, nRow);
        area.m_nLinkCountEast = CellNumber(areas, 10, nRow);
        area.m_nLinkCountSouth = CellNumber(areas, 11, nRow);
        area.m_nLinkCountWest = CellNumber(areas, 12, nRow);
        // Added in 64 bits, so even very large counts can't wrap round and match the height of the
        // link table by accident.
        const ULONGLONG nLinks = static_cast<ULONGLONG>(area.m_nLinkCountNorth) + area.m_nLinkCountEast
            + area.m_nLinkCountSouth + area.m_nLinkCountWest;
        const ULONGLONG nLinksToArea = CellNumber(areas, 13, nRow);
        const CString sName = areas.GetAtPoint(CPoint(0, nRow));
        std::vector<CWorldMapLinks> aLinks;
        std::vector<CWorldMapLinks> aLinksToArea;
        BOOL bRefused = FALSE;
        // An area without links needs no link table, so column 8 is not looked at and the area is
        // added by itself.
        if (nLinks + nLinksToArea >= 1) {
            C2DArray links;
            links.Load(CResRef(static_cast<const char*>(areas.GetAtPoint(CPoint(8, nRow)))));
            // The link table must have exactly one row per link. Counts of 1, 0, 2 and 1 with 2
            // links to the area need 6 rows: the first 4 are the area's own and the last 2 lead to
            // it.
            if (links.GetHeight() == 0
                || static_cast<ULONGLONG>(links.GetHeight()) != nLinks + nLinksToArea) {
                LogExpansion("area table " + sAreaTable + ": the link table of " + sName
                    + " is missing or has another number of rows; the row is skipped");
                continue;
            }
            for (ULONGLONG j = 0; j < nLinks + nLinksToArea && !bRefused; j++) {
                const INT y = static_cast<INT>(j);
                const BOOL bOwn = j < nLinks;
                CWorldMapLinks link;
                const LONG nArea = m_cWorldMap.FindAreaByName(nMap, links.GetAtPoint(CPoint(0, y)));
                if (nArea < 0 || static_cast<DWORD>(nArea) >= m_cWorldMap.GetNumAreas(nMap)) {
                    LogExpansion("area table " + sAreaTable + ": a link of " + sName + " names "
                        + links.GetAtPoint(CPoint(0, y)) + ", which is not on the map; the row is skipped");
                    // Leaving the inner loop isn't enough; the flag makes the outer loop drop the
                    // whole area, including the links already collected.
                    bRefused = TRUE;
                    break;
                }
                link.m_nArea = static_cast<DWORD>(nArea);
                link.m_dwEntryFlags = CellNumber(links, 1, y);
                CopyCell(
                    links.GetAtPoint(CPoint(2, y)), link.m_szEntryPoint, sizeof(link.m_szEntryPoint), TRUE);
                link.m_nDistance = CellNumber(links, 3, y);
                link.m_nEncounterChance = CellNumber(links, 4, y);
                // Columns 5 to 8 fill the first four encounter names, each an eight-byte field,
                // with "*" for none.
                for (INT k = 0; k < 4; k++) {
                    CopyCell(links.GetAtPoint(CPoint(5 + k, y)),
                        reinterpret_cast<char*>(link.m_resEncounter[k]), 8, TRUE);
                }
                CopyCell(links.GetAtPoint(CPoint(10, y)), reinterpret_cast<char*>(link.m_resEncounter[4]), 8,
                    bOwn);
                (bOwn ? aLinks : aLinksToArea).push_back(link);
            }
        }
        if (bRefused) {
            continue;
        }
        // Empty lists are passed as null. The number of own links isn't passed, since the area
        // record already holds it in its four counts, while the number of links to the area has to
        // be given. The vectors end with this round of the loop.
        m_cWorldMap.AddArea(nMap, area, aLinks.empty() ? nullptr : aLinks.data(),
            aLinksToArea.empty() ? nullptr : aLinksToArea.data(), static_cast<LONG>(aLinksToArea.size()));
        // Set only after an area was really added, so a table whose rows were all skipped leaves
        // the flag as it was.
        m_bExpansionMapMerged = TRUE;
    }
}
