// Parses any bytes as a dialog and applies the state and reply rules to every record. What must
// hold:
//   - a refused parse answers no state, reply or text;
//   - every state and reply view lies inside the bytes, and every text read is exactly its stored
//     length and inside the bytes;
//   - nothing reads outside the exactly sized copy of the input (AddressSanitizer).
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds built by the
// data-set writer.
#include "CDlgWriter.h"
#include "CResDLG.h"
#include "FuzzSeeds.h"
#include "FuzzTessel.h"
#include "stream/CWriteStream.h"

#include <string>
#include <vector>

namespace {

using CPlacedDLG = CPlaced<CResDLG>;

void AddSeeds(const std::string& sCorpus)
{
    DLG_DESC desc;
    desc.aStates = { { 1, 0, 2, 0 }, { 2, 2, 1, 0xFFFFFFFF } };
    DLG_REPLY_DESC reply;
    reply.nFlags = 0x1F;
    reply.nConditionIndex = 0;
    reply.nActionIndex = 0;
    desc.aReplies = { reply, reply, reply };
    desc.aReplies[2].nFlags = 0x08;
    desc.aStateConditions = { "True()" };
    desc.aReplyConditions = { "Global(\"DMVAR\",\"GLOBAL\",1)\n" };
    desc.aActions = { "SetGlobal(\"DMVAR\",\"GLOBAL\",2)" };
    CWriteStream out;
    std::string sError;
    if (CDlgWriter::Write(desc, out, sError)) {
        WriteFuzzSeed(sCorpus, "seed-dlg", out.Buffer());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    new CFuzzTessel();
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pInput, size_t nInput)
{
    if (nInput > 0x20000) {
        return 0;
    }
    CPlacedDLG dlg(pInput, nInput);
    const BYTE* pBegin = dlg.m_pData;
    const BYTE* pEnd = dlg.m_pData + nInput;
    CString s;
    BOOL bHas = FALSE;
    if (!dlg.Parse()) {
        Check(dlg.GetStateCount() == 0 && !dlg.GetState(0) && !dlg.GetReply(0));
        Check(!dlg.GetStateCondition(0, s) && !dlg.GetReplyCondition(0, bHas, s) && !dlg.GetActionText(0, s));
        return 0;
    }
    for (LONG n = 0; n < static_cast<LONG>(dlg.GetStateCount()) && n < 1024; n++) {
        const CDlgState state = dlg.GetState(n);
        Check(state && state.GetData() >= pBegin && state.GetData() + DLG_STATE_SIZE <= pEnd);
        if (dlg.GetStateCondition(n, s)) {
            Check(s.GetLength() >= 0 && static_cast<size_t>(s.GetLength()) <= nInput);
        }
        for (LONG k = 0; k < static_cast<LONG>(state.GetReplyCount()) && k < 64; k++) {
            const CDlgReply reply = dlg.GetStateReply(n, k);
            Check(!reply || (reply.GetData() >= pBegin && reply.GetData() + DLG_REPLY_SIZE <= pEnd));
        }
    }
    for (LONG n = 0; n < static_cast<LONG>(dlg.GetReplyCount()) && n < 1024; n++) {
        const CDlgReply reply = dlg.GetReply(n);
        Check(reply && reply.GetData() >= pBegin && reply.GetData() + DLG_REPLY_SIZE <= pEnd);
        GetDlgReplyPlayerText(reply);
        LONG nText = 0;
        int nKind = 0;
        Check(GetDlgReplyJournal(reply, nText, nKind) == ((reply.GetFlags() & DLG_REPLY_HAS_JOURNAL) != 0));
        DlgReplyEndsDialog(reply);
        if (dlg.GetReplyCondition(n, bHas, s)) {
            Check(bHas || s.GetLength() == 0);
            Check(static_cast<size_t>(s.GetLength()) <= nInput || s == "False()");
        }
        if (dlg.GetReplyAction(n, bHas, s)) {
            Check(static_cast<size_t>(s.GetLength()) <= nInput);
        }
    }
    const CDlgHeader header = dlg.GetHeader();
    for (DWORD n = 0; n < header.GetActionCount() && n < 1024; n++) {
        if (dlg.GetActionText(n, s)) {
            Check(static_cast<size_t>(s.GetLength()) <= nInput);
        }
    }
    Check(!dlg.GetReply(static_cast<LONG>(dlg.GetReplyCount())) || dlg.GetReplyCount() > 0x7FFFFFFF);
    return 0;
}
