// Qt's own open and save dialogs, answered by the test hooks when they are set.
#include <QFile>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "VclQt.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "win32/PathResolver.h"

namespace {

// The original's "Description|*.a;*.b|..." as Qt's "Description (*.a *.A *.b *.B);;...": names
// match the patterns in either case, as they did on the original's file system.
QString QtFilter(const AnsiString& sFilter)
{
    QStringList lParts = VclToQt(sFilter).split(QLatin1Char('|'));
    QStringList lFilters;
    for (qsizetype i = 0; i + 1 < lParts.size(); i += 2) {
        QString sDescription = lParts[i].trimmed();
        // The description's own "(*.CHR)" is replaced by the patterns that Qt reads.
        qsizetype nOpen = sDescription.lastIndexOf(QLatin1Char('('));
        if (nOpen > 0 && sDescription.endsWith(QLatin1Char(')')))
            sDescription = sDescription.left(nOpen).trimmed();
        QStringList lPatterns;
        for (const QString& sPattern : lParts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            QString s = sPattern.trimmed();
            for (const QString& sCase : { s.toLower(), s.toUpper() })
                if (!lPatterns.contains(sCase))
                    lPatterns.push_back(sCase);
        }
        lFilters.push_back(
            sDescription + QStringLiteral(" (") + lPatterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return lFilters.join(QStringLiteral(";;"));
}

// The chosen name with the default extension added when it has none.
AnsiString WithDefaultExt(const AnsiString& sPath, const AnsiString& sDefaultExt)
{
    if (sDefaultExt.IsEmpty() || !ExtractFileExt(sPath).IsEmpty() || ExtractFileName(sPath).IsEmpty())
        return sPath;
    AnsiString sExt = sDefaultExt;
    if (sExt[0] != '.')
        sExt = "." + sExt;
    return sPath + sExt;
}

} // namespace

TOpenDialog::TOpenDialog(TComponent* pOwner)
    : TComponent(pOwner)
{
}

bool TOpenDialog::Execute()
{
    VclHookState& hooks = VclHooks();
    AnsiString sChosen;
    if (hooks.fileDialogHook || hooks.bDialogsCancel) {
        VclFileDialogCall call;
        call.bSave = m_bSave;
        call.sInitialDir = InitialDir;
        call.sFilter = Filter;
        call.sDefaultExt = DefaultExt;
        call.sFileName = FileName;
        if (!hooks.fileDialogHook || !hooks.fileDialogHook(call, &sChosen))
            return false;
    } else {
        // The folder as the program names it (".\\characters"), found on the host's file system.
        std::string sHostDir;
        DWORD dwError = 0;
        if (InitialDir.IsEmpty()
            || !CPlPathResolver::Instance().Resolve(
                InitialDir, CPlPathResolver::RESOLVE_EXISTING, sHostDir, &dwError))
            sHostDir.clear();
        QFileDialog dialog(nullptr, VclToQt(Title), QFile::decodeName(QByteArray::fromStdString(sHostDir)),
            QtFilter(Filter));
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setAcceptMode(m_bSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(
            m_bSave || !(Options & ofFileMustExist) ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !(Options & ofOverwritePrompt));
        if (!FileName.IsEmpty())
            dialog.selectFile(VclPathToQt(ExtractFileName(FileName)));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        sChosen = VclPathFromQt(dialog.selectedFiles().front());
    }
    FileName = WithDefaultExt(sChosen, DefaultExt);
    return true;
}

TSaveDialog::TSaveDialog(TComponent* pOwner)
    : TOpenDialog(pOwner)
{
    m_bSave = true;
    Options = ofHideReadOnly | ofEnableSizing | ofOverwritePrompt;
}
