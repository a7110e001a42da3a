// TEMPORARY (a later issue: platform window and resources): platform services that the application
// object needs and that the platform layer does not offer yet. Each goes away (and this file with
// them) when the platform provides it:
//   - CWnd, the class library's window wrapper (Attach, Detach, GetSafeHwnd, m_hWnd);
//   - LoadString over a string table, with a way for the program to register its texts;
//   - the version-block calls GetFileVersionInfoSize, GetFileVersionInfo, VerQueryValue, with a
//     way for the program to register its values.
#pragma once

#include "PlTypes.h"
#include "win32/Kernel.h"

// The main window object: a window handle that can be attached and detached.
class CWnd {
public:
    CWnd()
        : m_hWnd(NULL)
    {
    }
    BOOL Attach(HWND hWnd)
    {
        m_hWnd = hWnd;
        return hWnd != NULL;
    }
    HWND Detach()
    {
        HWND hWnd = m_hWnd;
        m_hWnd = NULL;
        return hWnd;
    }
    HWND GetSafeHwnd() const { return m_hWnd; }

    HWND m_hWnd;
};

// The program's string table: the text of entry nId copied into szBuffer (at most nBufferMax - 1
// bytes and a terminator); the number of bytes copied, 0 when there is no such entry.
int LoadString(HINSTANCE hInstance, UINT nId, LPSTR szBuffer, int nBufferMax);
// Registers (or, with NULL, removes) the text of string-table entry nId.
void TsSetStringTableEntry(UINT nId, const char* szText);

// The program's version block holds the values registered with TsSetVersionValue (under the
// language block 040904B0: "\\StringFileInfo\\040904B0\\ProductName" and so on); a program that
// registered none has no version block: the size is 0 and the queries fail.
DWORD GetFileVersionInfoSize(LPCSTR szFileName, LPDWORD pdwHandle);
BOOL GetFileVersionInfo(LPCSTR szFileName, DWORD dwHandle, DWORD dwLength, LPVOID pData);
BOOL VerQueryValue(LPCVOID pBlock, LPCSTR szSubBlock, LPVOID* ppBuffer, UINT* puLength);
// Registers (or, with NULL, removes) the version-block value szName ("ProductName", ...).
void TsSetVersionValue(const char* szName, const char* szValue);
