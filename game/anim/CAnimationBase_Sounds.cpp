// CAnimationBase: the animation's sound table, its picks and plays (see the header).
//
// The table is a 2DA text (type 1012) named like the animation key, read with whole rows: only
// the first cell of each row is used, and it holds the whole line after the row label. Rows go in
// pairs: row 2k lists the sounds (WAV resrefs) of list k, row 2k + 1 the frame keys that belong
// to them, word for word. A sound without a key of its own takes the first key read when that is
// 1 or more, else 0. Rows 38 and beyond are ignored.
#include "C2DArray.h"
#include "CAnimationBase.h"
#include "CGameSprite.h"
#include "CTessel.h"

#include <cstdlib>
#include <cstring>

namespace {

// The words of a cell, read one after the other: the cell trimmed at both ends, each word the text
// before the next space, the rest trimmed again after it. The reader walks the text once, so a row
// of many words costs no more than its length.
class CWordReader {
public:
    explicit CWordReader(const CString& sText)
        : m_sText(sText)
        , m_nPos(0)
    {
        m_sText.TrimLeft();
        m_sText.TrimRight();
    }
    BOOL IsEmpty() const { return m_nPos >= m_sText.GetLength(); }
    // The next word; the reader then stands at the first character after the blanks that follow.
    CString Take()
    {
        const char* szText = m_sText;
        const int nLength = m_sText.GetLength();
        const int nStart = m_nPos;
        while (m_nPos < nLength && szText[m_nPos] != ' ') {
            m_nPos++;
        }
        const CString sWord = m_sText.Mid(nStart, m_nPos - nStart);
        while (m_nPos < nLength && szText[m_nPos] != '\0' && std::strchr(" \t\r\n\v\f", szText[m_nPos]) != NULL) {
            m_nPos++;
        }
        return sWord;
    }

private:
    CString m_sText;
    int m_nPos;
};

// A key word read as a decimal number (optional sign, then digits); 0 when it does not start
// with one. Values beyond 32 bits are held at the ends of the range.
INT ReadKey(const CString& sWord)
{
    const char* szWord = sWord;
    char* pEnd = NULL;
    const long long nValue = std::strtoll(szWord, &pEnd, 10);
    if (pEnd == szWord) {
        return 0;
    }
    if (nValue > 0x7FFFFFFFLL) {
        return 0x7FFFFFFF;
    }
    if (nValue < -0x7FFFFFFFLL - 1) {
        return static_cast<INT>(-0x7FFFFFFFLL - 1);
    }
    return static_cast<INT>(nValue);
}

} // namespace

void CAnimationBase::LoadSoundTable()
{
    if (g_pTessel == NULL || m_resRef.IsEmpty()) {
        return;
    }
    if (g_pTessel->cDimm.GetKeyTable()->FindKey(m_resRef, SOUND_TABLE_TYPE, FALSE) == NULL) {
        return;
    }
    C2DArray table;
    table.LoadWithRowText(m_resRef);
    FillSoundLists(table);
    // The table's request goes back with it.
}

void CAnimationBase::FillSoundLists(const C2DArray& table)
{
    const CString sDefault = table.GetDefault();
    const INT nRows = table.GetHeight();
    for (INT r = 0; r < nRows && r < SOUND_TABLE_ROWS; r += 2) {
        CWordReader names(table.GetAtPoint(CPoint(0, r)));
        CWordReader keys((r + 1 < nRows) ? table.GetAtPoint(CPoint(0, r + 1)) : CString());

        INT nFirstKey = -1;
        CSequenceSoundList& list = m_soundLists[r / 2];
        while (!names.IsEmpty()) {
            CString sToken = names.Take();
            if (sToken == sDefault) {
                // A placeholder: no sound and no key taken for it.
                continue;
            }
            sToken = sToken.Left(8);
            sToken.MakeUpper();
            INT nKey;
            if (!keys.IsEmpty()) {
                nKey = ReadKey(keys.Take());
                if (nFirstKey == -1) {
                    nFirstKey = nKey;
                }
            } else {
                nKey = (nFirstKey >= 1) ? nFirstKey : 0;
            }
            list.AddSound(CResRef(sToken), nKey);
        }
    }
}

void CAnimationBase::PickSequenceSound(SHORT nList)
{
    if (nList < 0 || nList >= SOUND_LIST_COUNT) {
        return;
    }
    m_soundLists[nList].PickRandom();
}

void CAnimationBase::PlaySequenceSounds(CGameSprite* pSprite)
{
    if (pSprite == NULL) {
        return;
    }
    // The creature's sequence is whatever its animation's SetSequence returned: only the lists
    // that exist are played.
    const WORD nSequence = static_cast<WORD>(pSprite->m_nSequence);
    if (nSequence >= SOUND_LIST_COUNT) {
        return;
    }
    SHORT nCycle = 0;
    SHORT nFrame = 0;
    if (!GetCurrentSequenceAndFrame(nCycle, nFrame)) {
        nFrame = 0;
    }
    m_soundLists[nSequence].Play(nFrame, pSprite);
}
