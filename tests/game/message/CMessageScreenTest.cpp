// The screen and visual-effect messages: body sizes, carries from a sending object to a receiving
// one, the edge cases of their runs, the bodies from a peer that are refused, and the cut scene
// entered while the unpause is refused.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSave.h"
#include "CGameSprite.h"
#include "CMessageAttachVisualEffect.h"
#include "CMessageCreateVisualEffect.h"
#include "CMessageCutSceneMode.h"
#include "CMessageScreenFade.h"
#include "CMessageScreenShake.h"
#include "CMessageStartDream.h"
#include "CMessageStartScroll.h"
#include "CMessageUpdateVisualEffect.h"
#include "COmnGame.h"
#include "CScreenChapter.h"
#include "CScreenWorld.h"
#include "CTestCallLog.h"
#include "CTestEngine.h"
#include "CVEFVidCell.h"
#include "CVidMode.h"
#include "CVisualEffect.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"
#include "MessageFamilyBed.h"
#include "SessionFixture.h"
#include "../effects/VisualEffectProbe.h"

namespace ScreenMessagesTest {

// The list is shared through a function because the sleep hook is a plain function pointer and
// cannot carry a reference to the fixture. It outlives a single test, so it is cleared in SetUp
// and again before each edge-case row.
std::vector<DWORD>& Sleeps()
{
    static std::vector<DWORD> s_aSleeps;
    return s_aSleeps;
}
// Stands in for the real wait during a fade: the length is noted and the call returns at once. A
// fade of 20 steps of 60 ms would otherwise hold the test for 1.2 seconds.
void RecordSleep(DWORD nMilliseconds)
{
    Sleeps().push_back(nMilliseconds);
}

// The sender and the receiver are two creatures in one process, the second standing for the first
// one's copy on the other machine. Tests of the wire build messages with the sender's id and carry
// them; tests of a run use the receiver's id and call Run directly. The fixture also lends a video
// mode and a sleep hook, both reached through pointers outside it, so TearDown has to take them
// back.
class CMessageScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pSender = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(104, 102));
        m_pReceiver = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(200, 102));
        ASSERT_NE(m_pSender, nullptr);
        ASSERT_NE(m_pReceiver, nullptr);
        // The sender travels as remote object 1000 and is looked up as the receiver.
        m_bed.Map(*m_pSender, 1000, m_pReceiver->m_id);
        // The hook and the fade maximum are static and would carry over into other tests, so their
        // values are kept here and put back in TearDown.
        m_pfnSleep = CScreenWorld::s_pfnTickSleep;
        CScreenWorld::s_pfnTickSleep = RecordSleep;
        Sleeps().clear();
        m_nMaximum = CVidMode::FADE_MAXIMUM;
    }
    void TearDown() override
    {
        CScreenWorld::s_pfnTickSleep = m_pfnSleep;
        CVidMode::FADE_MAXIMUM = m_nMaximum;
        // The engine belongs to m_bed, while the mode is a member declared after it and so is
        // destroyed first. Clearing the pointer keeps the engine from holding a mode that is gone.
        Engine().pVidMode = nullptr;
        // Effects left by a test are removed while the game that holds them still exists.
        VisualEffectProbe::DestroyAll(m_bed.Game());
    }

    CGameArea& Area() { return m_bed.Bed().Area(); }
    CScreenWorld& World() { return m_bed.Bed().World().Session().World(); }
    CTestEngine& Engine() { return m_bed.Bed().World().Session().Engine(0); }
    CGameSave& Save() { return m_bed.Game().m_gameSave; }
    // A recording screen with a video mode of the test's own is the active one.
    CVidMode& ActiveMode()
    {
        Engine().pVidMode = &m_mode;
        g_pTessel->SelectEngine(&Engine());
        return m_mode;
    }

    // A visual effect in the table holding one bare cell of the BAM (its VVC name vvc), attached to
    // the receiver; the cell's id.
    LONG AttachCell(const char* szVvc, const char* szBam)
    {
        CGameObjectArray& objects = m_bed.Game().m_cObjectArray;
        (void)objects;
        // The receiver's attached effect with one cell of the BAM, named as the VVC.
        VisualEffectProbe::DestroyAll(m_bed.Game());
        auto* pEffect = new CVisualEffect();
        // Once placed, the effect is found by its id in the object table. The test keeps no
        // pointer to it, and DestroyAll removes it later.
        const LONG idEffect = CVisualEffect::Place(pEffect, &Area(), m_pReceiver->GetPos(), 0);
        EXPECT_NE(idEffect, CGameObjectArray::INVALID_INDEX);
        auto* pCell = new CVEFVidCell();
        pCell->SetBareAnimation(CResRef(szBam));
        pCell->m_body.m_name = CResRef(szVvc);
        EXPECT_TRUE(pEffect->PlaceCell(pCell, &Area(), m_pReceiver->GetPos(), 0));
        // The creature refers to its effect only by id; this assignment is what makes the effect
        // count as attached.
        m_pReceiver->m_nVisualEffectId = idEffect;
        // GetCells lists object ids, and the last is the cell just placed. An effect without cells
        // gives -1.
        return pEffect->GetCells().empty() ? -1 : pEffect->GetCells().back();
    }
    // An object exists if a share on it is granted. The share is released straight away, so the
    // question leaves no access behind that could block a later run.
    BOOL Exists(LONG id)
    {
        CGameObject* p = nullptr;
        CGameObjectArray& objects = m_bed.Game().m_cObjectArray;
        if (objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &p, 0) != CGameObjectArray::SUCCESS) {
            return FALSE;
        }
        objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, 0);
        return TRUE;
    }

    // The animations the visual-effect rows make effects of.
    MessageFamilyBed m_bed { [](CreatureTestBed& bed) {
        for (const char* szName : { "ZZGLOW", "ZZGLOWB", "ZZSPARK" }) {
            bed.Set().Record(szName, "BAM", VisualEffectProbe::Bam());
        }
    } };
    CGameSprite* m_pSender = nullptr;
    CGameSprite* m_pReceiver = nullptr;
    // Must outlive every use through Engine().pVidMode, which points straight at this member.
    CVidMode m_mode;
    LONG m_idCell = -1;
    void (*m_pfnSleep)(DWORD) = nullptr;
    BYTE m_nMaximum = 30;
};

// Messages that act on an object start with its 8-byte reference, while the fade and the shake
// carry none and take 4 and 5 bytes. A missing actor empties the cut scene and the scroll, but the
// dream is written in full without its target: 9 + 5 bytes.
TEST_F(CMessageScreenTest, BodySizes)
{
    const LONG id = m_pSender->m_id;
    // The area's name comes from the bed, so sizes that include it are worked out from its length
    // and not written as numbers.
    const CString sArea = Area().m_resRef.GetResRefStr();
    const DWORD nArea = static_cast<DWORD>(sArea.GetLength());
    const struct {
        const char* szWhat;
        std::function<CMessage*()> make;
        size_t nSize;
    } rows[] = {
        { "cut scene", [&] { return new CMessageCutSceneMode(1, id, id); }, 9 },
        { "cut scene, actor gone", [&] { return new CMessageCutSceneMode(1, id, 9999); }, 0 },
        { "scroll in an area", [&] { return new CMessageStartScroll(sArea, CPoint(), CPoint(), 3, id, id); },
            26 + nArea },
        { "scroll, no area", [&] { return new CMessageStartScroll("", CPoint(), CPoint(), 3, id, id); }, 26 },
        { "scroll, actor gone", [&] { return new CMessageStartScroll("", CPoint(), CPoint(), 3, id, 9999); },
            0 },
        { "fade", [&] { return new CMessageScreenFade(1, 30, 2, 3, id, id); }, 4 },
        { "shake", [&] { return new CMessageScreenShake(5, 10, -10, 0, id, id); }, 5 },
        { "dream of 8", [&] { return new CMessageStartDream(CResRef("ZZDREAM8"), id, id); }, 9 + 8 },
        { "dream, no target", [&] { return new CMessageStartDream(CResRef("ZZDRM"), id, 9999); }, 9 + 5 },
        { "attach", [&] { return new CMessageAttachVisualEffect(CResRef("ZZGLOW"), id, id); }, 9 + 6 },
        { "update", [&] { return new CMessageUpdateVisualEffect(CResRef("ZZGLOW"), 1, id, id); }, 10 + 6 },
        { "create",
            [&] {
                // The last id is -1, so no object is followed. The reference still takes its 8
                // bytes, and the size is the fixed 28 plus both names.
                return new CMessageCreateVisualEffect(
                    CResRef("ZZSPARK8"), Area().m_resRef, CPoint(), CPoint(), 0, id, -1);
            },
            28 + 8 + nArea },
    };
    for (const auto& row : rows) {
        std::unique_ptr<CMessage> p(row.make());
        EXPECT_EQ(MessageFamilyBed::Body(*p).size(), row.nSize) << row.szWhat;
    }
    // A name of 8 travels as length 8 and its characters, with no zero byte; the update's match
    // kind travels between the length and the characters.
    CMessageStartDream dream(CResRef("ZZDREAM8"), id, id);
    // After the reference come one byte of length at 8 and the characters from 9 on. Comparing up
    // to the end of the body also proves that nothing follows the name.
    const std::vector<BYTE> body = MessageFamilyBed::Body(dream);
    EXPECT_EQ(body[8], 8);
    EXPECT_EQ(std::string(body.begin() + 9, body.end()), "ZZDREAM8");
    CMessageUpdateVisualEffect update(CResRef("ZZGLOW"), 2, id, id);
    const std::vector<BYTE> updateBody = MessageFamilyBed::Body(update);
    // The length counts the characters only. It stays 6 for ZZGLOW although the match kind stands
    // in between and moves the first character to byte 10.
    EXPECT_EQ(updateBody[8], 6);
    EXPECT_EQ(updateBody[9], 2);
    EXPECT_EQ(std::string(updateBody.begin() + 10, updateBody.end()), "ZZGLOW");
}

// Every class marshalled for the sender's object arrives with its fields, its target mapped to
// the receiver's object (the cut scene's target is not read: -1).
TEST_F(CMessageScreenTest, RoundTrips)
{
    const LONG id = m_pSender->m_id;
    const LONG idHere = m_pReceiver->m_id;
    const CString sArea = Area().m_resRef.GetResRefStr();
    const struct {
        const char* szWhat;
        std::function<CMessage*()> make;
        // For the fade and the shake, -1 only means that there is no target to compare; the loop
        // decides below when the value is really checked.
        LONG idArrives;
        std::function<void(CMessage&)> check;
    } rows[] = {
        { "cut scene", [&] { return new CMessageCutSceneMode(1, id, id); }, -1,
            [](CMessage& m) { EXPECT_EQ(static_cast<CMessageCutSceneMode&>(m).m_bEnter, 1); } },
        { "scroll",
            [&] { return new CMessageStartScroll(sArea, CPoint(-5, 70000), CPoint(300, 200), 200, id, id); },
            idHere,
            [&](CMessage& m) {
                // The values are picked for their width: -5 needs a sign, 70000 does not fit in 16
                // bits, and a speed of 200 would turn negative if its single byte were read as
                // signed.
                auto& s = static_cast<CMessageStartScroll&>(m);
                EXPECT_EQ(std::string(static_cast<const char*>(s.m_sArea)),
                    std::string(static_cast<const char*>(sArea)));
                EXPECT_EQ(s.m_ptCentre, CPoint(-5, 70000));
                EXPECT_EQ(s.m_ptDest, CPoint(300, 200));
                EXPECT_EQ(s.m_nSpeed, 200);
            } },
        { "fade", [&] { return new CMessageScreenFade(1, 12, 7, 9, id, id); }, -1,
            [](CMessage& m) {
                // Three different numbers for steps, second and third, so two fields read in the
                // wrong order would show.
                auto& f = static_cast<CMessageScreenFade&>(m);
                EXPECT_EQ(f.m_bFade, 1);
                EXPECT_EQ(f.m_nSteps, 12);
                EXPECT_EQ(f.m_nSecond, 7);
                EXPECT_EQ(f.m_nThird, 9);
            } },
        { "shake", [&] { return new CMessageScreenShake(32767, 127, -128, 1, id, id); }, -1,
            [](CMessage& m) {
                // These are the limits of the fields: 32767 is the highest signed 16-bit duration,
                // 127 and -128 the ends of a signed byte.
                auto& s = static_cast<CMessageScreenShake&>(m);
                EXPECT_EQ(s.m_nDuration, 32767);
                EXPECT_EQ(s.m_nAmplitudeX, 127);
                EXPECT_EQ(s.m_nAmplitudeY, -128);
                EXPECT_EQ(s.m_bForced, 1);
            } },
        { "dream", [&] { return new CMessageStartDream(CResRef("ZZDREAM8"), id, id); }, idHere,
            [](CMessage& m) {
                EXPECT_EQ(static_cast<CMessageStartDream&>(m).m_dream, CResRef("ZZDREAM8"));
            } },
        { "attach", [&] { return new CMessageAttachVisualEffect(CResRef("ZZGLOW"), id, id); }, idHere,
            [](CMessage& m) {
                EXPECT_EQ(static_cast<CMessageAttachVisualEffect&>(m).m_animation, CResRef("ZZGLOW"));
            } },
        { "update", [&] { return new CMessageUpdateVisualEffect(CResRef("ZZGLOW"), 2, id, id); }, idHere,
            [](CMessage& m) {
                // The two one-byte fields, length 6 and match kind 2, stand side by side in the
                // body; a swap would spoil both the name and the kind.
                auto& u = static_cast<CMessageUpdateVisualEffect&>(m);
                EXPECT_EQ(u.m_animation, CResRef("ZZGLOW"));
                EXPECT_EQ(u.m_nMatch, 2);
            } },
        { "create, following",
            [&] {
                return new CMessageCreateVisualEffect(
                    CResRef("ZZSPARK8"), Area().m_resRef, CPoint(10, 20), CPoint(-30, 40), 0xFFF0, id, id);
            },
            idHere,
            [&](CMessage& m) {
                // A height of 0xFFF0 is above 32767, so it arrives unchanged only if it is kept as
                // an unsigned 16-bit number. The negative x of the target point checks the sign of
                // the coordinates.
                auto& c = static_cast<CMessageCreateVisualEffect&>(m);
                EXPECT_EQ(c.m_visual, CResRef("ZZSPARK8"));
                EXPECT_EQ(c.m_area, Area().m_resRef);
                EXPECT_EQ(c.m_pos, CPoint(10, 20));
                EXPECT_EQ(c.m_ptTarget, CPoint(-30, 40));
                EXPECT_EQ(c.m_nHeight, 0xFFF0);
            } },
        { "create, no object followed",
            [&] {
                return new CMessageCreateVisualEffect(
                    CResRef("ZZSPARK8"), Area().m_resRef, CPoint(), CPoint(), 0, id, -1);
            },
            -1, [](CMessage&) {} },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.szWhat);
        std::unique_ptr<CMessage> pSent(row.make());
        // The sent message is written out as a packet and read back through the same entry a
        // peer's packet takes, so the writing and the reading are tested against each other.
        std::unique_ptr<CMessage> pReceived = MessageFamilyBed::Receive(MessageFamilyBed::Packet(*pSent));
        ASSERT_NE(pReceived, nullptr);
        EXPECT_EQ(pReceived->GetMsgSubType(), pSent->GetMsgSubType());
        EXPECT_EQ(pReceived->GetCommType(), pSent->GetCommType());
        // The target is compared in three cases: an id is expected, the sender had no target, or
        // the message is the cut scene, which must arrive with -1. For the fade and the shake none
        // of these holds, since their sender had a target that the body does not carry.
        if (row.idArrives != -1 || pSent->m_targetId == -1
            || pReceived->GetMsgSubType() == CMessageCutSceneMode::SUBTYPE) {
            EXPECT_EQ(pReceived->m_targetId, row.idArrives);
        }
        row.check(*pReceived);
    }
    // The comm types of the family table.
    const std::pair<BYTE, SHORT> aComm[]
        = { { 15, 4 }, { 59, 2 }, { 73, 4 }, { 74, 3 }, { 83, 3 }, { 84, 5 }, { 86, 3 }, { 89, 4 } };
    for (const auto& [nSubtype, nComm] : aComm) {
        std::unique_ptr<CMessage> p(CMessageHandler::CreateMessage(nSubtype));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetMsgSubType(), nSubtype);
        EXPECT_EQ(p->GetCommType(), nComm) << static_cast<int>(nSubtype);
    }
    // A scroll whose actor this machine does not know is dropped; a visual effect that follows an
    // unknown object arrives following nothing.
    m_pSender->m_remoteObjectId = 5555;
    CMessageStartScroll scroll("", CPoint(), CPoint(), 3, id, id);
    EXPECT_EQ(MessageFamilyBed::Receive(MessageFamilyBed::Packet(scroll)), nullptr);
    CMessageCreateVisualEffect create(CResRef("ZZSPARK8"), Area().m_resRef, CPoint(), CPoint(), 0, id, id);
    std::unique_ptr<CMessage> pCreate = MessageFamilyBed::Receive(MessageFamilyBed::Packet(create));
    ASSERT_NE(pCreate, nullptr);
    EXPECT_EQ(pCreate->m_targetId, -1);
}

// The Part's edge cases, and what each run changes.
TEST_F(CMessageScreenTest, EdgeCases)
{
    const LONG id = m_pReceiver->m_id;
    COmnara& view = Area().m_cOmnara;
    // A scroll names the point to be centred, while the view is placed by its top left corner.
    // With a view 640 wide, a destination of x = 400 gives a corner at 400 - 320 = 80.
    const LONG nHalfW = view.rViewPort.Width() >> 1;
    const LONG nHalfH = view.rViewPort.Height() >> 1;
    const struct {
        const char* szWhat;
        // The three steps are functions because they must happen in turn for each row: prepare,
        // then make, then Run, then check. Built together with the table, the messages would come
        // before any preparation.
        std::function<void()> prepare;
        std::function<CMessage*()> make;
        std::function<void()> check;
    } rows[] = {
        { "fade to the colour with steps 0: 30 steps kept, 20 steps down to 10", [&] { ActiveMode(); },
            [&] { return new CMessageScreenFade(1, 0, 0, 0, id, id); },
            [&] {
                // Steps of 0 leave the maximum at 30. The fade then goes down one level per step,
                // 30 - 20 = 10, with a sleep of 60 recorded for each of the 20 steps.
                EXPECT_EQ(CVidMode::FADE_MAXIMUM.load(), 30);
                EXPECT_EQ(m_mode.m_nFadeDirection.load(), 1);
                EXPECT_EQ(m_mode.m_nFade.load(), 10);
                EXPECT_EQ(Sleeps(), std::vector<DWORD>(20, 60));
            } },
        { "fade back with 5 steps: from the colour up to full brightness, stepped here",
            [&] { ActiveMode(); }, [&] { return new CMessageScreenFade(0, 5, 0, 0, id, id); },
            [&] {
                // The number of sleeps stays at 20 although the maximum is now 5, and the level
                // ends at that maximum and not above it.
                EXPECT_EQ(CVidMode::FADE_MAXIMUM.load(), 5);
                EXPECT_EQ(m_mode.m_nFadeDirection.load(), 0);
                EXPECT_EQ(m_mode.m_nFade.load(), 5);
                EXPECT_EQ(Sleeps().size(), 20u);
            } },
        { "fade with steps 10: the flag and the starting level only",
            [&] {
                ActiveMode();
                // 77 is only a mark: the check for 0 proves that the run reset the delay.
                World().m_nFadeInDelay = 77;
            },
            [&] { return new CMessageScreenFade(1, 10, 0, 0, id, id); },
            [&] {
                EXPECT_EQ(CVidMode::FADE_MAXIMUM.load(), 10);
                EXPECT_EQ(m_mode.m_nFadeDirection.load(), 1);
                EXPECT_EQ(m_mode.m_nFade.load(), 10);
                // No sleep was recorded, so with 10 steps the message does not step the fade
                // itself, unlike the two rows above.
                EXPECT_TRUE(Sleeps().empty());
                EXPECT_EQ(World().m_nFadeInDelay, 0);
            } },
        { "shake of amplitudes 0 and 0: on, nothing to move", [&] { view.bShaking = FALSE; },
            [&] { return new CMessageScreenShake(20, 0, 0, 0, id, id); },
            [&] {
                // The flag is set even though there is nothing to move; amplitudes of 0 do not
                // make the message a no-op.
                EXPECT_TRUE(view.bShaking);
                EXPECT_EQ(view.nShakeX, 0);
                EXPECT_EQ(view.nShakeY, 0);
                EXPECT_EQ(view.nShakeDecayX, 0);
            } },
        { "shake not forced where shaking is off: nothing",
            [&] {
                view.bShaking = FALSE;
                // Shaking is switched off for the area and the message is not forced, so the view
                // must stay as it was.
                Area().m_bNoShake = 1;
            },
            [&] { return new CMessageScreenShake(20, 10, -10, 0, id, id); },
            [&] { EXPECT_FALSE(view.bShaking); } },
        { "the same shake forced: shakes",
            [&] {
                view.bShaking = FALSE;
                // The same setting as in the row above, with the forced argument now 1. The check
                // of this row clears it for the rows that follow.
                Area().m_bNoShake = 1;
            },
            [&] { return new CMessageScreenShake(20, 10, -10, 1, id, id); },
            [&] {
                EXPECT_TRUE(view.bShaking);
                // Amplitudes are held multiplied by 1024, so 10 becomes 10240. The decay is that
                // strength divided by the duration, 10240 / 20 = 512, small enough to be lost
                // without the scaling.
                EXPECT_EQ(view.nShakeX, 10 * 1024);
                EXPECT_EQ(view.nShakeY, -10 * 1024);
                EXPECT_EQ(view.nShakeDecayX, 10 * 1024 / 20);
                Area().m_bNoShake = 0;
            } },
        { "cut scene left in another mode: the mode stays, flag and countdown set",
            [&] {
                // Leaving a cut scene changes the input mode only if the cut-scene mode is the
                // current one. A dialog that is already open keeps its own mode, while the flag is
                // cleared and the countdown set to 15 all the same.
                Save().SetInputMode(CGameSave::INPUT_MODE_DIALOG);
                Save().m_cutScene = 1;
                World().m_nAreaChangeDelay = 0;
            },
            [&] { return new CMessageCutSceneMode(0, id, id); },
            [&] {
                EXPECT_EQ(Save().m_mode, CGameSave::INPUT_MODE_DIALOG);
                EXPECT_EQ(Save().m_cutScene, 0u);
                EXPECT_EQ(World().m_nAreaChangeDelay, 15);
                // The save is shared by the rows, so the dialog mode must not stay behind.
                Save().SetInputMode(CGameSave::INPUT_MODE_NORMAL);
            } },
        { "cut scene left from the cut-scene mode",
            [&] { Save().SetInputMode(CGameSave::INPUT_MODE_CUTSCENE); },
            [&] { return new CMessageCutSceneMode(0, id, id); },
            [&] { EXPECT_EQ(Save().m_mode, CGameSave::INPUT_MODE_NORMAL); } },
        { "cut scene entered",
            [&] {
                // The recording screen is made active first; otherwise the final check that the
                // world screen is active could pass without any switch.
                g_pTessel->SelectEngine(&Engine());
                // A scroll state of 5 and an icon of 0 differ from the expected results, 0 and 4,
                // so the check sees that the run changed both.
                Area().m_nScrollState = 5;
                m_bed.Game().m_nIconIndex = 0;
            },
            [&] { return new CMessageCutSceneMode(1, id, id); },
            [&] {
                EXPECT_EQ(Save().m_mode, CGameSave::INPUT_MODE_CUTSCENE);
                EXPECT_EQ(Save().m_cutScene, 1u);
                // Entering sets the mode, the flag and a countdown of 45 together; checking only
                // the mode would miss a run that stopped halfway.
                EXPECT_EQ(Save().m_nCutSceneCountdown, 45u);
                EXPECT_EQ(m_bed.Game().m_nIconIndex.load(), 4);
                EXPECT_EQ(Area().m_nScrollState.load(), 0);
                EXPECT_EQ(g_pTessel->m_pActiveEngine, &World());
                Save().SetInputMode(CGameSave::INPUT_MODE_NORMAL);
                Save().m_cutScene = 0;
            } },
        { "scroll without an area name: no jump, only the scroll", [&] { view.SetViewPosition(0, 0, TRUE); },
            [&] { return new CMessageStartScroll("", CPoint(900, 900), CPoint(400, 300), 7, id, id); },
            [&] {
                INT x = -1;
                INT y = -1;
                view.GetViewPosition(x, y);
                // The centre (900, 900) is ignored because no area is named: the view is still at
                // the corner where it was put, and only the destination has changed.
                EXPECT_EQ(CPoint(x, y), CPoint(0, 0));
                EXPECT_EQ(view.ptScrollDest, CPoint(400 - nHalfW, 300 - nHalfH));
            } },
        { "scroll in the visible area: the view is placed on the centre, then scrolls",
            [&] { view.SetViewPosition(0, 0, TRUE); },
            [&] {
                // The centre lies 16 and 12 pixels beyond half the view, so the top left corner
                // must land on exactly (16, 12).
                return new CMessageStartScroll(Area().m_resRef.GetResRefStr(),
                    CPoint(nHalfW + 16, nHalfH + 12), CPoint(400, 300), 7, id, id);
            },
            [&] {
                INT x = -1;
                INT y = -1;
                view.GetViewPosition(x, y);
                EXPECT_EQ(CPoint(x, y), CPoint(16, 12));
                EXPECT_EQ(view.ptScrollDest, CPoint(400 - nHalfW, 300 - nHalfH));
            } },
        { "scroll naming an area nowhere: the visible area stays, the scroll starts",
            [&] { view.SetViewPosition(0, 0, TRUE); },
            [&] {
                return new CMessageStartScroll("ZZNOWHER", CPoint(900, 900), CPoint(200, 100), 7, id, id);
            },
            [&] {
                // A name that matches no loaded area changes nothing about which area is shown,
                // and the scroll is applied to the one that is visible.
                EXPECT_EQ(m_bed.Game().GetVisibleArea(), &Area());
                EXPECT_EQ(view.ptScrollDest, CPoint(200 - nHalfW, 100 - nHalfH));
            } },
        { "update by VVC name: the cell is removed", [&] { m_idCell = AttachCell("ZZGLOWV", "ZZGLOWB"); },
            [&] { return new CMessageUpdateVisualEffect(CResRef("ZZGLOWV"), 1, id, id); },
            [&] { EXPECT_FALSE(Exists(m_idCell)); } },
        { "update by BAM name", [&] { m_idCell = AttachCell("ZZGLOWV", "ZZGLOWB"); },
            [&] { return new CMessageUpdateVisualEffect(CResRef("ZZGLOWB"), 2, id, id); },
            [&] { EXPECT_FALSE(Exists(m_idCell)); } },
        { "update with match kind 3: nothing removed", [&] { m_idCell = AttachCell("ZZGLOWV", "ZZGLOWB"); },
            [&] { return new CMessageUpdateVisualEffect(CResRef("ZZGLOWV"), 3, id, id); },
            [&] { EXPECT_TRUE(Exists(m_idCell)); } },
        { "update of a name the effect does not hold", [&] { m_idCell = AttachCell("ZZGLOWV", "ZZGLOWB"); },
            [&] { return new CMessageUpdateVisualEffect(CResRef("ZZGLOWB"), 1, id, id); },
            [&] { EXPECT_TRUE(Exists(m_idCell)); } },
        { "update of a creature without an attached effect: nothing",
            [&] { m_pReceiver->m_nVisualEffectId = -1; },
            [&] { return new CMessageUpdateVisualEffect(CResRef("ZZGLOWV"), 1, id, id); }, [] {} },
        { "attach: the creature attaches the animation",
            [&] {
                // The rows above leave an effect on the receiver. Destroying it and clearing the
                // id makes the one found afterwards the work of this message.
                VisualEffectProbe::DestroyAll(m_bed.Game());
                m_pReceiver->m_nVisualEffectId = -1;
            },
            [&] { return new CMessageAttachVisualEffect(CResRef("ZZGLOW"), id, id); },
            [&] {
                const std::vector<CVisualEffect*> a = VisualEffectProbe::Living(m_bed.Game());
                // An ASSERT leaves only this lambda, which is enough to keep a[0] from being read
                // when no effect was made; the loop goes on to the next row.
                ASSERT_EQ(a.size(), 1u);
                EXPECT_EQ(a[0]->m_id, m_pReceiver->m_nVisualEffectId);
                EXPECT_EQ(a[0]->GetCells().size(), 1u);
            } },
        { "create in the loaded area", [&] { VisualEffectProbe::DestroyAll(m_bed.Game()); },
            [&] {
                return new CMessageCreateVisualEffect(
                    CResRef("ZZSPARK"), Area().m_resRef, CPoint(50, 60), CPoint(70, 80), 12, id, id);
            },
            [&] {
                const std::vector<CVisualEffect*> a = VisualEffectProbe::Living(m_bed.Game(), "ZZSPARK");
                ASSERT_EQ(a.size(), 1u);
                // The effect starts at the position in the message, not where the followed
                // creature stands, which is (200, 102).
                EXPECT_EQ(a[0]->GetPos(), CPoint(50, 60));
                EXPECT_EQ(a[0]->m_pArea, &Area());
            } },
        { "create in an area not loaded here: nothing", [&] { VisualEffectProbe::DestroyAll(m_bed.Game()); },
            [&] {
                return new CMessageCreateVisualEffect(
                    CResRef("ZZSPARK"), CResRef("ZZNOWHER"), CPoint(), CPoint(), 0, id, id);
            },
            [&] { EXPECT_TRUE(VisualEffectProbe::Living(m_bed.Game(), "ZZSPARK").empty()); } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.szWhat);
        // Sleeps are counted per row, so those of the previous fade must be gone before this one
        // runs.
        Sleeps().clear();
        row.prepare();
        std::unique_ptr<CMessage> p(row.make());
        p->Run();
        row.check();
        // The fade rows change the video mode and the static maximum. Both go back after each row,
        // since the row with steps 0 expects to find 30 and other rows should not run with a mode
        // attached.
        Engine().pVidMode = nullptr;
        CVidMode::FADE_MAXIMUM = m_nMaximum;
    }
}

// A scroll naming another loaded area shows that area first: the visible area forgets what the
// pointer was on and is deactivated, the named one becomes the visible one, then it scrolls.
TEST_F(CMessageScreenTest, ScrollShowsAnotherLoadedArea)
{
    COmnGame& game = m_bed.Game();
    BYTE nFree = 0;
    // The new area needs a free slot, and the slot number also serves as its id. If the table is
    // full the index reaches COMNGAME_MAX_AREAS, and the assertion stops the test before anything
    // is written.
    while (nFree < COMNGAME_MAX_AREAS && game.m_gameAreas[nFree] != nullptr) {
        nFree++;
    }
    ASSERT_LT(nFree, COMNGAME_MAX_AREAS);
    auto* pOther = new CGameArea(nFree);
    pOther->m_nAreaId = nFree;
    pOther->m_resRef = CResRef("ZZOTHER");
    // The area is built by hand and nothing is read from a file, so the flag that makes it count
    // as loaded is set here.
    pOther->m_bAreaLoaded = 1;
    // A copy of the visible area's view rectangle gives the new area a real width and height,
    // which the centring of the scroll needs.
    pOther->m_cOmnara.rViewPort = Area().m_cOmnara.rViewPort;
    game.m_gameAreas[nFree] = pOther;
    // The visible area is given a picked object and a finished pick, so that the later values -1
    // and 0 prove they were forgotten.
    Area().m_iPicked = m_pSender->m_id;
    Area().m_bPickDone = 1;

    CMessageStartScroll scroll(
        "ZZOTHER", CPoint(500, 400), CPoint(600, 500), 7, m_pSender->m_id, m_pSender->m_id);
    ASSERT_TRUE(MessageFamilyBed::Carry(scroll));
    EXPECT_EQ(game.GetVisibleArea(), pOther);
    EXPECT_EQ(Area().m_iPicked.load(), -1);
    EXPECT_EQ(Area().m_bPickDone, 0);
    const CRect rView(pOther->m_cOmnara.rViewPort);
    // The destination must be on the other area's own view. For a view of 640 by 480, (600, 500)
    // would give a corner at (280, 260).
    EXPECT_EQ(
        pOther->m_cOmnara.ptScrollDest, CPoint(600 - (rView.Width() >> 1), 500 - (rView.Height() >> 1)));

    // The order matters: the first area is made visible again before the slot is emptied, and the
    // slot is emptied before the area is deleted. At no point does the game refer to an area that
    // no longer exists.
    pOther->OnDeactivate();
    game.SetVisibleArea(Area().m_nAreaId);
    Area().OnActivate();
    game.m_gameAreas[nFree] = nullptr;
    delete pOther;
}

// A dream switches to the chapter screen, which shows it.
TEST_F(CMessageScreenTest, DreamShowsTheChapterScreen)
{
    // The bed may have no chapter screen. One is then lent for this test, with pLent as its owner
    // and the global as a plain pointer to it.
    std::unique_ptr<CScreenChapter> pLent;
    if (g_pTavrelTessel->m_pEngineChapter == nullptr) {
        pLent.reset(new CScreenChapter());
        g_pTavrelTessel->m_pEngineChapter = pLent.get();
    }
    // Another screen must be active beforehand, or the check on the active engine would not show
    // that the message switched it.
    g_pTessel->SelectEngine(&Engine());
    CTestCallLog::Clear();
    CMessageStartDream dream(CResRef("ZZDREAM8"), m_pSender->m_id, m_pSender->m_id);
    ASSERT_TRUE(MessageFamilyBed::Carry(dream));
    EXPECT_EQ(g_pTessel->m_pActiveEngine, g_pTavrelTessel->m_pEngineChapter);
    EXPECT_EQ(g_pTavrelTessel->m_pEngineChapter->m_nMode, CScreenChapter::MODE_DREAM);
    EXPECT_EQ(g_pTavrelTessel->m_pEngineChapter->m_resText, CResRef("ZZDREAM8"));
    // The chapter screen has to stop being the active one before pLent frees it at the end of the
    // test. The global pointer is cleared for the same reason, but only if the screen was lent.
    g_pTessel->SelectEngine(&Engine());
    if (pLent != nullptr) {
        g_pTavrelTessel->m_pEngineChapter = nullptr;
    }
}

// Bodies from a peer: each refusal is one log line, and the message does not run.
TEST_F(CMessageScreenTest, BodiesFromAPeerRefused)
{
    const LONG id = m_pSender->m_id;
    // Takes ownership of the message, which is freed as soon as its bytes have been written out;
    // the rows keep only the packets.
    auto packetOf = [](CMessage* p) {
        std::unique_ptr<CMessage> owned(p);
        return MessageFamilyBed::Packet(*owned);
    };
    // The name field at offset nAt of the packet made 9 characters long.
    auto longName = [](std::vector<BYTE> packet, size_t nAt) {
        const BYTE n = packet[nAt];
        packet[nAt] = 9;
        packet.insert(packet.begin() + static_cast<long>(nAt + 1 + n), 9 - n, 'Z');
        return packet;
    };
    const CString sArea = Area().m_resRef.GetResRefStr();
    const size_t nArea = static_cast<size_t>(sArea.GetLength());
    const struct {
        const char* szWhat;
        std::vector<BYTE> packet;
    } rows[] = {
        { "dream name of 9", longName(packetOf(new CMessageStartDream(CResRef("ZZDRM"), id, id)), 11) },
        { "attach name of 9",
            longName(packetOf(new CMessageAttachVisualEffect(CResRef("ZZGLOW"), id, id)), 11) },
        { "create effect name of 9",
            longName(packetOf(new CMessageCreateVisualEffect(
                         CResRef("ZZSPK"), Area().m_resRef, CPoint(), CPoint(), 0, id, id)),
                11) },
        { "create area name of 9",
            longName(packetOf(new CMessageCreateVisualEffect(
                         CResRef("ZZSPK"), CResRef("ZZAR"), CPoint(), CPoint(), 0, id, id)),
                17) },
        { "scroll area name of 9",
            longName(packetOf(new CMessageStartScroll("ZZAR", CPoint(), CPoint(), 1, id, id)), 11) },
        { "update name of 9",
            [&] {
                // The match kind stands between the length and the characters, so the place where
                // longName inserts would be off by one. The name is last in this packet, and three
                // more characters at the end bring 6 up to 9.
                std::vector<BYTE> p = packetOf(new CMessageUpdateVisualEffect(CResRef("ZZGLOW"), 1, id, id));
                p[11] = 9;
                p.insert(p.end(), 3, 'Z');
                return p;
            }() },
        { "fade neither to nor from",
            [&] {
                std::vector<BYTE> p = packetOf(new CMessageScreenFade(1, 5, 0, 0, id, id));
                // The first byte of the body is the direction, for which only 1 (to the colour)
                // and 0 (back) have a meaning.
                p[3] = 2;
                return p;
            }() },
        { "shake of a negative duration",
            [&] {
                std::vector<BYTE> p = packetOf(new CMessageScreenShake(5, 10, 10, 1, id, id));
                // 0x8000 read as a signed 16-bit number is -32768, below any valid duration.
                MessageFamilyBed::Put16(p, 3, 0x8000);
                return p;
            }() },
        { "cut scene short",
            [&] {
                std::vector<BYTE> p = packetOf(new CMessageCutSceneMode(1, id, id));
                // The missing byte is the enter flag, which follows the actor's reference.
                p.pop_back();
                return p;
            }() },
        { "shake with a trailing byte",
            [&] {
                std::vector<BYTE> p = packetOf(new CMessageScreenShake(5, 10, 10, 1, id, id));
                p.push_back(0);
                return p;
            }() },
        { "scroll short",
            [&] {
                std::vector<BYTE> p = packetOf(new CMessageStartScroll(sArea, CPoint(), CPoint(), 1, id, id));
                // 12 bytes lead up to the area's characters: 3 of header, 8 of reference and 1 of
                // length. Only 10 of the 17 bytes after the name are kept, so the name reads well
                // and the packet ends within the later fields.
                p.resize(12 + nArea + 10);
                return p;
            }() },
        { "create with a trailing byte",
            [&] {
                std::vector<BYTE> p = packetOf(new CMessageCreateVisualEffect(
                    CResRef("ZZSPK"), Area().m_resRef, CPoint(), CPoint(), 0, id, id));
                p.push_back(7);
                return p;
            }() },
        { "fade header only", MessageFamilyBed::Packet(CMessageScreenFade::SUBTYPE, {}) },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.szWhat);
        // A new capture for each row, so the number of refusals can be compared with 1 directly.
        ErrLogCapture log;
        EXPECT_EQ(MessageFamilyBed::Receive(row.packet), nullptr);
        EXPECT_EQ(MessageFamilyBed::Refusals(log), 1);
    }
}

// Entering a cut scene while the unpause is refused: the pause stays as the session has it, the
// cut scene is still entered, one log line. Where the unpause is taken no line is written.
TEST_F(CMessageScreenTest, CutSceneEnteredWhenTheUnpauseIsRefused)
{
    const LONG id = m_pReceiver->m_id;
    const struct {
        const char* szWhat;
        BOOL bSession;
        BOOL bHosting;
        // The id of the panel to put on top, or -1 for none.
        LONG nPopup;
        BOOL bPausedAfter;
    } rows[] = {
        { "no session: unpaused", FALSE, FALSE, -1, FALSE },
        { "host: unpaused", TRUE, TRUE, -1, FALSE },
        { "client: the host holds the pause", TRUE, FALSE, -1, TRUE },
        { "no session, the party-death panel holds the pause", FALSE, FALSE, 17, TRUE },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.szWhat);
        // The session and the hosting role are set before pausing, because they decide whether the
        // later unpause is taken.
        m_bed.OpenSession(row.bSession);
        m_bed.SetHosting(row.bHosting);
        g_pTessel->SelectEngine(&World());
        // The pause is a toggle, so it must start from 0 for the call to pause and not unpause.
        // The two assertions make sure that the row really begins paused, even for the client.
        World().m_bPaused = 0;
        ASSERT_TRUE(World().TogglePauseGame(0, 0, 0));
        ASSERT_TRUE(World().m_bPaused);
        if (row.nPopup != -1) {
            // The panel goes up after the pause has been taken, so only the unpause made by the
            // message meets it.
            World().SetTopPopupId(row.nPopup);
        }
        // The capture begins after the setup, so lines written while pausing cannot be counted.
        ErrLogCapture log;
        CMessageCutSceneMode enter(1, id, id);
        enter.Run();
        EXPECT_EQ(World().m_bPaused.load() != 0, row.bPausedAfter != 0);
        EXPECT_EQ(Save().m_mode, CGameSave::INPUT_MODE_CUTSCENE);
        EXPECT_EQ(Save().m_cutScene, 1u);
        // The popup is closed; the party-death panel stays.
        EXPECT_EQ(World().GetTopPopupId(), row.nPopup);
        const std::string sText = log.LogText();
        // The line must be there exactly when the game is still paused. Searching again one
        // character further on for the class name alone shows that no second line of any wording
        // was written.
        const size_t nAt = sText.find("CMessageCutSceneMode: the unpause was refused");
        EXPECT_EQ(nAt != std::string::npos, row.bPausedAfter != 0) << sText;
        if (nAt != std::string::npos) {
            EXPECT_EQ(sText.find("CMessageCutSceneMode", nAt + 1), std::string::npos);
        }
        // The rows share the world screen and the save. A mode, flag, pause or panel left over
        // would change how the next row starts, and its toggle would then unpause.
        Save().SetInputMode(CGameSave::INPUT_MODE_NORMAL);
        Save().m_cutScene = 0;
        World().m_bPaused = 0;
        World().ClearTopPopupId();
        m_bed.OpenSession(FALSE);
    }
}

} // namespace ScreenMessagesTest
