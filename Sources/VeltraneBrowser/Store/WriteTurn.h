#pragma once
// The turn at writing one history file between the connections of one application. A long step
// of an upgrade (an index over the whole history) holds the file for seconds; it gives the file
// up the moment another connection waits to write it, so that the window's writes neither wait
// for it nor fail. The step is rolled back and made again once the writes have stopped a while.
//
//   auto turn = std::make_shared<WriteTurn>();
//   window.shareTurn(turn);   // asks for the turn while it waits for the file
//   side.shareTurn(turn);     // its upgrade steps give way
//   HistorySchema(side).upgradeStep();

#include <QElapsedTimer>
#include <QString>

#include <atomic>
#include <functional>

class WriteTurn {
public:
    WriteTurn();

    // A connection waits for the file.
    void ask();
    // How many times a connection asked: a step that sees the count move gives way.
    quint64 asks() const { return m_asks.load(); }
    // Milliseconds since the last ask, or since the turn was made when none came.
    qint64 quietMs() const;

    // Ends the upgrade for this run: a running step gives way and no other starts. The run ends
    // behind it: from then on the waits for a lock another program holds last endWaitMs in all,
    // and what the file could not take by then is kept for the next start.
    void stop();
    bool stopped() const { return m_stopped.load(); }
    // Whether the end's time for waiting on another program's lock is spent.
    bool endWaitSpent() const;
    static constexpr qint64 endWaitMs = 1500;

    // Called on the upgrading thread, with the part's name, once a step holds the file and works:
    // lets a test act at that very moment. Set before the upgrade starts.
    std::function<void(const QString &part)> whileHolding;

private:
    QElapsedTimer m_clock;
    std::atomic<quint64> m_asks{0};
    std::atomic<qint64> m_lastAsk{0};
    std::atomic<bool> m_stopped{false};
    std::atomic<qint64> m_stoppedAt{0};
};
