// CResRef: the name of a resource.
//
// Exactly 8 bytes, no terminator inside the value: a shorter name is filled up with zero bytes, and
// every byte after the first zero byte is zero. The letters 'a' to 'z' are stored upper case;
// every other byte (digits, punctuation, bytes of 0x80 and above) is stored unchanged. The empty
// name has a zero first byte. Together with a 16-bit type code the name identifies one resource
// in the key file, the archives, the search directories and every record that refers to another
// resource; records hold it as a raw 8-byte field and it is written into them unchanged.
//
// Case folding is ASCII only, on both sides of every comparison with a string. A byte of 0x80 or
// above in a string compares with the same byte in the name, byte for byte.
//
// A plain value: copy it freely; one object is used by one thread at a time.
#pragma once

#include "PlTypes.h"
#include "afx/CString.h"

class CResRef {
public:
    // Bytes in a name.
    static constexpr int SIZE = 8;

    // The name followed by one zero byte, for code that needs a C string.
    struct Terminated {
        char m_szText[SIZE + 1];
        const char* c_str() const { return m_szText; }
        operator const char*() const { return m_szText; }
    };

    // The empty name: all 8 bytes 0.
    CResRef();
    // The first min(length, 8) characters of the string (up to an embedded zero byte), upper-cased.
    CResRef(const CString& sName);
    // The characters up to the terminator, at most 8, upper-cased; nothing past the terminator (or
    // past the eighth character) is read. NULL gives the empty name.
    CResRef(const char* szName);
    // A raw 8-byte field of a file record: the 8 bytes are copied, upper-cased up to the first
    // zero byte and zero-filled after it. Exactly 8 bytes are read. NULL gives the empty name.
    explicit CResRef(const BYTE* pRaw);
    CResRef(const CResRef& other) = default;

    // Each assignment normalises as its constructor does and returns a copy of the new value.
    CResRef operator=(const CString& sName);
    CResRef operator=(const char* szName);
    CResRef operator=(const BYTE* pRaw);
    // A plain 8-byte copy.
    CResRef operator=(const CResRef& other);

    // Compares with a string position by position, at most 8 positions, both sides folded: equal
    // once the string's terminator meets a fill byte, or after the eighth position (so a longer
    // string equals the name of its first 8 characters). A string shorter than the name is
    // unequal. NULL compares as the empty string.
    BOOL operator==(const char* szName) const;
    BOOL operator==(const CString& sName) const;
    BOOL operator!=(const char* szName) const { return !(*this == szName); }
    BOOL operator!=(const CString& sName) const { return !(*this == sName); }
    // Two names: their 8 bytes compared exactly.
    BOOL operator==(const CResRef& other) const;
    BOOL operator!=(const CResRef& other) const { return !(*this == other); }

    // TRUE when the first min(strlen(szPrefix), 8) characters match, both sides folded. An empty
    // (or NULL) prefix matches every name, the empty one included.
    BOOL MatchesPrefix(const char* szPrefix) const;

    BOOL IsEmpty() const { return m_resRef[0] == 0; }
    BOOL IsValid() const { return m_resRef[0] != 0; }

    // The characters up to the first zero byte, at most 8.
    CString GetResRefStr() const;
    void CopyToString(CString& sOut) const;
    // The 8 bytes; not zero-terminated (print them with "%.*s" and precision 8).
    const BYTE* GetBuffer() const { return m_resRef; }
    // The 8 bytes followed by one zero byte.
    Terminated GetTerminated() const;
    // Writes the 8 bytes into a record field (no terminator).
    void CopyToBytes(BYTE* pDst) const;

    // Normalises in place: 'a' to 'z' upper-cased up to the first zero byte, zeros after it.
    void MakeUpper();
    // The name's text followed by szSuffix, upper-cased (ASCII letters only), cut to 8 characters
    // and zero-filled; stored in this name and returned. ABC + "xyz12345" gives ABCXYZ12.
    CResRef Append(const char* szSuffix);
    // Replaces each byte that is not a graphic character (0x21 to 0x7E) with 0. The bytes after a
    // replaced byte stay as they are.
    void ClearNonGraphic();

private:
    void SetFromText(const char* szName);

    BYTE m_resRef[SIZE];
};

static_assert(sizeof(CResRef) == CResRef::SIZE, "a resource name is 8 bytes, as in every record");
