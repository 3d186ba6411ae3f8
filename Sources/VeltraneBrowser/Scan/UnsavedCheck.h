#pragma once
// The comments a check of a post read whole and judged while the history has not taken its record:
// the check puts them here as soon as it has to wait for the history (its check, another program's
// lock), and takes them back once its record is written, or, held for the history, made. A check
// that ends without its record (stopped while it waited, or one the history never takes: off for
// the run, a full disk, its write refused) leaves them until a check of another post starts, a
// later one of this post has its own to show, or the history, readable again, holds the post
// itself, so that what was read stays in view; what the owner deletes of it leaves it. Views show
// them in place of the history's rows of that post and listen to changed().

#include "Store/ScanStore.h"
#include "Wire/Comment.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <optional>

class UnsavedCheck : public QObject {
    Q_OBJECT

public:
    struct Check {
        ScanStore::PostKey post;
        QList<Comment> comments;
        QDateTime at;   // when the check read them
        // Why the history will never take them (the check ended unrecorded, as on a full disk);
        // empty while it may. Closing the window loses such a check.
        QString lost;
        bool held = false;   // its record waits among the writes held for the history
        bool operator==(const Check &) const = default;
    };

    explicit UnsavedCheck(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    const std::optional<Check> &check() const { return m_check; }
    void set(Check check);
    void clear();
    // Comments of the post that are off it now (deleted): no longer shown as read.
    void forget(const ScanStore::PostKey &post, const QStringList &ids);

    // The check's comments as the history would hand them back, newest first.
    static QList<ScanStore::Record> records(const Check &check);

signals:
    void changed();

private:
    std::optional<Check> m_check;
};
