#pragma once
// The application's typed settings in a JSON file, so that a Boolean, an integer, a number, a
// string, a list or a date reads back with the type it was written with. Readers validate the type
// (and optionally the value) and fall back to the caller's default, so a value of the wrong type
// never leaks into the program.
//
//   AppSettings::shared().intValue("vt.threshold", 80, [](int n) { return n >= 10 && n <= 100; });
//   AppSettings::shared().setValue("vt.aiOn", true);     // false when the file could not be written
//
// Keys are flat ("vt.threshold"). Each write goes to disk at once through a temporary file and a
// rename; a failed write leaves the file as it was, and the store goes on from what is on disk.
// (QSettings cannot recover from a failed write within the process, so the file is written here.)
// Several stores on one file (two copies of the application) lose nothing of each other: a write
// takes a lock file beside the settings, reads the file again and changes only its own key, and a
// read notices any write of another store, even one of the same size within the same clock tick.
// A damaged file keeps every member that still parses; the original is copied aside as
// "<file>.corrupt-<time>" before it is rewritten.
// A value the window changes as the owner works (the post list's ticks) may be written aside: it
// reads back at once and reaches the file on a thread of the store's own, so the window never
// waits for the lock or the disk.

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class AppSettings : public QObject {
    Q_OBJECT
public:
    // The process-wide store at $XDG_CONFIG_HOME/Veltrane/settings.json.
    static AppSettings &shared();
    static QString defaultPath();

    // A store on an explicit file (tests, tools).
    explicit AppSettings(const QString &filePath, QObject *parent = nullptr);
    ~AppSettings() override;

    QString filePath() const;

    bool contains(const QString &key) const;
    QVariant value(const QString &key) const;   // raw; invalid when missing

    bool boolValue(const QString &key, bool def) const;
    // Integers only (a stored 2.5 or "80" is not an integer); `accept` may narrow the range.
    int intValue(const QString &key, int def, const std::function<bool(int)> &accept = {}) const;
    int intValueIn(const QString &key, int def, const QList<int> &allowed) const;
    double doubleValue(const QString &key, double def, const std::function<bool(double)> &accept = {}) const;
    QString stringValue(const QString &key, const QString &def = {}) const;
    // A list whose members are all strings; anything else gives `def`.
    QStringList stringList(const QString &key, const QStringList &def = {}) const;
    std::optional<QDateTime> dateValue(const QString &key) const;

    // Write through at once. Returns false when the file could not be written (saveError() then
    // says why) or the value cannot be held in it.
    bool setValue(const QString &key, const QVariant &value);
    bool remove(const QString &key);
    // As setValue(), but the file is written on the store's own thread: the value reads back at
    // once and is in the file a moment later. A write that fails is said through saveError() as
    // setValue()'s is, and the value is dropped then, as a failed setValue() never takes it. Such
    // writes land in the order given, a later setValue() of the same key wins over them, and
    // they are all in the file before the store or the application goes (flush()).
    void setValueAside(const QString &key, const QVariant &value);
    // Waits until every value written aside is in the file, or has failed.
    void flush();
    // Whether values written aside are still on their way to the file.
    bool writingAside() const { return !m_aside.isEmpty() || m_batch; }

    QStringList keys() const;

    // Why the last write failed; empty once one succeeds. A value that could not be written
    // lasts only as long as the caller keeps it.
    QString saveError() const { return m_saveError; }

signals:
    void changed(const QString &key);
    void saveErrorChanged();

private:
    // Which version of the file was read: a write always makes a new file (temporary + rename),
    // and the version read is held open, so its inode number cannot be reused by a later one.
    struct Stamp {
        qint64 device = -1;
        qint64 inode = -1;
        qint64 size = -1;
        qint64 modifiedNs = -1;
        qint64 changedNs = -1;
        bool operator==(const Stamp &) const = default;
    };
    // What a write aside did, handed back to the store's own thread.
    struct Written;
    void reload() const;
    void reloadIfChanged() const;
    // Starts writing the values given aside, unless a write of them is under way.
    void writeAside();
    // Takes the outcome of the write aside under way, once it has ended.
    void landAside();
    // Read-modify-write of one key under the lock; `value` none removes it.
    bool update(const QString &key, const std::optional<QVariant> &value);
    // Reads the file under the lock and writes it with the batch's changes, on any thread;
    // touches nothing of a store.
    static void writeOut(const QString &path, Written &batch);
    // Takes what a write did into the store: the version it left, its error, its changes.
    void land(Written &batch);
    void setSaveError(const QString &why);
    // Keeps `fd` (the version just read) open in place of the previous one; -1 holds none.
    void hold(int fd) const;
    static Stamp stampOf(int fd);                // none when the descriptor is not open
    static Stamp stampOf(const QString &path);   // none when the file does not exist

    QString m_path;
    mutable QVariantMap m_values;
    mutable Stamp m_stamp;
    mutable int m_held = -1;            // descriptor of the version read, or -1 when there was none
    mutable QByteArray m_damagedSeen;   // hash of the damaged bytes already copied aside
    QString m_saveError;
    // Values given aside and not yet in the file (an invalid one: the key removed), the write of
    // them under way with its outcome, and the thread it runs on.
    QVariantMap m_aside;
    // When each of them was given: one given again while a write of it was under way waits for
    // the next write, even where the value is the same.
    QHash<QString, quint64> m_givenAt;
    quint64 m_given = 0;
    std::shared_ptr<Written> m_batch;
    QThreadPool m_writer;
    bool m_flushAtExit = false;
};
