// The registry store (win32/Registry.h): ".\Registry.ini" in the current folder.
#include "win32/Registry.h"

#include <gtest/gtest.h>

#include <cstring>

#include "FilesFixture.h"

namespace {

using RegistryTest = CFilesFixture;

// Takes one key through its whole life: create, set, close, open in another spelling, query,
// delete a value and create again. The text of the store file is compared at the end.
TEST_F(RegistryTest, ValuesRoundTripThroughTheStoreFile)
{
    HKEY hKey = nullptr;
    DWORD dwDisposition = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\Test\\OpenGL", 0, nullptr,
                  REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &hKey, &dwDisposition),
        ERROR_SUCCESS);
    EXPECT_EQ(dwDisposition, REG_CREATED_NEW_KEY);
    // Eight different hex digits, so a swapped byte order would show both in the value read back
    // and in the stored text "dword:12345678".
    DWORD dwValue = 0x12345678;
    EXPECT_EQ(
        RegSetValueEx(hKey, "OverrideDispatch", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue), 4),
        ERROR_SUCCESS);
    const char* szPath = "C:\\Games\\voice.exe";
    // The size includes the closing zero: 18 characters and 1 make 19, and the queries below
    // report the same size.
    EXPECT_EQ(RegSetValueEx(hKey, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(szPath),
                  static_cast<DWORD>(strlen(szPath) + 1)),
        ERROR_SUCCESS);
    // A null name means the key's unnamed value, stored under "@". The file puts quotes round its
    // text, which keep the outer blanks.
    EXPECT_EQ(
        RegSetValueEx(hKey, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(" padded "), 9), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);
    // A closed handle is dead at once: closing it again is an error and does not pass silently.
    EXPECT_EQ(RegCloseKey(hKey), ERROR_INVALID_HANDLE);

    // Another spelling of the same key.
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\test\\opengl", 0, KEY_READ, &hKey), ERROR_SUCCESS);
    DWORD dwType = 0;
    DWORD dwRead = 0;
    // Goes in as the room available and comes back as the size of the data, so it has to be set
    // again before each query.
    DWORD cbData = sizeof(dwRead);
    EXPECT_EQ(RegQueryValueEx(
                  hKey, "overridedispatch", nullptr, &dwType, reinterpret_cast<BYTE*>(&dwRead), &cbData),
        ERROR_SUCCESS);
    EXPECT_EQ(dwType, REG_DWORD);
    EXPECT_EQ(cbData, 4u);
    EXPECT_EQ(dwRead, 0x12345678u);

    char buffer[64];
    // With no buffer the query just reports the size, and a size of 0 going in is no error.
    cbData = 0;
    EXPECT_EQ(RegQueryValueEx(hKey, "Path", nullptr, &dwType, nullptr, &cbData), ERROR_SUCCESS);
    EXPECT_EQ(cbData, strlen(szPath) + 1);
    // Too small on purpose: the call fails with ERROR_MORE_DATA but still reports the 19 bytes
    // needed, so a caller can try again with enough room.
    cbData = 4;
    EXPECT_EQ(RegQueryValueEx(hKey, "Path", nullptr, &dwType, reinterpret_cast<BYTE*>(buffer), &cbData),
        ERROR_MORE_DATA);
    EXPECT_EQ(cbData, strlen(szPath) + 1);
    cbData = sizeof(buffer);
    EXPECT_EQ(RegQueryValueEx(hKey, "Path", nullptr, &dwType, reinterpret_cast<BYTE*>(buffer), &cbData),
        ERROR_SUCCESS);
    EXPECT_EQ(dwType, REG_SZ);
    EXPECT_STREQ(buffer, szPath);
    cbData = sizeof(buffer);
    // An empty name reaches the same value that was set with a null name above.
    EXPECT_EQ(
        RegQueryValueEx(hKey, "", nullptr, &dwType, reinterpret_cast<BYTE*>(buffer), &cbData), ERROR_SUCCESS);
    EXPECT_STREQ(buffer, " padded ");

    // Removing a value.
    EXPECT_EQ(RegDeleteValue(hKey, "Path"), ERROR_SUCCESS);
    // The second removal fails, which shows that the first took effect and that a missing value is
    // reported.
    EXPECT_EQ(RegDeleteValue(hKey, "Path"), ERROR_FILE_NOT_FOUND);
    cbData = sizeof(buffer);
    EXPECT_EQ(RegQueryValueEx(hKey, "Path", nullptr, &dwType, reinterpret_cast<BYTE*>(buffer), &cbData),
        ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);

    // The parent exists because a key below it does; creating the key again opens it.
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Test", 0, KEY_READ, &hKey), ERROR_SUCCESS);
    // Created relative to an open key, so the store has to join both paths and find the section
    // that is already there.
    HKEY hChild = nullptr;
    ASSERT_EQ(RegCreateKeyEx(hKey, "OpenGL", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hChild, &dwDisposition),
        ERROR_SUCCESS);
    EXPECT_EQ(dwDisposition, REG_OPENED_EXISTING_KEY);
    EXPECT_EQ(RegCloseKey(hChild), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);

    // The spelling of the first creation stays, though the key was later opened in other cases.
    // The deleted "Path" leaves no line, and "Software\Test" has no section of its own.
    EXPECT_EQ(m_dir.ReadFile("Registry.ini"),
        "[HKEY_LOCAL_MACHINE\\Software\\Test\\OpenGL]\r\n"
        "OverrideDispatch=dword:12345678\r\n"
        "@=sz:\" padded \"\r\n");
}

// Looks first at a folder without a store, then at a store written by hand. Failed lookups and
// refused values must leave the disk as it was.
TEST_F(RegistryTest, AbsentKeysAndValuesReadAsAbsent)
{
    HKEY hKey = nullptr;
    EXPECT_EQ(
        RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Missing", 0, KEY_READ, &hKey), ERROR_FILE_NOT_FOUND);
    // A failed open leaves the handle null, as it was set before the call.
    EXPECT_EQ(hKey, nullptr);
    // Looking for a key must not make the store file; that is left to writes.
    EXPECT_FALSE(m_dir.Exists("Registry.ini"));

    m_dir.WriteFile("Registry.ini", "[HKEY_CURRENT_USER\\Software\\Voice]\r\nPath=C:\\voice.exe\r\n");
    // The path exists under HKEY_CURRENT_USER alone, so the root has to be part of the match, here
    // and in the next check.
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Voice", 0, KEY_READ, &hKey), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "Software\\Voice", 0, KEY_READ, &hKey), ERROR_FILE_NOT_FOUND);
    // "Software\Voi" is only the beginning of a stored name. A key counts as a parent when whole
    // path parts match, not when the text merely starts the same.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Voi", 0, KEY_READ, &hKey), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Voice", 0, KEY_READ, &hKey), ERROR_SUCCESS);
    char buffer[64];
    DWORD dwType = 0;
    DWORD cbData = sizeof(buffer);
    // A hand-written value without a type prefix reads as text.
    EXPECT_EQ(RegQueryValueEx(hKey, "Path", nullptr, &dwType, reinterpret_cast<BYTE*>(buffer), &cbData),
        ERROR_SUCCESS);
    EXPECT_STREQ(buffer, "C:\\voice.exe");
    EXPECT_EQ(dwType, REG_SZ);
    cbData = sizeof(buffer);
    EXPECT_EQ(RegQueryValueEx(hKey, "Other", nullptr, &dwType, reinterpret_cast<BYTE*>(buffer), &cbData),
        ERROR_FILE_NOT_FOUND);
    // What the store cannot hold is refused and changes nothing.
    EXPECT_EQ(RegSetValueEx(hKey, "Bad", 0, REG_SZ, reinterpret_cast<const BYTE*>("a\r\n[x]"), 7),
        ERROR_INVALID_PARAMETER);
    // The '=' would end the name early in the file: "a=b=..." would read back as a value named
    // "a".
    EXPECT_EQ(RegSetValueEx(hKey, "a=b", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2),
        ERROR_INVALID_PARAMETER);
    // Among the types tried here, text and 4-byte numbers are stored; binary data is turned down
    // even when it is a single byte.
    EXPECT_EQ(RegSetValueEx(hKey, "Bin", 0, REG_BINARY, reinterpret_cast<const BYTE*>("x"), 1),
        ERROR_INVALID_PARAMETER);
    DWORD dwValue = 1;
    // A REG_DWORD needs all 4 bytes; 2 are refused rather than filled up.
    EXPECT_EQ(RegSetValueEx(hKey, "Short", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue), 2),
        ERROR_INVALID_PARAMETER);
    // Compares the full text, so a refused value that left even part of a line behind would be
    // noticed.
    EXPECT_EQ(
        m_dir.ReadFile("Registry.ini"), "[HKEY_CURRENT_USER\\Software\\Voice]\r\nPath=C:\\voice.exe\r\n");
    EXPECT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);
    // The predefined roots were never opened, yet closing one succeeds.
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    // hKey still holds the old number after the close, and a query through it must fail as an
    // invalid handle, not as a missing value.
    EXPECT_EQ(RegQueryValueEx(hKey, "Path", nullptr, &dwType, reinterpret_cast<BYTE*>(buffer), &cbData),
        ERROR_INVALID_HANDLE);
}

} // namespace
