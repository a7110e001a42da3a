/*
 * Builds a complete dialog file in a byte vector and passes it to the stream in one write. The
 * section offsets are computed from the record counts first, since the header that stores them
 * precedes the tables; the code below must therefore emit sections in exactly that order and size.
 * Patches act on the finished bytes, and neither the stream nor the caller's layout is touched
 * until they have succeeded.
 */
#include "CDlgWriter.h"

#include "stream/CWriteStream.h"

namespace {

void Put32(std::vector<BYTE>& a, DWORD v)
{
    // Low byte first whatever the host's byte order: 0x12345678 is appended as 78 56 34 12.
    for (int n = 0; n < 4; n++) {
        a.push_back(static_cast<BYTE>(v >> (8 * n)));
    }
}

} // namespace

BOOL CDlgWriter::Write(const DLG_DESC& desc, CWriteStream& out, std::string& sError, DLG_LAYOUT* pLayout)
{
    // The offsets stored in the file count from the start of this buffer, so they are true stream
    // positions only if nothing precedes it.
    if (out.Size() != 0) {
        sError = "the DLG goes into an empty stream";
        return FALSE;
    }
    // Each offset is the previous one plus that section's size. With 2 states and 3 replies, the
    // replies start at 52 + 2 * 16 = 84 and the state conditions at 84 + 3 * 32 = 180.
    DLG_LAYOUT layout;
    const auto Count = [](size_t n) { return static_cast<DWORD>(n); };
    layout.nStates = HEADER_SIZE;
    layout.nReplies = layout.nStates + STATE_SIZE * Count(desc.aStates.size());
    layout.nStateConditions = layout.nReplies + REPLY_SIZE * Count(desc.aReplies.size());
    layout.nReplyConditions = layout.nStateConditions + TEXT_ENTRY_SIZE * Count(desc.aStateConditions.size());
    layout.nActions = layout.nReplyConditions + TEXT_ENTRY_SIZE * Count(desc.aReplyConditions.size());
    layout.nTexts = layout.nActions + TEXT_ENTRY_SIZE * Count(desc.aActions.size());

    // The signature starts the buffer (built with it: an insert into the empty vector draws a
    // false overflow warning from the optimiser).
    std::vector<BYTE> a { 'D', 'L', 'G', ' ', 'V', '1', '.', '0' };
    // Eleven 32-bit fields follow the 8 signature bytes, which makes the 52 of HEADER_SIZE. States
    // and replies store the count before the offset, the three text tables the offset before the
    // count.
    Put32(a, Count(desc.aStates.size()));
    Put32(a, layout.nStates);
    Put32(a, Count(desc.aReplies.size()));
    Put32(a, layout.nReplies);
    Put32(a, layout.nStateConditions);
    Put32(a, Count(desc.aStateConditions.size()));
    Put32(a, layout.nReplyConditions);
    Put32(a, Count(desc.aReplyConditions.size()));
    Put32(a, layout.nActions);
    Put32(a, Count(desc.aActions.size()));
    Put32(a, desc.nFlags);
    // Indices go out as given, without a check against the table sizes.
    for (const DLG_STATE_DESC& state : desc.aStates) {
        Put32(a, static_cast<DWORD>(state.nText));
        Put32(a, state.nFirstReply);
        Put32(a, state.nReplyCount);
        Put32(a, state.nConditionIndex);
    }
    for (const DLG_REPLY_DESC& reply : desc.aReplies) {
        Put32(a, reply.nFlags);
        Put32(a, static_cast<DWORD>(reply.nText));
        Put32(a, static_cast<DWORD>(reply.nJournalText));
        Put32(a, reply.nConditionIndex);
        Put32(a, reply.nActionIndex);
        // Always 8 bytes, to keep the record at 32: a shorter name is zero-filled, a longer one is
        // cut without an error.
        for (size_t n = 0; n < 8; n++) {
            a.push_back(n < reply.sNextDialog.size() ? static_cast<BYTE>(reply.sNextDialog[n]) : 0);
        }
        Put32(a, reply.nNextState);
    }
    // Running position of the next text. Texts of 5 and 3 bytes get nTexts and nTexts + 5; an
    // empty one gets length 0 and shares its offset with the text after it.
    DWORD nText = layout.nTexts;
    for (const auto* pTable : { &desc.aStateConditions, &desc.aReplyConditions, &desc.aActions }) {
        for (const std::string& s : *pTable) {
            Put32(a, nText);
            Put32(a, Count(s.size()));
            nText += Count(s.size());
        }
    }
    // Must visit the tables in the same order as the loop above, or the entries would point at the
    // wrong texts.
    for (const auto* pTable : { &desc.aStateConditions, &desc.aReplyConditions, &desc.aActions }) {
        for (const std::string& s : *pTable) {
            a.insert(a.end(), s.begin(), s.end());
        }
    }
    if (!ApplyRecordPatches(a, desc.aPatches, sError)) {
        return FALSE;
    }
    layout.nSize = Count(a.size());
    out.WriteBytes(a.data(), Count(a.size()));
    if (out.Failed()) {
        sError = "the DLG could not be written to memory";
        return FALSE;
    }
    if (pLayout != nullptr) {
        *pLayout = layout;
    }
    return TRUE;
}
