// Code pages: the default, the hook, and the lead bytes of the double-byte code pages.
#include <gtest/gtest.h>

#include "win32/Nls.h"
#include "win32/TestHooks.h"

TEST(KernelNls, LeadBytesFollowTheActiveCodePageAndResetGoesBackTo1252)
{
    PlResetTestHooks();
    EXPECT_EQ(1252u, GetACP());
    EXPECT_FALSE(IsDBCSLeadByte(0x82));

    // The 932 rows sit on both sides of each range edge: 0x81 to 0x9F and 0xE0 to 0xFC lead, while
    // 0x80, 0xA0, 0xDF and 0xFD do not.
    struct Case {
        UINT nCodePage;
        BYTE nByte;
        BOOL bLead;
    } cases[] = {
        { 932, 0x80, FALSE }, { 932, 0x81, TRUE }, { 932, 0x9F, TRUE }, { 932, 0xA0, FALSE },
        { 932, 0xDF, FALSE }, { 932, 0xE0, TRUE }, { 932, 0xFC, TRUE }, { 932, 0xFD, FALSE },
        { 936, 0x81, TRUE }, { 949, 0xFE, TRUE }, { 950, 0xFF, FALSE }, { 950, 0x61, FALSE },
        { 1252, 0x81, FALSE },
    };
    for (const Case& c : cases) {
        PlHookCodePage(c.nCodePage);
        EXPECT_EQ(c.nCodePage, GetACP());
        // The byte is cast to int so that a failure prints its number rather than a raw character.
        EXPECT_EQ(c.bLead, IsDBCSLeadByte(c.nByte)) << c.nCodePage << " " << int(c.nByte);
        EXPECT_EQ(c.bLead, IsDBCSLeadByteEx(c.nCodePage, c.nByte));
    }
    PlResetTestHooks();
    EXPECT_EQ(1252u, GetACP());
}
