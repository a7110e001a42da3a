// The form library's containers: the string list and the memory stream.
//
// Single-threaded, like the tools.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "vcl/SysUtils.h"

enum TDuplicates { dupIgnore, dupAccept, dupError };

// A list of byte strings, used for text files read as lines and for "name=value" lines.
//
// Reading or writing at an index outside the list throws EStringListError naming the list's Name
// (set by the owner, e.g. the table the lines came from) and the index.
//
// Sorted lists keep their lines in case-insensitive order; Add puts a line in its place and then
// follows Duplicates (dupIgnore: an equal line is not added again and its index is returned;
// dupError: EStringListError; dupAccept: added). Unsorted lists accept every line wherever it is
// put; Insert and SetString on a sorted list throw EStringListError.
//
// OnChange, when set, runs after every change (once per call), also when it is made from inside
// OnChange itself.
class TStringList {
public:
    TStringList();
    virtual ~TStringList();
    TStringList(const TStringList&) = delete;
    TStringList& operator=(const TStringList&) = delete;

    int Count() const { return static_cast<int>(m_lStrings.size()); }
    const AnsiString& Strings(int nIndex) const;
    const AnsiString& operator[](int nIndex) const { return Strings(nIndex); }
    void SetString(int nIndex, const AnsiString& s);

    // Appends s (sorted lists: puts it in its place); returns its index.
    int Add(const AnsiString& s);
    void Insert(int nIndex, const AnsiString& s); // nIndex 0 .. Count()
    void Delete(int nIndex);
    void Clear(); // a change only when the list was not empty
    void Assign(const TStringList& other); // lines only
    void Sort(); // case-insensitive, stable

    // The index of the first line equal to s, ignoring case (ASCII letters); -1 when none.
    int IndexOf(const AnsiString& s) const;
    // The index of the first line whose name (the text before its first '=') equals sName,
    // ignoring case; -1 when none.
    int IndexOfName(const AnsiString& sName) const;
    // The value (the text after the first '=') of the line named sName; "" when none.
    AnsiString Values(const AnsiString& sName) const;
    // Sets the value of the line named sName, appending "name=value" when there is none; an empty
    // value removes the line.
    void SetValues(const AnsiString& sName, const AnsiString& sValue);
    // The name of line nIndex: the text before its first '=', "" when it has none.
    AnsiString Names(int nIndex) const;
    // The value of line nIndex: the text after its first '=', "" when it has none.
    AnsiString ValueFromIndex(int nIndex) const;

    // Replaces the lines by the text of n bytes at p: a line ends at CR LF, LF or CR; a line end
    // that ends the text adds no empty line; a zero byte ends the text.
    void SetText(const char* p, size_t n);
    void SetText(const AnsiString& s) { SetText(s, static_cast<size_t>(s.GetLength())); }
    // Every line followed by CR LF.
    AnsiString Text() const;

    // Reads the file as text (SetText). EFOpenError naming the path when it cannot be read.
    void LoadFromFile(const AnsiString& sPath);
    // Writes every line followed by CR LF, replacing the file: the text goes to a temporary file
    // beside it that is then renamed over it, so a failed write keeps the old file. EFCreateError
    // naming the path when it cannot be created or written (a missing folder, a read-only file).
    void SaveToFile(const AnsiString& sPath) const;

    AnsiString Name; // names the list in index errors (a table's name, say)
    TDuplicates Duplicates = dupAccept;
    bool Sorted = false;
    std::function<void()> OnChange;

protected:
    void Changed();
    void CheckIndex(int nIndex, int nCount) const;
    int FindSorted(const AnsiString& s, bool* pbFound) const;

    std::vector<AnsiString> m_lStrings;
};

enum TSeekOrigin { soFromBeginning = 0, soFromCurrent = 1, soFromEnd = 2 };

// A growable block of bytes with a position. Reads never go past the end; a position may be set
// anywhere at or after 0 (a write there grows the block, filling the gap with zeros).
class TMemoryStream {
public:
    TMemoryStream();
    virtual ~TMemoryStream();
    TMemoryStream(const TMemoryStream&) = delete;
    TMemoryStream& operator=(const TMemoryStream&) = delete;

    // Replaces the content by the file's bytes; position 0. EFOpenError naming the path when the
    // file cannot be opened or read.
    void LoadFromFile(const AnsiString& sPath);
    // Replaces the content by n bytes at p; position 0.
    void LoadFromBuffer(const void* p, int64_t n);

    // The bytes (nullptr when empty); valid until the next change of size.
    char* Memory() { return m_lBytes.empty() ? nullptr : m_lBytes.data(); }
    const char* Memory() const { return m_lBytes.empty() ? nullptr : m_lBytes.data(); }
    int64_t Size() const { return static_cast<int64_t>(m_lBytes.size()); }

    // Copies up to n bytes from the position into p; returns the number copied (0 at or past the
    // end, or for n <= 0) and advances the position by it.
    int64_t Read(void* p, int64_t n);
    // Copies n bytes from p at the position, growing the block as needed; returns n.
    int64_t Write(const void* p, int64_t n);
    // Moves the position; answers the new one. A position before 0 becomes 0.
    int64_t Seek(int64_t nOffset, int nOrigin);
    // Empties the block; position 0.
    void Clear();
    // Resizes the block (new bytes are zero); a position past the new end moves to it.
    void SetSize(int64_t n);

    int64_t Position = 0;

private:
    std::vector<char> m_lBytes;
};

// Reads a whole file through the platform's file layer (case-insensitive paths). False when it
// cannot be opened or read.
bool VclReadWholeFile(const AnsiString& sPath, std::vector<char>& lBytes);
