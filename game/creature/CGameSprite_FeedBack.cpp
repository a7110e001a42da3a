// CGameSprite: the feedback lines, the one way a creature reports what happens to it in the
// message window. A code picks the talk-table texts and how the line is shown:
// - local (L): DisplayTextRef, this machine's message window only;
// - shared by reference (B): a CMessageDisplayTextRef that every machine shows;
// - shared and composed here (C): the texts fetched and joined, their sounds played at the
//   creature, and a CMessageDisplayText that every machine shows.
// The game option "Effect Text Level" gates most codes by bit (0x1 attack rolls, 0x2 combat
// notices, 0x4 casting and attack announcements, 0x10 other notices); sound-set lines and sounds
// of a code play whatever the option says.
#include "CGameSprite.h"

#include "CDeferredFeedback.h"
#include "CMessageDisplayText.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageHandler.h"
#include "CMessagePlaySound.h"
#include "CMessagePlaySoundSet.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "SwingRules.h"

namespace {

// How a code's line is shown.
enum EFeedBackShow : BYTE {
    // This machine only, through DisplayTextRef; no message is queued.
    SHOW_LOCAL, // L
    SHOW_SHARED, // B
};

// A row of the two fixed tables: option bit (0: none), the way, the STRREF, the sound-set entry
// (0: none) and the sound played first (NULL: none).
struct SFeedBackRow {
    // A code belongs in one row of one table: both are searched from the top, the party table
    // first, and the first match ends the search, so a second row with the same code would never
    // be reached.
    WORD nCode;
    // Gates the text alone; the two sound columns ignore it. 0 shows the text at every option
    // level.
    DWORD dwBit;
    EFeedBackShow eShow;
    STRREF strText;
    BYTE nSoundSet;
    const char* szSound;
};

// Codes shown only for party members and familiars.
const SFeedBackRow FEEDBACK_PARTY_ROWS[] = {
    { 13, 0x10, SHOW_LOCAL, 17120, 0, nullptr },
    { 17, 0x10, SHOW_LOCAL, 19944, 42, nullptr },
    { 23, 0x10, SHOW_LOCAL, 4188, 0, "ACT_07" },
    { 52, 0x10, SHOW_LOCAL, 50699, 0, nullptr },
    { 53, 0x10, SHOW_LOCAL, 50700, 0, nullptr },
    { 54, 0x10, SHOW_LOCAL, 50702, 0, nullptr },
    { 55, 0x10, SHOW_LOCAL, 50703, 0, nullptr },
    { 57, 0x10, SHOW_LOCAL, 50705, 0, nullptr },
    { 58, 0x10, SHOW_LOCAL, 50706, 0, nullptr },
    { 60, 0x10, SHOW_LOCAL, 31891, 0, nullptr },
    { 61, 0x10, SHOW_LOCAL, 56378, 0, nullptr },
    { 62, 0x10, SHOW_LOCAL, 3799, 44, nullptr },
    { 66, 0, SHOW_SHARED, 46529, 0, nullptr },
    { 68, 0, SHOW_SHARED, 61410, 0, nullptr },
    { 77, 0x10, SHOW_LOCAL, 72712, 0, nullptr },
};

// Codes shown for every creature with a fixed text (the composed codes are handled apart).
const SFeedBackRow FEEDBACK_ROWS[] = {
    { 2, 0x2, SHOW_SHARED, 16462, 37, nullptr },
    { 3, 0x2, SHOW_SHARED, 16463, 38, nullptr },
    { 8, 0x10, SHOW_LOCAL, 16517, 0, nullptr },
    { 9, 0x10, SHOW_LOCAL, 16518, 0, nullptr },
    { 10, 0x10, SHOW_LOCAL, 16520, 0, "ACT_09" },
    { 11, 0x10, SHOW_LOCAL, 16519, 0, "ACT_09" },
    { 12, 0x10, SHOW_SHARED, 16304, 0, nullptr },
    { 18, 0x10, SHOW_SHARED, 20568, 0, nullptr },
    { 19, 0x10, SHOW_SHARED, 20569, 0, nullptr },
    { 20, 0x10, SHOW_SHARED, 20570, 0, nullptr },
    { 21, 0, SHOW_SHARED, 17119, 0, nullptr },
    { 22, 0, SHOW_SHARED, 9744, 0, nullptr },
    { 24, 0x10, SHOW_LOCAL, 9915, 0, nullptr },
    { 25, 0x10, SHOW_LOCAL, 9913, 0, nullptr },
    { 26, 0x10, SHOW_LOCAL, 9916, 0, nullptr },
    { 27, 0x10, SHOW_LOCAL, 9914, 0, nullptr },
    { 28, 0x2, SHOW_SHARED, 10013, 0, nullptr },
    { 30, 0x10, SHOW_LOCAL, 10067, 0, nullptr },
    { 31, 0x10, SHOW_LOCAL, 10068, 0, nullptr },
    { 32, 0x10, SHOW_LOCAL, 10069, 0, nullptr },
    { 33, 0x10, SHOW_LOCAL, 55369, 0, nullptr },
    { 34, 0x10, SHOW_LOCAL, 10071, 0, nullptr },
    { 35, 0x10, SHOW_LOCAL, 10072, 41, nullptr },
    { 37, 0x2, SHOW_SHARED, 11025, 39, nullptr },
    { 38, 0, SHOW_SHARED, 20679, 0, nullptr },
    { 39, 0x10, SHOW_LOCAL, 1608, 0, nullptr },
    { 40, 0x2, SHOW_SHARED, 20696, 0, nullptr },
    { 41, 0x10, SHOW_LOCAL, 23797, 0, nullptr },
    { 48, 0x10, SHOW_LOCAL, 10959, 40, nullptr },
    { 56, 0x10, SHOW_LOCAL, 50704, 0, nullptr },
    { 63, 0, SHOW_SHARED, 467, 43, nullptr },
    { 64, 0x2, SHOW_SHARED, 3042, 0, nullptr },
    { 65, 0x10, SHOW_SHARED, 5701, 0, nullptr },
    { 69, 0, SHOW_SHARED, 64298, 0, nullptr },
    { 72, 0, SHOW_SHARED, 66552, 0, nullptr },
    { 73, 0, SHOW_SHARED, 67233, 0, nullptr },
    { 74, 0x10, SHOW_LOCAL, 67591, 0, nullptr },
    { 75, 0, SHOW_SHARED, 70306, 43, nullptr },
    { 76, 0, SHOW_SHARED, 71012, 0, nullptr },
    { 78, 0, SHOW_SHARED, 72761, 0, nullptr },
    { 80, 0, SHOW_SHARED, 74037, 0, nullptr },
};

// The file-static names of the two tokens set here.
const CString SPECIALABILITYNAME("SPECIALABILITYNAME");
const CString EXPERIENCEAMOUNT("EXPERIENCEAMOUNT");

// A pointer into the application object, not owned by the caller; null while there is no
// application object.
CTlkTable* FeedBackTlk()
{
    return g_pTavrelTessel != nullptr ? &g_pTavrelTessel->m_cTlkTable : nullptr;
}

// The text of a STRREF (empty without a talk table); its sound plays at the creature when bSound.
CString FeedBackText(CGameSprite& s, STRREF strref, BOOL bSound)
{
    // Holds both the text and its sound, and is destroyed when the function returns. That is why a
    // sound that does not loop is marked fire-and-forget before it is played.
    STR_RES str;
    CTlkTable* pTlk = FeedBackTlk();
    if (pTlk == nullptr) {
        return CString();
    }
    pTlk->Fetch(strref, str);
    // An empty resource name means that the entry has no sound.
    if (bSound && str.GetSoundName() != CResRef()) {
        if (!str.cSound.m_bLooping) {
            str.cSound.SetFireForget(TRUE);
        }
        str.cSound.SetChannel(CGameSprite::FEEDBACK_SOUND_CHANNEL, s.m_pArea);
        str.cSound.PlayAt(s.m_pos.x, s.m_pos.y, 0, FALSE);
    }
    return str.szText;
}

// Takes ownership of the message: it goes to the handler's queue, or is deleted at once when there
// is no application to queue it. Callers must set every field beforehand and not touch the pointer
// afterwards.
void FeedBackSend(CMessage* pMessage)
{
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

} // namespace

// The meaning of a2 to a6 and sText depends on the code; several codes take a5 as a STRREF. The
// code is looked up in the party table, then as 67, then in the general table, and last in the
// switch, and the first place that knows it ends the call.
void CGameSprite::FeedBack(WORD nCode, LONG a2, LONG a3, LONG a4, LONG a5, LONG a6, const CString& sText)
{
    // Recording stands before the test for a game, so calls are noted even when nothing can be
    // shown. Only the code, a2 and a5 are kept.
    if (m_bRecordFeedBack) {
        m_aFeedBackCalls.push_back(SFeedBackCall { nCode, a2, a5 });
    }
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    // Past this point g_pTavrelTessel is known to be non-null, which the later cases rely on when
    // they use it without a test.
    if (pGame == nullptr) {
        return;
    }
    const DWORD nMode = pGame->GetGameSave().m_mode;
    // In these two modes the whole call is also stored, arguments and text, as a record added to
    // m_deferredFeedback. The block does not return, so the code is still handled below in the
    // same call. Codes 36, 48 and 50 are never stored.
    if ((nMode == 0x182 || nMode == 0x502) && nCode != 36 && nCode != 48 && nCode != 50) {
        auto* pRecord = new CDeferredFeedback;
        pRecord->m_nCode = nCode;
        pRecord->m_n1 = a2;
        pRecord->m_n2 = a3;
        pRecord->m_n3 = a4;
        pRecord->m_n4 = a5;
        pRecord->m_n5 = a6;
        pRecord->m_sText = sText;
        m_deferredFeedback.AddTail(pRecord);
    }

    const DWORD dwLevel = pGame->m_cOptions.m_nEffectTextLevel;
    const COLORREF rgbName = SwingRules::FeedbackNameColor(*this);
    const LONG nNameRef = GetNameRef();
    // Sends the two references rather than fetched text. The sound flag has to be set before
    // FeedBackSend, which may delete the message.
    auto showShared = [&](STRREF strref) {
        auto* pMessage = new CMessageDisplayTextRef(
            static_cast<STRREF>(nNameRef), strref, rgbName, FEEDBACK_TEXT_COLOR, -1, m_id, m_id);
        pMessage->m_bPlaySound = 1;
        FeedBackSend(pMessage);
    };
    // Takes a line that is already joined; any sound belonging to it was started by the
    // FeedBackText calls that built it. bThirdFlag becomes m_bShowInMode502, and only code 50
    // passes 1.
    auto showComposed = [&](const CString& sLine, COLORREF rgbText, BYTE bThirdFlag) {
        auto* pMessage = new CMessageDisplayText(GetName(), sLine, rgbName, rgbText, -1, m_id, m_id);
        pMessage->m_bShowInMode502 = bThirdFlag;
        FeedBackSend(pMessage);
    };
    auto soundSet = [&](BYTE nEntry) { FeedBackSend(new CMessagePlaySoundSet(nEntry, 1, 0, m_id, m_id)); };
    // Runs in the order sound, text, sound-set entry, and only the text depends on the option.
    // With dwLevel 0x10, code 2 (bit 0x2) gives 0x10 & 0x2 = 0, so its line is left out but
    // sound-set entry 37 is still sent.
    auto showRow = [&](const SFeedBackRow& row) {
        if (row.szSound != nullptr) {
            FeedBackSend(new CMessagePlaySound(CResRef(row.szSound), TRUE, m_id, m_id));
        }
        if (row.dwBit == 0 || (dwLevel & row.dwBit) != 0) {
            if (row.eShow == SHOW_LOCAL) {
                DisplayTextRef(nNameRef, row.strText, rgbName, FEEDBACK_TEXT_COLOR);
            } else {
                showShared(row.strText);
            }
        }
        if (row.nSoundSet != 0) {
            soundSet(row.nSoundSet);
        }
    };

    for (const SFeedBackRow& row : FEEDBACK_PARTY_ROWS) {
        if (row.nCode == nCode) {
            if (SwingRules::IsPartyOrFamiliar(*this)) {
                showRow(row);
            }
            // Returns for other creatures too, so a party code gives them neither text nor sound:
            // code 23 does not play ACT_07 for them.
            return;
        }
    }
    // Kept out of the party table because its text needs a token. TARGET is set from a5 before
    // text 61393 is fetched, and no option bit gates the line.
    if (nCode == 67) {
        if (SwingRules::IsPartyOrFamiliar(*this)) {
            CTlkTable* pTlk = FeedBackTlk();
            if (pTlk != nullptr) {
                pTlk->SetToken("TARGET", FeedBackText(*this, static_cast<STRREF>(a5), FALSE));
            }
            showComposed(FeedBackText(*this, 61393, TRUE), FEEDBACK_TEXT_COLOR, 0);
        }
        return;
    }
    // Rows whose text is fixed; they need none of the arguments, only the code.
    for (const SFeedBackRow& row : FEEDBACK_ROWS) {
        if (row.nCode == nCode) {
            showRow(row);
            return;
        }
    }

    switch (nCode) {
    case 1: {
        if ((dwLevel & 0x2) == 0) {
            return;
        }
        // Indexed by the multiplier less 2, so the eight entries cover 2 to 9: 2 gives 16471 and 7
        // gives 74094. The range test below must change together with the length of this table. A
        // multiplier outside it sends reference -1 instead of reading past the array.
        static const STRREF BACKSTAB[] = { 16471, 16472, 16473, 16474, 16475, 74094, 74095, 74096 };
        const LONG nMultiplier = GetActiveStats()->m_nStat56;
        showShared(
            nMultiplier >= 2 && nMultiplier <= 9 ? BACKSTAB[nMultiplier - 2] : static_cast<STRREF>(-1));
        return;
    }
    case 4: {
        if ((dwLevel & 0x1) == 0) {
            return;
        }
        CString sRoll;
        // a4 is the starting number and a2 the total. Two formats keep the middle number from
        // being negative: a4 = 12 with a2 = 15 gives "12 + 3 = 15", and with a2 = 9 gives "12 - 3
        // = 9". Equal values show "+ 0".
        if (a2 >= a4) {
            sRoll.Format(
                "%d + %d = %d", static_cast<int>(a4), static_cast<int>(a2 - a4), static_cast<int>(a2));
        } else {
            sRoll.Format(
                "%d - %d = %d", static_cast<int>(a4), static_cast<int>(a4 - a2), static_cast<int>(a2));
        }
        CString sLine = FeedBackText(*this, a6 != 0 ? 8715 : 14643, TRUE) + sRoll;
        const CString sResult = FeedBackText(*this, a3 != 0 ? 16460 : 16461, TRUE);
        // The separator is added only when there is a result text to follow it.
        if (!sResult.IsEmpty()) {
            sLine += " : " + sResult;
        }
        showComposed(sLine, FEEDBACK_TEXT_COLOR, 0);
        return;
    }
    case 5:
    case 70: {
        if ((dwLevel & 0x4) == 0) {
            return;
        }
        CString sLine;
        // The two codes differ only in this lead text. It is fetched before a2 is tested, so its
        // sound plays even when a2 is 0 and the text is left out.
        const CString sLead = FeedBackText(*this, nCode == 5 ? 16464 : 64333, TRUE);
        if (!sLead.IsEmpty() && a2 != 0) {
            sLine = sLead;
        }
        const CString sText5 = FeedBackText(*this, static_cast<STRREF>(a5), TRUE);
        if (!sText5.IsEmpty()) {
            sLine += " " + sText5;
        }
        // sText only ever follows another part and never makes a line alone. With lead "A", a5
        // text "B" and sText "C" the line is "A B : C"; with neither lead nor a5 text nothing is
        // shown.
        if (!sLine.IsEmpty() && !sText.IsEmpty()) {
            sLine += " : " + sText;
        }
        if (!sLine.IsEmpty()) {
            showComposed(sLine, FEEDBACK_TEXT_COLOR, 0);
        }
        return;
    }
    case 6:
    case 71: {
        if ((dwLevel & 0x4) == 0) {
            return;
        }
        CString sOther;
        const DWORD dwRef = static_cast<DWORD>(a5);
        // a5 is either a STRREF or a party slot coded as -2 to -7. As unsigned numbers those six
        // are 0xFFFFFFF9 to 0xFFFFFFFE, hence the comparison; -1 is tested separately because it
        // lies above them and counts as a STRREF.
        if (a5 == -1 || dwRef < 0xFFFFFFF9u) {
            sOther = FeedBackText(*this, static_cast<STRREF>(a5), FALSE);
        } else {
            // Decodes the slot: -2 gives 0, -4 gives 2 and -7 gives 5.
            const LONG id = pGame->GetCharacterSlot(-a5 - 2);
            CGameObject* pObject = nullptr;
            // A share that was granted must be released with the same id and thread, whatever the
            // object's type, so the release stands outside the type test. The name is taken while
            // the share is held. If no sprite is found, sOther stays empty and the line is shown
            // without a name.
            if (id != -1
                && pGame->GetObjectArray().GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, -1)
                    == CGameObjectArray::SUCCESS) {
                if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
                    sOther = static_cast<CGameSprite*>(pObject)->GetName();
                }
                pGame->GetObjectArray().ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
            }
        }
        showComposed(
            FeedBackText(*this, nCode == 6 ? 16465 : 64334, TRUE) + " " + sOther, FEEDBACK_TEXT_COLOR, 0);
        return;
    }
    case 7:
        if ((dwLevel & 0x4) != 0) {
            // The two texts are joined with nothing between them; a2 picks the second.
            showComposed(FeedBackText(*this, static_cast<STRREF>(a5), TRUE)
                    + FeedBackText(*this, a2 != 0 ? 16469 : 16470, TRUE),
                FEEDBACK_TEXT_COLOR, 0);
        }
        return;
    case 14:
    case 15: {
        // References choose the pair of fields for the code, so the two notices are held back
        // independently of each other.
        BOOL& bShown = nCode == 14 ? m_bFeedback14Shown : m_bFeedback15Shown;
        LONG& nCountdown = nCode == 14 ? m_nFeedback14Countdown : m_nFeedback15Countdown;
        // With a2 = 1 the notice is always repeated; otherwise it needs the flag clear and the
        // countdown at 0. So a first call with a2 = 0 shows it, and a second one right after is
        // silent. With the option bit off neither field changes, so the notice is not used up.
        if ((dwLevel & 0x10) != 0 && (a2 == 1 || (!bShown && nCountdown == 0))) {
            bShown = TRUE;
            nCountdown = 100;
            showShared(nCode == 14 ? 19503 : 19504);
        }
        return;
    }
    case 16:
        showShared(static_cast<STRREF>(a5));
        return;
    case 36: {
        const void* pActive = g_pTavrelTessel->m_pActiveEngine;
        // The null test matters: without it, a null active engine would match a null
        // character-creation engine and silence the notice.
        if (pActive != nullptr && pActive == static_cast<const void*>(g_pTavrelTessel->m_pEngineCreateChar)) {
            return;
        }
        CTlkTable* pTlk = FeedBackTlk();
        if (pTlk != nullptr) {
            // The token has to be in place before the notice text named by a2 is fetched.
            pTlk->SetToken(SPECIALABILITYNAME, FeedBackText(*this, static_cast<STRREF>(a5), FALSE));
        }
        const CString sNotice = FeedBackText(*this, static_cast<STRREF>(a2), FALSE);
        CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
        if (pWorld != nullptr) {
            // Written straight to the world screen of this machine, not through the message queue.
            pWorld->DisplayTextColored(GetName(), sNotice, rgbName, FEEDBACK_TEXT_COLOR, -1, FALSE);
        }
        // The sound is left out while the character engine is active; it does not depend on the
        // world screen being there.
        if (pActive != static_cast<const void*>(g_pTavrelTessel->m_pEngineCharacter)) {
            FeedBackSend(new CMessagePlaySound(CResRef("GAM_11"), TRUE, m_id, m_id));
        }
        return;
    }
    case 49:
        if ((dwLevel & 0x10) != 0) {
            // An a5 of 0 or -1 names no text of its own, so the general text 23169 stands in.
            DisplayTextRef(nNameRef, a5 != 0 && a5 != -1 ? static_cast<STRREF>(a5) : 23169, rgbName,
                FEEDBACK_TEXT_COLOR);
        }
        return;
    case 50: {
        if ((dwLevel & 0x10) == 0) {
            return;
        }
        CString sAmount;
        sAmount.Format("%d", static_cast<int>(a2));
        CTlkTable* pTlk = FeedBackTlk();
        if (pTlk != nullptr) {
            pTlk->SetToken(EXPERIENCEAMOUNT, sAmount);
        }
        // The one composed line sent with the mode flag set, and its code is also among those
        // never deferred above.
        showComposed(FeedBackText(*this, 46858, TRUE), FEEDBACK_BONUS_COLOR, 1);
        return;
    }
    case 51:
        DisplayTextRef(nNameRef, a2 == 1 ? 74090 : 20969, rgbName, FEEDBACK_TEXT_COLOR);
        return;
    case 79: {
        CString sLevel;
        // The token carries the size without its sign, and the sign picks the text instead: a2 =
        // -3 gives "3" with 73545, a2 = 3 gives "3" with 73544. Zero goes with the negative text.
        sLevel.Format("%d", static_cast<int>(a2 < 1 ? -a2 : a2));
        CTlkTable* pTlk = FeedBackTlk();
        if (pTlk != nullptr) {
            pTlk->SetToken("LEVELDIF", sLevel);
        }
        showComposed(FeedBackText(*this, a2 < 1 ? 73545 : 73544, TRUE), FEEDBACK_BONUS_COLOR, 0);
        return;
    }
    case 52260: {
        if ((dwLevel & 0x10) == 0) {
            return;
        }
        // Here the code is also the STRREF of the main text. The text of a5 follows after a space
        // if it has one.
        CString sLine = FeedBackText(*this, 52260, TRUE);
        const CString sMore = FeedBackText(*this, static_cast<STRREF>(a5), TRUE);
        if (!sMore.IsEmpty()) {
            sLine += " " + sMore;
        }
        showComposed(sLine, FEEDBACK_TEXT_COLOR, 0);
        return;
    }
    // An unknown code shows nothing, though it may already have been recorded or deferred above.
    default:
        return;
    }
}
