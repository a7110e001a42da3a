// CAIScriptFile: declarations of triggers and actions, taken apart and classified into the
// layout numbers that select the parsers' branches.
//
// A declaration is a name, '(', parameters separated by ',', ')'. A parameter is a type letter
// (P point, I integer, O object, A action, S string), ':', a label and optionally '*' and the
// name of the IDS list that names its values.
#include "CAIScriptFile.h"

namespace {

// One node of the layout tree: what an empty next parameter gives, and for each type letter
// either a layout to stop at, the node to go on to, or -1.
struct SAIScriptLayoutNode {
    SHORT nEmptyLayout;
    LONG nEmptyCount;
    // Per type P, I, O, S, A: >= 0 a node index to go on to (with nStop -1), or the stop layout.
    struct SStep {
        SHORT nNext; // node index to go on to; -1 none
        SHORT nStop; // layout returned at once; -1 none
        LONG nCount;
    } aSteps[5];
};

constexpr char AISCRIPTLAYOUT_TYPES[5] = { 'P', 'I', 'O', 'S', 'A' };

// Node indices.
enum {
    LAYOUT_START,
    LAYOUT_P,
    LAYOUT_O,
    LAYOUT_OI,
    LAYOUT_I,
    LAYOUT_S,
    LAYOUT_SI,
    LAYOUT_SII,
    LAYOUT_SP,
    LAYOUT_SS,
    LAYOUT_SSP,
    LAYOUT_SSS,
    LAYOUT_SO,
    LAYOUT_SOI,
    LAYOUT_SOII,
    LAYOUT_NODES
};

constexpr SAIScriptLayoutNode::SStep NO = { -1, -1, 0 };
constexpr SAIScriptLayoutNode::SStep Go(SHORT nNode)
{
    return { nNode, -1, 0 };
}
constexpr SAIScriptLayoutNode::SStep Stop(SHORT nLayout, LONG nCount)
{
    return { -1, nLayout, nCount };
}

//                                         empty       P                 I                 O                 S
//                                         A
const SAIScriptLayoutNode AISCRIPTLAYOUT_TREE[LAYOUT_NODES] = {
    /* start */ { 5, 0, { Go(LAYOUT_P), Go(LAYOUT_I), Go(LAYOUT_O), Go(LAYOUT_S), NO } },
    /* P     */ { 1, 1, { NO, Stop(2, 2), NO, NO, NO } },
    /* O     */ { 4, 1, { Stop(7, 2), Go(LAYOUT_OI), Stop(8, 2), NO, Stop(10, -1) } },
    /* O,I   */ { 9, 2, { NO, Stop(19, 3), Stop(3, 3), NO, NO } },
    /* I     */ { 6, 1, { NO, Stop(14, 2), NO, NO, NO } },
    /* S     */ { 11, 1, { Go(LAYOUT_SP), Go(LAYOUT_SI), Go(LAYOUT_SO), Go(LAYOUT_SS), NO } },
    /* S,I   */ { 12, 2, { NO, Go(LAYOUT_SII), NO, NO, NO } },
    /* S,I,I */ { 20, 3, { NO, Stop(21, 4), NO, NO, NO } },
    /* S,P   */ { 16, 2, { NO, Stop(17, 3), NO, NO, NO } },
    /* S,S   */ { 18, 2, { Go(LAYOUT_SSP), Stop(13, 3), Stop(28, 3), Go(LAYOUT_SSS), NO } },
    /* S,S,P */ { 26, 3, { NO, Stop(25, 4), NO, NO, NO } },
    /* S,S,S */ { 30, 3, { NO, NO, Stop(29, 4), NO, NO } },
    /* S,O   */ { 15, 2, { Stop(27, 3), Go(LAYOUT_SOI), NO, NO, NO } },
    /* S,O,I */ { 22, 3, { NO, Go(LAYOUT_SOII), NO, NO, NO } },
    /* S,O,I,I */ { 23, 4, { NO, Stop(24, 5), NO, NO, NO } },
};

} // namespace

CString CAIScriptFile::GetDeclarationParameter(const CString& sDeclaration, SHORT n)
{
    CString sList = TextAfter(sDeclaration, '(');
    sList.TrimLeft();
    sList.TrimRight();
    if (sList.IsEmpty()) {
        return CString();
    }
    sList = sList.Left(sList.GetLength() - 1);
    CString sParameter;
    SHORT i = 0;
    do {
        sParameter = TextBefore(sList, ',');
        sList = TextAfter(sList, ',');
        i++;
    } while (i < n);
    sParameter.TrimLeft();
    sParameter.TrimRight();
    return sParameter;
}

CString CAIScriptFile::GetParameterType(const CString& sParameter)
{
    return TextBefore(sParameter, ':');
}

CString CAIScriptFile::GetParameterIdsName(const CString& sParameter)
{
    return TextAfter(sParameter, '*');
}

CString CAIScriptFile::GetDeclarationName(const CString& sDeclaration)
{
    return TextBefore(sDeclaration, '(');
}

SHORT CAIScriptFile::GetDeclarationLayout(const CString& sDeclaration, LONG& nCount)
{
    nCount = 0;
    INT nNode = LAYOUT_START;
    // Parameter k + 1 is looked at on node k of a walk; the tree is at most five deep.
    for (SHORT nParameter = 1; nNode >= 0; nParameter++) {
        const SAIScriptLayoutNode& node = AISCRIPTLAYOUT_TREE[nNode];
        const CString sParameter = GetDeclarationParameter(sDeclaration, nParameter);
        if (sParameter.IsEmpty()) {
            nCount = node.nEmptyCount;
            return node.nEmptyLayout;
        }
        CString sType = GetParameterType(sParameter);
        sType.TrimLeft();
        sType.TrimRight();
        INT nType = -1;
        if (sType.GetLength() == 1) {
            for (INT i = 0; i < 5; i++) {
                if (sType[0] == AISCRIPTLAYOUT_TYPES[i]) {
                    nType = i;
                }
            }
        }
        if (nType < 0) {
            nCount = 0;
            return -1;
        }
        const SAIScriptLayoutNode::SStep& step = node.aSteps[nType];
        if (step.nStop >= 0) {
            nCount = step.nCount;
            return step.nStop;
        }
        nNode = step.nNext;
    }
    nCount = 0;
    return -1;
}

SHORT CAIScriptFile::GetLayoutOf(CString sDeclaration, LONG& nCount)
{
    return GetDeclarationLayout(sDeclaration, nCount);
}
