#include "platform/framework/filedialog.h"

#include "platform/framework/afxres.h"
#include "platform/framework/messagebox.h"
#include "platform/system/paths.h"
#include "platform/framework/resource_set.h"

#include <QFileDialog>
#include <QFileInfo>

#include <utility>

using tarvelo::sys::toNativePath;
using tarvelo::sys::toSystemPath;

namespace {

FileDialogHook& installedHook()
{
    static FileDialogHook hook;
    return hook;
}

MultiFileDialogHook& installedMultiHook()
{
    static MultiFileDialogHook hook;
    return hook;
}

// The system paths of native files, or nothing (after saying which) when one lies outside
// every drive.
std::optional<QStringList> systemPathsOf(QWidget* owner, const QStringList& nativeFiles, const QString& title)
{
    QStringList systemPaths;
    systemPaths.reserve(nativeFiles.size());
    for (const QString& file : nativeFiles) {
        const std::optional<QString> system = toSystemPath(QFileInfo(file).absoluteFilePath());
        if (!system) {
            MessageBox(owner, unmappedFileMessage(file), title, MB_OK | MB_ICONEXCLAMATION);
            return std::nullopt;
        }
        systemPaths.append(*system);
    }
    return systemPaths;
}

// Stays open while the chosen file lies outside every drive, saying so in its own box.
class DriveFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    void accept() override
    {
        for (const QString& file : selectedFiles()) {
            if (!toSystemPath(file)) {
                MessageBox(this, unmappedFileMessage(file), windowTitle(), MB_OK | MB_ICONEXCLAMATION);
                return;
            }
        }
        QFileDialog::accept();
    }
};

}  // namespace

FileDialogHook setFileDialogHook(FileDialogHook hook)
{
    return std::exchange(installedHook(), std::move(hook));
}

MultiFileDialogHook setMultiFileDialogHook(MultiFileDialogHook hook)
{
    return std::exchange(installedMultiHook(), std::move(hook));
}

QString unmappedFileMessage(const QString& nativePath)
{
    return nativePath + QStringLiteral("\nThis file is not on any of the player's drives.\n"
                                       "Choose a file on one of its drives.");
}

std::optional<QString> promptFileName(QWidget* owner, bool open, const QString& initialSystemPath,
                                      const QString& givenTitle)
{
    const QString title = !givenTitle.isEmpty() ? givenTitle
                          : open                ? QStringLiteral("Open")
                                                : QStringLiteral("Save As");
    if (const FileDialogHook& hook = installedHook()) {
        const std::optional<QString> chosen =
            hook(FileDialogRequest{owner, open, title, initialSystemPath, false, {}, {}});
        if (!chosen)
            return std::nullopt;
        const std::optional<QString> system = toSystemPath(QFileInfo(*chosen).absoluteFilePath());
        if (!system)
            MessageBox(owner, unmappedFileMessage(*chosen), title, MB_OK | MB_ICONEXCLAMATION);
        return system;
    }

    DriveFileDialog dialog(owner, title);
    // A desktop's own dialog would close before the drive check could keep it open.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilter(
        resource_set::loadString(AFX_IDS_ALLFILTER).replace(QStringLiteral("*.*"), QStringLiteral("*")));
    if (const std::optional<QString> native = toNativePath(initialSystemPath))
        dialog.selectFile(*native);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return toSystemPath(QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath());
}

std::optional<QStringList> promptFileNames(QWidget* owner, const QString& filterName, const QString& filterPattern,
                                           const QString& initialSystemPath)
{
    const QString title = QStringLiteral("Open");
    const FileDialogRequest request{owner, true, title, initialSystemPath, true, filterName, filterPattern};
    if (const MultiFileDialogHook& hook = installedMultiHook()) {
        const std::optional<QStringList> chosen = hook(request);
        if (!chosen || chosen->isEmpty())
            return std::nullopt;
        return systemPathsOf(owner, *chosen, title);
    }
    if (const FileDialogHook& hook = installedHook()) {
        const std::optional<QString> chosen = hook(request);
        if (!chosen)
            return std::nullopt;
        return systemPathsOf(owner, QStringList{*chosen}, title);
    }

    DriveFileDialog dialog(owner, title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // No limit on the selection's size: Qt hands back every chosen file.
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (!filterPattern.isEmpty())
        dialog.setNameFilter(filterName + QStringLiteral(" (") + filterPattern + QLatin1Char(')'));
    if (const std::optional<QString> native = toNativePath(initialSystemPath))
        dialog.selectFile(*native);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return systemPathsOf(owner, dialog.selectedFiles(), title);
}
