/*
 * Runs the signature writer over a table of signatures and sizes, checking the output length, the
 * first 8 bytes and the zero padding.
 */
#include "CSignatureWriter.h"
#include "stream/CWriteStream.h"

#include <gtest/gtest.h>

#include <cstring>

// The signature's 8 bytes then zeros up to the size asked (never fewer than 8 bytes).
TEST(CSignatureWriterTest, SignatureThenPadding)
{
    struct SCase {
        const char* szSignature;
        DWORD nSize;
        DWORD nExpected;
    };
    // "CHR" with size 0 still gives 8 bytes, three letters and five zeros. "STORV1.0x" loses its
    // ninth character, so byte 8 must be zero.
    const SCase cases[] = { { "CRE V1.0", 8, 8 }, { "GAMEV2.1", 180, 180 }, { "CHR", 0, 8 }, { "STORV1.0x", 20, 20 } };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szSignature);
        CWriteStream out;
        std::string sError;
        ASSERT_TRUE(CSignatureWriter::Write(c.szSignature, c.nSize, out, sError)) << sError;
        ASSERT_EQ(out.Size(), c.nExpected);
        char aExpected[8] = {};
        memcpy(aExpected, c.szSignature, strnlen(c.szSignature, 8));
        EXPECT_EQ(memcmp(out.Data(), aExpected, 8), 0);
        for (DWORD i = 8; i < out.Size(); i++) {
            ASSERT_EQ(out.Data()[i], 0) << i;
        }
    }
}
