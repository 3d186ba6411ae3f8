#pragma once
// Reads of the history on workers come in two kinds: those the owner waits for (the statistics
// sheet just opened, the replies a deletion's question counts, the post list's fill) and the
// rereads that follow the history's changes (the review panel's after each step of a deletion,
// one at a time: SerialReads). Two heavy reads at once take about twice as long each, so a
// reread gives way: between its steps it waits while a read the owner waits for runs, which then
// takes as long as it would alone. Each step of a reread is short, so the owner's read waits at
// most for the one under way.
//
//   { const ReadPriority::Ahead ahead; data = read(store); }   // the owner waits for it
//   for (...) { ReadPriority::giveWay(stop); readStep(store); }  // a reread

#include <QtGlobal>

#include <atomic>

class ReadPriority {
public:
    // Held by a read the owner waits for while it reads.
    class Ahead {
    public:
        Ahead();
        ~Ahead();
        Q_DISABLE_COPY_MOVE(Ahead)
    };
    // Returns once no read the owner waits for runs, or at once when `stop` is set.
    static void giveWay(const std::atomic_bool &stop);
};
