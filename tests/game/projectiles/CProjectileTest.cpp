// CProjectile: delivery to scripted, unscripted, immune and missing targets, the save refusal,
// launch points, and the factory's choice of class from the built-in table, the two lists and
// the PRO records.
#include <memory>
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>

#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageAddEffect.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CProjectile.h"
#include "CProjectileArea.h"
#include "CProjectileBAM.h"
#include "CProjectileBeam.h"
#include "CProjectileBeamSweep.h"
#include "CProjectileInstant.h"
#include "CProjectileAnimations.h"
#include "CProjectileCone.h"
#include "CProjectileFalling.h"
#include "CProjectileFamily.h"
#include "CProjectileLightning.h"
#include "CProjectileVolley.h"
#include "CTavrelTessel.h"
#include "BamBuilder.h"
#include "CreatureTestBed.h"
#include "ProjectileTestRecords.h"
#include "RecordSetBuilder.h"

namespace {

// Builds projectiles by type number through CProjectile::CreateProjectile and checks the object
// that comes out or the effects it delivers. SetUp fills the resource set with lists, records and
// sprites, then adds a source and a target creature. Tests that fire read the results from the
// global message queue, where delivered effects wait as CMessageAddEffect messages. Tests that do
// not fire hold the projectile in a unique_ptr; those that fire use a raw pointer, because the
// projectile's life ends inside Fire. A projectile carries its type number less one, and that same
// number is the entry looked up in the lists.
constexpr WORD PROJECTILE_TEST_ANIMATION = 0x7F01;

// A scripted object of a given type (a door, a container, a trigger region).
class ProjectileTestScripted : public CGameAIBase {
public:
    // The type is set in the body because the field belongs to a base class and cannot stand in
    // this initializer list.
    explicit ProjectileTestScripted(BYTE nType) { m_objectType = nType; }
};

// An object that is not scripted (a sound, a static animation).
class ProjectileTestPlain : public CGameObject {
public:
    // Deriving from CGameObject instead of CGameAIBase is what makes it unscripted; the delivery
    // test expects it to receive nothing.
    explicit ProjectileTestPlain(BYTE nType) { m_objectType = nType; }
};

// Copies the characters without a terminating zero, so the record is exactly as long as the text.
std::vector<BYTE> ProjectileText(const std::string& s)
{
    return std::vector<BYTE>(s.begin(), s.end());
}

class CProjectileTest : public ::testing::Test {
protected:
    // Records go in before Build and creatures after it. The order of the list entries matters
    // less than their numbers: entry n serves type n + 1, so entry 5 is what type 6 finds.
    void SetUp() override
    {
        // Type 5 (entry 4) is in both lists; 6 only in the PRO list; the others name records of
        // every size and kind.
        m_bed.Set().Record("VEFPROJ", "IDS", ProjectileText("IDS V1.0\n4 ZZVEF\n"));
        // Entry 11 names a resource that is not registered, entry 12 is written in lower case
        // although its record is ZZLOWER, and there is no entry 13 because type 14 is looked up as
        // type 4, which is entry 3.
        m_bed.Set().Record("PROJECTL", "IDS",
            ProjectileText("IDS V1.0\n3 ZZBAM\n4 ZZKIND1\n5 ZZKIND1\n6 ZZKIND2\n7 ZZKIND3\n8 ZZBADSZ\n9 "
                           "ZZBADKND\n10 ZZSHORT\n"
                           "11 ZZNONE\n12 zzlower\n14 ZZNINE\n"));
        // The arguments come back in the kind-1 test as speed 7 and, from bit 0x2, the use of the
        // target's height.
        m_bed.Set().Record("ZZKIND1", "PRO", ProjectileTestRecords::Kind1(7, 0x2));
        m_bed.Set().Record("ZZKIND2", "PRO", ProjectileTestRecords::Kind2(12, 5));
        m_bed.Set().Record("ZZBAM", "PRO", ProjectileTestRecords::Kind2(12, 9));
        m_bed.Set().Record("ZZKIND3", "PRO", ProjectileTestRecords::Kind3(9));
        // 512 bytes whose kind WORD says 1: the size does not match.
        std::vector<BYTE> aBadSize = ProjectileTestRecords::Kind2(12, 5);
        // Offset 8 is the low byte of the kind WORD, which follows the 8-byte header. Only this
        // byte changes, so the record keeps its kind-2 length and the refusal must come from
        // comparing size with kind.
        aBadSize[8] = 1;
        m_bed.Set().Record("ZZBADSZ", "PRO", aBadSize);
        std::vector<BYTE> aBadKind = ProjectileTestRecords::Kind1(7, 0);
        // Kind 4 is none of the three known kinds, while the length stays that of a proper kind-1
        // record.
        aBadKind[8] = 4;
        m_bed.Set().Record("ZZBADKND", "PRO", aBadKind);
        // Exactly the header and nothing after it, so there is no kind to read.
        m_bed.Set().Record("ZZSHORT", "PRO", std::vector<BYTE>(8, 0));
        // One byte past the header: too short to hold the kind WORD.
        m_bed.Set().Record("ZZNINE", "PRO", std::vector<BYTE>(9, 1));
        std::vector<BYTE> aLower = ProjectileTestRecords::Kind1(7, 0);
        // The name fields are 8 bytes wide: six letters and two zeros, copied without the
        // literal's own terminator. The names are in lower case so that the kind-1 test can expect
        // them back in upper case.
        memcpy(aLower.data() + 0x10, "zzfire\0\0", 8);
        memcpy(aLower.data() + 0x20, "zztrav\0\0", 8);
        m_bed.Set().Record("ZZLOWER", "PRO", aLower);
        // The sprites of the built-in classes that fly as BAM projectiles.
        for (const char* szSprite :
            { "SPBRNHND", "SPLIGHTB", "SPMAGMIS", "SPFIREBL", "COLRSPRY", "SPBOOM", "ACOWG1", "SPCOMTRV" }) {
            // All these names share one generated BAM; the tests compare the resource name and not
            // the picture.
            m_bed.Set().Record(szSprite, "BAM", CWorldFixture::SpriteBam().Bam());
        }
        m_bed.Build();
        // Source and target stand on one row, 96 pixels apart. Their pointers are checked below
        // because the tests use them without further checks.
        m_pSource = m_bed.AddCreature(CreatureTestBed::Creature(PROJECTILE_TEST_ANIMATION), CPoint(100, 96));
        m_pTarget = m_bed.AddCreature(CreatureTestBed::Creature(PROJECTILE_TEST_ANIMATION), CPoint(196, 96));
        ASSERT_NE(m_pSource, nullptr);
        ASSERT_NE(m_pTarget, nullptr);
        // Drops whatever was queued during the set-up, so that a test counts just the messages it
        // causes itself.
        Messages().clear();
    }

    // The queue hangs off a global object and is not part of the fixture; messages left in it
    // would outlive the test.
    void TearDown() override { Messages().clear(); }

    // Returns the live queue by reference, so clear() on the result empties the real one and
    // destroys the messages it owns.
    std::vector<std::unique_ptr<CMessage>>& Messages()
    {
        return g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    }

    // Picks the add-effect messages out of the queue in their order. The pointers are borrowed:
    // they dangle as soon as Messages().clear() runs.
    std::vector<CMessageAddEffect*> Added()
    {
        std::vector<CMessageAddEffect*> a;
        for (auto& p : Messages()) {
            if (p->GetMsgSubType() == CMessageAddEffect::SUBTYPE) {
                // The subtype test just above is what justifies the unchecked cast.
                a.push_back(static_cast<CMessageAddEffect*>(p.get()));
            }
        }
        return a;
    }

    // Registers and places an object; the bed's object table owns it.
    template <class T> T* Place(T* pObject, const CPoint& pt)
    {
        // The object is registered first and put in the area second; callers then use its m_id as
        // a target. The result of Add is checked with EXPECT because a fatal ASSERT cannot be used
        // in a function that returns a value.
        LONG id = CGameObjectArray::INVALID_INDEX;
        EXPECT_EQ(m_bed.Game().m_cObjectArray.Add(&id, pObject, -1), CGameObjectArray::SUCCESS);
        pObject->AddToArea(&m_bed.Area(), pt, 0, CGameObject::LIST_FRONT);
        m_bed.Area().UpdateVertLists();
        return pObject;
    }

    // The caller gives the new effect to a projectile with AddEffect, which takes over its
    // ownership; the instance counts in the tests rely on that.
    static CGameEffect* Effect(DWORD nTargetType)
    {
        auto* p = new CGameEffect();
        p->m_targetType = nTargetType;
        return p;
    }

    CreatureTestBed m_bed;
    // Borrowed pointers, set in SetUp; no code here deletes the creatures.
    CGameSprite* m_pSource = nullptr;
    CGameSprite* m_pTarget = nullptr;
};

// Delivery: type-9 effects go back to the source whatever the target; the others reach a scripted
// target that is not immune and are deleted otherwise; a point target receives nothing and the
// effects die with the projectile.
TEST_F(CProjectileTest, DeliveryRules)
{
    // The four objects cover both sides of the rule: two derive from CGameAIBase and two do not.
    auto* pDoor = Place(new ProjectileTestScripted(CGameObject::TYPE_DOOR), CPoint(300, 96));
    auto* pContainer = Place(new ProjectileTestScripted(CGameObject::TYPE_CONTAINER), CPoint(320, 96));
    auto* pSound = Place(new ProjectileTestPlain(CGameObject::TYPE_SOUND), CPoint(340, 96));
    auto* pStatic = Place(new ProjectileTestPlain(CGameObject::TYPE_STATIC), CPoint(360, 96));
    const struct {
        const char* szCase;
        LONG targetId;
        BOOL bImmune;
        // Expected counts out of three effects per row, two ordinary and one for the source. The
        // immune creature loses its two while the source still gets its one; the point row loses
        // all three, the source's included.
        size_t nToTarget;
        size_t nToSource;
    } aCases[] = {
        { "creature", m_pTarget->m_id, FALSE, 2, 1 },
        { "door", pDoor->m_id, FALSE, 2, 1 },
        { "container", pContainer->m_id, FALSE, 2, 1 },
        { "sound object", pSound->m_id, FALSE, 0, 1 },
        { "static animation", pStatic->m_id, FALSE, 0, 1 },
        { "immune creature", m_pTarget->m_id, TRUE, 0, 1 },
        { "point", CGameObjectArray::INVALID_INDEX, FALSE, 0, 0 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        Messages().clear();
        // The baseline is taken after the queue is emptied and before the new effects exist, so
        // the later counts measure this row alone.
        const LONG nBefore = CGameEffect::GetInstanceCount();
        CProjectile* p = CProjectile::CreateProjectile(1, m_pSource);
        ASSERT_NE(dynamic_cast<CProjectileInstant*>(p), nullptr);
        // The source effect sits between the two ordinary ones, so the delivery has to sort by
        // target type and cannot go by position in the list.
        p->AddEffect(Effect(2));
        p->AddEffect(Effect(CProjectile::TARGET_TYPE_SOURCE));
        p->AddEffect(Effect(1));
        if (c.bImmune) {
            // The immunity list holds the carried number, which is the type less one, so an entry
            // of 1 would not stop this projectile.
            m_pTarget->GetActiveStats()->m_projectileImmunities.AddTail(0); // type 1 carries 0
        }
        // Type 1 delivers within this call, so no update is needed before the messages are read. p
        // must not be used after it.
        p->Fire(&m_bed.Area(), m_pSource->m_id, c.targetId, 250, 120, 30, 0);
        // The target creature is shared by the rows, so the immunity is taken off again, but not
        // until Fire has consulted it.
        m_pTarget->GetActiveStats()->m_projectileImmunities.ClearAll();
        size_t nToTarget = 0;
        size_t nToSource = 0;
        for (CMessageAddEffect* m : Added()) {
            EXPECT_EQ(m->m_sourceId, m_pSource->m_id);
            // The delivered effect is stamped with the carried number, here 1 - 1 = 0. The test
            // with type 300 checks the same stamp with a number other than 0.
            EXPECT_EQ(m->m_pEffect->m_projectileType, 0u);
            if (m->m_targetId == m_pSource->m_id) {
                // Only effects marked for the source may be addressed to it; an ordinary effect
                // sent there by mistake fails here.
                EXPECT_EQ(m->m_pEffect->m_targetType, CProjectile::TARGET_TYPE_SOURCE);
                nToSource++;
            } else {
                EXPECT_EQ(m->m_targetId, c.targetId);
                nToTarget++;
            }
        }
        EXPECT_EQ(nToTarget, c.nToTarget);
        EXPECT_EQ(nToSource, c.nToSource);
        // Whatever was not handed over is gone.
        EXPECT_EQ(CGameEffect::GetInstanceCount(), nBefore + static_cast<LONG>(nToTarget + nToSource));
        // The messages own their effects, so emptying the queue frees those too. In the door row
        // three effects are alive before this line and none after it; in the immune row it is one
        // and then none.
        Messages().clear();
        EXPECT_EQ(CGameEffect::GetInstanceCount(), nBefore);
    }
}

// A projectile refuses a save while it carries effects; an empty one allows it. A plain kind-1
// projectile is never placed: Fire deletes it with its effects.
TEST_F(CProjectileTest, SaveRefusalAndUnplacedProjectile)
{
    const LONG nBefore = CGameEffect::GetInstanceCount();
    CProjectile* p = CProjectile::CreateProjectile(6, m_pSource); // ZZKIND1
    // typeid compares the exact class; a dynamic_cast would also accept a derived projectile
    // class.
    ASSERT_EQ(typeid(*p), typeid(CProjectile));
    // Starts at 0 so that the -1 expected below can only have been written by the call.
    STRREF strError = 0;
    EXPECT_TRUE(p->CanSaveGame(&strError, FALSE));
    EXPECT_EQ(strError, static_cast<STRREF>(-1));
    p->AddEffect(Effect(2));
    // One carried effect is enough to turn the answer round, and the error string then changes
    // from -1 to 16502.
    EXPECT_FALSE(p->CanSaveGame(&strError, FALSE));
    EXPECT_EQ(strError, 16502u);
    // The target is a creature that could take the effect, yet no message may appear: this class
    // does not deliver from Fire. The effect count returning to its start shows that the effect
    // was deleted with the projectile.
    p->Fire(&m_bed.Area(), m_pSource->m_id, m_pTarget->m_id, 0, 0, 30, 0);
    EXPECT_TRUE(Added().empty());
    EXPECT_EQ(CGameEffect::GetInstanceCount(), nBefore);
}

// The kind-1 record: flags, sounds, travelling effect, speed and list; aim at the animation height
// only with flag bit 1.
TEST_F(CProjectileTest, KindOneRecordAndTargetHeight)
{
    // This projectile is not fired, so the unique_ptr remains its owner and frees it.
    std::unique_ptr<CProjectile> p(CProjectile::CreateProjectile(6, m_pSource));
    EXPECT_EQ(p->m_nSpeed, 7);
    EXPECT_TRUE(p->m_bUseTargetHeight);
    EXPECT_EQ(p->m_listType, CGameObject::LIST_FRONT);
    EXPECT_EQ(p->GetTargetHeight(m_pSource), CProjectile::GetObjectHeight(m_pSource));
    auto* pDoor = Place(new ProjectileTestScripted(CGameObject::TYPE_DOOR), CPoint(300, 96));
    // With the flag set, a creature gives its own object height, while the door gives 32.
    EXPECT_EQ(p->GetTargetHeight(pDoor), 32);
    std::unique_ptr<CProjectile> pLower(CProjectile::CreateProjectile(13, m_pSource)); // ZZLOWER, flags 0
    // Without flag bit 1 the height is 0 even for the creature that gave its full height above.
    // Reaching this record at all shows that the lower-case list entry finds ZZLOWER.
    EXPECT_EQ(pLower->GetTargetHeight(m_pSource), 0);
    EXPECT_EQ(pLower->m_fireSound, CResRef("ZZFIRE"));
    EXPECT_EQ(pLower->m_travelEffect, CString("ZZTRAV"));
}

// The launch point's move by facing for a creature whose animation gives no launch offset.
TEST_F(CProjectileTest, LaunchOffsetByFacing)
{
    // a = 10, b = 20: r = isqrt(100 * 400 / 500) = 8.
    const struct {
        // Facings 0 and 1 share one move, and so do 4 and 5. In the diagonal rows 2, 7, 11 and 15
        // both axes move by 16, which is twice the r of 8; the sideways rows move by b = 20 in x.
        SHORT nFacing;
        CPoint move;
    } aCases[] = {
        { 0, CPoint(0, 10) },
        { 1, CPoint(0, 10) },
        { 2, CPoint(-16, 16) },
        { 5, CPoint(-20, 1) },
        { 4, CPoint(-20, 1) },
        { 7, CPoint(-16, -16) },
        { 8, CPoint(0, -40) },
        { 11, CPoint(16, -16) },
        { 12, CPoint(20, 1) },
        { 15, CPoint(16, 16) },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.nFacing);
        // The function is static and takes a and b as plain numbers, so the arithmetic is tested
        // without a creature or an animation.
        EXPECT_EQ(CProjectile::LaunchOffsetForFacing(c.nFacing, 10, 20), c.move);
    }
    // A zero rectangle: s below 2 counts as 1.
    EXPECT_EQ(CProjectile::LaunchOffsetForFacing(2, 0, 0), CPoint(0, 0));
    // An object that is gone leaves the point alone.
    CPoint pt(7, 8);
    // The id is not in the object table. The point starts at values other than zero so that a
    // reset to (0, 0) would show as well.
    CProjectile::GetLaunchPoint(0x7FFF0000, &pt, TRUE);
    EXPECT_EQ(pt, CPoint(7, 8));
}

// The factory: built-in classes, type 14 as 4, "VEFProj" before "Projectl", the three record kinds
// and the refusals that fall back to the instant projectile.
TEST_F(CProjectileTest, FactoryChoosesTheClass)
{
    // Names for the expected classes; VEF stands for a CProjectileFireball whose travelling effect
    // comes from the "VEFProj" list.
    enum EClass { INSTANT, PLAIN, BAM, AREA, VEF, BEAM, SWEEP };
    const struct {
        WORD nType;
        EClass eClass;
        // The carried number is the type less one, also where the factory falls back to the
        // instant projectile. Type 14 is the exception: it is turned into 4 first and so carries
        // 3, not 13.
        WORD nCarried;
    } aCases[] = {
        { 1, INSTANT, 0 },
        { 14, BAM, 3 }, // as type 4: ZZBAM
        { 4, BAM, 3 },
        { 5, VEF, 4 }, // in both lists
        { 6, PLAIN, 5 },
        { 7, BAM, 6 },
        { 8, AREA, 7 },
        { 9, INSTANT, 8 }, // no class: logged, then the lookup (entry 8: ZZBADSZ, refused)
        { 10, INSTANT, 9 }, // kind 4
        { 11, INSTANT, 10 }, // 8 bytes
        { 12, INSTANT, 11 }, // no resource
        { 300, INSTANT, 299 }, // in neither list
        { 109, SWEEP, 108 },
        { 191, BEAM, 190 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.nType);
        // Nothing is fired in this loop, so each projectile is freed at the end of its round.
        std::unique_ptr<CProjectile> p(CProjectile::CreateProjectile(c.nType, m_pSource));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_nProjectileType, c.nCarried);
        CProjectile* q = p.get();
        switch (c.eClass) {
        case INSTANT:
            // The refused records and the types without an entry all end in this one class; the
            // carried number checked above is what still tells them apart.
            EXPECT_EQ(typeid(*q), typeid(CProjectileInstant));
            break;
        case PLAIN:
            EXPECT_EQ(typeid(*q), typeid(CProjectile));
            break;
        case BAM:
            EXPECT_EQ(typeid(*q), typeid(CProjectileBAM));
            break;
        case AREA:
            EXPECT_EQ(typeid(*q), typeid(CProjectileArea));
            break;
        case VEF:
            // Entry 4 names ZZVEF in one list and ZZKIND1 in the other. Had the PRO list won, type
            // 5 would be a plain CProjectile like type 6. The class is asserted before the effect
            // name is compared.
            ASSERT_EQ(typeid(*q), typeid(CProjectileFireball));
            EXPECT_EQ(q->m_travelEffect, CString("ZZVEF"));
            break;
        case BEAM:
            EXPECT_EQ(typeid(*q), typeid(CProjectileBeam));
            break;
        case SWEEP:
            EXPECT_EQ(typeid(*q), typeid(CProjectileBeamSweep));
            break;
        }
    }
}

// Every built-in type builds its own class with its sprite, sounds, target height and constants;
// the target filters read the source's allegiance (types 81 to 91 and 266). A PRO resource of 9
// bytes holds no record kind: the instant projectile.
TEST_F(CProjectileTest, BuiltInTypesBuildTheirClasses)
{
    using Check = std::function<void(CProjectile*)>;
    // Gives null for a projectile that is not a BAM one, which the sprite lookup below uses as its
    // test.
    auto bam = [](CProjectile* p) { return dynamic_cast<CProjectileBAM*>(p); };
    // Finds the sprite name wherever the class keeps it: in the animation's cell for BAM
    // projectiles, in a field for the others. A class that none of the casts matches yields an
    // empty name, as the instant projectile's row expects.
    auto sprite = [&](CProjectile* p) -> CResRef {
        if (auto* b = bam(p)) {
            return b->m_pAnimation->m_cResCell.GetResRef();
        }
        if (auto* c = dynamic_cast<CProjectileStrikeColumn*>(p)) {
            return c->m_sprite;
        }
        if (auto* g = dynamic_cast<CProjectileCastGlyph*>(p)) {
            return g->m_look.m_sprite;
        }
        if (auto* s = dynamic_cast<CProjectileShape*>(p)) {
            return s->m_look.m_sprite;
        }
        if (auto* o = dynamic_cast<CProjectilePortal*>(p)) {
            return o->m_look.m_sprite;
        }
        return CResRef();
    };
    // The returned check runs later, in the loop, when the parameter nColour is gone, so it is
    // captured by copy. bam may be captured by reference because it lives until the end of the
    // test.
    auto colour0 = [&](WORD nColour) {
        return Check([&, nColour](CProjectile* p) { EXPECT_EQ(bam(p)->m_palette.m_rangeColors[0], nColour); });
    };
    // A COLORREF keeps red in its low byte, so the tint 255 of type 195 is pure red while 0xFFFFFF
    // in the other rows is white.
    auto column = [](BYTE nColour, LONG bFlagA, SHORT nDuration, COLORREF rgbTint) {
        return Check([=](CProjectile* p) {
            // The unchecked casts in these checks hold because the loop asserts the exact class
            // before it calls them. A check attached to a row of another class would read the
            // wrong memory.
            auto* c = static_cast<CProjectileStrikeColumn*>(p);
            EXPECT_EQ(c->m_nColour, nColour);
            EXPECT_EQ(c->m_bFlagA, bFlagA);
            EXPECT_EQ(c->m_bRandomFrames, 0);
            EXPECT_EQ(c->m_nDuration, nDuration);
            EXPECT_EQ(c->m_cell.GetTintColor(), rgbTint);
        });
    };
    // The copy capture copies the pointer and not the text. That is enough for the string literals
    // passed in the table, but a temporary buffer would be gone when the check runs.
    auto palette = [](const char* szBitmap) {
        return Check([=](CProjectile* p) {
            auto* s = static_cast<CProjectileShape*>(p);
            EXPECT_EQ(s->m_look.m_paletteBitmap, CResRef(szBitmap));
            // The flag has to be 1 exactly when a bitmap name is given.
            EXPECT_EQ(s->m_look.m_bUsePaletteBitmap, szBitmap[0] != 0 ? 1 : 0);
            EXPECT_EQ(s->m_look.m_dwDrawFlags, 8u);
            EXPECT_EQ(s->m_look.m_nDrawValue, 0);
        });
    };
    // The expected count follows the type number: 68 gives 1 and 78 gives 11, so it is the type
    // less 67.
    auto missiles = [](SHORT nCount) {
        return Check([=](CProjectile* p) {
            auto* v = static_cast<CProjectileMagicMissiles*>(p);
            EXPECT_EQ(v->m_nCount, nCount);
            EXPECT_EQ(v->m_nTypeIndex, 36);
            EXPECT_EQ(v->m_palette.m_rangeColors[0], 33);
        });
    };
    // The count is the type less 80: 81 gives 1 and 91 gives 11. The other values are the same at
    // both ends of the range.
    auto strikes = [](SHORT nCount) {
        return Check([=](CProjectile* p) {
            auto* c = static_cast<CProjectileChainStrike*>(p);
            EXPECT_EQ(c->m_nRemaining, nCount);
            EXPECT_EQ(c->m_nTypeIndex, 22);
            EXPECT_EQ(c->m_nInterval, 90);
            EXPECT_EQ(c->m_nChainSwitch, 1);
            EXPECT_EQ(c->m_nSearchValue, 1);
        });
    };
    auto bounceLimit = [](LONG nLimit) {
        return Check([=](CProjectile* p) {
            // The launcher and the bouncing bolt each have their own limit field, so the class has
            // to be found out first. The cast in the else branch holds because type 206 is the
            // only other row that uses this check.
            if (auto* b = dynamic_cast<CProjectileLightningBounce*>(p)) {
                EXPECT_EQ(b->m_nBounceLimit, nLimit);
                EXPECT_EQ(b->m_nLifetime, CProjectileLightningBounce::LIFETIME);
            } else {
                EXPECT_EQ(static_cast<CProjectileLightningLauncher*>(p)->m_nBounceLimit, nLimit);
            }
        });
    };
    // The two rows that use it differ in all four values: type 189 falls straight and without
    // impact, type 266 slants the other way and strikes within a radius of 256.
    auto falling = [](LONG bSlanted, LONG nDrift, LONG bImpact, SHORT nRadius) {
        return Check([=](CProjectile* p) {
            auto* f = static_cast<CProjectileFalling*>(p);
            EXPECT_EQ(f->m_bSlanted, bSlanted);
            EXPECT_EQ(f->m_nDrift, nDrift);
            EXPECT_EQ(f->m_bImpact, bImpact);
            EXPECT_EQ(f->m_nImpactRadius, nRadius);
        });
    };
    // A check that does nothing, because calling an empty std::function would throw.
    const Check none = [](CProjectile*) { };
    // Marks rows whose speed is not compared; no row expects a real speed of -1.
    const SHORT NO_SPEED = -1;
    const struct {
        WORD nType;
        // type_index stands in for type_info, which cannot be copied into a table.
        std::type_index cls;
        const char* szSprite;
        const char* szFire;
        const char* szArrival;
        BYTE bTargetHeight;
        SHORT nSpeed; // -1: not checked
        Check check;
    } aCases[] = {
        { 1, typeid(CProjectileInstant), "", "", "", 0, NO_SPEED, none },
        { 22, typeid(CProjectileBurningHands), "SPBRNHND", "TRA_30", "", 0, 20, colour0(67) },
        { 23, typeid(CProjectileStrikeColumn), "SKYBOLT", "EFF_P19", "", 0, NO_SPEED, column(255, 1, 30, 0xFFFFFF) },
        { 25, typeid(CProjectileFlameCone), "SPBRNHND", "TRA_08", "", 0, 20, colour0(71) },
        { 26, typeid(CProjectileFlameCone), "SPBRNHND", "EFF_M20", "", 0, 20, colour0(67) },
        { 40, typeid(CProjectileLightningBolt), "SPLIGHTB", "TRA_09", "", 0, 60, none },
        { 45, typeid(CProjectileShapeAtPoint), "SPSMKJET", "", "", 1, NO_SPEED, palette("") },
        { 66, typeid(CProjectileStrikeColumn), "HLYMITE", "", "", 0, NO_SPEED, column(255, 1, 30, 0xFFFFFF) },
        { 147, typeid(CProjectileStrikeColumn), "HLYMITE", "", "", 0, NO_SPEED, column(255, 1, 30, 0xFFFFFF) },
        { 67, typeid(CProjectileStrikeColumn), "FLMSTRK", "", "", 0, NO_SPEED, column(255, 0, 30, 0xFFFFFF) },
        { 146, typeid(CProjectileStrikeColumn), "FLMSTRK", "", "", 0, NO_SPEED, column(255, 0, 30, 0xFFFFFF) },
        { 68, typeid(CProjectileMagicMissiles), "SPMAGMIS", "TRA_22", "", 1, 20, missiles(1) },
        { 78, typeid(CProjectileMagicMissiles), "SPMAGMIS", "TRA_22", "", 1, 20, missiles(11) },
        { 79, typeid(CProjectileFireball), "SPFIREBL", "", "", 0, 20, colour0(67) },
        { 81, typeid(CProjectileChainStrike), "SPMAGMIS", "", "", 0, 20, strikes(1) },
        { 91, typeid(CProjectileChainStrike), "SPMAGMIS", "", "", 0, 20, strikes(11) },
        { 97, typeid(CProjectileColorSpray), "COLRSPRY", "TRA_05", "", 0, 20, none },
        { 110, typeid(CProjectilePortal), "SPDIMDR2", "EFF_M09", "", 0, NO_SPEED, none },
        { 111, typeid(CProjectileCastGlyph), "CGNECROM", "", "", 1, NO_SPEED, none },
        { 113, typeid(CProjectileCastGlyph), "CGENCHAN", "", "", 1, NO_SPEED, none },
        { 118, typeid(CProjectileCastGlyph), "CGDIVINA", "", "", 1, NO_SPEED, none },
        { 119, typeid(CProjectileShape), "SHAIR", "", "", 1, NO_SPEED, palette("") },
        { 121, typeid(CProjectileShape), "SHWATER", "", "", 1, NO_SPEED, palette("") },
        { 122, typeid(CProjectileShape), "SHAIR", "", "", 1, NO_SPEED, palette("SHAIR1") },
        { 124, typeid(CProjectileShape), "SHWATER", "", "", 1, NO_SPEED, palette("SHWATER1") },
        { 142, typeid(CProjectileShape), "SHWATER", "", "", 1, NO_SPEED, palette("SHWATER7") },
        { 143, typeid(CProjectileExplosion), "SPBOOM", "", "", 0, 20, colour0(67) },
        { 144, typeid(CProjectileExplosion), "SPBOOM", "", "", 0, 20, colour0(65) },
        { 145, typeid(CProjectileExplosion), "SPBOOM", "", "", 0, 20, colour0(69) },
        { 148, typeid(CProjectileShape), "SHAIR", "", "", 1, NO_SPEED, palette("SHAIR7") },
        { 189, typeid(CProjectileFalling), "ACOWG1", "AMB_E42A", "AMB_E42A", 1, 40, falling(0, 10, 0, 0) },
        { 195, typeid(CProjectileStrikeColumn), "HLYMITE", "EFF_M10", "", 0, NO_SPEED, column(255, 1, 30, 255) },
        { 196, typeid(CProjectileShape), "SHAREA", "", "", 1, NO_SPEED, palette("") },
        { 197, typeid(CProjectileShape), "SHAREA", "", "", 1, NO_SPEED, palette("SHAREA1") },
        { 201, typeid(CProjectileShape), "SHAREA", "", "", 1, NO_SPEED, palette("SHAREA5") },
        { 203, typeid(CProjectileShape), "SHAREA", "", "", 1, NO_SPEED, palette("SHAREA2") },
        { 206, typeid(CProjectileLightningLauncher), "SPLIGHTB", "TRA_09", "", 0, 20, bounceLimit(1) },
        { 207, typeid(CProjectileLightningBounce), "SPLIGHTB", "TRA_09B", "", 0, 40, bounceLimit(1) },
        { 208, typeid(CProjectileShape), "SPFDEATH", "", "", 1, NO_SPEED, palette("") },
        { 242, typeid(CProjectileStrikeColumn), "SPHOLYMT", "", "", 0, NO_SPEED, column(255, 1, 30, 0xFFFFFF) },
        { 255, typeid(CProjectileStrikeColumn), "SPGENHLA", "", "", 0, NO_SPEED, column(255, 1, 29, 0xFFFFFF) },
        { 266, typeid(CProjectileFalling), "SPCOMTRV", "EFF_M20", "EFF_M21", 1, 40, falling(1, -40, 1, 256) },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.nType);
        std::unique_ptr<CProjectile> p(CProjectile::CreateProjectile(c.nType, m_pSource));
        CProjectile* q = p.get();
        // This must be an ASSERT: the check called at the end of the round casts without testing,
        // so a wrong class has to stop the test here.
        ASSERT_EQ(std::type_index(typeid(*q)), c.cls);
        // No type in this table is turned into another one, so the plain rule of type less one
        // holds in all rows.
        EXPECT_EQ(q->m_nProjectileType, c.nType - 1);
        EXPECT_EQ(sprite(q), CResRef(c.szSprite));
        EXPECT_EQ(q->m_fireSound, CResRef(c.szFire));
        EXPECT_EQ(q->m_arrivalSound, CResRef(c.szArrival));
        EXPECT_EQ(q->m_bUseTargetHeight, c.bTargetHeight);
        if (c.nSpeed != NO_SPEED) {
            EXPECT_EQ(q->m_nSpeed, c.nSpeed);
        }
        c.check(q);
    }
    // The lightning bolts and the unseen fireball.
    std::unique_ptr<CProjectile> pBolt(CProjectile::CreateProjectile(40, m_pSource));
    // The bolt is viewed through its BAM base, where these drawing fields are.
    auto* b = static_cast<CProjectileBAM*>(pBolt.get());
    EXPECT_EQ(b->m_nDirections, 5);
    EXPECT_FALSE(b->m_bTintByLight);
    EXPECT_FALSE(b->m_bShadow);
    EXPECT_NE(b->m_dwRenderFlags & CProjectileBAM::RENDER_BRIGHTEST, 0u);
    // A bolt that has not been fired is attached to no object.
    EXPECT_EQ(b->m_attachedObjectId, CGameObjectArray::INVALID_INDEX);
    std::unique_ptr<CProjectile> pFireball(CProjectile::CreateProjectile(79, m_pSource));
    auto* f = static_cast<CProjectileBAM*>(pFireball.get());
    // It has a sprite, as the table shows, but is not drawn.
    EXPECT_FALSE(f->m_bVisible);
    EXPECT_TRUE(f->m_bTimeLimited);
    EXPECT_EQ(f->m_nDirections, 5);
    // The same class made through the "VEFProj" list carries an effect name; the built-in type 79
    // must leave it empty.
    EXPECT_TRUE(f->m_travelEffect.IsEmpty());
    std::unique_ptr<CProjectile> pComet(CProjectile::CreateProjectile(266, m_pSource));
    auto* pFalling = static_cast<CProjectileFalling*>(pComet.get());
    EXPECT_FALSE(pFalling->m_bTintByLight);
    EXPECT_NE(pFalling->m_dwRenderFlags & CProjectileBAM::RENDER_BRIGHTEST, 0u);

    // The target filters by the source's allegiance (0: the match-anything type is kept).
    const struct {
        // The rows sit on the edges of the ranges. For types 81 to 91 a source at 199 gives 200
        // and one at 200 gives 199. For type 266 the filter is 200 up to 30, 0 from 31 to 199, and
        // 30 from 200 on.
        WORD nType;
        BYTE nSourceEA;
        BYTE nFilterEA;
    } aFilters[] = {
        { 81, 128, 200 }, { 91, 199, 200 }, { 85, 200, 199 }, { 81, 255, 199 },
        { 266, 30, 200 }, { 266, 2, 200 }, { 266, 31, 0 }, { 266, 199, 0 }, { 266, 200, 30 }, { 266, 255, 30 },
    };
    // The rows overwrite the source's own allegiance, so it is kept here and put back after the
    // loop.
    const BYTE nSourceEA = m_pSource->GetAIType().GetEA();
    for (const auto& c : aFilters) {
        SCOPED_TRACE(std::to_string(c.nType) + " from EA " + std::to_string(c.nSourceEA));
        // Must come before CreateProjectile, since the filter is worked out from the source while
        // the projectile is being built.
        m_pSource->GetAIType().SetEA(c.nSourceEA);
        std::unique_ptr<CProjectile> p(CProjectile::CreateProjectile(c.nType, m_pSource));
        EXPECT_EQ(p->GetTargetType().GetEA(), c.nFilterEA);
    }
    m_pSource->GetAIType().SetEA(nSourceEA);

    // 9 bytes: the header and one byte of a record.
    std::unique_ptr<CProjectile> pNine(CProjectile::CreateProjectile(15, m_pSource));
    CProjectile* q = pNine.get();
    // Type 15 reaches ZZNINE through entry 14. Its ninth byte is 1, so a reader that took that
    // single byte for the kind would build a kind-1 projectile instead.
    EXPECT_EQ(typeid(*q), typeid(CProjectileInstant));
    EXPECT_EQ(q->m_nProjectileType, 14);
}

// A type in neither list builds an instant projectile that delivers on Fire.
TEST_F(CProjectileTest, UnlistedTypeDeliversAtOnce)
{
    // The number looked up is 299, which neither list holds. The raw pointer is right here because
    // Fire ends the projectile's life.
    CProjectile* p = CProjectile::CreateProjectile(300, m_pSource);
    p->AddEffect(Effect(2));
    p->Fire(&m_bed.Area(), m_pSource->m_id, m_pTarget->m_id, 0, 0, 30, 0);
    const auto a = Added();
    // Asserted, because the lines below index the first message.
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0]->m_targetId, m_pTarget->m_id);
    // The effect carries 300 - 1 = 299, so the fallback to the instant class does not replace the
    // requested number.
    EXPECT_EQ(a[0]->m_pEffect->m_projectileType, 299u);
}

} // namespace
