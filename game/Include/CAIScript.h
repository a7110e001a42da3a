// CAIScript: a compiled script: its condition-response blocks in script order (owned) and the name
// of the script resource it was read from.
//
// A script is filled once, by Read (the compiled text form of a BCS or BS resource) or by the
// source compiler, and then only read, except that evaluating an event trigger resolves its object
// specifier in place. Find walks the blocks for a scripted object and builds its response.
//
// Threads: the game-loop thread, or the thread that owns the script before it is installed.
#pragma once

#include <atomic>

#include "CAICondition.h"
#include "CAIConditionResponse.h"
#include "CAIResponse.h"
#include "CAIResponseSet.h"
#include "CResRef.h"
#include "CTypedPtrList.h"
#include "PlTypes.h"
#include "afx/CPtrList.h"
#include "afx/CString.h"

class CGameAIBase;

class CAIScript {
public:
    // Compiled scripts of objects, and those the player picks for party members.
    static constexpr WORD RESOURCE_TYPE = 1007;
    static constexpr WORD RESTYPE_BCS = 1007;
    static constexpr WORD RESTYPE_BS = 1017;

    // An empty script without a name.
    CAIScript();
    // The name stored, then Read of that name as a BCS script.
    explicit CAIScript(const CResRef& resRef);
    // The name stored, then Read of that name (a BS player script when bPlayerScript).
    CAIScript(const CResRef& resRef, BOOL bPlayerScript);
    ~CAIScript();
    CAIScript(const CAIScript&) = delete;
    CAIScript& operator=(const CAIScript&) = delete;

    const CResRef& GetResRef() const { return m_cResRef; }
    // The resource index holds the compiled script of the name (an empty name: FALSE).
    BOOL IsPresent() const;
    // Scripts alive in the process (tests see each script deleted exactly once by its owner).
    static LONG GetInstanceCount() { return s_nInstances.load(); }

    // Appends a block holding copies of the condition and the response set.
    void Add(const CAICondition& condition, const CAIResponseSet& responseSet);
    // The response the scripted object carries out: the actions of the first true block's chosen
    // response, followed by those of later true blocks while the gathered actions end in action 36
    // (CAIACTION_CONTINUE). A new response, owned by the caller; no actions when no block held.
    CAIResponse* Find(CTypedPtrList<CPtrList, CAITrigger*>& pendingTriggers, CGameAIBase* pCaller);
    // CAICondition::FindTriggers on every block's condition, in order.
    void FindTriggers(CTypedPtrList<CPtrList, CAITrigger*>& out, const CAITrigger& trigger);
    // Deletes every block.
    void RemoveAllBlocks();
    INT GetBlockCount() const { return m_caList.GetCount(); }

    // Empties the script, stores the name and reads the resource of that name (BS when
    // bPlayerScript, else BCS); an empty or unknown name leaves the script empty.
    void Read(const CResRef& resRef, BOOL bPlayerScript = FALSE);
    // Empties the script and reads nLength bytes of compiled text.
    void ReadFromBuffer(const BYTE* pData, INT nLength);
    // Writes the compiled text to the file (created or truncated).
    void Write(const CString& sFileName) const;
    // The compiled text in a new buffer of exactly its length, no terminating zero (the caller
    // frees it with delete[]); returns the length.
    LONG WriteToBuffer(BYTE** ppOut) const;
    // The compiled text appended to a text.
    void WriteToText(CString& sOut) const;

    CResRef m_cResRef;
    CTypedPtrList<CPtrList, CAIConditionResponse*> m_caList;

private:
    void ReadText(const char* pText, INT nLength);

    static std::atomic<LONG> s_nInstances;
};
