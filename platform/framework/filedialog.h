#pragma once
// The file dialogs of the framework's Open and Save As. They hand back system paths; a file
// outside every mapped drive cannot be chosen. A test installs a hook that answers in place
// of the dialog (with a native path, or nothing for Cancel).

#include <QString>

#include <functional>
#include <optional>

class QWidget;

struct FileDialogRequest {
    QWidget* owner;
    bool open;  // false: Save As
    QString title;
    QString initialSystemPath;
};

using FileDialogHook = std::function<std::optional<QString>(const FileDialogRequest&)>;
FileDialogHook setFileDialogHook(FileDialogHook hook);

// The chosen file as a system path, or nothing when the user cancels.
std::optional<QString> promptFileName(QWidget* owner, bool open, const QString& initialSystemPath = {});

// The message for a chosen file that no mapped drive holds.
QString unmappedFileMessage(const QString& nativePath);
