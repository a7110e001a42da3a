// CGameSprite: the sound set and its voice lines. A creature's sound set is 100 talk-table
// references in its creature-file header; the game asks for a line by sound type (1 to 44), the
// creature checks whether it may speak, picks an entry of the type's run (at random, in turn, or
// the order acknowledgements' cycle), puts a player character's custom sound in, plays it on its
// voice channel and shows the text in the message window.
//
// Game-loop thread, under the creature's deny (the caller holds it through the object table).
#include "CGameSprite.h"

#include <algorithm>
#include <cstdlib>

#include "CAnimationBase.h"
#include "CDimm.h"
#include "CGameArea.h"
#include "CGameText.h"
#include "CKeyTable.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "SwingRules.h"
#include "TsLog.h"

namespace {

constexpr STRREF SOUNDSET_ERROR_CANNOT_SPEAK = 29725;
constexpr DWORD STATE_SLEEPING = 0x1;
constexpr DWORD STATE_SPEECHLESS = 0x20;
constexpr DWORD STATE_FROZEN_DEATH = 0x40;
constexpr DWORD STATE_STONE_DEATH = 0x80;
constexpr DWORD STATE_DEAD = 0x800;
constexpr DWORD STATE_SILENCED = 0x1000;
constexpr DWORD STATE_MUTED = 0x2000;
constexpr BYTE EA_PLAYER_CHARACTER = 2;
constexpr COLORREF TEXT_COLOR_PLAYER = 0xD7C8A0;
constexpr COLORREF TEXT_COLOR_OTHER = 0xBED7D7;
constexpr LONG TALKING_TICKS_MAX = 300;
constexpr SHORT BATTLE_CRY_TIME = 90;
constexpr DWORD SHARED_BATTLE_CRY_UPDATES = 30;
constexpr LONG IDLE_LINE_RANGE_SQUARED = 1048576;
constexpr INT ANIMATION_LIST_BATTLE_CRY = 17;
constexpr INT ANIMATION_LIST_SELECTION = 18;
constexpr BYTE SOUND_SELECTION_FIRST = 26;
constexpr BYTE SOUND_SELECTION_COUNT = 6;
constexpr BYTE SOUND_COMMAND_FIRST = 32;
constexpr BYTE SOUND_COMMAND_COUNT = 7;
constexpr BYTE SOUND_SPECIAL_FIRST = 63;
constexpr BYTE SOUND_SPECIAL_COUNT = 2;
constexpr BYTE SOUND_HURT_CACHED = 18;

enum EChoice : BYTE { CHOICE_RANDOM, CHOICE_IN_TURN, CHOICE_COMMAND };
// A: the voice channel with the area; B: channel 6 with the area for a voice channel of 13, else
// the voice channel without area; C: channel 13 with the area for 13, else as B.
enum EChannel : BYTE { CHANNEL_A, CHANNEL_B, CHANNEL_C };

struct SSoundType {
    BYTE nFirst;
    BYTE nCount;
    EChoice eChoice;
    EChannel eChannel;
    BOOL bFlat; // played without position even for creatures that are not player characters
    BOOL bCached; // the pre-fetched line of m_soundSet
};

// Types 1 to 44 (index 0 unused).
const SSoundType SOUND_TYPES[45] = {
    { 0, 0, CHOICE_RANDOM, CHANNEL_A, FALSE, FALSE },
    { 0, 1, CHOICE_RANDOM, CHANNEL_B, TRUE, FALSE }, // 1 (dialog greeting; see PickEntry)
    { 1, 1, CHOICE_RANDOM, CHANNEL_C, FALSE, FALSE }, // 2 morale failure
    { 2, 1, CHOICE_RANDOM, CHANNEL_A, FALSE, FALSE },
    { 3, 1, CHOICE_RANDOM, CHANNEL_A, FALSE, FALSE },
    { 4, 1, CHOICE_RANDOM, CHANNEL_A, FALSE, FALSE },
    { 5, 1, CHOICE_RANDOM, CHANNEL_C, FALSE, FALSE }, // 6
    { 6, 1, CHOICE_RANDOM, CHANNEL_A, FALSE, FALSE },
    { 7, 1, CHOICE_RANDOM, CHANNEL_A, FALSE, FALSE },
    { 8, 1, CHOICE_RANDOM, CHANNEL_A, FALSE, FALSE },
    { 9, 5, CHOICE_RANDOM, CHANNEL_A, FALSE, FALSE }, // 10 battle cry
    { 14, 4, CHOICE_RANDOM, CHANNEL_A, FALSE, FALSE }, // 11
    { 18, 1, CHOICE_RANDOM, CHANNEL_C, FALSE, TRUE }, // 12
    { 19, 1, CHOICE_RANDOM, CHANNEL_C, FALSE, FALSE }, // 13 dying
    { 20, 1, CHOICE_RANDOM, CHANNEL_C, FALSE, FALSE }, // 14
    { 21, 1, CHOICE_RANDOM, CHANNEL_A, FALSE, FALSE },
    { 22, 1, CHOICE_RANDOM, CHANNEL_A, FALSE, FALSE },
    { 23, 1, CHOICE_RANDOM, CHANNEL_A, FALSE, FALSE },
    { 24, 1, CHOICE_RANDOM, CHANNEL_A, FALSE, FALSE },
    { 25, 1, CHOICE_RANDOM, CHANNEL_A, FALSE, FALSE }, // 19
    { 26, 6, CHOICE_IN_TURN, CHANNEL_B, TRUE, TRUE }, // 20 selection
    { 26, 6, CHOICE_RANDOM, CHANNEL_B, TRUE, TRUE }, // 21
    { 32, 7, CHOICE_COMMAND, CHANNEL_B, FALSE, FALSE }, // 22 order acknowledgement
    { 63, 2, CHOICE_RANDOM, CHANNEL_B, TRUE, FALSE }, // 23
    { 39, 5, CHOICE_RANDOM, CHANNEL_A, TRUE, FALSE }, // 24
    { 44, 3, CHOICE_RANDOM, CHANNEL_A, FALSE, FALSE }, // 25
    { 47, 3, CHOICE_RANDOM, CHANNEL_A, FALSE, FALSE },
    { 50, 3, CHOICE_RANDOM, CHANNEL_A, FALSE, FALSE },
    { 53, 1, CHOICE_RANDOM, CHANNEL_A, FALSE, FALSE },
    { 54, 1, CHOICE_RANDOM, CHANNEL_A, FALSE, FALSE },
    { 55, 20, CHOICE_RANDOM, CHANNEL_A, FALSE, FALSE }, // 30
    { 55, 3, CHOICE_RANDOM, CHANNEL_A, FALSE, FALSE },
    { 58, 3, CHOICE_RANDOM, CHANNEL_A, FALSE, FALSE },
    { 61, 1, CHOICE_RANDOM, CHANNEL_A, FALSE, FALSE }, // 33 dialog start
    { 62, 1, CHOICE_RANDOM, CHANNEL_A, FALSE, FALSE },
    { 69, 5, CHOICE_RANDOM, CHANNEL_C, FALSE, FALSE }, // 35 idle line
    { 63, 2, CHOICE_RANDOM, CHANNEL_A, FALSE, FALSE }, // 36
    { 65, 1, CHOICE_RANDOM, CHANNEL_A, FALSE, FALSE }, // 37
    { 66, 1, CHOICE_RANDOM, CHANNEL_A, FALSE, FALSE },
    { 67, 1, CHOICE_RANDOM, CHANNEL_A, FALSE, FALSE },
    { 68, 1, CHOICE_RANDOM, CHANNEL_A, FALSE, FALSE },
    { 69, 1, CHOICE_RANDOM, CHANNEL_A, FALSE, FALSE },
    { 70, 1, CHOICE_RANDOM, CHANNEL_A, FALSE, FALSE },
    { 71, 1, CHOICE_RANDOM, CHANNEL_A, FALSE, FALSE },
    { 72, 1, CHOICE_RANDOM, CHANNEL_A, FALSE, FALSE }, // 44
};

constexpr BYTE SOUND_TYPE_FIRST = 1;
constexpr BYTE SOUND_TYPE_LAST = 44;
constexpr BYTE SOUND_GREETING = 1;
constexpr BYTE SOUND_BATTLE_CRY = 10;
constexpr BYTE SOUND_HURT = 11;
constexpr BYTE SOUND_DYING = 13;
constexpr BYTE SOUND_SELECTION = 20;
constexpr BYTE SOUND_ACKNOWLEDGE = 22;
constexpr BYTE SOUND_IDLE = 35;

// The update at which a creature outside the party last started the shared battle-cry wait (one
// such cry per 30 updates among all of them); game-loop thread only.
DWORD g_nSharedBattleCryUpdate = 0;
BOOL g_bSharedBattleCryStarted = FALSE;

COmnGame* SoundGame() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr; }

// One line in the error log.
void LogSoundSet(const CString& sLine)
{
    LogLineWhenOn(&g_errFile, sLine);
}

// A random value 0 .. n - 1 from the C library's 15-bit generator.
INT SoundRandom(INT n) { return static_cast<INT>((static_cast<LONGLONG>(std::rand() & 0x7FFF) * n) >> 15); }

BOOL EmptyStrRef(STRREF strref) { return strref == 0 || strref == STRREF_NOSTRREF; }

// The "CSOUND" cell of a sound-set index, trimmed, without its "!" (*pbOptional tells whether it
// had one); "*" (also the table's default) means the custom set has no such line.
CString CustomSoundCell(INT nIndex, BOOL* pbOptional)
{
    *pbOptional = FALSE;
    COmnGame* pGame = SoundGame();
    if (pGame == nullptr || nIndex < 0 || nIndex >= CGameSprite::NUM_SOUND_SET) {
        return CString("*");
    }
    CString sCell;
    *pbOptional = pGame->m_ruleTables.GetSoundSetEntry(sCell, static_cast<BYTE>(nIndex));
    sCell.TrimLeft();
    sCell.TrimRight();
    return sCell;
}

void CopyLine(const STR_RES& from, STR_RES& to)
{
    to.Clear();
    to.szText = from.szText;
    const CResRef sound = from.GetSoundName();
    if (!sound.IsEmpty()) {
        to.SetSound(sound);
    }
}

// The chosen entry of a sound type's run, advancing the counters the choice advances; -1 when the
// run has no usable entry (except the order acknowledgement, which always names an entry).
// bChooseOnly: the form of ChooseSoundSetIndex (a special acknowledgement then resets both the
// ordinary count and the cycle every time).
INT PickEntry(CGameSprite& s, BYTE nType, BOOL bChooseOnly)
{
    const SSoundType& type = SOUND_TYPES[nType];
    if (nType == SOUND_GREETING) {
        // The greeting: entry 0 when it names a line with a sound, else the selection lines in turn.
        if (s.CountSoundSetEntries(0, 1) > 0) {
            STR_RES line;
            s.FetchSoundSetLine(0, line, FALSE);
            if (!line.GetSoundName().IsEmpty()) {
                return 0;
            }
        }
        const SHORT n = s.CountSoundSetEntries(SOUND_SELECTION_FIRST, SOUND_SELECTION_COUNT);
        if (n <= 0) {
            return -1;
        }
        const INT nIndex = SOUND_SELECTION_FIRST + s.m_nSoundSetCycle % n;
        s.m_nSoundSetCycle++;
        return nIndex;
    }
    if (type.eChoice == CHOICE_COMMAND) {
        if (s.m_nCommandCount <= 8) {
            const SHORT n = s.CountSoundSetEntries(SOUND_COMMAND_FIRST, SOUND_COMMAND_COUNT);
            const INT nIndex = SOUND_COMMAND_FIRST + (n > 0 ? s.m_nCommandCycle % n : 0);
            s.m_nCommandCycle++;
            s.m_nCommandCount++;
            return nIndex;
        }
        const INT nIndex = SOUND_SPECIAL_FIRST + s.m_nCommandSpecial;
        s.m_nCommandSpecial++;
        if (s.m_nCommandSpecial >= s.CountSoundSetEntries(SOUND_SPECIAL_FIRST, SOUND_SPECIAL_COUNT)) {
            s.m_nCommandSpecial = 0;
            s.m_nCommandCount = 0;
        }
        if (bChooseOnly) {
            s.m_nCommandCount = 0;
        }
        s.m_nCommandCycle = 0;
        return std::min(nIndex, CGameSprite::NUM_SOUND_SET - 1);
    }
    const SHORT n = s.CountSoundSetEntries(type.nFirst, type.nCount);
    if (n <= 0) {
        return -1;
    }
    if (type.eChoice == CHOICE_IN_TURN) {
        const INT nIndex = type.nFirst + s.m_nSoundSetCycle % n;
        s.m_nSoundSetCycle++;
        return nIndex;
    }
    return type.nFirst + SoundRandom(n);
}

// The message window's line under the speaker's name (the custom name, or the text of the name
// reference, which GetName keeps in m_sName) in its name colour.
void ShowLine(CGameSprite& s, const CString& sText, COLORREF rgbText)
{
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    if (pWorld != nullptr) {
        pWorld->DisplayTextColored(s.GetName(), sText, SwingRules::FeedbackNameColor(s), rgbText, -1, FALSE);
    }
}

// The speaking time of a started sound: its length in fifteenths of a second, at most 300.
LONG TalkingTicks(CSound& sound)
{
    return std::min<LONG>(static_cast<LONG>(sound.GetPlayTime() / 33 / 2), TALKING_TICKS_MAX);
}

// Whether the creature is in the visible area within 1024 pixels of the view's centre.
BOOL NearViewCentre(CGameSprite& s)
{
    COmnGame* pGame = SoundGame();
    if (pGame == nullptr || s.m_pArea == nullptr || pGame->GetVisibleArea() != s.m_pArea) {
        return FALSE;
    }
    LONG x = 0;
    LONG y = 0;
    s.m_pArea->m_cOmnara.GetViewPosition(x, y);
    const RECT& r = s.m_pArea->m_cOmnara.rViewPort;
    const LONGLONG dx = static_cast<LONGLONG>(x + (r.right - r.left) / 2) - s.m_pos.x;
    const LONGLONG dy = static_cast<LONGLONG>(y + (r.bottom - r.top) / 2) - s.m_pos.y;
    return dx * dx + dy * dy <= IDLE_LINE_RANGE_SQUARED;
}

// A random sound of one of the animation's sound lists (the battle cry and selection fallbacks).
void PlayAnimationSound(CGameSprite& s, INT nList)
{
    CAnimationBase* pAnimation = s.GetAnimation();
    if (pAnimation == nullptr) {
        return;
    }
    pAnimation->m_soundLists[nList].PickRandom();
    pAnimation->m_soundLists[nList].Play(-1, &s);
}

} // namespace

void CGameSprite::ResetSharedBattleCry()
{
    g_bSharedBattleCryStarted = FALSE;
    g_nSharedBattleCryUpdate = 0;
}

BOOL CGameSprite::CanPlaySoundSet(BOOL bDying, STRREF* pError)
{
    if (pError != nullptr) {
        *pError = STRREF_NOSTRREF;
    }
    const CDerivedStats* pStats = GetActiveStats();
    const DWORD dwState = pStats->m_generalState;
    if (!m_bScheduled || !m_bEnabled || !m_bActive || (dwState & STATE_SILENCED) != 0) {
        return FALSE;
    }
    const DWORD nAnimation = GetAnimationId();
    if ((dwState & STATE_SLEEPING) != 0 && !(nAnimation >= 0x4400 && nAnimation <= 0x4FFF)) {
        return FALSE;
    }
    if (!bDying && (dwState & (STATE_DEAD | STATE_STONE_DEATH | STATE_FROZEN_DEATH)) != 0) {
        return FALSE;
    }
    if ((dwState & STATE_SPEECHLESS) != 0 || pStats->m_nStat58 != 0) {
        return FALSE;
    }
    // While time is stopped only the one who stopped it and those its stop does not hold speak.
    if (TimeStoppedForMe()) {
        return FALSE;
    }
    if (!m_bInterruptible) {
        return FALSE;
    }
    if ((dwState & STATE_MUTED) != 0) {
        if (pError != nullptr) {
            *pError = SOUNDSET_ERROR_CANNOT_SPEAK;
        }
        return FALSE;
    }
    return TRUE;
}

SHORT CGameSprite::CountSoundSetEntries(INT nFirst, INT nCount)
{
    SHORT n = 0;
    const BOOL bCustom = !m_resRefSoundPrefix.IsEmpty();
    for (INT i = nFirst; i < nFirst + nCount && i >= 0 && i < NUM_SOUND_SET; i++) {
        if (bCustom) {
            // An optional file always counts; "*" ends the run.
            BOOL bOptional = FALSE;
            const CString sCell = CustomSoundCell(i, &bOptional);
            if (!bOptional && sCell == "*") {
                break;
            }
        } else if (EmptyStrRef(m_baseStats.m_soundSet[i])) {
            break;
        }
        n++;
    }
    return n;
}

void CGameSprite::FetchSoundSetLine(INT nIndex, STR_RES& line, BOOL bLogMissing)
{
    line.Clear();
    if (nIndex < 0 || nIndex >= NUM_SOUND_SET || g_pTavrelTessel == nullptr) {
        return;
    }
    // An empty entry (-1 or 0) is an empty line: 0 would fetch the talk table's first text.
    if (!EmptyStrRef(m_baseStats.m_soundSet[nIndex])) {
        g_pTavrelTessel->m_cTlkTable.Fetch(m_baseStats.m_soundSet[nIndex], line);
    }
    if (m_resRefSoundPrefix.IsEmpty()) {
        return;
    }
    // A player character's own voice: the prefix and the "CSOUND" suffix of the entry. A suffix
    // marked "!" is used only when its file exists.
    BOOL bOptional = FALSE;
    const CString sSuffix = CustomSoundCell(nIndex, &bOptional);
    if (!bOptional && sSuffix == "*") {
        return;
    }
    const CString sName = CString(m_resRefSoundPrefix.GetResRefStr()) + sSuffix;
    const CResRef name(sName);
    if (bOptional) {
        CKeyTable* pKeys = g_pTessel != nullptr ? g_pTessel->cDimm.GetKeyTable() : nullptr;
        if (pKeys == nullptr || pKeys->FindKey(name, 4, FALSE) == nullptr) {
            if (bLogMissing) {
                CString s;
                s.Format("Tavrel: sound set: optional custom sound %s.WAV not found\n", static_cast<const char*>(sName));
                LogSoundSet(s);
            }
            return;
        }
    }
    line.szText.Empty();
    line.ClearSound();
    line.SetSound(name);
}

void CGameSprite::CacheSoundSetTexts()
{
    if (g_pTavrelTessel == nullptr) {
        return;
    }
    auto cache = [this](INT i) {
        m_soundSet[i].Clear();
        if (!EmptyStrRef(m_baseStats.m_soundSet[i])) {
            g_pTavrelTessel->m_cTlkTable.Fetch(m_baseStats.m_soundSet[i], m_soundSet[i]);
        }
    };
    cache(SOUND_HURT_CACHED);
    for (INT i = SOUND_SELECTION_FIRST; i < SOUND_SELECTION_FIRST + SOUND_SELECTION_COUNT; i++) {
        cache(i);
    }
}

BYTE CGameSprite::ChooseSoundSetIndex(BYTE nType)
{
    if (nType < SOUND_TYPE_FIRST || nType > SOUND_TYPE_LAST || nType == SOUND_IDLE) {
        CString s;
        s.Format("Tavrel: sound set: no line of sound type %d to choose\n", static_cast<int>(nType));
        LogSoundSet(s);
        return 0;
    }
    const INT nIndex = PickEntry(*this, nType, TRUE);
    return static_cast<BYTE>(nIndex >= 0 ? nIndex : SOUND_TYPES[nType].nFirst);
}

void CGameSprite::PlaySoundSet(BYTE nSoundType, BOOL bShowText, BOOL bSetSpeakingTime, BOOL bForce)
{
    if (nSoundType < SOUND_TYPE_FIRST || nSoundType > SOUND_TYPE_LAST) {
        CString s;
        s.Format("Tavrel: sound set: sound type %d is unknown: nothing is played\n", static_cast<int>(nSoundType));
        LogSoundSet(s);
        return;
    }
    if (!CanPlaySoundSet(nSoundType == SOUND_DYING, nullptr)) {
        return;
    }
    COmnGame* pGame = SoundGame();
    if (pGame == nullptr) {
        return;
    }
    const CGameOptions& options = pGame->m_cOptions;
    const BOOL bParty = pGame->GetCharacterPortraitNum(m_id) != -1;
    const SSoundType& type = SOUND_TYPES[nSoundType];

    // The conditions of the types that speak only now and then.
    switch (nSoundType) {
    case SOUND_BATTLE_CRY: {
        if (!bParty) {
            const DWORD nNow = g_pTessel != nullptr ? g_pTessel->m_nUpdateCount : 0;
            if (g_bSharedBattleCryStarted && nNow - g_nSharedBattleCryUpdate < SHARED_BATTLE_CRY_UPDATES) {
                return;
            }
            g_bSharedBattleCryStarted = TRUE;
            g_nSharedBattleCryUpdate = nNow;
        }
        if (options.m_nAttackSounds == 0 || m_nBattleCryTime != 0) {
            return;
        }
        m_nBattleCryTime = BATTLE_CRY_TIME;
        if (CountSoundSetEntries(type.nFirst, type.nCount) <= 0) {
            PlayAnimationSound(*this, ANIMATION_LIST_BATTLE_CRY);
            return;
        }
        break;
    }
    case SOUND_HURT:
        if (m_nBattleCryTime != 0) {
            return;
        }
        m_nBattleCryTime = BATTLE_CRY_TIME;
        break;
    case SOUND_SELECTION: {
        const DWORD nFrequency = options.m_nSelectionSoundsFrequency;
        if (!bForce && !(nFrequency == 3 || (nFrequency == 2 && SoundRandom(5) == 0))) {
            return;
        }
        if (CountSoundSetEntries(type.nFirst, type.nCount) <= 0) {
            PlayAnimationSound(*this, ANIMATION_LIST_SELECTION);
            return;
        }
        break;
    }
    case SOUND_ACKNOWLEDGE: {
        const DWORD nFrequency = options.m_nCommandSoundsFrequency;
        if (!bForce && !(nFrequency == 3 || (nFrequency == 2 && m_bJustSelected))) {
            return;
        }
        break;
    }
    default:
        break;
    }

    const INT nIndex = PickEntry(*this, nSoundType, FALSE);
    if (type.eChoice == CHOICE_COMMAND) {
        m_bJustSelected = FALSE;
    }
    if (nIndex < 0) {
        return;
    }
    if (nSoundType == SOUND_IDLE && !NearViewCentre(*this)) {
        return;
    }

    STR_RES line;
    const BOOL bCachedEntry = type.bCached
        || (nSoundType == SOUND_GREETING && nIndex >= SOUND_SELECTION_FIRST);
    if (bCachedEntry) {
        CopyLine(m_soundSet[nIndex], line);
        if (!m_resRefSoundPrefix.IsEmpty()) {
            FetchSoundSetLine(nIndex, line, TRUE);
        }
    } else {
        FetchSoundSetLine(nIndex, line, TRUE);
    }

    // The channel and whether the line is heard at the creature's place.
    const INT nVoice = GetSoundChannel();
    INT nChannel = nVoice;
    BOOL bWithArea = TRUE;
    if (type.eChannel != CHANNEL_A) {
        if (nVoice == 13) {
            nChannel = type.eChannel == CHANNEL_B ? 6 : 13;
        } else {
            bWithArea = FALSE;
        }
    }
    line.szText.TrimLeft();
    line.szText.TrimRight();
    const BOOL bHasSound = !line.GetSoundName().IsEmpty();
    const BOOL bShow = bShowText && !line.szText.IsEmpty() && (options.m_displayVerbalText != 0 || !bHasSound);

    if (GetAIType().GetEA() == EA_PLAYER_CHARACTER) {
        if (bHasSound) {
            line.cSound.SetChannel(nChannel, bWithArea ? m_pArea : nullptr);
            if (!line.cSound.m_bLooping) {
                line.cSound.SetFireForget(TRUE);
            }
            if (line.cSound.Play(FALSE) && bSetSpeakingTime) {
                m_nTalkingTicks = TalkingTicks(line.cSound);
            }
        }
        if (bShow) {
            ShowLine(*this, line.szText, TEXT_COLOR_PLAYER);
        }
        return;
    }
    if (bHasSound) {
        const BOOL bSame = m_sndVoice.m_cResRef.GetResRef() == line.GetSoundName() && m_sndVoice.IsSoundPlaying(FALSE);
        if (!bSame) {
            m_sndVoice.Stop();
            m_sndVoice.m_cResRef.SetResRef(line.GetSoundName(), TRUE, FALSE);
            m_sndVoice.SetChannel(nChannel, bWithArea ? m_pArea : nullptr);
            const BOOL bStarted = bWithArea && m_pArea != nullptr && !type.bFlat
                ? m_sndVoice.PlayAt(m_pos.x, m_pos.y, 0, FALSE)
                : m_sndVoice.Play(FALSE);
            if (bStarted && bSetSpeakingTime) {
                m_nTalkingTicks = TalkingTicks(m_sndVoice);
            }
        }
    }
    if (bShow) {
        ShowLine(*this, line.szText, TEXT_COLOR_OTHER);
    }
}

void CGameSprite::PlaySoundSetLine(INT nIndex, BOOL bOverhead)
{
    if (!CanPlaySoundSet(nIndex == 19, nullptr) || nIndex < 0 || nIndex >= NUM_SOUND_SET) {
        return;
    }
    COmnGame* pGame = SoundGame();
    if (pGame == nullptr) {
        return;
    }
    STR_RES line;
    FetchSoundSetLine(nIndex, line, TRUE);
    line.szText.TrimLeft();
    line.szText.TrimRight();
    const BOOL bHasSound = !line.GetSoundName().IsEmpty();
    if (bHasSound) {
        line.cSound.SetChannel(GetSoundChannel(), m_pArea);
        line.cSound.SetFireForget(TRUE);
        const BOOL bStarted = GetAIType().GetEA() == EA_PLAYER_CHARACTER || m_pArea == nullptr
            ? line.cSound.Play(FALSE)
            : line.cSound.PlayAt(m_pos.x, m_pos.y, 0, FALSE);
        if (bStarted) {
            m_nTalkingTicks = TalkingTicks(line.cSound);
        }
    }
    const CGameOptions& options = pGame->m_cOptions;
    if (line.szText.IsEmpty() || !(options.m_displayVerbalText != 0 || !bHasSound)) {
        return;
    }
    if (!bOverhead || options.m_bDuplicateFloatingText != 0) {
        ShowLine(*this,
            line.szText,
            GetAIType().GetEA() == EA_PLAYER_CHARACTER ? TEXT_COLOR_PLAYER : TEXT_COLOR_OTHER);
    }
    if (bOverhead) {
        CGameText::ShowOver(this, line.szText);
    }
}

LONG CGameSprite::GetSoundSetLength(INT nIndex)
{
    if (nIndex < 0 || nIndex >= NUM_SOUND_SET) {
        return 0;
    }
    STR_RES line;
    FetchSoundSetLine(nIndex, line, FALSE);
    if (line.GetSoundName().IsEmpty()) {
        return 0;
    }
    return std::min<LONG>(static_cast<LONG>(line.cSound.GetPlayTime() / 33), TALKING_TICKS_MAX);
}
