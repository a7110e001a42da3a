// CSetupFolder: a temporary game folder for the configuration tool's tests, made by our own code.
//
// Written by default:
//   tavrel.ini    empty
//   keymap.ini    [Keyboard] with the 72 key names in the keyboard's order, each wrapped in one
//                 character ("<Q>", "<;>", "<AltL>"; a word where an ini key or value cannot carry
//                 the character: "<Equals>", "<Space>"), the six edited sections
//                 [Keymap Page] ... [Keymap Priest Spells] and [Keymap Fixed] (see DefaultKeymap)
//   language.txt  our own ASCII texts: every control name, [TreeNames], [Codes], [Import], the
//                 messages ("msgAssigned" = " is assigned to ", "msgReassign" = "'. Reassign?" ...)
//                 and a text for every function of the default key map (see DefaultLanguage)
//   import.ini    a [Keymap] section of import names and keys
// On request: the stubs "tkdxtest", "tkgltest" and "glsetup" (one test program under three
// names): each writes "<name>.log" in its folder with its arguments, its folder and the four video
// keys it reads from "tavrel.ini", then waits until "<name>.release" exists, writes "<name>.done"
// and ends.
#pragma once

#include <string>
#include <vector>

#include "TempDir.h"

class CSetupFolder {
public:
    CSetupFolder();
    ~CSetupFolder();
    CSetupFolder(const CSetupFolder&) = delete;
    CSetupFolder& operator=(const CSetupFolder&) = delete;

    // The folder's absolute path, without a trailing slash.
    const std::string& Path() const { return m_dir.Path(); }
    std::string operator/(const std::string& relative) const { return m_dir / relative; }
    void WriteFile(const std::string& relative, const std::string& bytes) const;
    std::string ReadFile(const std::string& relative) const;
    bool Exists(const std::string& relative) const;

    // Makes the folder the current one (the tool's program folder) until Leave or destruction.
    void Enter();
    void Leave();

    // The default files' texts.
    static std::string DefaultKeymap();
    static std::string DefaultLanguage();
    static std::string DefaultImport();
    // The 72 [Keyboard] names as written (wrapped), in the keyboard's order, and the names proper.
    static const std::vector<std::string>& KeyboardNames();
    static const std::vector<std::string>& KeyNames();

    // Puts the stubs into the folder ("tkdxtest", "tkgltest", "glsetup", each optional).
    void AddStubs(bool bDxTest = true, bool bGlTest = true, bool bGlSetup = true);
    // Lets a stub end ("<name>.release").
    void ReleaseStub(const std::string& sName) const;
    // The stub's log, "" when it has not run.
    std::string StubLog(const std::string& sName) const { return ReadFile(sName + ".log"); }
    bool StubDone(const std::string& sName) const { return Exists(sName + ".done"); }

private:
    TempDir m_dir;
    std::string m_sPreviousDir;
};
