// Tests that the viewer loses nothing: no path of the window opens a character file for writing
// (watched by inotify, which tells a descriptor opened for writing from one opened for reading),
// and printing and exporting change nothing in the window or in the data it holds.
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FigviewTestText.h"
#include "TDataFile.h"
#include "TfrmFrameTestFolder.h"
#include "vcl/VclTestHooks.h"

namespace {

// What inotify reported for each file of a folder.
struct SFileEvents {
    // Counts opens of either kind; the test sets it against nCloseRead.
    int nOpen = 0;
    int nCloseRead = 0; // closed after being opened for reading only
    int nWritten = 0; // modified, closed after writing, attributes changed, created, moved or deleted
};

// Counts what happens to the files directly inside one folder. The kernel queues events from
// construction on, so the watch must be made after the test has prepared and read its files. Take
// empties the queue, and a second call would give only later events.
class CFolderWatch {
public:
    explicit CFolderWatch(const std::string& sFolder)
    {
        // IN_NONBLOCK lets Take stop at an empty queue instead of waiting for another event.
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        EXPECT_GE(m_fd, 0);
        const uint32_t nMask = IN_OPEN | IN_CLOSE_NOWRITE | IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_CREATE
            | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
        EXPECT_GE(inotify_add_watch(m_fd, sFolder.c_str(), nMask), 0);
    }
    ~CFolderWatch() { close(m_fd); }

    // The events since the watch began, by file name ("" for the folder itself).
    std::map<std::string, SFileEvents> Take()
    {
        std::map<std::string, SFileEvents> events;
        // The events are read in place through a cast pointer, so the buffer needs the alignment
        // of inotify_event.
        alignas(inotify_event) char aBuffer[65536];
        for (;;) {
            const ssize_t nRead = read(m_fd, aBuffer, sizeof aBuffer);
            if (nRead <= 0) {
                // EAGAIN means the queue is empty, the normal end. A result of zero or another
                // error is recorded as a failure and also ends the loop, so the counts so far are
                // still returned.
                EXPECT_TRUE(nRead < 0 && errno == EAGAIN) << nRead;
                break;
            }
            for (ssize_t i = 0; i < nRead;) {
                const auto* pEvent = reinterpret_cast<const inotify_event*>(aBuffer + i);
                // An event on the folder itself has len 0 and carries no name. Otherwise the name
                // is padded with zeros, and the string stops at the first.
                SFileEvents& file = events[pEvent->len > 0 ? std::string(pEvent->name) : std::string()];
                if (pEvent->mask & IN_OPEN)
                    file.nOpen++;
                if (pEvent->mask & IN_CLOSE_NOWRITE)
                    file.nCloseRead++;
                if (pEvent->mask
                    & (IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO))
                    file.nWritten++;
                // Events vary in size: the fixed 16 bytes and then len bytes of padded name.
                // "ARDEN.CHR" takes 10 bytes with its terminator, padded to 16, so the step is 32.
                i += static_cast<ssize_t>(sizeof(inotify_event) + pEvent->len);
            }
        }
        return events;
    }

private:
    int m_fd = -1;
};

// Everything the window shows and holds that printing or exporting could change: each
// component's state in component order, each list's rows and the window's data; and, apart, the
// pixels of the form.
struct SWindowState {
    // Holds raw creature bytes among the readable lines, so it can contain zeros.
    std::string sText;
    std::string sPng;
    bool operator==(const SWindowState& other) const { return sText == other.sText && sPng == other.sPng; }
};

// The texts are compared with EXPECT_EQ so that a failure shows where they differ. The pixels are
// compared as a plain truth value, which keeps the PNG bytes out of the test's output.
void ExpectSameWindow(const SWindowState& now, const SWindowState& before, const std::string& sWhen)
{
    EXPECT_EQ(now.sText, before.sText) << sWhen;
    EXPECT_TRUE(now.sPng == before.sPng) << sWhen << ": the form's pixels changed";
}

// Gathers the state by reading the form and its data, then grabs the form into sPng and reads that
// file back. Each call overwrites sPng, but the returned state holds its own copy of the bytes, so
// one path serves for all grabs of a test.
SWindowState WindowState(TfrmFrame* pForm, const std::string& sPng)
{
    std::ostringstream out;
    out << pForm->Caption() << '|' << pForm->Left() << ',' << pForm->Top() << ',' << pForm->Width() << ','
        << pForm->Height() << '\n';
    for (int i = 0; i < pForm->ComponentCount(); ++i) {
        TComponent* pComponent = pForm->Components(i);
        out << pComponent->Name() << ':' << pComponent->ClassName();
        // The casts are separate tests and not a chain: a list view is a control too and adds both
        // its bounds and, further down, its rows.
        if (auto* pControl = dynamic_cast<TControl*>(pComponent)) {
            out << " v" << pControl->Visible() << " e" << pControl->Enabled() << ' ' << pControl->Left() << ','
                << pControl->Top() << ',' << pControl->Width() << ',' << pControl->Height() << " \""
                << pControl->Caption() << "\" shown \"" << VclShownText(pControl) << '"';
        }
        if (auto* pAction = dynamic_cast<TAction*>(pComponent))
            out << " e" << pAction->Enabled() << " v" << pAction->Visible() << " \"" << pAction->Caption() << '"';
        if (auto* pItem = dynamic_cast<TMenuItem*>(pComponent))
            out << " v" << pItem->Visible() << " \"" << pItem->Caption() << "\" " << pItem->Count();
        if (auto* pImages = dynamic_cast<TImageList*>(pComponent))
            out << " images " << pImages->Count();
        if (auto* pList = dynamic_cast<TListView*>(pComponent)) {
            for (const SListRow& row : ListRows(pList))
                out << " [" << row.s0 << '|' << row.s1 << '|' << row.nImage << ']';
        }
        out << '\n';
    }
    // Walks the menu by position, so an entry added, removed or moved changes the text even if its
    // caption stays the same.
    for (int i = 0; i < pForm->miFile->Count(); ++i)
        out << "miFile " << i << " \"" << pForm->miFile->Items(i)->Caption() << "\" v"
            << pForm->miFile->Items(i)->Visible() << '\n';
    out << "file " << pForm->CurrentFile << " start " << pForm->StartDir << " current " << GetCurrentDir()
        << " xp " << pForm->Experience << '\n';
    for (int c = 0; c < 3; ++c)
        out << "class " << pForm->ClassId[c] << ' ' << pForm->ClassIdsName[c] << ' ' << pForm->ClassKit[c] << ' '
            << pForm->ClassXP[c] << ' ' << pForm->ClassLevel[c] << '\n';
    out << "inactive " << pForm->Class1Inactive << pForm->Class2Inactive << '\n';
    for (int i = 0; i < pForm->MRUList->Count(); ++i)
        out << "mru " << pForm->MRUList->Strings(i) << '\n';
    // Without an open file there is no creature to read, and this part is left out of the state.
    if (pForm->DataFile != nullptr) {
        const TCreature& cre = pForm->DataFile->GetCreature();
        out << "signature " << pForm->DataFile->GetSignature() << " name " << pForm->DataFile->GetHeader().GetName()
            << '\n'
            << std::string(reinterpret_cast<const char*>(cre.HeaderData()), TCreature::HEADER_SIZE)
            << std::string(reinterpret_cast<const char*>(cre.GetItemSlots()), TCreature::ITEM_SLOTS_SIZE) << '\n';
        for (int i = 0; i < cre.GetItemCount(); ++i)
            out << "item " << cre.GetItem(i)->GetName() << '\n';
        for (int t = 0; t < TCreature::SPELL_TYPES; ++t) {
            for (int n = 0; n < cre.GetKnownSpellCount(t); ++n)
                out << "known " << t << ' ' << cre.GetKnownSpell(t, n)->GetName() << '\n';
            for (int l = 0; l < TCreature::SPELL_LEVELS; ++l)
                for (const auto& pSpell : cre.GetSlot(t, l)->aSpells)
                    out << "memorised " << t << ' ' << l << ' ' << pSpell->GetName() << '\n';
        }
        out << "effects " << cre.GetEffectCount() << '\n';
    }
    // A failed grab is recorded, and the function still returns the text part with whatever the
    // file holds.
    EXPECT_TRUE(VclGrabFormToPng(pForm, sPng));
    return SWindowState { out.str(), ReadFile(sPng) };
}

// Takes each file through opening, dropping, printing, exporting and closing, then checks it in
// two ways: by the events inotify saw and by the bytes, mode and modification time noted
// beforehand.
TEST(FigviewRobustnessTest, NoPathOfTheViewerOpensACharacterFileForWriting)
{
    TfrmFrameTestFolder folder;
    // A file of 900 zero bytes has no signature, so the path of a refused file is watched as well.
    folder.Folder().WriteFile("characters/BAD.CHR", std::vector<BYTE>(900, 0));
    const char* const aszNames[] = { "ARDEN.CHR", "SELKA.CHR", "TOVAN.CHR", "BAD.CHR" };
    std::map<std::string, std::string> mapBytes;
    std::map<std::string, struct stat> mapStats;
    for (const char* szName : aszNames) {
        const std::string sPath = folder.Path(std::string("characters/") + szName);
        mapBytes[szName] = ReadFile(sPath);
        ASSERT_EQ(stat(sPath.c_str(), &mapStats[szName]), 0);
    }
    const std::string sOut = folder.Path("out.txt");
    const std::string sPdf = folder.Path("out.pdf");

    // Starts after the bytes and times are noted, so the test's own reads do not enter the counts.
    CFolderWatch watch(folder.Path("characters"));
    {
        // The block destroys the form before the events are taken, so whatever its destructor does
        // to the files is counted too.
        std::unique_ptr<TfrmFrame> pForm(folder.MakeForm());
        for (const char* szName : aszNames) {
            const std::string sPath = folder.Path(std::string("characters/") + szName);
            // The Open command, a drop, and the recent-file entry just added.
            SetVclFileDialogHook([&](const VclFileDialogCall& call, AnsiString* psPath) {
                *psPath = (call.bSave ? sOut : sPath).c_str();
                // One hook answers both dialogs: a save dialog gets out.txt and an open dialog
                // gets the character file.
                return true;
            });
            pForm->actOpen->Execute();
            pForm->DropFiles({ sPath.c_str() });
            // The entry at MRU_MENU_POSITION is clicked only when the list has one. For BAD.CHR it
            // is an entry left by an earlier character, and its events count under that
            // character's name.
            if (pForm->MRUList->Count() > 0)
                pForm->miFile->Items(TfrmFrame::MRU_MENU_POSITION)->Click();
            // Print to the recording printer and to PDF, export as text, close.
            SetVclPrintAnswer(VclPrintAnswer::Recording);
            pForm->actPrint->Execute();
            SetVclPrintAnswer(VclPrintAnswer::Pdf, sPdf);
            pForm->actPrint->Execute();
            SetVclPrintAnswer(VclPrintAnswer::Cancel);
            pForm->actSaveAs->Execute();
            pForm->actClose->Execute();
        }
        // Open again, then end the program with the file open (the settings are written).
        ASSERT_TRUE(pForm->OpenCharacterFile(folder.Path("characters/SELKA.CHR").c_str()));
        EXPECT_TRUE(pForm->CloseQuery());
        // Takes the recorded boxes without checking them, so that they do not reach a later test
        // that expects none.
        VclTakeRecordedBoxes();
        // The hook refers to local variables of this test, so it must not outlive them.
        SetVclFileDialogHook(nullptr);
    }
    const std::map<std::string, SFileEvents> events = watch.Take();
    for (const char* szName : aszNames) {
        const auto it = events.find(szName);
        // Stops here when a file had no events, since the checks below read through the iterator.
        ASSERT_NE(it, events.end()) << szName;
        // Open and drop at least (a refused file joins no recent-file list).
        EXPECT_GE(it->second.nOpen, 2) << szName;
        // Equal counts mean that each open ended in a read-only close. A descriptor opened for
        // writing gives IN_CLOSE_WRITE even if nothing was written, which would leave nCloseRead
        // short and raise nWritten.
        EXPECT_EQ(it->second.nCloseRead, it->second.nOpen) << szName;
        EXPECT_EQ(it->second.nWritten, 0) << szName;
    }
    // Nothing else appeared in the characters folder (no temporary or backup file).
    for (const auto& [sName, file] : events) {
        EXPECT_EQ(file.nWritten, 0) << sName;
        // Events on the folder itself have an empty name. They are held to the rule against
        // writing but have no file name to look up.
        if (!sName.empty()) {
            EXPECT_NE(mapBytes.find(sName), mapBytes.end()) << sName;
        }
    }
    for (const char* szName : aszNames) {
        const std::string sPath = folder.Path(std::string("characters/") + szName);
        EXPECT_EQ(ReadFile(sPath), mapBytes[szName]) << szName;
        struct stat st;
        ASSERT_EQ(stat(sPath.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode, mapStats[szName].st_mode) << szName;
        // The modification time, down to the nanosecond, would show a rewrite with the same bytes.
        // The access time is not compared, since reading may change it.
        EXPECT_EQ(st.st_mtim.tv_sec, mapStats[szName].st_mtim.tv_sec) << szName;
        EXPECT_EQ(st.st_mtim.tv_nsec, mapStats[szName].st_mtim.tv_nsec) << szName;
    }
    // Shows that an export really ran, so the unchanged files are not the result of a command that
    // did nothing.
    EXPECT_EQ(ReadFile(sOut).substr(0, 6), "#1047:");
}

// For each character and each page it takes a state, prints, exports, then does both again, and
// compares the window with that one state after each stage. Going through the pages matters
// because the grabbed pixels show only the active one.
TEST(FigviewRobustnessTest, PrintingAndExportingChangeNothingInTheWindowOrItsData)
{
    TfrmFrameTestFolder folder;
    std::unique_ptr<TfrmFrame> pForm(folder.MakeForm());
    const std::string sPng = folder.Path("window.png");
    const std::string sOut = folder.Path("out.txt");
    SetVclFileDialogHook([&](const VclFileDialogCall&, AnsiString* psPath) {
        *psPath = sOut.c_str();
        return true;
    });
    for (const char* szName : { "ARDEN.CHR", "SELKA.CHR", "TOVAN.CHR" }) {
        ASSERT_TRUE(pForm->OpenCharacterFile(folder.Path(std::string("characters/") + szName).c_str()));
        for (int nPage = 0; nPage < pForm->PageControl1->PageCount(); ++nPage) {
            pForm->PageControl1->SetActivePage(pForm->PageControl1->Pages(nPage));
            // The first grab lays out the page just shown (its sheet takes its size then).
            WindowState(pForm.get(), sPng);
            // This second grab is the reference for all comparisons of the page.
            const SWindowState before = WindowState(pForm.get(), sPng);
            const std::string sWhere = std::string(szName) + " page " + std::to_string(nPage);

            SetVclPrintAnswer(VclPrintAnswer::Recording);
            pForm->actPrint->Execute();
            // Without records the printout would not have happened, and the comparison after it
            // would prove nothing.
            ASSERT_FALSE(VclPrintRecords().empty());
            VclClearPrintRecords();
            ExpectSameWindow(WindowState(pForm.get(), sPng), before, sWhere + " printed");

            pForm->actSaveAs->Execute();
            // Kept in memory because the second export goes to the same file.
            const std::string sExport = ReadFile(sOut);
            ASSERT_FALSE(sExport.empty());
            ExpectSameWindow(WindowState(pForm.get(), sPng), before, sWhere + " exported");

            // A second printout and export of the same window are the same as the first.
            pForm->actPrint->Execute();
            // A copy is needed, as the records are cleared before the second printout. The second
            // set can stay a reference, since it is read before the next clearing.
            const std::vector<VclPrintRecord> aFirst = VclPrintRecords();
            VclClearPrintRecords();
            pForm->actPrint->Execute();
            const std::vector<VclPrintRecord>& aSecond = VclPrintRecords();
            // Must hold before the loop, which indexes both lists by the size of the first.
            ASSERT_EQ(aFirst.size(), aSecond.size());
            for (size_t i = 0; i < aFirst.size(); ++i)
                EXPECT_TRUE(aFirst[i].nKind == aSecond[i].nKind && aFirst[i].sText == aSecond[i].sText
                    && aFirst[i].x1 == aSecond[i].x1 && aFirst[i].y1 == aSecond[i].y1)
                    << szName << " record " << i;
            VclClearPrintRecords();
            // The next page sets the answer back to Recording before it prints; after the last
            // page, Cancel is what remains for later tests.
            SetVclPrintAnswer(VclPrintAnswer::Cancel);
            pForm->actSaveAs->Execute();
            EXPECT_EQ(ReadFile(sOut), sExport) << szName;
            ExpectSameWindow(WindowState(pForm.get(), sPng), before, sWhere + " printed and exported twice");
            // A message box during printing or exporting counts as a failure, even if the window
            // looks the same afterwards.
            EXPECT_TRUE(VclTakeRecordedBoxes().empty());
        }
    }
    SetVclFileDialogHook(nullptr);
}

} // namespace
