// CTavrelTessel: the game's application object.
//
// TEMPORARY stand-in: issue 18 (the application shell) replaces it with the game's full application
// (engines, talk tables, options, message queue). It keeps what the resource manager needs of
// the game: the file names of the game folder, the ini options read at construction, the
// resource thread's body, the game's resource types and their extensions, the disc-prompt texts,
// and the override folder made a search directory before the key file is read.
#pragma once

#include "CTessel.h"

class CTavrelTessel : public CTessel {
public:
    // Sets g_pTessel and reads [Program Options] of ".\Tavrel.ini": "Full Screen" (default 1),
    // "Screen Position X"/"Y", "Use Mirror FX" (1), "Double Byte Character Support" (0, also the
    // input-method flag), "Font Name" (empty) and "Logging On" (0).
    CTavrelTessel();
    ~CTavrelTessel() override;

    // TRUE when a Windows font face is named.
    BOOL IsWindowsFont() override;

    // Makes ".\override\" search directory 0 (without scanning: the key file's loading scans
    // it), then the base Init, which reads the key file.
    void Init();

    // The resource thread runs the service loop, then suspends itself until it is resumed or
    // asked to exit. The other two bodies register the thread and wait for their exit flags.
    void ResourceThreadLoop() override;
    void NetworkThreadLoop() override;
    void MainThreadLoop() override;

    // The game's kinds: the record kinds of the game's factory (AllocGameResObject), texts
    // (scripts, identifier lists, tables, compiled scripts) for 1007, 1008, 1012 and 1017,
    // sound-effect records for 1019 to 1021, (TEMPORARY, until every record kind is made by the
    // factory) plain resources for its other codes 1001 to 1022; the base kinds otherwise.
    CRes* AllocResObject(WORD nType) override;

    // The game's types 1001 to 1022 with their extensions, else the base mapping.
    WORD ExtensionToResType(const CString& sExtension) override;
    void ResTypeToExtension(WORD nType, CString& sExtension) override;

    const char* GetKeyFileName() override;
    const char* GetIniFileName() override;
    const char* GetLogFileName() override;
    const char* GetErrFileName() override;

    // The three texts of the disc prompt. TEMPORARY: fixed English texts until the talk table
    // gives them (issue 18).
    void GetDiscPromptTexts(CString& sLine1, CString& sBefore, CString& sAfter) override;
    // The area's sound environment from the rule tables (CRuleTables::GetSoundEnvironment) of the
    // game object; FALSE while there is none.
    BOOL GetSoundEnvironmentParams(CString sArea, INT* pnEnvironment, FLOAT* pfVolume, FLOAT* pfDecayTime,
        FLOAT* pfDamping, FLOAT* pfReverbMix) override;
};
