#include "Settings/FileDialogModel.h"

#include "Base/DateText.h"

#include <QFileSystemModel>

namespace {

// Qt names a folder's type with texts of a context its own Korean file lacks; the application's
// translator, asked before Qt's, gives them.
[[maybe_unused]] const char *const kQtTypeNames[][2] = {
    QT_TRANSLATE_NOOP3("QAbstractFileIconProvider", "Folder", "All other platforms"),
    QT_TRANSLATE_NOOP3("QAbstractFileIconProvider", "Shortcut", "All other platforms"),
};
[[maybe_unused]] const char *const kQtPlainNames[] = {
    QT_TRANSLATE_NOOP("QAbstractFileIconProvider", "Drive"),
    QT_TRANSLATE_NOOP("QAbstractFileIconProvider", "Unknown"),
};

}   // namespace

FileDialogModel::FileDialogModel(QObject *parent)
    : QIdentityProxyModel(parent)
{
}

QVariant FileDialogModel::data(const QModelIndex &index, int role) const
{
    const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
    if (role != Qt::DisplayRole || !files || !index.isValid())
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    switch (index.column()) {
    case size:
        if (!files->isDir(source))
            return DateText::locale().formattedDataSize(files->size(source));
        break;
    case type:
        // The dialog lists CSV files only; Qt names their type in the language of the process's
        // locale, which the window does not set.
        if (!files->isDir(source)
            && files->fileName(source.siblingAtColumn(name)).endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
            return tr("CSV document");
        break;
    case modified:
        return DateText::locale().toString(files->lastModified(source), QLocale::ShortFormat);
    default:
        break;
    }
    return QIdentityProxyModel::data(index, role);
}
