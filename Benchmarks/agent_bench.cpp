// The agent control server under load: requests per second of the "stop" command at 1, 16 and 64
// concurrent connections, against a bare QTcpServer answering the same bytes in the same run (the
// ratio is what counts: the goal is at least 0.85x at 16); then the time to answer a valid request
// while 200 idle half-sent connections and a one-byte drip are held open (goal: under 100 ms).
//
// The two servers take turns in short rounds (bare first in one round, ours first in the next), so
// that whatever else the machine does falls on both; each round gives a ratio, and the median and
// the spread of those are printed with the load average.
//
// The clients are plain blocking sockets in their own threads; both servers run on the GUI
// thread, as the application's does.
//
// Last, "history" of a post of 5,000 comments and 40 runs in a history of a year (a million
// comments unless told): the window's own processor time for the whole request and its longest
// own turn, against the reply built and written on the window's thread in one piece, in the same
// run (the median of rounds each).
//
//   agent_bench [stored comments]      default 1000000
#include "TestMain.h"

#include "Agent/AgentController.h"
#include "Agent/LocalServer.h"
#include "Browser/Browser.h"
#include "BigHistory.h"
#include "ModelHarness.h"
#include "Scan/SpamModel.h"
#include "Shell/ViewParts.h"
#include "StallProbe.h"
#include "Store/ScanStore.h"
#include "StoreTestData.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

namespace {

int connectTo(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// One request on a fresh connection; the reply's bytes ("" when refused or cut).
QByteArray exchange(quint16 port, const QByteArray &request)
{
    const int fd = connectTo(port);
    if (fd < 0)
        return {};
    ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
    QByteArray reply;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        reply.append(buffer, n);
    }
    ::close(fd);
    return reply;
}

// Runs the event loop until done() says so.
template <typename Done>
void serveUntil(Done done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Requests per second with `clients` connections at once for `ms` milliseconds.
double throughput(quint16 port, const QByteArray &request, const QByteArray &expected, int clients, int ms, int *wrong)
{
    std::atomic<bool> stop{false};
    std::atomic<int> done{0};
    std::atomic<int> bad{0};
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back([&] {
            while (!stop) {
                if (exchange(port, request) == expected)
                    ++done;
                else
                    ++bad;
            }
            ++finished;
        });
    }
    QElapsedTimer clock;
    clock.start();
    serveUntil([&] { return clock.elapsed() >= ms; });
    const int counted = done;
    const double seconds = clock.elapsed() / 1000.0;
    stop = true;
    serveUntil([&] { return finished == clients; });
    for (auto &t : threads)
        t.join();
    *wrong = bad;
    return counted / seconds;
}

// The least any server must do: read the whole request and write the same reply, then close.
class BareServer : public QObject {
public:
    BareServer(qsizetype requestSize, QByteArray reply)
        : m_size(requestSize)
        , m_reply(std::move(reply))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                auto *received = new qsizetype(0);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
                    *received += socket->readAll().size();
                    if (*received >= m_size) {
                        socket->write(m_reply);
                        socket->disconnectFromHost();
                    }
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, received] {
                    delete received;
                    socket->deleteLater();
                });
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }

private:
    QTcpServer m_server;
    qsizetype m_size;
    QByteArray m_reply;
};

constexpr int kRounds = 15;
constexpr int kRoundMs = 400;

struct Comparison {
    double rate = 0;       // the server's median requests per second
    double baseline = 0;   // the bare server's
    double median = 0;     // of the rounds' ratios
    double lowest = 0;
    double highest = 0;
    int wrong = 0;   // replies that were not the expected bytes
};

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// The server on `port` against the bare one on `bare`, in rounds that alternate which goes first.
Comparison compare(quint16 port, quint16 bare, const QByteArray &request, const QByteArray &expected, int clients)
{
    Comparison out;
    int wrong = 0;
    // Warm both up: the first connections of a run pay for what later ones reuse.
    throughput(port, request, expected, clients, kRoundMs / 2, &wrong);
    throughput(bare, request, expected, clients, kRoundMs / 2, &wrong);
    QList<double> ratios;
    QList<double> rates;
    QList<double> baselines;
    for (int round = 0; round < kRounds; ++round) {
        double a = 0;
        double b = 0;
        if (round % 2 == 0) {
            b = throughput(bare, request, expected, clients, kRoundMs, &wrong);
            out.wrong += wrong;
            a = throughput(port, request, expected, clients, kRoundMs, &wrong);
            out.wrong += wrong;
        } else {
            a = throughput(port, request, expected, clients, kRoundMs, &wrong);
            out.wrong += wrong;
            b = throughput(bare, request, expected, clients, kRoundMs, &wrong);
            out.wrong += wrong;
        }
        rates.append(a);
        baselines.append(b);
        ratios.append(b > 0 ? a / b : 0.0);
    }
    out.rate = median(rates);
    out.baseline = median(baselines);
    out.median = median(ratios);
    out.lowest = *std::min_element(ratios.cbegin(), ratios.cend());
    out.highest = *std::max_element(ratios.cbegin(), ratios.cend());
    return out;
}

QByteArray request(const QString &token, const QByteArray &body)
{
    return "POST /cmd HTTP/1.1\r\nContent-Type: application/json\r\nX-VT-Token: " + token.toUtf8()
        + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// The calling thread's processor time in milliseconds.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// A post of `count` comments scanned `scans` times, its pending spam the items of each scan run,
// and `deletions` deletion runs of ten comments each: the runs a post keeps.
bool largePost(ScanStore &store, const QString &url, int count, int scans, int deletions)
{
    const QString site = QStringLiteral("youtube");
    const QList<Comment> page = vt::test::makePage(QStringLiteral("large-"), count);
    const QDateTime start = QDateTime::currentDateTime().addDays(-30);
    QList<ScanStore::Item> spam;
    for (const Comment &c : page) {
        if (c.state == QLatin1String("spam"))
            spam.append({c.id, c.state, QStringLiteral("spam"), c.reason, 0.91, {QStringLiteral("link")}, false});
    }
    int deleted = 0;
    for (int scan = 0; scan < scans; ++scan) {
        const QDateTime at = start.addSecs(3600 * scan);
        if (!store.remember(site, url, page, std::nullopt, at))
            return false;
        const ScanStore::Run run{.session = QStringLiteral("bench"),
                                 .site = site,
                                 .post = url,
                                 .at = at,
                                 .total = count,
                                 .flagged = int(spam.size())};
        if (store.log(run, spam) <= 0)
            return false;
        if (scan % (std::max(1, scans / std::max(1, deletions))) == 0 && deleted < deletions) {
            QStringList ids;
            QList<ScanStore::Item> items;
            for (int i = 0; i < 10; ++i) {
                const ScanStore::Item &item = spam.at((deleted * 10 + i) % spam.size());
                ids.append(item.id);
                items.append({item.id, item.state, item.kind, item.reason, item.aiProb, {}, false});
            }
            if (!store.markDeleted(ScanStore::PostKey{site, url}, ids, at.addSecs(60)))
                return false;
            ScanStore::Run removal = run;
            removal.kind = ScanStore::Run::Kind::Delete;
            removal.at = at.addSecs(60);
            removal.deleted = int(ids.size());
            if (store.log(removal, items) <= 0)
                return false;
            ++deleted;
        }
    }
    return store.record(ScanStore::Post{site,
                                        url,
                                        QStringLiteral("Large post"),
                                        start.addSecs(3600 * scans),
                                        count,
                                        int(spam.size()),
                                        true,
                                        deleted * 10,
                                        {},
                                        {}});
}

}   // namespace

int main(int argc, char **argv)
{
    vt::test::isolateUserFolders();
    QApplication app(argc, argv);
    Browser browser;
    ModelHarness models;
    ScanStore store(std::nullopt);
    AgentController agent(&browser, ViewParts::agent(models.model()), &store);
    if (!agent.server()) {
        std::fprintf(stderr, "the control server did not start: %s\n", qPrintable(agent.error()));
        return 1;
    }
    const quint16 port = agent.server()->port();
    const QByteArray stop = request(agent.server()->token(), "{\"cmd\":\"stop\",\"args\":{}}");

    // The reply the application gives, so that the bare server sends the very same bytes.
    QByteArray expected;
    {
        std::thread client([&] { expected = exchange(port, stop); });
        QElapsedTimer clock;
        clock.start();
        serveUntil([&] { return !expected.isEmpty() || clock.elapsed() > 10000; });
        client.join();
    }
    if (!expected.startsWith("HTTP/1.1 200 OK")) {
        std::fprintf(stderr, "unexpected reply: %s\n", expected.constData());
        return 1;
    }
    std::printf("\"stop\" reply: %s\n", expected.mid(expected.indexOf("\r\n\r\n") + 4).constData());
    BareServer bare(stop.size(), expected);

    BareServer twin(stop.size(), expected);

    const auto load = [] {
        double averages[1] = {0};
        return getloadavg(averages, 1) == 1 ? averages[0] : -1.0;
    };
    std::printf("load average %.1f; %d rounds of %d ms each, the servers taking turns\n", load(), kRounds, kRoundMs);
    std::printf("%-20s %12s %12s %8s %8s %8s\n", "connections", "server req/s", "bare req/s", "median", "lowest",
                "highest");
    const auto print = [](const QString &label, const Comparison &c) {
        std::printf("%-20s %12.0f %12.0f %7.2fx %7.2fx %7.2fx%s\n", qPrintable(label), c.rate, c.baseline, c.median,
                    c.lowest, c.highest,
                    c.wrong ? qPrintable(QStringLiteral("  (%1 replies differed)").arg(c.wrong)) : "");
    };
    for (int clients : {1, 16, 64})
        print(QString::number(clients), compare(port, bare.port(), stop, expected, clients));
    // Two bare servers against each other: how far apart the machine alone puts equal servers.
    print(QStringLiteral("16, bare against bare"), compare(twin.port(), bare.port(), stop, expected, 16));
    std::printf("load average %.1f\n", load());

    // Slow clients: 200 connections that sent half a header and stop, and one that sends a byte
    // every 100 ms, all held open by the clients while valid requests come in.
    std::atomic<bool> release{false};
    std::vector<int> idle;
    for (int i = 0; i < 200; ++i) {
        const int fd = connectTo(port);
        if (fd >= 0) {
            ::send(fd, "POST /cmd HTTP/1.1\r\nX-VT-To", 27, MSG_NOSIGNAL);
            idle.push_back(fd);
        }
        QCoreApplication::processEvents();
    }
    std::thread drip([&] {
        const int fd = connectTo(port);
        const QByteArray slow = stop;
        for (qsizetype i = 0; fd >= 0 && i < slow.size() && !release; ++i) {
            if (::send(fd, slow.constData() + i, 1, MSG_NOSIGNAL) < 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (fd >= 0)
            ::close(fd);
    });
    serveUntil(
        [start = QDateTime::currentMSecsSinceEpoch()] { return QDateTime::currentMSecsSinceEpoch() - start > 500; });

    QList<double> latencies;
    for (int i = 0; i < 20; ++i) {
        QByteArray reply;
        std::atomic<bool> done{false};
        QElapsedTimer clock;
        clock.start();
        double elapsed = 0;
        std::thread client([&] {
            reply = exchange(port, stop);
            elapsed = clock.nsecsElapsed() / 1e6;
            done = true;
        });
        serveUntil([&] { return done.load(); });
        client.join();
        if (reply == expected)
            latencies.append(elapsed);
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("\nwith %zu idle half-sent connections and a one-byte drip open (server limit %d):\n", idle.size(),
                agent.server()->limits.maxConnections);
    if (latencies.isEmpty()) {
        std::printf("  no valid request was answered\n");
    } else {
        std::printf("  %lld of 20 valid requests answered; median %.1f ms, worst %.1f ms (goal: under 100 ms)\n",
                    qint64(latencies.size()), latencies.at(latencies.size() / 2), latencies.last());
    }
    std::printf("  connections the server holds: %d\n", agent.server()->openConnections());
    release = true;
    for (int fd : idle)
        ::close(fd);
    serveUntil([&] { return true; });
    drip.join();

    // ---- "history" of a large post in a year of history ----
    const int stored = argc > 1 ? std::max(0, atoi(argv[1])) : 1000000;
    ModelHarness year({{QStringLiteral("vt.keepDays"), 365}});
    year.store().setKeepDays(365);
    const QString largeUrl = QStringLiteral("https://www.youtube.com/watch?v=largePost");
    {
        vt::test::BigHistory big;
        big.comments = stored;
        big.days = 365;
        QElapsedTimer built;
        built.start();
        if ((stored > 0 && !big.write(year.store().path(), QDateTime::currentDateTime()))
            || !largePost(year.store(), largeUrl, 5000, 30, 10)) {
            std::fprintf(stderr, "could not build the history\n");
            return 1;
        }
        std::printf("\nhistory of %d comments and a post of 5,000 with 40 runs, built in %.1f s\n", stored + 5000,
                    double(built.elapsed()) / 1000.0);
    }
    AgentController historyAgent(&browser, ViewParts::agent(year.model()), &year.store(),
                                 ControlFile(year.folder() + QStringLiteral("/control")));
    if (!historyAgent.server())
        return 1;
    const QByteArray ask = request(historyAgent.server()->token(),
                                   "{\"cmd\":\"history\",\"args\":{\"post\":\"" + largeUrl.toUtf8() + "\"}}");
    const auto exchangeHistory = [&](double *ownMs, double *longestMs, double *wallMs) {
        QByteArray reply;
        StallProbe probe;
        probe.start();
        QElapsedTimer clock;
        clock.start();
        const double cpu = threadCpuMs();
        // The window's thread sleeps between events, as the application's does: its processor
        // time is the request's alone (and the probe's ticks).
        QEventLoop loop;
        std::thread client([&] {
            reply = exchange(historyAgent.server()->port(), ask);
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec();
        *ownMs = threadCpuMs() - cpu;
        *wallMs = double(clock.nsecsElapsed()) / 1e6;
        probe.stop();
        *longestMs = probe.longestOwnMs();
        client.join();
        return reply;
    };
    // The whole reply as the window's thread made it in one piece: read, built and written.
    const auto inOnePiece = [&](QByteArray *json) {
        const double cpu = threadCpuMs();
        *json = QJsonDocument(AgentReplies::history(year.store(), largeUrl)).toJson(QJsonDocument::Compact);
        return threadCpuMs() - cpu;
    };
    QList<double> own, longest, wall, piece;
    QByteArray first;
    QByteArray json;
    double ignored = 0;
    exchangeHistory(&ignored, &ignored, &ignored);   // warm the statements and the page cache
    inOnePiece(&json);
    for (int round = 0; round < 7; ++round) {
        double o = 0, l = 0, w = 0;
        const QByteArray reply = exchangeHistory(&o, &l, &w);
        if (first.isEmpty())
            first = reply;
        else if (reply != first)
            std::fprintf(stderr, "round %d: the reply differs from the first\n", round + 1);
        own.append(o);
        longest.append(l);
        wall.append(w);
        piece.append(inOnePiece(&json));
    }
    const QByteArray body = first.mid(first.indexOf("\r\n\r\n") + 4);
    const QJsonObject parsed = QJsonDocument::fromJson(body).object().value(QStringLiteral("result")).toObject();
    std::printf("\"history\" of the post: %lld bytes, %lld runs, %lld comments, load average %.1f (median of %lld)\n",
                qint64(body.size()), qint64(parsed.value(QStringLiteral("runs")).toArray().size()),
                qint64(parsed.value(QStringLiteral("comments")).toArray().size()), load(), qint64(own.size()));
    std::printf("  the window's own time for the request: %7.1f ms, longest own turn %.1f ms (goal < 50 ms), "
                "wall %.1f ms\n",
                median(own), median(longest), median(wall));
    std::printf("  the reply made on the window's thread in one piece (baseline): %7.1f ms; ratio %.2f\n",
                median(piece), median(own) / median(piece));
    // The reply is the one-piece result in the envelope, byte for byte.
    std::printf("  the reply's bytes %s the baseline's\n",
                body == "{\"ok\":true,\"result\":" + json + "}" ? "equal" : "DIFFER FROM");
    return 0;
}
