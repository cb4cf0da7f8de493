#pragma once
// The file dialogs of the framework's Open and Save As, and an open dialog that picks several
// files. They hand back system paths; a file outside every mapped drive cannot be chosen. A
// test installs a hook that answers in place of the dialog (with native paths, or nothing
// for Cancel).

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

struct FileDialogRequest {
    QWidget* owner;
    bool open;  // false: Save As
    QString title;
    QString initialSystemPath;
    bool multiSelect = false;
    // The one filter the dialog offers: its name and its pattern ("*.wav"); empty for all files.
    QString filterName;
    QString filterPattern;
};

using FileDialogHook = std::function<std::optional<QString>(const FileDialogRequest&)>;
FileDialogHook setFileDialogHook(FileDialogHook hook);
// Answers the multi-select dialog; without it, that dialog asks the single-file hook, whose
// answer is a selection of one.
using MultiFileDialogHook = std::function<std::optional<QStringList>(const FileDialogRequest&)>;
MultiFileDialogHook setMultiFileDialogHook(MultiFileDialogHook hook);

// The chosen file as a system path, or nothing when the user cancels. Every file is offered;
// the title is "Open" or "Save As" unless one is given.
std::optional<QString> promptFileName(QWidget* owner, bool open, const QString& initialSystemPath = {},
                                      const QString& title = {});

// Open with several files allowed, starting on initialSystemPath: the chosen files as system
// paths in the dialog's order, however many; nothing when the user cancels. A selection with
// a file outside every drive is refused whole, with a message.
std::optional<QStringList> promptFileNames(QWidget* owner, const QString& filterName, const QString& filterPattern,
                                           const QString& initialSystemPath = {});

// The message for a chosen file that no mapped drive holds.
QString unmappedFileMessage(const QString& nativePath);
