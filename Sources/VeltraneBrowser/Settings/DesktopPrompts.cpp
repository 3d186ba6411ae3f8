#include "Settings/DesktopPrompts.h"

#include "Base/DateText.h"
#include "Settings/FileDialogModel.h"
#include "Theme/AlertStyle.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

#include <memory>

DesktopPrompts &DesktopPrompts::shared()
{
    static DesktopPrompts prompts;
    return prompts;
}

std::optional<QString> DesktopPrompts::saveCsv(QWidget *parent, const QString &title, const QString &suggestedName)
{
    // A folder the owner knows: Documents, else home. Given a folder that is not there, the
    // dialog would open wherever the program was started.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    QFileDialog dialog(parent, title, QDir(folder).filePath(suggestedName), QStringLiteral("CSV (*.csv)"));
    // Qt's own texts and dates in the dialog follow the window's language, not the system's.
    dialog.setLocale(DateText::locale());
    dialog.setProxyModel(new FileDialogModel(&dialog));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString path = dialog.selectedFiles().constFirst();
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

bool DesktopPrompts::confirm(QWidget *parent, const QString &title, const QString &text, const QString &cancel,
                             const QString &proceed)
{
    // The window's own question box, as every other question of the window.
    QList<QAbstractButton *> buttons;
    std::unique_ptr<QMessageBox> box(AlertStyle::questionBox(parent, {title, text, {cancel, proceed}, 1}, &buttons));
    box->setWindowModality(Qt::ApplicationModal);
    box->exec();
    return box->clickedButton() == buttons.at(1);
}
