// The program's resources: its string table (LoadString) and its version block
// (GetFileVersionInfoSize, GetFileVersionInfo, VerQueryValue), filled by the program itself at
// start, since a Linux executable carries neither.
#pragma once

#include "PlTypes.h"
#include "win32/Kernel.h"

// The program's string table: the text of entry nId copied into szBuffer (at most nBufferMax - 1
// bytes and a terminator); the number of bytes copied, 0 when there is no such entry.
int LoadString(HINSTANCE hInstance, UINT nId, LPSTR szBuffer, int nBufferMax);
// Registers (or, with NULL, removes) the text of string-table entry nId.
void PlSetStringTableEntry(UINT nId, const char* szText);

// The program's version block holds the values registered with PlSetVersionValue (under the
// language block 040904B0: "\\StringFileInfo\\040904B0\\ProductName" and so on); a program that
// registered none has no version block: the size is 0 and the queries fail.
DWORD GetFileVersionInfoSize(LPCSTR szFileName, LPDWORD pdwHandle);
BOOL GetFileVersionInfo(LPCSTR szFileName, DWORD dwHandle, DWORD dwLength, LPVOID pData);
BOOL VerQueryValue(LPCVOID pBlock, LPCSTR szSubBlock, LPVOID* ppBuffer, UINT* puLength);
// Registers (or, with NULL, removes) the version-block value szName ("ProductName", ...).
void PlSetVersionValue(const char* szName, const char* szValue);
