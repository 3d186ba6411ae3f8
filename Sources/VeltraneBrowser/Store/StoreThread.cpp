#include "Store/StoreThread.h"

#include "Store/HeldWrites.h"
#include "Store/HistoryHealth.h"
#include "Store/HistorySchema.h"

#include <QDeadlineTimer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

// The log is copied back once it holds this much (SQLite's own default is about 4 MiB).
constexpr qint64 checkpointBytes = 4 * 1024 * 1024;

}   // namespace

StoreThread::StoreThread(ScanStore *store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{
    m_store->setCheckpoints(false);
    // Each write held is kept on disk as it is held; once all were made, their files go.
    if (!m_store->path().isEmpty() && m_store->path() != QStringLiteral(":memory:")) {
        m_heldWrites = std::make_shared<HeldWrites>(m_store->path());
        const std::shared_ptr<HistoryHealth> health = m_store->health();
        health->keeping = [this, held = m_heldWrites](HistoryHealth::Held &write) {
            const QString why = held->keep(write);
            if (!why.isEmpty()) {
                qWarning("a change held for the history could not be kept on disk: %s", qPrintable(why));
                sayRefused(held->lostText());
            }
            return why;
        };
        health->drained = [this, held = m_heldWrites] {
            for (const QString &said : held->drained())
                sayRefused(said);
        };
    }
    // The window's writes never wait for the check, nor for a lock: held, they start it, or have
    // this thread make them.
    m_store->attach({[this] {
        separate();
        catchUp();
    }});
}

StoreThread::~StoreThread()
{
    finish();
}

void StoreThread::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_decided = true;   // work given from now on is made on the window's store
    if (!m_thread) {
        m_store->detach();
        return;
    }
    // A part of an upgrade being made gives way and no other starts; the work given still runs.
    m_turn->stop();
    // The queued work runs first: the quit is queued behind it.
    QMetaObject::invokeMethod(
        m_context,
        [context = m_context, thread = m_thread] {
        qDeleteAll(context->findChildren<QTimer *>());   // stopped on the thread that started them
        thread->quit();
        },
        Qt::QueuedConnection);
    m_thread->wait();
    // The answers of the work it made end here, not cancelled with this object; a write they
    // make is held with the others.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    // What the history could not take yet stays on disk for the next start, which makes it first.
    if (const qsizetype held = heldCount(); held > 0 && !m_store->health()->failed())
        qWarning("the history file could not be written before the end: %lld changes are kept for the next start",
                 qint64(held));
    if (m_heldWrites) {
        m_store->health()->keeping = nullptr;
        m_store->health()->drained = nullptr;
        m_heldWrites.reset();
    }
    m_store->detach();
    delete m_context;
    delete m_thread;
    m_context = nullptr;
    m_thread = nullptr;
    m_store->shareTurn(nullptr);
    // The file alone holds the whole history after the run: a copy of it, or the file moved
    // elsewhere, lacks nothing. This application's readers let go first (an export ends with its
    // window), so that the window's store, closed last, removes the log and its index, unless
    // another program has the file open; a copy a reader kept from its end is made again.
    if (m_side && m_store->health()->sound()) {
        const bool whole = m_side->foldLog();
        if (!ScanStore::waitForReaders(m_store->path(), readersAtEndMs))
            qWarning("a reader of the history still had it open at the end: its log stays beside it");
        else if (!whole)
            m_side->foldLog();
    }
    m_side.reset();
}

qsizetype StoreThread::heldCount() const
{
    return m_store->health()->heldCount();
}

void StoreThread::catchUp()
{
    const std::shared_ptr<HistoryHealth> health = m_store->health();
    if (m_catchingUp || !health->sound() || health->caughtUp() || !separate())
        return;
    m_catchingUp = true;
    ScanStore *side = m_side.get();
    QMetaObject::invokeMethod(
        m_context, [this, side, health] { makeHeld(side, health, false); }, Qt::QueuedConnection);
}

void StoreThread::sayRefused(const QString &refusal)
{
    QMetaObject::invokeMethod(
        this, [this, refusal] { emit keptRefused(refusal); }, Qt::QueuedConnection);
}

bool StoreThread::takeKept(ScanStore *side)
{
    if (m_keptTaken || !m_heldWrites)
        return true;
    // Bound to the history they were held for: its identity is read first.
    std::optional<QString> identity = HeldWrites::identity(*side);
    // An open that another copy's write kept from making its tables makes them now.
    if (!identity && HeldWrites::makeTables(*side))
        identity = HeldWrites::identity(*side);
    if (!identity)
        return false;
    m_keptTaken = true;
    m_heldWrites->bind(*identity);
    const HeldWrites::Taken taken = m_heldWrites->take(*identity);
    for (const QString &refusal : taken.refusals)
        sayRefused(refusal);
    if (!taken.writes.isEmpty()) {
        m_keptLeft = taken.writes.size();
        m_store->health()->holdFirst(taken.writes);
    }
    return true;
}

void StoreThread::makeHeld(ScanStore *side, const std::shared_ptr<HistoryHealth> &health, bool windowHeld)
{
    // Those of earlier runs go first: none of this run's is made before they were taken.
    HistoryHealth::Made made;
    if (takeKept(side))
        made = health->writeHeld(*side);
    else if (!health->failed())
        made.blocked = true;
    int kept = 0;
    if (m_keptLeft > 0 && made.writes > 0) {
        const qsizetype now = std::min<qsizetype>(m_keptLeft, made.writes);
        m_keptLeft -= now;
        kept = int(now);
    }
    QMetaObject::invokeMethod(
        this,
        [this, windowHeld, made, kept] {
        m_catchingUp = false;
        // A window's store that waited opens now (unless a read of it did already): the rest of
        // an upgrade its open leaves starts.
        if (m_store->isOpen())
            startUpgrade();
        // The window read nothing until now, or not what it wrote meanwhile.
        if (made.writes > 0 || windowHeld)
            emit caughtUp(made.failures);
        if (kept > 0)
            emit keptMade(kept);
        if (made.blocked) {
            // Tried again after a pause that grows while the lock stays.
            QTimer::singleShot(m_heldPauseMs, this, [this] { catchUp(); });
            m_heldPauseMs = std::min(m_heldPauseMs * 2, longestHeldPauseMs);
            return;
        }
        m_heldPauseMs = heldPauseMs;
        catchUp();   // a write held while these were made
        },
        Qt::QueuedConnection);
}

bool StoreThread::separate()
{
    if (m_decided)
        return m_thread != nullptr;
    m_decided = true;
    // A window's store that waits for the check of its file opens once this thread made it.
    if ((!m_store->isOpen() && !m_store->awaitsCheck()) || m_store->path() == QStringLiteral(":memory:")) {
        // Nothing to share: the window's store does its own checkpoints again.
        m_store->setCheckpoints(true);
        return false;
    }
    m_log = m_store->path() + QStringLiteral("-wal");
    m_side = std::make_unique<ScanStore>(m_store->path(), ScanStore::Access::readWrite, ScanStore::Role::history);
    m_side->shareTurn(m_turn);
    m_side->shareHealth(m_store->health());
    m_side->shareChoices(m_store->choices());
    // A scan's record that the file's lock kept out is held behind the others: made with them.
    m_side->attach({[this] {
        QMetaObject::invokeMethod(
            this, [this] { catchUp(); }, Qt::QueuedConnection);
                    },
                    [turn = m_turn] { return turn->stopped(); }});
    m_store->shareTurn(m_turn);
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("history"));
    m_context = new QObject;
    m_context->moveToThread(m_thread);
    m_thread->start();
    // The window's own commits grow the log while no work comes here: it is looked at now and then.
    ScanStore *side = m_side.get();
    const QString log = m_log;
    QMetaObject::invokeMethod(
        m_context,
        [this, context = m_context, side, log] {
        auto *timer = new QTimer(context);
        QObject::connect(timer, &QTimer::timeout, context, [side, log] {
            if (QFileInfo(log).size() >= checkpointBytes && side->isOpen())
                side->checkpoint();
        });
        timer->start(2000);
        m_resume = new QTimer(context);
        m_resume->setSingleShot(true);
        QObject::connect(m_resume, &QTimer::timeout, context, [this] { resumeUpgrade(); });
        },
        Qt::QueuedConnection);
    // The file of an earlier run is checked whole before anything else: every write of this
    // thread waits for it, and the window's, held meanwhile, are made here first. Whether the
    // window's store waits for it is taken now: a read of it opens it as soon as the check
    // passed, before this thread's word of that comes.
    QMetaObject::invokeMethod(
        m_context,
        [this, side, health = m_store->health(), path = m_store->path(), held = m_store->awaitsCheck()] {
        check(side, health, path, held);
        },
        Qt::QueuedConnection);
    // The window says that its history is being checked.
    QMetaObject::invokeMethod(this, &StoreThread::checkChanged, Qt::QueuedConnection);
    startUpgrade();
    return true;
}

void StoreThread::check(ScanStore *side, const std::shared_ptr<HistoryHealth> &health, const QString &path,
                        bool windowHeld)
{
    // A check that could not read the file is made again, after a pause that grows while it
    // keeps failing (each try itself waits a while for another program's lock); the work given
    // meanwhile waits behind it, so that nothing is written before one read the file whole.
    const auto stopped = [turn = m_turn] { return turn->stopped(); };
    for (int pause = checkPauseMs; !health->awaitCheck(path, stopped);
         pause = std::min(pause * 2, longestCheckPauseMs)) {
        if (health->failed()) {
            QMetaObject::invokeMethod(this, &StoreThread::unfit, Qt::QueuedConnection);
            return;
        }
        if (m_turn->stopped())
            return;
        QMetaObject::invokeMethod(this, &StoreThread::checkChanged, Qt::QueuedConnection);
        const QDeadlineTimer resume(pause);
        while (!resume.hasExpired() && !m_turn->stopped())
            QThread::msleep(std::min<qint64>(50, std::max<qint64>(1, resume.remainingTime())));
        if (m_turn->stopped())
            return;
    }
    // The schema is brought up to date here (the quick changes of an upgrade, the log switched
    // on), never on the window's thread: its store only reads until then.
    if (!side->isOpen() && health->failed()) {
        QMetaObject::invokeMethod(this, &StoreThread::unfit, Qt::QueuedConnection);
        return;
    }
    makeHeld(side, health, windowHeld);
}

void StoreThread::startUpgrade()
{
    // The rest of the upgrade comes next: the work given meanwhile waits for one part at most.
    if (m_upgrading || !HistorySchema(*m_store).upgradePending())
        return;
    m_upgrading = true;
    QMetaObject::invokeMethod(
        m_context, [this] { upgradeStep(); }, Qt::QueuedConnection);
}

void StoreThread::post(std::function<void(ScanStore &)> job)
{
    if (!separate()) {
        job(*m_store);
        return;
    }
    ScanStore *side = m_side.get();
    const QString log = m_store->path() + QStringLiteral("-wal");
    QMetaObject::invokeMethod(
        m_context,
        [side, log, job = std::move(job)] {
        job(*side);
        // The window's commits grow the log too; it is copied back here, off the window's thread.
        if (QFileInfo(log).size() >= checkpointBytes)
            side->checkpoint();
        },
        Qt::QueuedConnection);
}

void StoreThread::finishHere(std::function<void()> finish)
{
    if (QThread::currentThread() == thread())
        finish();
    else
        QMetaObject::invokeMethod(this, std::move(finish), Qt::QueuedConnection);
}

void StoreThread::upgradeStep()
{
    if (m_turn->stopped())
        return;
    const HistorySchema::Upgrade done = HistorySchema(*m_side).upgradeStep();
    // A part's index reaches the log whole: copied back at once.
    if (QFileInfo(m_log).size() >= checkpointBytes)
        m_side->checkpoint();
    if (done == HistorySchema::Upgrade::gaveWay) {
        // Again after each part that gave way: the window writes in bursts.
        m_quietMs = m_gaveWay ? std::min(m_quietMs * 2, longestQuietMs) : quietMs;
        m_gaveWay = true;
        if (!m_turn->stopped())
            m_resume->start(m_quietMs);
        return;
    }
    m_gaveWay = false;
    const bool ended = done != HistorySchema::Upgrade::more;
    const bool complete = done == HistorySchema::Upgrade::done;
    QMetaObject::invokeMethod(
        this,
        [this, ended, complete] {
        m_store->refreshParts();
        if (ended) {
            m_upgrading = false;
            emit upgraded(complete);
        }
        },
        Qt::QueuedConnection);
    // Behind the work given meanwhile.
    if (!ended)
        QMetaObject::invokeMethod(
            m_context, [this] { upgradeStep(); }, Qt::QueuedConnection);
}

void StoreThread::resumeUpgrade()
{
    if (m_turn->stopped())
        return;
    const qint64 quiet = m_turn->quietMs();
    if (quiet < m_quietMs) {
        m_resume->start(int(m_quietMs - quiet));
        return;
    }
    upgradeStep();
}
