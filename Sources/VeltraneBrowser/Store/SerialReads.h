#pragma once
// One reader's reads of the history on a worker of the shared pool, one at a time. A read asked
// for while one runs waits until it returns, and a later one takes the waiting one's place, so
// that a burst of reports (each step of a deletion) costs the read under way and one more, never
// a pool full of reads of states already gone that every other reader of the history (the
// statistics sheet) would queue behind. The read itself says, through its own stop flag, when it
// is no longer wanted; it is never cut short here.
//
//   SerialReads reads;
//   reads.start([path, stop] { ScanStore reader(path, ScanStore::Access::readOnly); ... });

#include <QObject>

#include <functional>

class SerialReads : public QObject {
    Q_OBJECT
public:
    explicit SerialReads(QObject *parent = nullptr);

    // Runs `read` on a worker now when none runs, else once the running one has returned, in
    // place of any read still waiting.
    void start(std::function<void()> read);
    // Forgets the read waiting, if any; the one running goes on until it returns.
    void drop();
    // Whether a read runs on a worker now.
    bool running() const { return m_running; }
    // Whether a read waits for the running one.
    bool waiting() const { return bool(m_next); }

private:
    void run(std::function<void()> read);
    void ended();

    std::function<void()> m_next;
    bool m_running = false;
};
