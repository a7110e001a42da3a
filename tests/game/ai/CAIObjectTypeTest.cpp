// Object specifiers: matching an object's type against a filter, the classes of two-class
// creatures, handing out the object a specifier names, and resolving object functions.
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "../area/AreaQueriesSupport.h"
#include "CAIObjectType.h"
#include "CGameAIBase.h"
#include "CVariable.h"
#include "PathSearchMaps.h"

// The object is the type under test and the filter is the argument of OfType; swapping them
// changes the answer, as EA 5 passes filter 30 but not the other way round by equality.
TEST(CAIObjectTypeTest, OfTypeRows)
{
    struct SCase {
        const char* pszName;
        CAIObjectType object;
        CAIObjectType filter;
        BOOL bAcceptInvalid;
        BOOL bRejectInvalid;
        BOOL bEA253;
        BOOL bExpected;
    };
    // Some EA values in a filter stand for groups. Of the objects 5, 100 and 255, filter 30 takes
    // 5 and filter 200 takes 255, while 31 takes 100 and 255, 198 takes 5 and 255, and 199 takes 5
    // and 100. A plain value such as 8 must be equal.
    auto ea = [](BYTE n) { return CAIObjectType(n, 0, 0, 0, 0, 0, 0); };
    // A class filter also takes the combined classes that contain it: 1 passes 19 but fails 17,
    // and 2 passes 20. Filters such as 202, 205 and 209 are groups with their own member classes.
    auto cls = [](BYTE n) { return CAIObjectType(0, 0, 0, n, 0, 0, 0); };
    // Alignment holds two halves. Filter 0x20 compares the high four bits, so 0x21 and 0x23 pass
    // and 0x13 fails; filter 2 compares the low four bits, so 0x12 and 0x32 pass and 0x21 fails.
    auto align = [](BYTE n) { return CAIObjectType(0, 0, 0, 0, 0, 0, n); };
    // In the rows built with this, the name decides and the instance id does not: 7 BOB takes 9
    // bob but refuses 7 TOM. Case and blanks in the name are ignored.
    auto named = [](LONG nInstance, const char* psz) {
        return CAIObjectType(0, 0, 0, 0, 0, 0, 0, nInstance, nullptr, CString(psz));
    };
    const CAIObjectType invalid = CAIObjectType::INVALID;
    const SCase CASES[] = {
        { "EA 5 passes 30", ea(5), ea(30), FALSE, FALSE, FALSE, TRUE },
        { "EA 5 passes 199", ea(5), ea(199), FALSE, FALSE, FALSE, TRUE },
        { "EA 5 passes 198", ea(5), ea(198), FALSE, FALSE, FALSE, TRUE },
        { "EA 5 fails 31", ea(5), ea(31), FALSE, FALSE, FALSE, FALSE },
        { "EA 5 fails 200", ea(5), ea(200), FALSE, FALSE, FALSE, FALSE },
        { "EA 100 passes 31", ea(100), ea(31), FALSE, FALSE, FALSE, TRUE },
        { "EA 100 passes 199", ea(100), ea(199), FALSE, FALSE, FALSE, TRUE },
        { "EA 100 fails 30", ea(100), ea(30), FALSE, FALSE, FALSE, FALSE },
        { "EA 100 fails 200", ea(100), ea(200), FALSE, FALSE, FALSE, FALSE },
        { "EA 100 fails 198", ea(100), ea(198), FALSE, FALSE, FALSE, FALSE },
        { "EA 255 passes 200", ea(255), ea(200), FALSE, FALSE, FALSE, TRUE },
        { "EA 255 passes 31", ea(255), ea(31), FALSE, FALSE, FALSE, TRUE },
        { "EA 255 passes 198", ea(255), ea(198), FALSE, FALSE, FALSE, TRUE },
        { "EA 7 passes 126", ea(7), ea(126), FALSE, FALSE, FALSE, TRUE },
        { "EA 7 fails 8", ea(7), ea(8), FALSE, FALSE, FALSE, FALSE },
        { "EA 253 with the flag passes 2", ea(253), ea(2), FALSE, FALSE, TRUE, TRUE },
        { "EA 253 with the flag fails 198", ea(253), ea(198), FALSE, FALSE, TRUE, FALSE },
        { "EA 253 without the flag passes 198", ea(253), ea(198), FALSE, FALSE, FALSE, TRUE },
        { "EA 253 without the flag passes 200", ea(253), ea(200), FALSE, FALSE, FALSE, TRUE },
        { "EA 253 without the flag passes 31", ea(253), ea(31), FALSE, FALSE, FALSE, TRUE },
        { "EA 253 without the flag fails 2", ea(253), ea(2), FALSE, FALSE, FALSE, FALSE },
        { "class group 202 passes 17", cls(17), cls(202), FALSE, FALSE, FALSE, TRUE },
        { "class 1 fails 17", cls(17), cls(1), FALSE, FALSE, FALSE, FALSE },
        { "class 1 passes 19", cls(19), cls(1), FALSE, FALSE, FALSE, TRUE },
        { "class 2 passes 20", cls(20), cls(2), FALSE, FALSE, FALSE, TRUE },
        { "class group 209 passes 18", cls(18), cls(209), FALSE, FALSE, FALSE, TRUE },
        { "class group 205 fails 2", cls(2), cls(205), FALSE, FALSE, FALSE, FALSE },
        { "align 0x20 passes 0x21", align(0x21), align(0x20), FALSE, FALSE, FALSE, TRUE },
        { "align 0x20 passes 0x23", align(0x23), align(0x20), FALSE, FALSE, FALSE, TRUE },
        { "align 0x20 fails 0x13", align(0x13), align(0x20), FALSE, FALSE, FALSE, FALSE },
        { "align 2 passes 0x12", align(0x12), align(2), FALSE, FALSE, FALSE, TRUE },
        { "align 2 passes 0x32", align(0x32), align(2), FALSE, FALSE, FALSE, TRUE },
        { "align 2 fails 0x21", align(0x21), align(2), FALSE, FALSE, FALSE, FALSE },
        { "GENERAL must be equal", CAIObjectType(0, 4, 0, 0, 0, 0, 0), CAIObjectType(0, 2, 0, 0, 0, 0, 0),
            FALSE, FALSE, FALSE, FALSE },
        { "instance 7 BOB passes instance 9 bob", named(9, "bob"), named(7, "BOB"), FALSE, FALSE, FALSE,
            TRUE },
        { "instance 7 BOB fails instance 7 TOM", named(7, "TOM"), named(7, "BOB"), FALSE, FALSE, FALSE,
            FALSE },
        { "instance 7 fails instance 8 of another name", named(8, "A"), named(7, "B"), FALSE, FALSE, FALSE,
            FALSE },
        { "instance 7 passes instance 8 when both have no name", named(8, ""), named(7, ""), FALSE, FALSE,
            FALSE, TRUE },
        { "a name with a space", named(-1, "MYGUARD"), named(-1, "My Guard"), FALSE, FALSE, FALSE, TRUE },
        { "NOONE fails ANYONE", CAIObjectType::NOONE, CAIObjectType::ANYONE, FALSE, FALSE, FALSE, FALSE },
        { "NOONE passes NOONE", CAIObjectType::NOONE, CAIObjectType::NOONE, FALSE, FALSE, FALSE, TRUE },
        { "untyped fails ANYONE", invalid, CAIObjectType::ANYONE, FALSE, FALSE, FALSE, FALSE },
        { "untyped passes ANYONE when accepted", invalid, CAIObjectType::ANYONE, TRUE, FALSE, FALSE, TRUE },
        { "untyped passes EA 0 GENERAL 255", invalid, CAIObjectType(0, 255, 0, 0, 0, 0, 0), FALSE, FALSE,
            FALSE, TRUE },
        { "untyped rejected", invalid, CAIObjectType(0, 255, 0, 0, 0, 0, 0), FALSE, TRUE, FALSE, FALSE },
    };
    for (const SCase& c : CASES) {
        // EXPECT_EQ on a BOOL demands exactly TRUE or FALSE, not just some nonzero value.
        EXPECT_EQ(c.object.OfType(c.filter, c.bAcceptInvalid, c.bRejectInvalid, c.bEA253), c.bExpected)
            << c.pszName;
    }

    EXPECT_TRUE(ea(10).IsEnemyOf(ea(220)));
    EXPECT_FALSE(ea(10).IsEnemyOf(ea(128)));
    // The filter has to be a group value that OfType understands: EA 10 gets 200, which takes 220
    // but not 128, in line with the two checks above. EA 128 gets 200 as well.
    EXPECT_EQ(ea(10).GetEnemyFilter().m_ea, 200);
    EXPECT_EQ(ea(220).GetEnemyFilter().m_ea, 30);
    EXPECT_EQ(ea(128).GetEnemyFilter().m_ea, 200);
}

// Decoding and searching need live objects and a search map, which the plain rows above do
// without.
class CAIObjectTypeWorldTest : public AreaQueriesFixture {
protected:
    void SetUp() override
    {
        AreaQueriesFixture::SetUp();
        MakeSearchMap(m_pArea->m_search, 64, 64, 1);
    }

    // Writes the creature's own id into its type, so a copy of m_typeAI leads back to this
    // creature. The type is passed by value, so the caller's specifier keeps its old id.
    CGameSprite* Typed(LONG x, LONG y, CAIObjectType type)
    {
        CGameSprite* p = Creature(x, y);
        type.m_instanceId = p->m_id;
        p->m_typeAI = type;
        return p;
    }

    // Binds a script name to an object id in the game's table or the area's. Callers pass names in
    // upper case, the form in which Decode finds "lampkeeper". The name must be shorter than
    // m_name, as strncpy adds no end mark to one that fills it.
    void Name(const char* pszName, LONG id, BOOL bGame)
    {
        CVariable var;
        strncpy(var.m_name, pszName, sizeof(var.m_name));
        var.m_nValue = id;
        (bGame ? m_pGame->m_namedCreatures : m_pArea->m_namedObjects).AddKey(var);
    }

    // Builds an unresolved specifier: instance -1, no name, and the given functions in order with
    // zeros behind them. The list may hold at most five functions, the size of the array it is
    // copied into.
    static CAIObjectType Functions(std::initializer_list<BYTE> aFunctions, BYTE nEA = 0)
    {
        BYTE a[5] = { 0, 0, 0, 0, 0 };
        int i = 0;
        for (BYTE n : aFunctions) {
            a[i++] = n;
        }
        return CAIObjectType(nEA, 0, 0, 0, 0, 0, 0, -1, a, CString());
    }
};

TEST_F(CAIObjectTypeWorldTest, ClassesOfTwoClassCreatures)
{
    // Each flag names one class: 0x8 is 2, 0x10 is 1, 0x20 is 3, 0x40 is 4, 0x80 is 11 and 0x100
    // is 12. nSecond is the class the flag names and nFirst the other half: class 7 is made of 1
    // and 2, so 0x8 gives 1 and 2, and 0x10 gives 2 and 1.
    struct SCase {
        BYTE nClass;
        DWORD dwFlags;
        BYTE nFirst;
        BYTE nSecond;
    };
    // When two flags fit, the order of the tests decides: class 14 with 0x30 has both 0x10 and
    // 0x20 set, and 0x20 wins. When none fits, both outputs are the class itself.
    const SCase CASES[] = {
        { 7, 0x8, 1, 2 },
        { 7, 0x18, 1, 2 }, // 0x8 is tested first
        { 7, 0x10, 2, 1 },
        { 8, 0x20, 2, 3 },
        { 8, 0x8, 3, 2 },
        { 9, 0x40, 2, 4 },
        { 13, 0x40, 1, 4 },
        { 13, 0x10, 4, 1 },
        { 14, 0x30, 1, 3 },
        { 16, 0x80, 2, 11 },
        { 18, 0x100, 3, 12 },
        { 15, 0x20, 4, 3 },
        { 15, 0x0, 15, 15 }, // a class that can be split, but is not
        { 7, 0x40, 7, 7 }, // a flag that names no class of the id
        { 10, 0x8, 10, 10 }, // never split
        { 2, 0x8, 2, 2 },
        { 11, 0x1F8, 11, 11 },
    };
    for (const SCase& c : CASES) {
        CGameSprite* p = Typed(100, 100, CAIObjectType(0, 0, 0, c.nClass, 0, 0, 0));
        // The flags sit on the creature while GetClasses is called on its type, so the instance id
        // written by Typed is what ties the two together.
        p->m_baseStats.m_flags = c.dwFlags;
        // No row expects 0, so an output that GetClasses left unset would fail.
        BYTE nFirst = 0;
        BYTE nSecond = 0;
        p->m_typeAI.GetClasses(nFirst, nSecond);
        // The cast makes the message print the class as a number; a BYTE would be streamed as a
        // character.
        EXPECT_EQ(nFirst, c.nFirst) << int(c.nClass) << " flags " << c.dwFlags;
        EXPECT_EQ(nSecond, c.nSecond) << int(c.nClass) << " flags " << c.dwFlags;
        // The first class differs from the class id exactly in the rows that are split, so no
        // column of its own is needed.
        EXPECT_EQ(p->m_typeAI.IsSplitClass(), c.nFirst != c.nClass);
    }

    // Fighter/mage split to mage (the fighter class left behind): the fighter counts again only
    // while its level is below the mage's.
    CGameSprite* pDual = Typed(120, 100, CAIObjectType(0, 0, 0, 7, 0, 0, 0));
    pDual->m_baseStats.m_flags = 0x8;
    CDerivedStats* pStats = pDual->GetActiveStats();
    // The class left behind is 2 at level 9, the current one is 1 at level 5. As 9 is not below 5,
    // class 2 does not count yet.
    pStats->SetClassLevel(7, 1, 5);
    pStats->SetClassLevel(7, 2, 9);
    EXPECT_TRUE(pDual->m_typeAI.IsClass(1, TRUE));
    EXPECT_FALSE(pDual->m_typeAI.IsClass(2, TRUE));
    // Now 9 is below 10, so class 2 counts again.
    pStats->SetClassLevel(7, 1, 10);
    EXPECT_TRUE(pDual->m_typeAI.IsClass(2, FALSE));
    // Class 4 is no part of class 7, whatever the levels are.
    EXPECT_FALSE(pDual->m_typeAI.IsClass(4, TRUE));
    // Not split: a multi-class counts each component.
    const CAIObjectType multi(0, 0, 0, 17, 0, 0, 0);
    EXPECT_TRUE(multi.IsClass(3, TRUE));
    EXPECT_FALSE(multi.IsClass(4, TRUE));
}

// Each object handed out carries a share or a deny that the caller must release by id for the same
// thread. A share left open here would keep the GetDeny at the end from succeeding.
TEST_F(CAIObjectTypeWorldTest, ShareByIdTypeAndSearch)
{
    CGameSprite* pCaller = Typed(100, 100, CAIObjectType(2, 1, 0, 0, 0, 0, 0));
    CGameSprite* pOther = Typed(150, 100, CAIObjectType(200, 4, 0, 0, 0, 0, 0));
    CGameObject* pDoor = Thing(CGameObject::TYPE_DOOR, 300, 300);
    CGameObject* pStatic = Thing(CGameObject::TYPE_STATIC, 320, 300);
    CGameObjectArray& array = m_pGame->m_cObjectArray;

    // An instance id alone is not enough: the object found must still pass the other fields. EA 0
    // matches any value, so only GENERAL stands in the way.
    CAIObjectType byId(0, 2, 0, 0, 0, 0, 0, pOther->m_id);
    EXPECT_EQ(byId.GetShare(pCaller, FALSE), nullptr) << "GENERAL 2 against 4";
    byId.m_general = 4;
    CGameObject* pGot = byId.GetShare(pCaller, FALSE);
    EXPECT_EQ(pGot, pOther);
    array.ReleaseShare(pOther->m_id, CGameObjectArray::THREAD_ASYNCH, -1);
    EXPECT_EQ(CAIObjectType::NOONE.GetShare(pCaller, TRUE), nullptr);

    // ANYONE passes any typed object, which leaves the id and the demanded object type to decide.
    CAIObjectType doorType(CAIObjectType::ANYONE);
    doorType.m_instanceId = pDoor->m_id;
    // A door counts as a TYPE_AIBASE object although its own type is TYPE_DOOR, so the check
    // accepts derived kinds.
    EXPECT_EQ(doorType.GetShareType(pCaller, CGameObject::TYPE_AIBASE, FALSE), pDoor);
    array.ReleaseShare(pDoor->m_id, CGameObjectArray::THREAD_ASYNCH, -1);
    CAIObjectType staticType(CAIObjectType::ANYONE);
    staticType.m_instanceId = pStatic->m_id;
    // A static is no TYPE_AIBASE object, so the result is null and there is nothing to release.
    // With 0 as the demanded type, the next call hands out the same object.
    EXPECT_EQ(staticType.GetShareType(pCaller, CGameObject::TYPE_AIBASE, FALSE), nullptr);
    EXPECT_EQ(staticType.GetShareType(pCaller, 0, FALSE), pStatic);
    array.ReleaseShare(pStatic->m_id, CGameObjectArray::THREAD_ASYNCH, -1);

    // Without an instance: the nearest match seen from the caller, shared or denied.
    const CAIObjectType evil(200, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(evil.GetShare(pCaller, FALSE), pOther);
    array.ReleaseShare(pOther->m_id, CGameObjectArray::THREAD_ASYNCH, -1);
    // Comes after the share on pOther was released; the deny is then given back with ReleaseDeny,
    // not ReleaseShare.
    EXPECT_EQ(evil.GetDeny(pCaller), pOther);
    array.ReleaseDeny(pOther->m_id, CGameObjectArray::THREAD_ASYNCH, -1);
}

// Decode rewrites a specifier in place into the type of the object it names, running its functions
// as a chain, or into NOONE when nothing fits.
TEST_F(CAIObjectTypeWorldTest, DecodeChains)
{
    CGameSprite* pGood = Typed(100, 100, CAIObjectType(2, 0, 0, 0, 0, 0, 0));
    CGameSprite* pNeutral = Typed(110, 100, CAIObjectType(128, 0, 0, 0, 0, 0, 0));
    // The only creature with an EA in the hostile group, so every successful enemy search below
    // must end here, whoever the caller is.
    CGameSprite* pEnemy = Typed(200, 100, CAIObjectType(220, 0, 0, 0, 0, 0, 0));
    CGameSprite* pMember2 = Typed(130, 140, CAIObjectType(3, 0, 0, 0, 0, 0, 0));
    CGameSprite* pNamed = Typed(400, 400, CAIObjectType(128, 5, 0, 0, 0, 0, 0));
    CGameSprite* pGlobal = Typed(410, 400, CAIObjectType(128, 6, 0, 0, 0, 0, 0));
    // -1 marks an empty party slot. Filling only 0 and 2 leaves a gap, so asking for slot 1
    // (function 22) finds nothing while asking for the second filled slot (function 71) finds
    // pMember2.
    for (SHORT i = 0; i < 6; i++) {
        m_pGame->m_characters[i] = -1;
    }
    m_pGame->m_characters[0] = pGood->m_id;
    m_pGame->m_characters[2] = pMember2->m_id;
    Name("LAMPKEEPER", pNamed->m_id, FALSE);
    Name("WANDERER", pGlobal->m_id, TRUE);
    // The name exists but is bound to no object, a different case from a name that is in neither
    // table.
    Name("NOBODYHERE", -1, FALSE);
    // Remembered objects: the good one's slot 0 holds the neutral one, whose slot 0 holds the good one.
    pGood->m_rememberedObjects[0] = pNeutral->m_typeAI;
    // The two point at each other, so from pGood an odd number of steps ends at the neutral one:
    // five steps go neutral, good, neutral, good, neutral.
    pNeutral->m_rememberedObjects[0] = pGood->m_typeAI;

    // -2 is used for NOONE because -1 is a real instance value, the one of an unresolved
    // specifier. The expected EA shows that the fields of the object found were taken over, not
    // just its id.
    struct SCase {
        const char* pszName;
        CGameSprite* pCaller;
        CAIObjectType specifier;
        LONG nExpectedId; // -2: NOONE
        BYTE nExpectedEA;
    };
    auto named
        = [](const char* psz) { return CAIObjectType(0, 0, 0, 0, 0, 0, 0, -1, nullptr, CString(psz)); };
    // A specifier with an instance id counts as resolved: its functions are not run, and both the
    // id and EA 0 come back as they were. Run from pGood, function 10 would have led to pNeutral.
    CAIObjectType resolved = Functions({ 10 });
    resolved.m_instanceId = 4242;
    // The two rows with function 12 from pNeutral differ in function 1. With it the search goes by
    // the caller's EA 128 and finds nobody; without it the specifier's own EA 0 counts and pEnemy
    // is found.
    const SCase CASES[] = {
        { "an unknown name", pGood, named("Stranger"), -2, 255 },
        { "a name of the area, no functions", pGood, named("lampkeeper"), pNamed->m_id, 128 },
        { "a name of the game", pGood, named("Wanderer"), pGlobal->m_id, 128 },
        { "function 1", pNeutral, Functions({ 1 }), pNeutral->m_id, 128 },
        { "1, 12 by EA 2", pGood, Functions({ 1, 12 }), pEnemy->m_id, 220 },
        { "1, 12 by EA 128", pNeutral, Functions({ 1, 12 }), -2, 255 },
        { "12 in an EA 0 specifier by EA 128", pNeutral, Functions({ 12 }), pEnemy->m_id, 220 },
        { "1, 29 with one enemy takes the nearest", pGood, Functions({ 1, 29 }), pEnemy->m_id, 220 },
        { "five slot-0 steps", pGood, Functions({ 10, 10, 10, 10, 10 }), pNeutral->m_id, 128 },
        { "party slot 0", pNeutral, Functions({ 2 }), pGood->m_id, 2 },
        { "empty party slot 1", pNeutral, Functions({ 22 }), -2, 255 },
        { "71: the second filled slot", pNeutral, Functions({ 71 }), pMember2->m_id, 3 },
        { "72: too few filled slots", pNeutral, Functions({ 72 }), -2, 255 },
        { "an unknown function gives the caller", pNeutral, Functions({ 3 }), pNeutral->m_id, 128 },
        { "already resolved", pGood, resolved, 4242, 0 },
    };
    for (const SCase& c : CASES) {
        // Works on a copy, because Decode changes the object it is called on.
        CAIObjectType type(c.specifier);
        type.Decode(c.pCaller);
        if (c.nExpectedId == -2) {
            EXPECT_TRUE(type.Equals(CAIObjectType::NOONE)) << c.pszName;
            // NOONE has no object behind it, so the id and EA checks below do not apply.
            continue;
        }
        EXPECT_EQ(type.m_instanceId, c.nExpectedId) << c.pszName;
        EXPECT_EQ(type.m_ea, c.nExpectedEA) << c.pszName;
    }

    // A name found with no functions keeps the name, upper-cased; a name bound to no object leaves
    // the specifier as it was.
    CAIObjectType byName = named("LampKeeper");
    byName.Decode(pGood);
    EXPECT_EQ(byName.m_name, CString("LAMPKEEPER"));
    // GENERAL 5 comes from pNamed; the specifier itself had 0. Only the name is kept from the
    // request.
    EXPECT_EQ(byName.m_general, 5);
    CAIObjectType unbound = named("NobodyHere");
    unbound.Decode(pGood);
    // Compare "Stranger" above, which is bound nowhere and turns into NOONE.
    EXPECT_EQ(unbound.m_instanceId, -1);
    EXPECT_EQ(unbound.m_name, CString("NobodyHere"));

    // Every share taken while resolving was given back: the objects can be denied now.
    CGameObjectArray& array = m_pGame->m_cObjectArray;
    // The deny is released before the next object is tried, so the loop leaves no object locked.
    for (CGameSprite* p : { pGood, pNeutral, pEnemy, pMember2, pNamed, pGlobal }) {
        CGameObject* pObject = nullptr;
        EXPECT_EQ(
            array.GetDeny(p->m_id, CGameObjectArray::THREAD_ASYNCH, &pObject, 0), CGameObjectArray::SUCCESS);
        array.ReleaseDeny(p->m_id, CGameObjectArray::THREAD_ASYNCH, 0);
    }
}
