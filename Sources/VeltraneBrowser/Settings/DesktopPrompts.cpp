#include "Settings/DesktopPrompts.h"

#include "Base/DateText.h"
#include "Settings/FileDialogModel.h"
#include "Theme/AlertStyle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace {

// Calls `shown` when its parent is first shown: its children laid out, the window not mapped yet.
class ShowWatch : public QObject {
public:
    ShowWatch(QObject *parent, std::function<void()> shown)
        : QObject(parent)
        , m_shown(std::move(shown))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == QEvent::Show && m_shown) {
            const std::function<void()> shown = std::exchange(m_shown, {});
            shown();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_shown;
};

// Qt gives the list's columns the width of short English texts ("10/29/81 02:02PM"): in Korean
// the date column and its title ("수정한 날짜") were cut at the dialog's right edge. Each column
// after the name gets the width of its title and of the widest text it shows, and the dialog the
// width that shows them all.
void fitColumns(QFileDialog &dialog)
{
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!view || !view->model())
        return;
    QHeaderView *header = view->header();
    const QFontMetrics title(header->font());
    const QFontMetrics text(view->font());
    const QLocale locale = DateText::locale();
    const QStringList widest[] = {
        {},
        {locale.formattedDataSize(qint64(999) * 1024 * 1024 * 1024 + 1)},
        {FileDialogModel::tr("CSV document"),
         QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms")},
        {locale.toString(QDateTime(QDate(2026, 12, 28), QTime(22, 58, 58)), QLocale::ShortFormat)},
    };
    // Room for the header's margins and its sort mark, and for a cell's.
    const int margin = 2 * view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 16;
    int needed = 0;
    for (int column = 0; column < header->count(); ++column) {
        int width = header->sectionSize(column);
        if (column > 0 && column < int(std::size(widest))) {
            width = std::max(width,
                             title.horizontalAdvance(view->model()->headerData(column, Qt::Horizontal).toString())
                                 + margin);
            for (const QString &shown : widest[column])
                width = std::max(width, text.horizontalAdvance(shown) + margin);
            header->resizeSection(column, width);
        }
        needed += width;
    }
    // Widened as it shows, once its list has its first width and before it is on the screen.
    auto *widen = new ShowWatch(&dialog, [&dialog, view, needed] {
        const int shown = view->viewport()->width();
        if (needed > shown)
            dialog.resize(dialog.width() + needed - shown, dialog.height());
    });
    dialog.installEventFilter(widen);
}

}   // namespace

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
    fitColumns(dialog);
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
