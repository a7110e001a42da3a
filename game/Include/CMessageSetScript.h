// CMessageSetScript: replaces one of a scripted object's scripts by a script resource on the other
// machines (message 'C', subtype 122). Body: the target reference, the script's name (the 8 bytes
// as stored), the level (2, 0 to 7): 18 bytes.
#pragma once

#include "CMessage.h"
#include "CResRef.h"

class CMessageSetScript : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 122;
    static constexpr SHORT COMM_TYPE = COMM_OTHERS_IF_CONTROLLER;
    // The script levels of a scripted object.
    static constexpr SHORT MAX_LEVEL = 7;

    CMessageSetScript()
        : CMessage()
    {
    }
    CMessageSetScript(const CResRef& script, SHORT nLevel, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_script(script)
        , m_nLevel(nLevel)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    // A level outside 0 to 7 is refused.
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // A scripted target reads the script and installs it at the level (CGameAIBase::SetScript).
    BOOL Run() override;

    CResRef m_script;
    SHORT m_nLevel = 0;
};
