// The area's bouncing pieces and moving animations: falling, bouncing on the ground and off
// walls, lying and fading; flying until a countdown or the animation's sequence ends, and the
// three wall modes; and the break-up of a dying creature into pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "CEffectAnimation.h"
#include "CGameArea.h"
#include "CGameBouncingAnimation.h"
#include "CGameMovingAnimation.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CreatureTestBed.h"

namespace {

// Search map: terrain code 1 everywhere, a wall (code 10) in cell column 20 (x 320 to 335) and a
// pit of code 12 in cells (5, 30) to (7, 32).
std::vector<std::string> AnimationObjectRows()
{
    std::vector<std::string> a(CreatureTestBed::CELLS_Y, std::string(CreatureTestBed::CELLS_X, '1'));
    for (std::string& row : a) {
        row[20] = 'A';
    }
    for (int y = 30; y <= 32; y++) {
        for (int x = 5; x <= 7; x++) {
            a[static_cast<size_t>(y)][static_cast<size_t>(x)] = 'C';
        }
    }
    return a;
}

// A frame-stepping animation that records the directions it is turned to and counts its
// deletions.
class AnimationObjectStep : public CreatureTestBed::StepAnimation {
public:
    explicit AnimationObjectStep(int* pDeleted = nullptr)
        : m_pDeleted(pDeleted)
    {
    }
    ~AnimationObjectStep() override
    {
        if (m_pDeleted != nullptr) {
            (*m_pDeleted)++;
        }
    }
    void ChangeDirection(SHORT direction) override { m_aDirections.push_back(direction); }
    std::vector<SHORT> m_aDirections;
    int* m_pDeleted;
};

class CGameAnimationObjectsTest : public ::testing::Test {
protected:
    CGameAnimationObjectsTest()
        : m_bed(AnimationObjectRows())
    {
    }
    void SetUp() override { m_bed.Build(); }

    // The object with id while the object table still has it.
    CGameObject* Alive(LONG id)
    {
        CGameObject* p = nullptr;
        CGameObjectArray& objects = m_bed.Game().m_cObjectArray;
        if (objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &p, -1) != CGameObjectArray::SUCCESS) {
            return nullptr;
        }
        objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
        return p;
    }

    CGameBouncingAnimation* Piece(const CPoint& pos, const CPoint& velocity, LONG posZ, LONG fallSpeed)
    {
        auto* p = new CGameBouncingAnimation(
            0x100, m_colours, CString(), &m_bed.Area(), pos, velocity, posZ, fallSpeed, 128, 32);
        EXPECT_NE(Alive(p->m_id), nullptr);
        return p;
    }

    CGameMovingAnimation* Mover(const CPoint& pos, const CPoint& velocityExact, WORD ticks, BYTE wallMode)
    {
        auto* p = new CGameMovingAnimation(0x100, m_colours, CString(), &m_bed.Area(),
            CPoint(pos.x << 10, pos.y << 10), 0, velocityExact, ticks, 0, wallMode, FALSE);
        EXPECT_NE(Alive(p->m_id), nullptr);
        return p;
    }

    // Updates the object until it leaves the object table (at most nLimit times); the number of
    // updates it took, or -1.
    int UpdatesUntilGone(CGameObject* p, int nLimit)
    {
        const LONG id = p->m_id;
        for (int n = 1; n <= nLimit; n++) {
            p->AIUpdate();
            if (Alive(id) == nullptr) {
                return n;
            }
        }
        return -1;
    }

    // The bouncing pieces on the area's front lists, in the order they joined.
    std::vector<CGameBouncingAnimation*> Pieces()
    {
        std::vector<CGameBouncingAnimation*> a;
        for (CPtrList* pList : { &m_bed.Area().m_lVertSort, &m_bed.Area().m_lVertSortAdd }) {
            POSITION pos = pList->GetHeadPosition();
            while (pos != nullptr) {
                const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(pList->GetNext(pos)));
                if (auto* p = dynamic_cast<CGameBouncingAnimation*>(Alive(id))) {
                    a.push_back(p);
                }
            }
        }
        return a;
    }

    CreatureTestBed m_bed;
    BYTE m_colours[7] = { 1, 2, 3, 4, 5, 6, 7 };
};

} // namespace

// A piece that lands on terrain code 12 is swallowed at once; one thrown at a wall turns back
// only on the axis whose cell changed, both at a corner taken diagonally.
TEST_F(CGameAnimationObjectsTest, PiecesLandInPitsAndBounceOffWalls)
{
    CGameBouncingAnimation* pPit = Piece(CPoint(6 * 16 + 8, 31 * 12 + 6), CPoint(0, 0), -1, 0);
    EXPECT_EQ(UpdatesUntilGone(pPit, 5), 2) << "posZ -1, then 0: landed on code 12";

    struct SCase {
        const char* szName;
        CPoint pos;
        CPoint velocity;
        CPoint posAfter;
        CPoint velocityAfter;
    };
    const SCase aCases[] = {
        { "along x", CPoint(318, 100), CPoint(3, 1), CPoint(315, 101), CPoint(-3, 1) },
        { "diagonal corner", CPoint(318, 142), CPoint(3, 3), CPoint(315, 139), CPoint(-3, -3) },
        { "open ground", CPoint(200, 100), CPoint(3, 3), CPoint(203, 103), CPoint(3, 3) },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        CGameBouncingAnimation* p = Piece(c.pos, c.velocity, -50, 0);
        p->AIUpdate();
        EXPECT_EQ(p->m_pos, c.posAfter);
        EXPECT_EQ(p->m_velocity, c.velocityAfter);
        EXPECT_EQ(p->m_posZ, -50);
        p->RemoveFromArea();
    }
}

// Three bounces (each a new upward speed of b x (r + 1) for b = 3, 2, 1), then the piece lies
// 128 updates, dimmed for the last 31, and goes.
TEST_F(CGameAnimationObjectsTest, ThreeBouncesThenItLiesAndFades)
{
    srand(5);
    CGameBouncingAnimation* p = Piece(CPoint(100, 100), CPoint(0, 0), -20, 0);
    std::vector<LONG> aBounceSpeeds;
    int nUpdates = 0;
    while (p->m_bFalling && nUpdates < 500) {
        const BYTE nBefore = p->m_nBouncesLeft;
        p->AIUpdate();
        nUpdates++;
        if (p->m_nBouncesLeft != nBefore) {
            aBounceSpeeds.push_back(p->m_nFallSpeed);
            EXPECT_EQ(p->m_posZ, 0);
        }
    }
    ASSERT_FALSE(p->m_bFalling);
    ASSERT_EQ(aBounceSpeeds.size(), 3u);
    for (size_t i = 0; i < 3; i++) {
        const LONG b = static_cast<LONG>(3 - i);
        EXPECT_EQ(aBounceSpeeds[i] % b, 0) << i;
        EXPECT_GE(aBounceSpeeds[i], b) << i;
        EXPECT_LE(aBounceSpeeds[i], 3 * b) << i;
    }
    EXPECT_EQ(p->m_nLieTicks, 128);
    const LONG id = p->m_id;
    int nLying = 0;
    int nDimmed = 0;
    while (Alive(id) != nullptr && nLying < 300) {
        p->AIUpdate();
        nLying++;
        if (Alive(id) != nullptr && p->m_nLieTicks < p->m_nFadeBelow) {
            nDimmed++;
        }
    }
    EXPECT_EQ(nLying, 128);
    EXPECT_EQ(nDimmed, 31);
}

// A moving animation ends by its countdown, or, with 0 ticks, when its sequence ends; it reflects
// off a wall (wall mode 0, turning to its new direction), disappears in it (mode 1), or is not
// drawn while inside it and is drawn again once out (other modes).
TEST_F(CGameAnimationObjectsTest, MovingAnimationsEndAndMeetWalls)
{
    CGameMovingAnimation* pCounted = Mover(CPoint(100, 100), CPoint(0, 0), 5, 0);
    EXPECT_EQ(UpdatesUntilGone(pCounted, 20), 5);

    CGameMovingAnimation* pSequence = Mover(CPoint(100, 100), CPoint(0, 0), 0, 0);
    pSequence->m_animation.SetAnimation(new AnimationObjectStep());
    EXPECT_EQ(UpdatesUntilGone(pSequence, 20), 8) << "frames 0 to 7, then the end is seen";

    CGameMovingAnimation* pReflect
        = Mover(CPoint(318, 100), CPoint(3 << 10, 512), 0, CGameMovingAnimation::WALL_REFLECT);
    auto* pMade = dynamic_cast<CEffectAnimation*>(pReflect->m_animation.m_animation);
    ASSERT_NE(pMade, nullptr);
    EXPECT_EQ(pMade->m_currentDirection, 12) << "created facing right";
    auto* pStep = new AnimationObjectStep();
    pStep->m_aLengths[0] = 100;
    pReflect->m_animation.SetAnimation(pStep);
    pReflect->AIUpdate();
    EXPECT_EQ(pReflect->m_velocity, CPoint(-(3 << 10), 512));
    EXPECT_EQ(pReflect->m_posExact, CPoint((318 << 10) - (3 << 10), (100 << 10) + 512));
    EXPECT_EQ(pReflect->m_pos, CPoint(315, 100));
    ASSERT_EQ(pStep->m_aDirections.size(), 1u);
    EXPECT_EQ(pStep->m_aDirections[0], 4) << "turned to face left";
    pReflect->RemoveFromArea();

    CGameMovingAnimation* pGone
        = Mover(CPoint(318, 100), CPoint(3 << 10, 0), 50, CGameMovingAnimation::WALL_DISAPPEAR);
    EXPECT_EQ(UpdatesUntilGone(pGone, 5), 1);

    // Through the wall at 4 px a tick: inside for four updates, drawn again after.
    CGameMovingAnimation* pHidden = Mover(CPoint(318, 100), CPoint(4 << 10, 0), 50, 2);
    std::vector<BOOL> aVisible;
    for (int i = 0; i < 6; i++) {
        pHidden->AIUpdate();
        aVisible.push_back(pHidden->m_bVisible);
    }
    EXPECT_EQ(aVisible, (std::vector<BOOL> { FALSE, FALSE, FALSE, FALSE, TRUE, TRUE }));
    EXPECT_EQ(pHidden->m_pos.x, 342);
    pHidden->RemoveFromArea();
}

// Removal deletes the object with its animation; an animation id no figure has makes no object.
TEST_F(CGameAnimationObjectsTest, RemovalDeletesTheAnimation)
{
    int nDeleted = 0;
    CGameBouncingAnimation* pPiece = Piece(CPoint(100, 100), CPoint(0, 0), 0, 0);
    pPiece->m_animation.SetAnimation(new AnimationObjectStep(&nDeleted));
    const LONG idPiece = pPiece->m_id;
    pPiece->RemoveFromArea();
    EXPECT_EQ(nDeleted, 1);
    EXPECT_EQ(Alive(idPiece), nullptr);
    CGameMovingAnimation* pMover = Mover(CPoint(100, 100), CPoint(0, 0), 3, 0);
    pMover->m_animation.SetAnimation(new AnimationObjectStep(&nDeleted));
    EXPECT_EQ(UpdatesUntilGone(pMover, 5), 3);
    EXPECT_EQ(nDeleted, 2);

    const size_t nBefore = Pieces().size();
    new CGameBouncingAnimation(
        0x0F00, m_colours, CString(), &m_bed.Area(), CPoint(100, 100), CPoint(0, 0), 0, 0, 1, 0);
    EXPECT_EQ(Pieces().size(), nBefore);
}

// The break-up by kind: the creature's new look and colour, its hop, and its pieces (count,
// animations in turn, steps within 3 px, heights between a fifth and four fifths of the creature's
// height and never above 196 px, 128 ticks on the ground dimmed below 32); kind 2 also sprays blood,
// kind 3 throws nothing.
TEST_F(CGameAnimationObjectsTest, DyingCreaturesBreakIntoPieces)
{
    struct SCase {
        BYTE nKind;
        WORD nLook;
        BYTE nColour;
        int nLeast;
        int nMost;
        std::vector<WORD> aIds; // empty: every piece of the new look
        size_t nClouds;
    };
    const SCase aCases[] = {
        { 0, 0x100, 71, 10, 25, {}, 0 },
        { 1, 0x100, 72, 10, 25, {}, 0 },
        { 2, 0x230, 70, 7, 7, { 0x210, 0x200, 0x200, 0x220, 0x220, 0x240, 0x240 }, 1 },
        { 3, 0x100, 72, 0, 0, {}, 0 },
    };
    int n = 0;
    for (const SCase& c : aCases) {
        SCOPED_TRACE(static_cast<int>(c.nKind));
        for (CGameBouncingAnimation* p : Pieces()) {
            p->RemoveFromArea();
        }
        CGameSprite* pSprite
            = m_bed.AddCreature(CreatureTestBed::Creature(0x7F01), CPoint(100 + 40 * n++, 200));
        ASSERT_NE(pSprite, nullptr);
        RECT rFrame;
        POINT ptCenter;
        pSprite->GetAnimation()->GetCurrentCenter(rFrame, ptCenter, 0);
        const LONG h = ptCenter.y;
        srand(11);
        pSprite->SpawnBouncingPieces(c.nKind);
        EXPECT_EQ(pSprite->m_posZ, -h / 2);
        EXPECT_TRUE(pSprite->m_bHasPersonalSpace);
        EXPECT_GE(pSprite->m_nBounceSpeed, 3);
        EXPECT_LE(pSprite->m_nBounceSpeed, 9);
        EXPECT_EQ(pSprite->GetAnimationId(), c.nLook);
        ASSERT_NE(pSprite->GetAnimation(), nullptr);
        EXPECT_EQ(pSprite->GetAnimation()->m_animationID, c.nLook);
        for (BYTE v : std::vector<BYTE>(pSprite->m_baseStats.m_colors, pSprite->m_baseStats.m_colors + 7)) {
            EXPECT_EQ(v, c.nColour);
        }
        EXPECT_EQ(static_cast<size_t>(pSprite->m_lstParticleClouds.GetCount()), c.nClouds);
        const std::vector<CGameBouncingAnimation*> aPieces = Pieces();
        EXPECT_GE(static_cast<int>(aPieces.size()), c.nLeast);
        EXPECT_LE(static_cast<int>(aPieces.size()), c.nMost);
        for (size_t i = 0; i < aPieces.size(); i++) {
            const CGameBouncingAnimation* p = aPieces[i];
            const WORD nId = c.aIds.empty() ? c.nLook : c.aIds[i];
            EXPECT_EQ(p->m_animation.m_animation->m_animationID, nId) << i;
            EXPECT_EQ(p->m_pos, pSprite->m_pos);
            EXPECT_LE(std::abs(p->m_velocity.x), 3);
            EXPECT_LE(std::abs(p->m_velocity.y), 3);
            EXPECT_LE(p->m_posZ, -(h / 5));
            EXPECT_GE(p->m_posZ, std::max<LONG>(-196, -(4 * h / 5) - 1));
            EXPECT_EQ(p->m_nLieTicks, 128);
            EXPECT_EQ(p->m_nFadeBelow, 32);
            EXPECT_EQ(p->m_nBouncesLeft, 3);
        }
    }
}
