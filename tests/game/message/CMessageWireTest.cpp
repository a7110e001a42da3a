// The encodings inside a game message body: object references, texts, resource names and the
// bounded reading that drops a malformed body.
#include <algorithm>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "CAIAction.h"
#include "CGameObjectArray.h"
#include "CGameObjectArrayTestHooks.h"
#include "CGameRemoteObjectArray.h"
#include "../../../game/message/MessageFamilyWire.h"
#include "MessageTestWorld.h"
#include "Tessel/CResRef.h"
#include "win32/TestHooks.h"

namespace {

using Bytes = std::vector<BYTE>;

Bytes Written(const CWriteStream& cOut)
{
    return Bytes(cOut.Data(), cOut.Data() + cOut.Size());
}

// A packet of the given body behind the 3-byte header.
Bytes Packet(const Bytes& aBody)
{
    Bytes a = { 0xFF, 'C', 5 };
    a.insert(a.end(), aBody.begin(), aBody.end());
    return a;
}

class CMessageWireTest : public ::testing::Test {
protected:
    MessageTestWorld m_world;
};

// A body of the target reference alone travels as 11 bytes: the header, the controlling player's
// id and the object's id there. A target that is gone sends nothing (required) or the null
// reference (optional).
TEST_F(CMessageWireTest, ATargetOnlyBodyIsElevenBytesWithItsHeader)
{
    LONG id = m_world.AddObject(0x01020304);
    CTestGameMessage message("clear", 1, 5, id, id);
    BYTE* pData = nullptr;
    DWORD dwSize = 0;
    CWriteStream cOut;
    ASSERT_TRUE(CMessageWire::WriteTarget(cOut, id, TRUE));
    CMessageWire::Finish(cOut, &pData, &dwSize);
    ASSERT_EQ(dwSize, 8u);
    Bytes aPacket = Packet(Bytes(pData, pData + dwSize));
    delete[] pData;
    EXPECT_EQ(aPacket.size(), 11u);
    EXPECT_EQ(aPacket,
        (Bytes { 0xFF, 0x43, 0x05, 4, 3, 2, 1, static_cast<BYTE>(id), static_cast<BYTE>(id >> 8), 0, 0 }));

    m_world.DeleteObject(id);
    CWriteStream cRequired;
    EXPECT_FALSE(CMessageWire::WriteTarget(cRequired, id, TRUE));
    EXPECT_EQ(cRequired.Size(), 0u);
    CWriteStream cOptional;
    EXPECT_TRUE(CMessageWire::WriteTarget(cOptional, id, FALSE));
    EXPECT_EQ(Written(cOptional), (Bytes { 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF }));
    message.MarshalMessage(&pData, &dwSize);
    EXPECT_EQ(dwSize, 0u);
    EXPECT_EQ(pData, nullptr);
}

// A reference travels as the sender's pair and arrives as the local id that the receiver's remote
// object table maps it to: the newest mapping of a pair wins, a pair mapped to nothing fails as a
// reference and as a required target, and an optional target then arrives as no object.
TEST_F(CMessageWireTest, AReferenceToAMappedRemoteObjectArrivesAsItsLocalId)
{
    constexpr LONG SENDER = 0x00BEEF01;
    LONG sent = m_world.AddObject(SENDER);
    LONG older = m_world.AddObject(0x11);
    LONG local = m_world.AddObject(0x12);
    LONG unmapped = m_world.AddObject(SENDER + 1);
    ASSERT_NE(local, CGameObjectArray::INVALID_INDEX);
    CGameRemoteObjectArray& remote = m_world.Game().m_cRemoteObjectArray;
    ASSERT_TRUE(remote.Add(SENDER, sent, older, FALSE));
    ASSERT_TRUE(remote.Add(SENDER, sent, local, FALSE));

    struct Case {
        const char* szWhat;
        LONG sentId;
        BOOL bArrives;
        LONG arrivesAs;
    };
    const Case aCases[] = {
        { "mapped", sent, TRUE, local },
        { "not mapped", unmapped, FALSE, CGameObjectArray::INVALID_INDEX },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        CWriteStream cOut;
        CMessageWire::WriteReference(cOut, c.sentId);
        ASSERT_TRUE(CMessageWire::WriteTarget(cOut, c.sentId, TRUE));
        ASSERT_TRUE(CMessageWire::WriteTarget(cOut, c.sentId, TRUE));
        Bytes aPacket = Packet(Written(cOut));

        CReadStream cIn;
        ASSERT_TRUE(CMessageWire::BeginBody(cIn, aPacket.data(), static_cast<DWORD>(aPacket.size())));
        LONG reference = -7;
        EXPECT_EQ(CMessageWire::ReadReference(cIn, reference), c.bArrives);
        LONG required = -7;
        EXPECT_EQ(CMessageWire::ReadTarget(cIn, required, TRUE), c.bArrives);
        LONG optional = -7;
        EXPECT_TRUE(CMessageWire::ReadTarget(cIn, optional, FALSE));
        EXPECT_TRUE(CMessageWire::EndBody(cIn));
        if (c.bArrives) {
            EXPECT_EQ(reference, c.arrivesAs);
            EXPECT_EQ(required, c.arrivesAs);
        }
        EXPECT_EQ(optional, c.arrivesAs);
    }
}

// Texts: length then characters, no terminator; resource names in the text form (0 to 8, the
// receiver upper-cases) and the raw form.
TEST_F(CMessageWireTest, TextsAndResourceNamesTravelWithTheirLengths)
{
    struct Case {
        const char* szText;
        Bytes aText8;
        Bytes aText16;
    };
    const Case aCases[] = {
        { "", { 0 }, { 0, 0 } },
        { "ab", { 2, 'a', 'b' }, { 2, 0, 'a', 'b' } },
    };
    for (const Case& c : aCases) {
        CWriteStream c8;
        CWriteStream c16;
        CMessageWire::WriteText8(c8, CString(c.szText));
        CMessageWire::WriteText16(c16, CString(c.szText));
        EXPECT_EQ(Written(c8), c.aText8) << c.szText;
        EXPECT_EQ(Written(c16), c.aText16) << c.szText;
        EXPECT_EQ(CMessageWire::TextSize(CString(c.szText), 1), c.aText8.size());
        EXPECT_EQ(CMessageWire::TextSize(CString(c.szText), 2), c.aText16.size());
        CReadStream cIn(c.aText16.data(), static_cast<DWORD>(c.aText16.size()));
        CString sRead("x");
        EXPECT_TRUE(CMessageWire::ReadText16(cIn, sRead));
        EXPECT_STREQ(static_cast<const char*>(sRead), c.szText);
        EXPECT_TRUE(CMessageWire::EndBody(cIn));
    }
    struct NameCase {
        const char* szName;
        Bytes aText;
    };
    const NameCase aNames[] = {
        { "", { 0 } },
        { "Ab1", { 3, 'A', 'B', '1' } },
        { "ABCDEFGH", { 8, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H' } },
    };
    for (const NameCase& c : aNames) {
        CResRef cName(c.szName);
        CWriteStream cOut;
        CMessageWire::WriteResRefText(cOut, cName);
        EXPECT_EQ(Written(cOut), c.aText) << c.szName;
        EXPECT_EQ(CMessageWire::ResRefTextSize(cName), c.aText.size());
        CReadStream cIn(c.aText.data(), static_cast<DWORD>(c.aText.size()));
        CResRef cRead("OLD");
        EXPECT_TRUE(CMessageWire::ReadResRefText(cIn, cRead)) << c.szName;
        EXPECT_TRUE(cRead == cName) << c.szName;
        CWriteStream cRaw;
        CMessageWire::WriteResRefRaw(cRaw, cName);
        EXPECT_EQ(cRaw.Size(), 8u);
    }
    // The receiver upper-cases the text form.
    const Bytes aLower = { 3, 'a', 'b', 'c' };
    CReadStream cLower(aLower.data(), 4);
    CResRef cRead;
    ASSERT_TRUE(CMessageWire::ReadResRefText(cLower, cRead));
    EXPECT_TRUE(cRead == "ABC");
}

// Reading refuses what does not fit: a read past the end, a negative length, a resource name over
// 8, trailing bytes, an unmapped target when required, and an unmapped second reference even when
// the target was accepted.
TEST_F(CMessageWireTest, MalformedBodiesAreRefused)
{
    struct Case {
        const char* szName;
        Bytes aBody;
        std::function<BOOL(CReadStream&)> fnRead;
    };
    auto text16 = [](CReadStream& cIn) {
        CString s;
        return CMessageWire::ReadText16(cIn, s) && CMessageWire::EndBody(cIn);
    };
    auto name = [](CReadStream& cIn) {
        CResRef c;
        return CMessageWire::ReadResRefText(cIn, c) && CMessageWire::EndBody(cIn);
    };
    auto optionalThenSecond = [](CReadStream& cIn) {
        LONG target = 0;
        LONG other = 0;
        return CMessageWire::ReadTarget(cIn, target, FALSE) && CMessageWire::ReadReference(cIn, other)
            && CMessageWire::EndBody(cIn);
    };
    auto required = [](CReadStream& cIn) {
        LONG target = 0;
        return CMessageWire::ReadTarget(cIn, target, TRUE) && CMessageWire::EndBody(cIn);
    };
    const Bytes aNull = { 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF };
    Bytes aNullThenUnmapped = aNull;
    aNullThenUnmapped.insert(aNullThenUnmapped.end(), { 9, 0, 0, 0, 7, 0, 0, 0 });
    Bytes aNullTwice = aNull;
    aNullTwice.insert(aNullTwice.end(), aNull.begin(), aNull.end());
    const Case aCases[] = {
        { "text past the end", { 5, 0, 'a' }, text16 },
        { "negative text length", { 0xFF, 0xFF }, text16 },
        { "text with a trailing byte", { 1, 0, 'a', 'b' }, text16 },
        { "name of 9", { 9, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I' }, name },
        { "name past the end", { 4, 'A' }, name },
        { "unmapped required target", { 9, 0, 0, 0, 7, 0, 0, 0 }, required },
        { "null required target", aNull, required },
        { "short target", { 0, 0, 0 }, required },
        { "null optional target, unmapped second reference", aNullThenUnmapped, optionalThenSecond },
    };
    for (const Case& c : aCases) {
        CReadStream cIn;
        Bytes aPacket = Packet(c.aBody);
        ASSERT_TRUE(CMessageWire::BeginBody(cIn, aPacket.data(), static_cast<DWORD>(aPacket.size())));
        EXPECT_FALSE(c.fnRead(cIn)) << c.szName;
    }
    // The null reference is accepted where the target is optional, and as a second reference.
    CReadStream cIn;
    Bytes aPacket = Packet(aNullTwice);
    ASSERT_TRUE(CMessageWire::BeginBody(cIn, aPacket.data(), static_cast<DWORD>(aPacket.size())));
    EXPECT_TRUE(optionalThenSecond(cIn));
    EXPECT_FALSE(CMessageWire::BeginBody(cIn, aPacket.data(), 2));
}

// An action travels as 92 bytes plus its names and strings; what comes back has no internal flags.
TEST_F(CMessageWireTest, AnActionRoundTripsWithoutItsInternalFlags)
{
    CAIAction action;
    action.m_actionID = 31;
    action.m_actor.m_name = "Keeper";
    action.m_specificID = -7;
    action.m_string1 = "one";
    action.m_dest = CPoint(300, -20);
    action.m_internalFlags = 1;
    EXPECT_EQ(CMessageWire::ActionSize(CAIAction()), 92u);
    EXPECT_EQ(CMessageWire::ActionSize(action), 92u + 6 + 3);
    CWriteStream cOut;
    CMessageWire::WriteAction(cOut, action);
    ASSERT_EQ(cOut.Size(), 101u);
    CReadStream cIn(cOut.Data(), cOut.Size());
    CAIAction read;
    read.m_internalFlags = 5;
    ASSERT_TRUE(CMessageWire::ReadAction(cIn, read));
    EXPECT_TRUE(CMessageWire::EndBody(cIn));
    EXPECT_EQ(read.m_actionID, 31);
    EXPECT_STREQ(static_cast<const char*>(read.m_actor.m_name), "Keeper");
    EXPECT_EQ(read.m_specificID, -7);
    EXPECT_STREQ(static_cast<const char*>(read.m_string1), "one");
    EXPECT_EQ(read.m_dest.x, 300);
    EXPECT_EQ(read.m_dest.y, -20);
    EXPECT_EQ(read.m_internalFlags, 0);
    EXPECT_EQ(read.m_actor.m_instanceId, CGameObjectArray::INVALID_INDEX);
    // Cut anywhere, the action is refused.
    for (DWORD n = 0; n < cOut.Size(); n += 7) {
        CReadStream cCut(cOut.Data(), n);
        CAIAction cut;
        EXPECT_FALSE(CMessageWire::ReadAction(cCut, cut)) << n;
    }
}

// A read action takes every field of the body, names and strings included (an empty one empties
// the action's), and no test stand-in classes; a body refused anywhere leaves the action as it was.
TEST_F(CMessageWireTest, AReadActionReplacesEveryFieldAndARefusedOneChangesNothing)
{
    CAIAction sent;
    sent.m_actionID = 12;
    sent.m_actor.m_name = "Keeper";
    sent.m_target.m_ea = 4;
    sent.m_specificID3 = 9;
    sent.m_string2 = "two";
    CWriteStream cOut;
    CMessageWire::WriteAction(cOut, sent);

    CAIAction before;
    before.m_actionID = 3;
    before.m_actor.m_name = "Old";
    before.m_target2.m_name = "Stale";
    before.m_string1 = "x";
    before.m_internalFlags = 5;
    auto same = [](const CAIAction& a, const CAIAction& b) {
        for (auto p : { &CAIAction::m_actor, &CAIAction::m_target, &CAIAction::m_target2 }) {
            const CAIObjectType& x = a.*p;
            const CAIObjectType& y = b.*p;
            if (!x.Equals(y) || x.m_name != y.m_name) {
                return false;
            }
        }
        return a.m_actionID == b.m_actionID && a.m_specificID3 == b.m_specificID3
            && a.m_string1 == b.m_string1 && a.m_string2 == b.m_string2
            && a.m_internalFlags == b.m_internalFlags;
    };
    for (DWORD n = 0; n < cOut.Size(); n++) {
        CReadStream cCut(cOut.Data(), n);
        CAIAction read(before);
        EXPECT_FALSE(CMessageWire::ReadAction(cCut, read)) << n;
        EXPECT_TRUE(same(read, before)) << n;
    }
    // A negative name length is refused the same way.
    std::vector<BYTE> aNegative(cOut.Data(), cOut.Data() + cOut.Size());
    aNegative[2] = 0xFF;
    aNegative[3] = 0xFF;
    CReadStream cNegative(aNegative.data(), static_cast<DWORD>(aNegative.size()));
    CAIAction refused(before);
    EXPECT_FALSE(CMessageWire::ReadAction(cNegative, refused));
    EXPECT_TRUE(same(refused, before));

    CReadStream cIn(cOut.Data(), cOut.Size());
    CAIAction read(before);
    ASSERT_TRUE(CMessageWire::ReadAction(cIn, read));
    EXPECT_TRUE(CMessageWire::EndBody(cIn));
    CAIAction expected(sent);
    expected.m_internalFlags = 0;
    EXPECT_TRUE(same(read, expected));
    EXPECT_STREQ(static_cast<const char*>(read.m_target2.m_name), "");
}

// A refused action tells the two kinds of refusal apart through its stream: a body that ends
// inside the action fails the stream (the message is logged as read past the end), a value the
// layout does not allow (a negative length of any of the five texts, an instance that maps
// nothing) leaves it good. Read actions one after another: each read ends where the next begins.
TEST_F(CMessageWireTest, ARefusedActionTellsAShortBodyFromABadValue)
{
    CAIAction sent;
    sent.m_actionID = 40;
    sent.m_actor.m_name = "Ab";
    sent.m_target.m_name = "Cde";
    sent.m_target2.m_name = "F";
    sent.m_string1 = "gh";
    sent.m_string2 = "ijkl";
    CWriteStream cOut;
    CMessageWire::WriteAction(cOut, sent);
    const Bytes aBody = Written(cOut);
    ASSERT_EQ(aBody.size(), 92u + 2 + 3 + 1 + 2 + 4);

    // Offsets of the length fields and of the first instance reference in this body.
    const size_t nActorName = 2;
    const size_t nTargetName = nActorName + 2 + 2 + 20;
    const size_t nTarget2Name = nTargetName + 2 + 3 + 20;
    const size_t nString1 = nTarget2Name + 2 + 1 + 20 + 12;
    const size_t nString2 = nString1 + 2 + 2;
    const size_t nActorInstance = nActorName + 2 + 2 + 7;
    struct Case {
        const char* szName;
        size_t nAt;
        Bytes aBytes;
    };
    const Case aCases[] = {
        { "negative actor name", nActorName, { 0xFF, 0xFF } },
        { "negative target name", nTargetName, { 0x00, 0x80 } },
        { "negative extra object name", nTarget2Name, { 0xFE, 0xFF } },
        { "negative first string", nString1, { 0xFF, 0xFF } },
        { "negative second string", nString2, { 0xFF, 0xFF } },
        { "unmapped actor instance", nActorInstance, { 9, 0, 0, 0, 7, 0, 0, 0 } },
    };
    for (const Case& c : aCases) {
        Bytes aBad = aBody;
        std::copy(c.aBytes.begin(), c.aBytes.end(), aBad.begin() + static_cast<std::ptrdiff_t>(c.nAt));
        CReadStream cIn(aBad.data(), static_cast<DWORD>(aBad.size()));
        CAIAction read;
        EXPECT_FALSE(CMessageWire::ReadAction(cIn, read)) << c.szName;
        EXPECT_TRUE(cIn.Good()) << c.szName;
        EXPECT_EQ(read.m_actionID, CAIACTION_NO_ACTION) << c.szName;
    }
    for (DWORD n = 0; n < aBody.size(); n++) {
        CReadStream cCut(aBody.data(), n);
        CAIAction read;
        EXPECT_FALSE(CMessageWire::ReadAction(cCut, read)) << n;
        EXPECT_TRUE(cCut.Failed()) << n;
    }

    // Two actions and a trailing byte: each read takes exactly its own action.
    Bytes aTwo = aBody;
    CAIAction second;
    second.m_actionID = 41;
    second.m_string2 = "m";
    CWriteStream cSecond;
    CMessageWire::WriteAction(cSecond, second);
    const Bytes aSecond = Written(cSecond);
    aTwo.insert(aTwo.end(), aSecond.begin(), aSecond.end());
    aTwo.push_back(0x55);
    CReadStream cIn(aTwo.data(), static_cast<DWORD>(aTwo.size()));
    CAIAction first;
    CAIAction next;
    ASSERT_TRUE(CMessageWire::ReadAction(cIn, first));
    EXPECT_EQ(cIn.Tell(), aBody.size());
    ASSERT_TRUE(CMessageWire::ReadAction(cIn, next));
    EXPECT_EQ(first.m_actionID, 40);
    EXPECT_STREQ(static_cast<const char*>(first.m_target.m_name), "Cde");
    EXPECT_STREQ(static_cast<const char*>(first.m_string2), "ijkl");
    EXPECT_EQ(next.m_actionID, 41);
    EXPECT_STREQ(static_cast<const char*>(next.m_string2), "m");
    EXPECT_EQ(cIn.Remaining(), 1u);
    EXPECT_FALSE(CMessageWire::EndBody(cIn));
    // A stream that has already failed reads no action.
    CReadStream cFailed(aBody.data(), static_cast<DWORD>(aBody.size()));
    cFailed.SetError();
    CAIAction untouched;
    EXPECT_FALSE(CMessageWire::ReadAction(cFailed, untouched));
    EXPECT_EQ(untouched.m_actionID, CAIACTION_NO_ACTION);
}

// A message's own change on its target held exclusively (as the message families take it),
// counted.
class CCountingMessage : public CMessage {
public:
    CCountingMessage(LONG target)
        : CMessage(target, target)
    {
    }
    BYTE GetMsgSubType() const override { return 5; }
    BOOL Run() override
    {
        return MessageFamilyWire::RunOnObject(m_targetId, [&](CGameObject*) { m_nRuns++; });
    }
    INT m_nRuns = 0;
};

// A target held by another thread for a moment, whether the table answers SHARED or DENIED, is
// asked for again: the message runs and the reference is written. A hold that outlasts the
// bounded tries is treated as a target that is gone, and the asking stops there.
TEST_F(CMessageWireTest, ABusyTargetIsAskedForAgainABoundedNumberOfTimes)
{
    const LONG id = m_world.AddObject(7);
    CGameObjectArray& objects = m_world.Game().m_cObjectArray;
    PlHookSleep(TRUE);
    for (BYTE nBusy : { CGameObjectArray::SHARED, CGameObjectArray::DENIED }) {
        SCOPED_TRACE(static_cast<int>(nBusy));
        GameObjectArrayInjectAnswers(objects, { nBusy, nBusy });
        CCountingMessage message(id);
        EXPECT_TRUE(message.Run());
        EXPECT_EQ(message.m_nRuns, 1);

        GameObjectArrayInjectAnswers(objects, { nBusy, nBusy });
        LONG nPlayer = 0;
        LONG nObject = 0;
        EXPECT_TRUE(CMessageWire::GetReference(id, nPlayer, nObject));
        EXPECT_EQ(nPlayer, 7);
        EXPECT_EQ(nObject, id);
        GameObjectArrayResetTestHooks(objects);
    }

    objects.m_nBusyTries = 4;
    GameObjectArrayInjectAnswers(objects,
        { CGameObjectArray::DENIED, CGameObjectArray::SHARED, CGameObjectArray::DENIED, CGameObjectArray::SHARED,
            CGameObjectArray::SUCCESS });
    GameObjectArrayCountCalls(objects);
    CCountingMessage held(id);
    EXPECT_FALSE(held.Run());
    EXPECT_EQ(held.m_nRuns, 0);
    EXPECT_EQ(GameObjectArrayGetDenyCalls(objects), 4);
    GameObjectArrayResetTestHooks(objects);

    GameObjectArrayInjectAnswers(objects,
        { CGameObjectArray::SHARED, CGameObjectArray::DENIED, CGameObjectArray::SHARED, CGameObjectArray::DENIED });
    LONG nPlayer = 0;
    LONG nObject = 0;
    EXPECT_FALSE(CMessageWire::GetReference(id, nPlayer, nObject));
    EXPECT_EQ(nObject, -1);
    GameObjectArrayResetTestHooks(objects);
    objects.m_nBusyTries = CGameObjectArray::BUSY_TRIES;
    PlHookSleep(FALSE);
}

} // namespace
