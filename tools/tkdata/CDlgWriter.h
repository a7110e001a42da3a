// Writes a dialog ("DLG ", "V1.0") from a plain description.
//
// Layout written (little-endian u32 fields), sections in this order:
//   header (52): "DLG ", "V1.0", state count, state table offset, reply count, reply table offset,
//     state-condition table offset and count, reply-condition table offset and count, action
//     table offset and count, dialog flags
//   states (16 each): text, first reply, reply count, condition index (-1 none)
//   replies (32 each): flags, player text, journal text, condition index, action index,
//     continuation dialog resref, continuation state
//   state-condition, reply-condition and action tables (8 each: text offset, text length)
//   the texts, back to back in table order, without terminators
// Patches are applied last.
#pragma once

#include "CRecordPatch.h"
#include "PlTypes.h"

#include <string>
#include <vector>

class CWriteStream;

struct DLG_STATE_DESC {
    LONG nText = -1;
    DWORD nFirstReply = 0;
    DWORD nReplyCount = 0;
    DWORD nConditionIndex = 0xFFFFFFFF;
};

struct DLG_REPLY_DESC {
    DWORD nFlags = 0;
    LONG nText = -1;
    LONG nJournalText = -1;
    DWORD nConditionIndex = 0xFFFFFFFF;
    DWORD nActionIndex = 0xFFFFFFFF;
    std::string sNextDialog;
    DWORD nNextState = 0;
};

struct DLG_DESC {
    std::vector<DLG_STATE_DESC> aStates;
    std::vector<DLG_REPLY_DESC> aReplies;
    std::vector<std::string> aStateConditions;
    std::vector<std::string> aReplyConditions;
    std::vector<std::string> aActions;
    DWORD nFlags = 0;
    std::vector<RECORD_PATCH> aPatches;
};

struct DLG_LAYOUT {
    DWORD nStates = 0;
    DWORD nReplies = 0;
    DWORD nStateConditions = 0;
    DWORD nReplyConditions = 0;
    DWORD nActions = 0;
    DWORD nTexts = 0;
    DWORD nSize = 0;
};

class CDlgWriter {
public:
    static constexpr DWORD HEADER_SIZE = 52;
    static constexpr DWORD STATE_SIZE = 16;
    static constexpr DWORD REPLY_SIZE = 32;
    static constexpr DWORD TEXT_ENTRY_SIZE = 8;

    // Appends the file to an empty out; pLayout (may be null) receives the section offsets.
    static BOOL Write(
        const DLG_DESC& desc, CWriteStream& out, std::string& sError, DLG_LAYOUT* pLayout = nullptr);
};
