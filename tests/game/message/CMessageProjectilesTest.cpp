// The projectile and spell messages: body sizes, the copy fired on a machine that does not control
// the shooter, the spell cast on the caster's machine, and the bodies from a peer that are refused.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageFireProjectile.h"
#include "CMessageFireSpell.h"
#include "COmnGame.h"
#include "CProjectile.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"
#include "MessageFamilyBed.h"

namespace ProjectileMessagesTest {

// The beam that sweeps from the shooter: a projectile that stays in the area once fired.
constexpr WORD SWEEP = 109;

// Both machines of a session are played in one process. Each of the two creatures a message names
// has a twin standing for its copy on the receiving machine, and a message built with the first
// creature's id arrives naming the twin. A check against m_pReceiver or m_pAimedCopy therefore
// proves that the reference was translated and not passed through.
class CMessageProjectilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // All four stand on one row at x 104, 200, 300 and 400, so no two share a position.
        m_pSender = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(104, 102));
        m_pReceiver = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(200, 102));
        m_pAimed = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(300, 102));
        m_pAimedCopy = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(400, 102));
        ASSERT_NE(m_pSender, nullptr);
        ASSERT_NE(m_pReceiver, nullptr);
        ASSERT_NE(m_pAimed, nullptr);
        ASSERT_NE(m_pAimedCopy, nullptr);
        // From here on the sender travels as remote object 1000 and is looked up as the receiver;
        // the aimed creature does the same as 1001. Any other remote id, such as 5555 or 777
        // further down, has no entry and counts as unknown.
        m_bed.Map(*m_pSender, 1000, m_pReceiver->m_id);
        m_bed.Map(*m_pAimed, 1001, m_pAimedCopy->m_id);
    }

    // The projectiles standing in the area's lists (and those waiting to join them).
    std::vector<CProjectile*> Projectiles()
    {
        CGameArea& area = m_bed.Bed().Area();
        CGameObjectArray& objects = m_bed.Game().m_cObjectArray;
        std::vector<CProjectile*> a;
        // A fired projectile may still wait in one of the Add lists, as no area update runs
        // between the firing and the look. Leaving those lists out could miss it.
        for (CPtrList* pList : { &area.m_lVertSort, &area.m_lVertSortAdd, &area.m_lVertSortBack,
                 &area.m_lVertSortBackAdd, &area.m_lVertSortTop, &area.m_lVertSortTopAdd }) {
            for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
                // GetNext moves pos on as it returns the node, which is why the loop header has no
                // step of its own.
                const LONG id = CGameArea::NodeId(pList->GetNext(pos));
                CGameObject* pObject = nullptr;
                // An id that no longer resolves is skipped, so a list node that outlived its
                // object adds nothing to the result.
                if (objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, 0)
                    == CGameObjectArray::SUCCESS) {
                    // The type is compared before the cast because these lists also hold creatures
                    // and other objects.
                    if (pObject->GetObjectType() == CProjectile::TYPE_PROJECTILE) {
                        a.push_back(static_cast<CProjectile*>(pObject));
                    }
                    // The share goes back before the next node is read, but the pointer stays in
                    // the result. Callers may use it only until the projectile is deleted.
                    objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, 0);
                }
            }
        }
        return a;
    }

    // The receiving machine's copy of the shooter is controlled by the sending machine.
    void ControlledElsewhere()
    {
        // Both steps are needed: without a session this machine controls everything, whatever
        // player id the object carries. Nothing here undoes them, so the state lasts until the
        // fixture goes.
        m_bed.OpenSession(TRUE);
        m_pReceiver->m_remotePlayerId = MessageFamilyBed::SENDER_PLAYER;
    }

    MessageFamilyBed m_bed;
    CGameSprite* m_pSender = nullptr;
    CGameSprite* m_pReceiver = nullptr;
    CGameSprite* m_pAimed = nullptr;
    CGameSprite* m_pAimedCopy = nullptr;
};

// A body has a fixed part plus the characters of a name. The projectile takes 30 bytes whether or
// not it is aimed at an object, since the target reference is written in both cases. An acting
// object that cannot be found (id 9999) gives an empty body.
TEST_F(CMessageProjectilesTest, BodySizes)
{
    const LONG id = m_pSender->m_id;
    const struct {
        const char* szWhat;
        // Each row holds a factory instead of a message, so a message exists only while its own
        // row is checked and the unique_ptr in the loop frees it.
        std::function<CMessage*()> make;
        size_t nSize;
    } rows[] = {
        { "projectile at an object",
            [&] { return new CMessageFireProjectile(SWEEP, m_pAimed->m_id, CPoint(1, 2), 30, id, id); }, 30 },
        { "projectile at a point",
            [&] { return new CMessageFireProjectile(SWEEP, -1, CPoint(1, 2), 0, id, id); }, 30 },
        { "projectile, shooter gone",
            [&] { return new CMessageFireProjectile(SWEEP, -1, CPoint(), 0, id, 9999); }, 0 },
        { "spell of 8", [&] { return new CMessageFireSpell("ZZSPELL8", m_pAimed->m_id, id, id); }, 18 + 8 },
        { "spell unnamed", [&] { return new CMessageFireSpell("", m_pAimed->m_id, id, id); }, 18 },
        { "spell, caster gone", [&] { return new CMessageFireSpell("ZZSPELL8", m_pAimed->m_id, id, 9999); },
            0 },
    };
    for (const auto& row : rows) {
        std::unique_ptr<CMessage> p(row.make());
        EXPECT_EQ(MessageFamilyBed::Body(*p).size(), row.nSize) << row.szWhat;
    }
    // A spell name of 8 travels as L = 8 and its characters, with no zero byte.
    CMessageFireSpell eight("ZZSPELL8", m_pAimed->m_id, id, id);
    const std::vector<BYTE> body = MessageFamilyBed::Body(eight);
    // The length takes two bytes, low byte first, after the 8 bytes of the caster's reference: 8
    // and 0 here. The characters fill bytes 10 to 17 and the target's reference the last 8, which
    // makes 26.
    EXPECT_EQ(body[8], 8);
    EXPECT_EQ(body[9], 0);
    EXPECT_EQ(std::string(body.begin() + 10, body.begin() + 18), "ZZSPELL8");
}

// Where the copy is fired: only on a machine that does not control the shooter, at the object's
// copy here, or at a point (no object) brought into the shooter's area.
TEST_F(CMessageProjectilesTest, CopyIsFiredWhereTheShooterIsNotControlled)
{
    const LONG id = m_pSender->m_id;
    // A search square is 16 by 12 pixels, so the last pixel inside is the number of squares times
    // that size, less one. An area 40 squares wide would end at x = 639.
    const CSize cells = m_bed.Bed().Area().m_search.m_gridSquareDimensions;
    const LONG nRight = cells.cx * 16 - 1;
    const LONG nBottom = cells.cy * 12 - 1;
    const struct {
        const char* szWhat;
        // The row without a session has to come first, because the state set for a TRUE row is
        // never taken back within the loop.
        BOOL bElsewhere;
        LONG idAimed;
        CPoint pt;
        BOOL bFired;
        // The id expected after the carry: the copy's id when an object was aimed at, -1 when only
        // a point was.
        LONG idArrives;
        CPoint ptArrives;
    } rows[] = {
        // Outside a session this machine controls every object.
        { "no session", FALSE, -1, CPoint(150, 90), FALSE, -1, CPoint() },
        { "at an object", TRUE, m_pAimed->m_id, CPoint(300, 102), TRUE, m_pAimedCopy->m_id,
            CPoint(300, 102) },
        { "at a point", TRUE, -1, CPoint(150, 90), TRUE, -1, CPoint(150, 90) },
        { "beyond the area", TRUE, -1, CPoint(100000, -50), TRUE, -1, CPoint(nRight, 0) },
        { "before the area", TRUE, -1, CPoint(-7, 900000), TRUE, -1, CPoint(0, nBottom) },
        { "far beyond", TRUE, -1, CPoint(0x7FFFFFFF, 0x7FFFFFFF), TRUE, -1, CPoint(nRight, nBottom) },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.szWhat);
        if (row.bElsewhere) {
            ControlledElsewhere();
        }
        // The sweeps of earlier rows are still standing in the area, so a row is judged by the
        // difference and not by the total.
        const size_t nBefore = Projectiles().size();
        // The last id names the shooter. It belongs to the sender, and the carry turns it into the
        // receiver's.
        CMessageFireProjectile message(SWEEP, row.idAimed, row.pt, 20, id, id);
        std::unique_ptr<CMessage> pReceived = MessageFamilyBed::Receive(MessageFamilyBed::Packet(message));
        ASSERT_NE(pReceived, nullptr);
        const auto* pFire = static_cast<CMessageFireProjectile*>(pReceived.get());
        EXPECT_EQ(pFire->m_projectileTargetId, row.idArrives);
        EXPECT_EQ(pFire->m_nProjectileType, SWEEP);
        pReceived->Run();
        const std::vector<CProjectile*> after = Projectiles();
        // The size is asserted before back() is used, so a row that fired nothing cannot read from
        // an empty vector.
        ASSERT_EQ(after.size(), nBefore + (row.bFired ? 1 : 0));
        if (row.bFired) {
            CProjectile* p = after.back();
            // The message carries the type counted one higher than the projectile stores it: 109
            // is sent and the fired projectile holds 108.
            EXPECT_EQ(p->m_nProjectileType, SWEEP - 1);
            // The source is the copy on this machine. The sender's own id here would mean the
            // reference had not been translated.
            EXPECT_EQ(p->m_sourceId, m_pReceiver->m_id);
            EXPECT_EQ(p->m_targetId, row.idArrives);
            // The point is compared only for shots at a point; for a shot at an object the target
            // id is what counts. The point (100000, -50) must have become (nRight, 0), each axis
            // being limited separately.
            if (row.idArrives == -1) {
                EXPECT_EQ(p->m_ptTarget, row.ptArrives);
            }
        }
    }
    // A shooter that is no scripted object (an ambient sound standing in the area) fires with no
    // source object.
    {
        // A bare game object is enough, as only its type has to differ from that of a creature.
        struct CPlainShooter : public CGameObject {
            CPlainShooter() { m_objectType = CGameObject::TYPE_SOUND; }
        };
        auto pSound = std::make_unique<CPlainShooter>();
        CGameObjectArray& objects = m_bed.Game().m_cObjectArray;
        LONG idSound = -1;
        ASSERT_EQ(objects.Add(&idSound, pSound.get(), -1), CGameObjectArray::SUCCESS);
        pSound->m_pArea = &m_bed.Bed().Area();
        // The mapping is made by hand, and one object plays both sides: it is sent as remote
        // object 2000, which leads back to its own id. The session opened by the rows above must
        // still be open, or this machine would count as the controller and fire nothing.
        pSound->m_remotePlayerId = MessageFamilyBed::SENDER_PLAYER;
        pSound->m_remoteObjectId = 2000;
        m_bed.Game().m_cRemoteObjectArray.Add(MessageFamilyBed::SENDER_PLAYER, 2000, idSound, FALSE);
        const size_t nBefore = Projectiles().size();
        CMessageFireProjectile sound(SWEEP, -1, CPoint(150, 90), 0, idSound, idSound);
        ASSERT_TRUE(MessageFamilyBed::Carry(sound));
        const std::vector<CProjectile*> after = Projectiles();
        ASSERT_EQ(after.size(), nBefore + 1);
        EXPECT_EQ(after.back()->m_sourceId, idSound);
        CGameObject* pGone = nullptr;
        // The array holds a plain pointer to an object that pSound owns, so the entry must be gone
        // before the block ends and the unique_ptr frees it.
        ASSERT_EQ(objects.Delete(idSound, CGameObjectArray::THREAD_ASYNCH, &pGone, -1), CGameObjectArray::SUCCESS);
        pSound->m_pArea = nullptr;
    }

    // A shooter this machine does not know: the message is taken and fires nothing.
    m_pSender->m_remoteObjectId = 5555;
    CMessageFireProjectile unknown(SWEEP, -1, CPoint(150, 90), 20, id, id);
    const size_t nBefore = Projectiles().size();
    std::unique_ptr<CMessage> pReceived = MessageFamilyBed::Receive(MessageFamilyBed::Packet(unknown));
    ASSERT_NE(pReceived, nullptr);
    EXPECT_EQ(pReceived->m_targetId, -1);
    pReceived->Run();
    EXPECT_EQ(Projectiles().size(), nBefore);
}

// The spell target as it travels: deleted before the message is written, it travels as the null
// reference and arrives as -1, and nothing is cast. A caster unknown here goes on as no target.
TEST_F(CMessageProjectilesTest, SpellTargets)
{
    const LONG id = m_pSender->m_id;
    CGameSprite* pGone = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(300, 200));
    ASSERT_NE(pGone, nullptr);
    // The id is read before the creature is removed, and pGone is not used afterwards.
    const LONG idGone = pGone->m_id;
    pGone->RemoveFromArea();
    CMessageFireSpell late("ZZSPELL8", idGone, id, id);
    const std::vector<BYTE> body = MessageFamilyBed::Body(late);
    // A missing target does not empty the body as a missing caster does: the full 26 bytes are
    // written, with a null reference in the target's place.
    ASSERT_EQ(body.size(), 26u);
    std::unique_ptr<CMessage> pReceived = MessageFamilyBed::Receive(MessageFamilyBed::Packet(102, body));
    ASSERT_NE(pReceived, nullptr);
    const auto* pSpell = static_cast<CMessageFireSpell*>(pReceived.get());
    EXPECT_EQ(pSpell->m_spellTargetId, -1);
    // Only the spell's target is lost; the caster still resolves to its copy.
    EXPECT_EQ(pSpell->m_targetId, m_pReceiver->m_id);
    EXPECT_EQ(pSpell->m_spell, CString("ZZSPELL8"));
    pReceived->Run();

    CMessageFireSpell named("ZZSPELL8", m_pAimed->m_id, id, id);
    pReceived = MessageFamilyBed::Receive(MessageFamilyBed::Packet(named));
    ASSERT_NE(pReceived, nullptr);
    EXPECT_EQ(static_cast<CMessageFireSpell*>(pReceived.get())->m_spellTargetId, m_pAimedCopy->m_id);
    // The spell is missing here: the caster casts nothing, and both accesses are given back.
    pReceived->Run();
    CGameObject* pObject = nullptr;
    // Taking a Deny on the caster shows that Run kept no access to it. It is released at once,
    // because the casts below need the same object again.
    EXPECT_EQ(
        m_bed.Game().m_cObjectArray.GetDeny(m_pReceiver->m_id, CGameObjectArray::THREAD_ASYNCH, &pObject, 0),
        CGameObjectArray::SUCCESS);
    m_bed.Game().m_cObjectArray.ReleaseDeny(m_pReceiver->m_id, CGameObjectArray::THREAD_ASYNCH, 0);
    EXPECT_EQ(
        m_bed.Game().m_cObjectArray.GetDeny(m_pAimedCopy->m_id, CGameObjectArray::THREAD_ASYNCH, &pObject, 0),
        CGameObjectArray::SUCCESS);
    m_bed.Game().m_cObjectArray.ReleaseDeny(m_pAimedCopy->m_id, CGameObjectArray::THREAD_ASYNCH, 0);
    // A cast at the caster itself takes the caster once.
    CMessageFireSpell self("ZZSPELL8", id, id, id);
    // Caster and target both resolve to the receiver here, so the run meets one object in two
    // roles.
    ASSERT_TRUE(MessageFamilyBed::Carry(self));

    // Only the caster becomes unknown; the target's mapping to 1001 is untouched. The message is
    // accepted with target -1, unlike a body whose spell target is unknown.
    m_pSender->m_remoteObjectId = 5555;
    CMessageFireSpell unknown("ZZSPELL8", m_pAimed->m_id, id, id);
    pReceived = MessageFamilyBed::Receive(MessageFamilyBed::Packet(unknown));
    ASSERT_NE(pReceived, nullptr);
    EXPECT_EQ(pReceived->m_targetId, -1);
    pReceived->Run();
}

// Bodies from a peer that are refused.
TEST_F(CMessageProjectilesTest, RefusedBodies)
{
    const LONG id = m_pSender->m_id;
    CMessageFireProjectile fire(SWEEP, m_pAimed->m_id, CPoint(1, 2), 30, id, id);
    const std::vector<BYTE> fireBody = MessageFamilyBed::Body(fire);
    CMessageFireSpell spell("ZZSPELL8", m_pAimed->m_id, id, id);
    const std::vector<BYTE> spellBody = MessageFamilyBed::Body(spell);
    const struct {
        const char* szWhat;
        BYTE nSubtype;
        // The row refers to the good body and does not own it. The loop copies it before spoiling,
        // so each row starts from the same valid bytes.
        const std::vector<BYTE>& body;
        std::function<void(std::vector<BYTE>&)> spoil;
    } rows[] = {
        { "aimed at an unknown object", 26, fireBody,
            [](std::vector<BYTE>& b) { MessageFamilyBed::Put32(b, 14, 777); } },
        { "projectile short", 26, fireBody, [](std::vector<BYTE>& b) { b.pop_back(); } },
        { "projectile trailing", 26, fireBody, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "projectile without its shooter", 26, fireBody, [](std::vector<BYTE>& b) { b.resize(7); } },
        { "spell name of 9", 102, spellBody,
            [](std::vector<BYTE>& b) {
                // The length and the characters are raised together, giving a consistent body of
                // 27 bytes. Only the limit of 8 characters can refuse it.
                b[8] = 9;
                b.insert(b.begin() + 10, 'Q');
            } },
        { "spell name of 32767", 102, spellBody,
            [](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, 8, 0x7FFF); } },
        { "spell name negative", 102, spellBody,
            [](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, 8, 0xFFFF); } },
        { "spell target unknown", 102, spellBody,
            [](std::vector<BYTE>& b) { MessageFamilyBed::Put32(b, 22, 777); } },
        { "spell trailing", 102, spellBody, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "spell short", 102, spellBody, [](std::vector<BYTE>& b) { b.pop_back(); } },
    };
    // Each refusal writes one log line.
    ErrLogCapture log;
    for (const auto& row : rows) {
        std::vector<BYTE> body = row.body;
        row.spoil(body);
        // One log serves all rows, so the count is taken before each one and must rise by exactly
        // one.
        const int nBefore = MessageFamilyBed::Refusals(log);
        EXPECT_EQ(MessageFamilyBed::Receive(MessageFamilyBed::Packet(row.nSubtype, body)), nullptr)
            << row.szWhat;
        EXPECT_EQ(MessageFamilyBed::Refusals(log), nBefore + 1) << row.szWhat;
    }
    // The unspoiled bodies are accepted in the same setup, so the refusals above come from the
    // changed bytes and not from the packet or the session.
    EXPECT_NE(MessageFamilyBed::Receive(MessageFamilyBed::Packet(26, fireBody)), nullptr);
    EXPECT_NE(MessageFamilyBed::Receive(MessageFamilyBed::Packet(102, spellBody)), nullptr);
}

} // namespace ProjectileMessagesTest
