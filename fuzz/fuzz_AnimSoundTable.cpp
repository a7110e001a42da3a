// Fuzzes an animation's sound table: the input holds the 2DA text of the table, written as the
// table of the animation key FUZZANIM of a small data set and read by
// CAnimationBase::LoadSoundTable; then sounds are picked and played on every list, and through
// the creature's current sequence, with sequences, lists and frames taken from the input. The
// bytes are
//   [0]        n, the number of step pairs that follow (at most 32, and at most what is there)
//   [1..2n]    the steps: a signed sequence or list number and a signed frame (-128: the
//              animation gives no frame)
//   [2n+1..]   the table text.
//
// Checked on every input:
//   - the 19 lists hold exactly what a plain reading of the table's rows gives: row 2k the sounds
//     of list k, row 2k + 1 their keys word for word (decimal, held at the ends of the 32-bit
//     range, 0 for a word that is no number), the first key read standing in for missing ones when
//     it is 1 or more, the table's default value skipped without taking a key, rows 38 and beyond
//     ignored;
//   - a pick on a list with entries picks one of them and arms one play, an empty list picks
//     nothing; a play answers TRUE exactly when the pick was played or is played now (its key is
//     the frame or the frame is -1), after which the list counts as played;
//   - picks and plays for lists and sequences outside 0 to 18 change nothing;
//   - nothing crashes, hangs or reads or writes outside memory (AddressSanitizer,
//     UndefinedBehaviorSanitizer), also for rows of 100,000 words, words like "99999999999" and
//     tables without key rows.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds: the tables of the
// animation tests, one of 40 rows, one with 100,000 words on a row, defaults, signs and huge keys.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "C2DArray.h"
#include "CAnimationBase.h"
#include "CGameSprite.h"
#include "FuzzRuleSet.h"
#include "FuzzSeeds.h"

namespace {

const char* const kTable = "FUZZANIM";
const size_t kMaxSteps = 32;

CFuzzRuleSet& Set()
{
    static CFuzzRuleSet* s_pSet = nullptr;
    if (s_pSet == nullptr) {
        s_pSet = new CFuzzRuleSet({ kTable }, {});
    }
    return *s_pSet;
}

// An animation whose body frame the input sets (-128: no answer, as the base gives).
class CFuzzAnimation : public CAnimationBase {
public:
    BYTE GetCurrentSequenceAndFrame(SHORT& sequence, SHORT& frame) override
    {
        if (m_nFrame == -128) {
            return FALSE;
        }
        sequence = 0;
        frame = m_nFrame;
        return TRUE;
    }
    SHORT m_nFrame = -128;
};

// ---- the plain reading --------------------------------------------------------------------------

const char* const kBlanks = " \t\r\n\v\f";

std::string Trimmed(const std::string& s)
{
    const size_t nFirst = s.find_first_not_of(kBlanks);
    if (nFirst == std::string::npos) {
        return std::string();
    }
    return s.substr(nFirst, s.find_last_not_of(kBlanks) - nFirst + 1);
}

// The words of a cell: split at single spaces, the rest trimmed after each word.
std::vector<std::string> Words(const std::string& sCell)
{
    std::vector<std::string> aWords;
    const std::string sText = Trimmed(sCell);
    size_t i = 0;
    while (i < sText.size()) {
        const size_t nBlank = sText.find(' ', i);
        if (nBlank == std::string::npos) {
            aWords.push_back(sText.substr(i));
            break;
        }
        aWords.push_back(sText.substr(i, nBlank - i));
        i = sText.find_first_not_of(kBlanks, nBlank);
        if (i == std::string::npos) {
            break;
        }
    }
    return aWords;
}

// A key word: an optional sign and at least one digit, held at the ends of the 32-bit range; 0
// for anything else.
int64_t Key(const std::string& sWord)
{
    size_t i = 0;
    bool bNegative = false;
    if (i < sWord.size() && (sWord[i] == '+' || sWord[i] == '-')) {
        bNegative = sWord[i] == '-';
        i++;
    }
    if (i >= sWord.size() || sWord[i] < '0' || sWord[i] > '9') {
        return 0;
    }
    int64_t nValue = 0;
    for (; i < sWord.size() && sWord[i] >= '0' && sWord[i] <= '9'; i++) {
        nValue = nValue * 10 + (sWord[i] - '0');
        if (nValue > (int64_t(1) << 40)) {
            nValue = int64_t(1) << 40;
        }
    }
    nValue = bNegative ? -nValue : nValue;
    if (nValue > INT32_MAX) {
        return INT32_MAX;
    }
    if (nValue < INT32_MIN) {
        return INT32_MIN;
    }
    return nValue;
}

// The name as a resource name stores it: 8 bytes, the first 8 characters with a-z upper-cased,
// zero-filled.
std::string Name(const std::string& sWord)
{
    std::string sName(8, '\0');
    for (size_t i = 0; i < 8 && i < sWord.size() && sWord[i] != '\0'; i++) {
        const char c = sWord[i];
        sName[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return sName;
}

struct Entry {
    std::string sName;
    int64_t nKey;
};

std::vector<std::vector<Entry>> PlainLists(const C2DArray& table)
{
    std::vector<std::vector<Entry>> aLists(CAnimationBase::SOUND_LIST_COUNT);
    const std::string sDefault(static_cast<const char*>(table.GetDefault()));
    const int nRows = table.GetHeight();
    for (int r = 0; r < nRows && r < CAnimationBase::SOUND_TABLE_ROWS; r += 2) {
        const std::vector<std::string> aNames
            = Words(static_cast<const char*>(table.GetAtPoint(CPoint(0, r))));
        const std::vector<std::string> aKeys = r + 1 < nRows
            ? Words(static_cast<const char*>(table.GetAtPoint(CPoint(0, r + 1))))
            : std::vector<std::string>();
        size_t nKey = 0;
        int64_t nFirstKey = -1;
        for (const std::string& sName : aNames) {
            if (sName == sDefault) {
                continue;
            }
            int64_t nValue;
            if (nKey < aKeys.size()) {
                nValue = Key(aKeys[nKey++]);
                if (nFirstKey == -1) {
                    nFirstKey = nValue;
                }
            } else {
                nValue = nFirstKey >= 1 ? nFirstKey : 0;
            }
            aLists[r / 2].push_back({ Name(sName), nValue });
        }
    }
    return aLists;
}

void CheckLists(const CAnimationBase& anim, const std::vector<std::vector<Entry>>& aWanted)
{
    for (int n = 0; n < CAnimationBase::SOUND_LIST_COUNT; n++) {
        const CSequenceSoundList& list = anim.m_soundLists[n];
        FuzzCheck(static_cast<size_t>(list.GetCount()) == aWanted[n].size());
        size_t i = 0;
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr; i++) {
            const CSequenceSound* pEntry = static_cast<const CSequenceSound*>(list.GetNext(pos));
            FuzzCheck(i < aWanted[n].size());
            FuzzCheck(std::string(reinterpret_cast<const char*>(pEntry->m_cResRef.GetBuffer()), 8)
                == aWanted[n][i].sName);
            FuzzCheck(pEntry->m_nKey == aWanted[n][i].nKey);
        }
    }
}

BOOL Holds(const CSequenceSoundList& list, const CSequenceSound* pEntry)
{
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        if (list.GetNext(pos) == pEntry) {
            return TRUE;
        }
    }
    return FALSE;
}

// The state of every list, to see that a step outside 0 to 18 leaves them alone.
std::vector<std::pair<const void*, BOOL>> States(const CAnimationBase& anim)
{
    std::vector<std::pair<const void*, BOOL>> aStates;
    for (const CSequenceSoundList& list : anim.m_soundLists) {
        aStates.push_back({ list.m_pPicked, list.m_bPlayed });
    }
    return aStates;
}

// ---- seeds --------------------------------------------------------------------------------------

std::string Table(const std::string& sDefault, const std::vector<std::string>& aRows)
{
    std::string sText = "2DA V1.0\n" + sDefault + "\nRESREF\n";
    for (const std::string& sRow : aRows) {
        sText += sRow + "\n";
    }
    return sText;
}

void AddSeed(const std::string& sCorpus, int n, const std::vector<std::pair<int8_t, int8_t>>& aSteps,
    const std::string& sText)
{
    std::vector<BYTE> aBytes;
    aBytes.push_back(static_cast<BYTE>(aSteps.size()));
    for (const auto& step : aSteps) {
        aBytes.push_back(static_cast<BYTE>(step.first));
        aBytes.push_back(static_cast<BYTE>(step.second));
    }
    aBytes.insert(aBytes.end(), sText.begin(), sText.end());
    WriteFuzzSeed(sCorpus, "seed-animsound-" + std::to_string(n), aBytes);
}

void AddSeeds(const std::string& sCorpus)
{
    const std::vector<std::pair<int8_t, int8_t>> aSteps
        = { { 0, -1 }, { 0, 5 }, { 1, 3 }, { 1, 7 }, { 2, -128 }, { 18, 0 }, { 19, 0 }, { -1, 0 }, { 25, 2 } };
    std::vector<std::string> aTexts = {
        Table("****", { "0 snda sndb sndc", "1 5" }),
        Table("****", { "0 snda  sndb", "1 3 7", "2 a", "3", "4 b ****", "5 -1 4" }),
        Table("****", { "0 snda **** sndb", "1 2 6", "2\tx\ty", "3 x 9z" }),
        Table("-1", { "0 a b c", "1 99999999999 -99999999999 +6", "2 abcdefghijk -1", "3 -1 -1 4" }),
        Table("****", { "0 a" }),
        "2DA V1.0\r\n****\r\nRESREF\r\n0 a b\r\n1 1\r\n",
        "2DA V1.0\n",
    };
    std::vector<std::string> aRows;
    for (int r = 0; r < 40; r += 2) {
        aRows.push_back(std::to_string(r) + " s" + std::to_string(r / 2) + " t" + std::to_string(r));
        aRows.push_back(std::to_string(r + 1) + " " + std::to_string(r / 2 + 1));
    }
    aTexts.push_back(Table("****", aRows));
    std::string sLong = "0";
    for (int i = 0; i < 100000; i++) {
        sLong += " w" + std::to_string(i % 1000);
    }
    aTexts.push_back(Table("****", { sLong, "1 1 2 3" }));
    int n = 0;
    for (const std::string& sText : aTexts) {
        AddSeed(sCorpus, n++, aSteps, sText);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    Set();
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize == 0 || nSize > 0x200000) {
        return 0;
    }
    size_t nSteps = pData[0];
    if (nSteps > kMaxSteps) {
        nSteps = kMaxSteps;
    }
    if (1 + 2 * nSteps > nSize) {
        nSteps = (nSize - 1) / 2;
    }
    const BYTE* pText = pData + 1 + 2 * nSteps;
    const size_t nText = nSize - 1 - 2 * nSteps;
    Set().WriteTable(kTable, pText, nText);

    CFuzzAnimation anim;
    anim.m_resRef = kTable;
    anim.LoadSoundTable();
    C2DArray table;
    table.LoadWithRowText(CResRef(kTable));
    CheckLists(anim, PlainLists(table));

    CGameSprite sprite;
    sprite.m_pos = CPoint(100, 100);
    for (size_t i = 0; i < nSteps; i++) {
        const SHORT nNumber = static_cast<int8_t>(pData[1 + 2 * i]);
        const SHORT nFrame = static_cast<int8_t>(pData[2 + 2 * i]);
        sprite.m_nPartyPosition = static_cast<INT>(i % 8) - 1;
        const BOOL bInside = nNumber >= 0 && nNumber < CAnimationBase::SOUND_LIST_COUNT;

        // A pick on the list of that number.
        const auto aBefore = States(anim);
        anim.PickSequenceSound(nNumber);
        if (!bInside) {
            FuzzCheck(States(anim) == aBefore);
        } else {
            const CSequenceSoundList& list = anim.m_soundLists[nNumber];
            FuzzCheck(!list.m_bPlayed);
            FuzzCheck(list.IsEmpty() ? list.m_pPicked == nullptr : Holds(list, list.m_pPicked));
        }

        // The creature's sequence sounds at the animation's frame.
        anim.m_nFrame = nFrame;
        sprite.m_nSequence = nNumber;
        const auto aBeforePlay = States(anim);
        anim.PlaySequenceSounds(&sprite);
        if (!bInside) {
            FuzzCheck(States(anim) == aBeforePlay);
        } else {
            const CSequenceSoundList& list = anim.m_soundLists[nNumber];
            const INT nAt = nFrame == -128 ? 0 : nFrame;
            const BOOL bWasPlayed = aBeforePlay[nNumber].second;
            const BOOL bPlays = list.m_pPicked != nullptr && (nAt == -1 || list.m_pPicked->m_nKey == nAt);
            FuzzCheck(list.m_bPlayed == (bWasPlayed || bPlays));
        }

        // Every list: a pick and a play at the frame.
        for (SHORT n = 0; n < CAnimationBase::SOUND_LIST_COUNT; n++) {
            CSequenceSoundList& list = anim.m_soundLists[n];
            if ((n + i) % 3 == 0) {
                anim.PickSequenceSound(n);
            }
            const BOOL bWasPlayed = list.m_bPlayed;
            const BOOL bPlays = list.m_pPicked != nullptr && (nFrame == -1 || list.m_pPicked->m_nKey == nFrame);
            const BOOL bResult = list.Play(nFrame, &sprite);
            FuzzCheck(bResult == (bWasPlayed || bPlays));
            FuzzCheck(list.m_bPlayed == bResult);
        }
    }
    return 0;
}
