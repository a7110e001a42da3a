// CAnimationBase: the defaults of a fresh animation, the selection ellipse, the direction table,
// the random-lookup bitmaps, the sound table and the sequence sounds.
#include "CAnimationBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BmpBuilder.h"
#include "C2DArray.h"
#include "CGameSprite.h"
#include "CSpriteAnimation.h"
#include "UiTestBed.h"

namespace {

// The entries of a list as "NAME:key" words.
std::vector<std::string> Entries(const CSequenceSoundList& list)
{
    std::vector<std::string> aEntries;
    POSITION pos = list.GetHeadPosition();
    while (pos != NULL) {
        const CSequenceSound* pEntry = static_cast<const CSequenceSound*>(list.GetNext(pos));
        aEntries.push_back(
            std::string(pEntry->m_cResRef.GetResRefStr()) + ":" + std::to_string(pEntry->m_nKey));
    }
    return aEntries;
}

// A 2DA text: signature, default value, one column name, then the rows as given.
std::string AnimationBaseTable(const std::string& sDefault, const std::vector<std::string>& aRows)
{
    std::string sText = "2DA V1.0\n" + sDefault + "\nRESREF\n";
    for (const std::string& sRow : aRows) {
        sText += sRow + "\n";
    }
    return sText;
}

// An animation that answers the frame of its body cell as a test sets it.
class CFrameAnimation : public CAnimationBase {
public:
    BYTE GetCurrentSequenceAndFrame(SHORT& sequence, SHORT& frame) override
    {
        if (m_nFrame < 0) {
            return FALSE;
        }
        sequence = 0;
        frame = m_nFrame;
        return TRUE;
    }
    SHORT m_nFrame = -1; // -1: no answer
};

} // namespace

// A fresh object carries the shared defaults; the default slots answer as the base promises.
TEST(CAnimationBaseTest, AFreshAnimationHasTheSharedDefaults)
{
    CAnimationBase anim;
    EXPECT_EQ(anim.GetSize(), 3);
    EXPECT_EQ(anim.GetPersonalSpace(), 0);
    EXPECT_EQ(anim.GetDefaultPersonalSpace(), 0);
    EXPECT_EQ(anim.GetColorBlood(), 47);
    EXPECT_EQ(anim.GetColorChunks(), 0);
    EXPECT_EQ(anim.GetWalkingSoundFreq(), 0xFFFFFFFFu);
    EXPECT_STREQ(anim.GetFallingSound(), "FAL_02B");
    EXPECT_EQ(anim.GetCastingOffset(), 4);
    EXPECT_EQ(anim.GetCreatureHeight(), 35);
    EXPECT_EQ(anim.GetListType(), CAnimationBase::LIST_FRONT);
    EXPECT_TRUE(anim.CanLieDown());
    EXPECT_TRUE(anim.DetectedByInfravision());
    EXPECT_TRUE(anim.IsFalseColor());
    EXPECT_FALSE(anim.IsInvulnerable());
    EXPECT_FALSE(anim.IsMirroring());
    EXPECT_TRUE(anim.IsBeginningOfSequence() && anim.IsEndOfSequence() && anim.IsFrameInSequence());
    EXPECT_TRUE(anim.CanMove());
    EXPECT_TRUE(anim.GetAwakeInReverse());
    EXPECT_TRUE(anim.IsEmerged());
    EXPECT_EQ(anim.GetMoveType(), 0);
    EXPECT_EQ(anim.GetPartPalette(0x10), nullptr);
    EXPECT_EQ(anim.GetPartResRef(0), CString(""));
    EXPECT_STREQ(anim.GetArmorSound(), "");
    // The sound getters answer one static empty string, which callers must not delete.
    EXPECT_STREQ(anim.GetMovingSound(), "");
    EXPECT_EQ(anim.GetWalkingSound(3), anim.GetMovingSound());
    EXPECT_EQ(anim.SetSequence(20), 20);
    EXPECT_EQ(anim.SetSequence(1234), 1234);
    EXPECT_TRUE(anim.m_resRef.IsEmpty());
    EXPECT_EQ(anim.m_animationID, 0);
    EXPECT_EQ(anim.m_bUntinted, 0);
    const RECT* pEllipse = anim.GetBoundingRect();
    EXPECT_TRUE(pEllipse->left == 0 && pEllipse->top == 0 && pEllipse->right == 0 && pEllipse->bottom == 0);
    DWORD dwPair = 0xDEADBEEF;
    anim.GetDirectionTableEntry(dwPair, 6);
    EXPECT_EQ(dwPair, 0u);
    // The slots that only families fill leave their outputs alone.
    RECT rUntouched = { 1, 2, 3, 4 };
    POINT ptUntouched = { 5, 6 };
    anim.GetCurrentCenter(rUntouched, ptUntouched, 9);
    anim.CalculateBoundsRect(rUntouched, ptUntouched, ptUntouched, 9, 10, 11);
    EXPECT_TRUE(rUntouched.left == 1 && rUntouched.top == 2 && rUntouched.right == 3 && rUntouched.bottom == 4);
    EXPECT_TRUE(ptUntouched.x == 5 && ptUntouched.y == 6);

    RECT rFrame = { 1, 2, 3, 4 };
    POINT ptCentre = { 5, 6 };
    anim.GetNominalCenter(rFrame, ptCentre, 7);
    EXPECT_EQ(rFrame.right, 256);
    EXPECT_EQ(rFrame.bottom, 256);
    EXPECT_EQ(ptCentre.x, 128);
    EXPECT_EQ(ptCentre.y, 128);
    POINT ptLaunch = { 9, 9 };
    anim.GetLaunchOffset(ptLaunch);
    EXPECT_EQ(ptLaunch.x, 0);
    EXPECT_EQ(ptLaunch.y, 0);
    SHORT nSequence = 77;
    SHORT nFrame = 78;
    EXPECT_FALSE(anim.GetCurrentSequenceAndFrame(nSequence, nFrame));
    EXPECT_EQ(nSequence, 77);
    CString a("x"), b, c, d;
    EXPECT_FALSE(anim.GetCurrentResRefs(a, b, c, d));
    EXPECT_EQ(a, CString("x"));

    anim.m_defaultPersonalSpace = 5;
    anim.SetPersonalSpace(9);
    EXPECT_EQ(anim.GetPersonalSpace(), 9);
    anim.ResetPersonalSpace();
    EXPECT_EQ(anim.GetPersonalSpace(), 5);
    anim.SetBrightest(1);
    anim.SetRenderFlag2000(1);
    EXPECT_EQ(anim.m_bBrightest, 1);
    EXPECT_EQ(anim.m_bRenderFlag2000, 1);

    // The creature's holder forwards to its animation and deletes it.
    CSpriteAnimation holder;
    holder.SetAnimation(new CAnimationBase());
    EXPECT_EQ(holder.GetSize(), 3);
    EXPECT_EQ(holder.SetSequence(7), 7);
}

// The ellipse follows the size, or a right edge a family set first; direction entries pair the
// table's values, out-of-range directions give 0.
TEST(CAnimationBaseTest, SelectionEllipseAndDirectionTable)
{
    struct Case {
        BYTE nSize;
        LONG nPresetRight;
        RECT expected;
    };
    const Case cases[] = {
        { 3, 0, { -16, -12, 16, 12 } },
        { 5, 0, { -32, -24, 32, 24 } },
        { 1, 0, { 0, 0, 0, 0 } },
        { 3, 20, { -20, -15, 20, 15 } },
        { 3, 21, { -21, -15, 21, 15 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << int(c.nSize) << " right " << c.nPresetRight);
        CAnimationBase anim;
        anim.m_size = c.nSize;
        anim.m_boundingRect.right = c.nPresetRight;
        anim.CalculateBoundingRect();
        const RECT* r = anim.GetBoundingRect();
        EXPECT_EQ(r->left, c.expected.left);
        EXPECT_EQ(r->top, c.expected.top);
        EXPECT_EQ(r->right, c.expected.right);
        EXPECT_EQ(r->bottom, c.expected.bottom);
    }

    CAnimationBase anim;
    anim.SetDirectionTable(1, -1, 2, -2, 3, -3, 4, -4, 5, -5, 6, -6, 7, -7, 8, -8);
    // Direction 4 names the third pair (3, -3); 16 and beyond, or below 0, give 0.
    for (SHORT d : { -1, 0, 1, 2, 4, 7, 14, 15, 16, 300 }) {
        SCOPED_TRACE(d);
        DWORD out = 0xDEADBEEF;
        anim.GetDirectionTableEntry(out, d);
        if (d < 0 || d > 15) {
            EXPECT_EQ(out, 0u);
        } else {
            const SHORT x = static_cast<SHORT>(d / 2 + 1);
            EXPECT_EQ(out,
                static_cast<DWORD>(static_cast<WORD>(x)) | (static_cast<DWORD>(static_cast<WORD>(-x)) << 16));
        }
    }
}

// The sound table: rows in pairs (sounds, keys), the first key standing in for missing ones, the
// default value skipped without taking a key, rows 38 and beyond ignored.
TEST(CAnimationBaseTest, SoundTableRowsFillTheLists)
{
    struct Case {
        const char* szName;
        std::vector<std::string> aRows;
        std::vector<std::vector<std::string>> aLists; // lists 0, 1, ... as expected
    };
    const Case cases[] = {
        { "one key for three sounds", { "0 snda sndb sndc", "1 5" }, { { "SNDA:5", "SNDB:5", "SNDC:5" } } },
        { "a key each", { "0 snda  sndb", "1 3 7" }, { { "SNDA:3", "SNDB:7" } } },
        { "no key row", { "0 snda" }, { { "SNDA:0" } } },
        { "first key -1", { "0 snda sndb sndc", "1 -1 4" }, { { "SNDA:-1", "SNDB:4", "SNDC:4" } } },
        { "first key 0 does not stand in", { "0 snda sndb", "1 0" }, { { "SNDA:0", "SNDB:0" } } },
        { "default skipped", { "0 snda **** sndb", "1 2 6" }, { { "SNDA:2", "SNDB:6" } } },
        { "words that are no numbers", { "0 snda sndb", "1 x 9z" }, { { "SNDA:0", "SNDB:9" } } },
        { "long names cut to 8", { "0 abcdefghij", "1 1" }, { { "ABCDEFGH:1" } } },
        { "second pair", { "0 a", "1 1", "2 b c", "3 2" }, { { "A:1" }, { "B:2", "C:2" } } },
        { "tabs are blanks", { "0\tsnda\t\tsndb ", "1 3\t7" }, { { "SNDA:3", "SNDB:7" } } },
        { "keys past 32 bits held", { "0 a b c", "1 99999999999 -99999999999 +6" },
            { { "A:2147483647", "B:-2147483648", "C:6" } } },
        { "more keys than sounds", { "0 a", "1 4 5 6" }, { { "A:4" } } },
        { "only defaults", { "0 **** ****", "1 1 2" }, { {} } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        const std::string sText = AnimationBaseTable("****", c.aRows);
        C2DArray table;
        table.Parse(sText.c_str(), static_cast<int>(sText.size()), TRUE);
        CAnimationBase anim;
        anim.FillSoundLists(table);
        for (INT n = 0; n < CAnimationBase::SOUND_LIST_COUNT; n++) {
            const std::vector<std::string> aWant
                = n < static_cast<INT>(c.aLists.size()) ? c.aLists[n] : std::vector<std::string> {};
            EXPECT_EQ(Entries(anim.m_soundLists[n]), aWant) << "list " << n;
        }
    }

    // 40 rows: lists 0 to 18 from rows 0 to 37, rows 38 and 39 ignored.
    std::vector<std::string> aRows;
    for (int r = 0; r < 40; r += 2) {
        aRows.push_back(std::to_string(r) + " s" + std::to_string(r / 2));
        aRows.push_back(std::to_string(r + 1) + " " + std::to_string(r / 2 + 1));
    }
    const std::string sText = AnimationBaseTable("****", aRows);
    C2DArray table;
    table.Parse(sText.c_str(), static_cast<int>(sText.size()), TRUE);
    CAnimationBase anim;
    anim.FillSoundLists(table);
    for (INT n = 0; n < CAnimationBase::SOUND_LIST_COUNT; n++) {
        EXPECT_EQ(Entries(anim.m_soundLists[n]),
            std::vector<std::string> { "S" + std::to_string(n) + ":" + std::to_string(n + 1) });
    }
}

// Resources: the five random-lookup bitmaps and the sound table named by the animation key, read
// from the game's data; picks and plays of the sequence sounds.
TEST(CAnimationBaseTest, RandomBitmapsSoundTableAndSequenceSounds)
{
    UiTestBed bed;
    BmpSpec base = BmpSpec::Seeded8(12, 11, 7);
    bed.Override("RNDBASE1.BMP", base.Bytes());
    BmpSpec base3 = BmpSpec::Seeded8(101, 11, 3);
    bed.Override("RNDBASE3.BMP", base3.Bytes());
    const std::string sTable = AnimationBaseTable(
        "****", { "0 wava wavb", "1 2 4", "2 ****", "3", "4 wavc", "5", "6 wavd", "7 7" });
    bed.Override("XANIM.2DA", std::vector<BYTE>(sTable.begin(), sTable.end()));
    bed.Start();

    CFrameAnimation anim;
    // The bitmaps present are held and requested; the others stay empty.
    for (INT i = 0; i < CAnimationBase::RNDBASE_COUNT; i++) {
        SCOPED_TRACE(i + 1);
        const BOOL bPresent = (i == 0 || i == 2);
        EXPECT_EQ(anim.m_rndBase[i].m_resBitmap.GetRes() != nullptr, bPresent);
        EXPECT_EQ(anim.m_rndBase[i].m_resBitmap.m_bRequested, bPresent);
        EXPECT_EQ(anim.m_rndBase[i].m_resBitmap.GetResRef(),
            bPresent ? CResRef(("RNDBASE" + std::to_string(i + 1)).c_str()) : CResRef());
    }
    struct Case {
        BYTE image, row, column;
        int nExpected; // -1: the bitmap's pixel
    };
    EXPECT_EQ(anim.GetRandomBaseValue(3, 10, 100), base3.Index(100, 10));
    EXPECT_EQ(anim.GetRandomBaseValue(3, 11, 0), 0);
    EXPECT_EQ(anim.GetRandomBaseValue(3, 0, 101), 15);
    const Case cases[] = {
        { 6, 0, 0, 0 }, { 0, 0, 0, 0 }, { 1, 11, 0, 0 }, { 1, 0, 101, 15 }, { 1, 0, 0, -1 }, { 1, 3, 7, -1 },
        { 1, 10, 11, -1 }, { 1, 3, 12, 0 }, // past the bitmap's right edge
        { 1, 0, 100, 0 }, { 2, 0, 0, 0 }, // no RNDBASE2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.image) << " " << int(c.row) << " " << int(c.column));
        const int nWant = c.nExpected >= 0 ? c.nExpected : base.Index(c.column, c.row);
        EXPECT_EQ(anim.GetRandomBaseValue(c.image, c.row, c.column), nWant);
    }

    // No table of the key: 19 empty lists, silent.
    CGameSprite sprite;
    anim.m_resRef = "NOANIM";
    anim.LoadSoundTable();
    for (SHORT n = 0; n < CAnimationBase::SOUND_LIST_COUNT; n++) {
        EXPECT_TRUE(anim.m_soundLists[n].IsEmpty());
        anim.PickSequenceSound(n);
        sprite.m_nSequence = n;
        anim.PlaySequenceSounds(&sprite);
        EXPECT_EQ(anim.m_soundLists[n].m_pPicked, nullptr);
        EXPECT_FALSE(anim.m_soundLists[n].m_bPlayed);
    }
    anim.m_resRef = "XANIM";
    anim.LoadSoundTable();
    EXPECT_EQ(Entries(anim.m_soundLists[0]), (std::vector<std::string> { "WAVA:2", "WAVB:4" }));
    EXPECT_TRUE(anim.m_soundLists[1].IsEmpty());
    EXPECT_EQ(Entries(anim.m_soundLists[2]), std::vector<std::string> { "WAVC:0" });
    EXPECT_EQ(Entries(anim.m_soundLists[3]), std::vector<std::string> { "WAVD:7" });

    // Picks: lists outside 0 to 18 are left alone; a pick arms one play, at the entry's frame
    // (frame 0 when the family has no answer).
    anim.PickSequenceSound(-1);
    anim.PickSequenceSound(19);
    struct PlayCase {
        SHORT nSequence;
        SHORT nFrame;
        BOOL bPick;
        BOOL bPlayed;
    };
    const PlayCase plays[] = {
        { 2, -1, TRUE, TRUE }, // key 0, no frame answer: frame 0
        { 2, 3, TRUE, FALSE },
        { 19, 0, FALSE, FALSE },
        { 25, 0, FALSE, FALSE },
        { -1, 0, FALSE, FALSE },
    };
    for (const PlayCase& p : plays) {
        SCOPED_TRACE(testing::Message() << "sequence " << p.nSequence << " frame " << p.nFrame);
        if (p.bPick) {
            anim.PickSequenceSound(p.nSequence);
        }
        sprite.m_nSequence = p.nSequence;
        anim.m_nFrame = p.nFrame;
        anim.PlaySequenceSounds(&sprite);
        if (p.nSequence >= 0 && p.nSequence < CAnimationBase::SOUND_LIST_COUNT) {
            EXPECT_EQ(anim.m_soundLists[p.nSequence].m_bPlayed, p.bPlayed);
        }
    }
    // List 0 with keys 2 and 4: the picked entry plays only at its own frame, then once.
    anim.PickSequenceSound(0);
    const INT nKey = anim.m_soundLists[0].m_pPicked->m_nKey;
    sprite.m_nSequence = 0;
    anim.m_nFrame = static_cast<SHORT>(6 - nKey);
    anim.PlaySequenceSounds(&sprite);
    EXPECT_FALSE(anim.m_soundLists[0].m_bPlayed);
    anim.m_nFrame = static_cast<SHORT>(nKey);
    anim.PlaySequenceSounds(&sprite);
    EXPECT_TRUE(anim.m_soundLists[0].m_bPlayed);

    // The one entry of list 3 (key 7): frame -1 plays whatever is picked, frame 4 does not; once
    // played, a play answers TRUE without playing (the voice channel of that play stays). The
    // channel is the creature's voice: party slot + 7, 13 for others.
    struct ListPlay {
        const char* szName;
        BOOL bPick;
        INT nFrame;
        INT nPartyPosition;
        BOOL bResult;
        BOOL bPlayed;
        INT nChannel; // -1: not looked at
    };
    const ListPlay listPlays[] = {
        { "frame -1, party slot 2", TRUE, -1, 2, TRUE, TRUE, 9 },
        { "played: not again", FALSE, 4, -1, TRUE, TRUE, 9 },
        { "frame 4, key 7", TRUE, 4, -1, FALSE, FALSE, -1 },
        { "frame 7, another creature", FALSE, 7, -1, TRUE, TRUE, 13 },
    };
    CSequenceSoundList& list = anim.m_soundLists[3];
    for (const ListPlay& p : listPlays) {
        SCOPED_TRACE(p.szName);
        if (p.bPick) {
            anim.PickSequenceSound(3);
        }
        sprite.m_nPartyPosition = p.nPartyPosition;
        EXPECT_EQ(list.Play(p.nFrame, &sprite), p.bResult);
        EXPECT_EQ(list.m_bPlayed, p.bPlayed);
        if (p.nChannel >= 0) {
            EXPECT_EQ(list.m_nChannel, p.nChannel);
        }
    }
}
