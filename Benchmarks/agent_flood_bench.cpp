// The agent control server under a flood of connections without the token: how many of an
// agent's valid requests are answered, and how many are cut without a reply. For each shape of
// flood (connections that send nothing, that send part of a header, that send a whole request
// with a wrong token), flooding threads open connections as fast as they can, each keeping its
// last 100 open, while one more thread sends the agent's requests one after another; the server
// runs on this thread, as the application's does, with its usual limits. Loopback only, bounded in
// requests and time. Goal: every valid request answered.
//
//   agent_flood_bench [rounds, default 6] [requests a round, default 40] [flooding threads, default 8]

#include "TestMain.h"

#include "Agent/ControlFile.h"
#include "Agent/LocalServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <thread>
#include <vector>

namespace {

int connectTo(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // A connect the server's queue holds back gives up in time.
    timeval wait{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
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

QByteArray request(const QByteArray &token)
{
    const QByteArray body = "{\"cmd\":\"stop\",\"args\":{}}";
    return "POST /cmd HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nX-VT-Token: " + token
        + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

enum class Outcome { answered, cut, refused };

// One valid request on a fresh connection: answered with a 200, cut (closed or reset without a
// reply), or refused (no connection at all).
Outcome exchange(quint16 port, const QByteArray &bytes)
{
    const int fd = connectTo(port);
    if (fd < 0)
        return Outcome::refused;
    timeval wait{30, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    QByteArray reply;
    if (::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size()) {
        char chunk[4096];
        for (;;) {
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n > 0)
                reply.append(chunk, n);
            else if (n < 0 && errno == EINTR)
                continue;
            else
                break;
        }
    }
    ::close(fd);
    return reply.startsWith("HTTP/1.1 200") ? Outcome::answered : Outcome::cut;
}

struct Round {
    int answered = 0;
    int cut = 0;
    int refused = 0;
    long flood = 0;   // connections the flood opened
    double seconds = 0;
};

Round floodRound(const QByteArray &shape, int requests, int threads)
{
    QTemporaryDir home;
    LocalServer server(
        [](QJsonObject, QString) -> LocalServer::Answer {
            return QJsonObject{{"ok", true}};
        },
        ControlFile(QDir(home.path()).filePath(QStringLiteral("Veltrane"))));
    server.start();
    const quint16 port = server.port();
    const QByteArray valid = request(server.token().toUtf8());
    Round round;
    std::atomic_bool done{false};
    std::atomic_int finished{0};   // threads
    std::atomic_long opened{0};
    std::vector<std::thread> flooders;
    for (int t = 0; t < threads; ++t) {
        flooders.emplace_back([&] {
            std::deque<int> open;
            while (!done.load()) {
                const int fd = connectTo(port);
                if (fd < 0)
                    continue;
                ++opened;
                if (!shape.isEmpty())
                    ::send(fd, shape.constData(), size_t(shape.size()), MSG_NOSIGNAL);
                open.push_back(fd);
                if (open.size() > 100) {
                    ::close(open.front());
                    open.pop_front();
                }
            }
            for (const int fd : open)
                ::close(fd);
            ++finished;
        });
    }
    std::thread agent([&] {
        // The flood gets going first.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        for (int i = 0; i < requests && !done.load(); ++i) {
            switch (exchange(port, valid)) {
            case Outcome::answered:
                ++round.answered;
                break;
            case Outcome::cut:
                ++round.cut;
                break;
            case Outcome::refused:
                ++round.refused;
                break;
            }
        }
        done = true;
        ++finished;
    });
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (clock.elapsed() > 300000)
            done = true;
        if (finished.load() == threads + 1)
            loop.quit();
    });
    poll.start(20);
    loop.exec();
    agent.join();
    for (auto &t : flooders)
        t.join();
    round.flood = opened.load();
    round.seconds = double(clock.elapsed()) / 1000.0;
    return round;
}

}   // namespace

int main(int argc, char **argv)
{
    vt::test::isolateUserFolders();
    if (qEnvironmentVariableIsEmpty("VT_LANG"))
        qputenv("VT_LANG", "en");
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 6;
    const int requests = argc > 2 ? std::max(1, atoi(argv[2])) : 40;
    const int threads = argc > 3 ? std::max(1, atoi(argv[3])) : 8;
    std::printf("valid agent requests under a flood without the token from %d threads, %d rounds of %d requests "
                "(server limit %d)\n",
                threads, rounds, requests, LocalServer::Limits().maxConnections);
    const struct {
        const char *name;
        QByteArray bytes;
    } shapes[] = {
        {"silent connections", QByteArray()},
        {"partial heads", QByteArray("POST /cmd HTTP/1.1\r\nHost: 127.0.0.1\r\n")},
        {"wrong tokens", request("wrong")},
    };
    for (const auto &shape : shapes) {
        Round all;
        for (int r = 0; r < rounds; ++r) {
            const Round one = floodRound(shape.bytes, requests, threads);
            all.answered += one.answered;
            all.cut += one.cut;
            all.refused += one.refused;
            all.flood += one.flood;
            all.seconds += one.seconds;
        }
        std::printf("  %-20s answered %d of %d, cut %d, refused %d; the flood opened %ld connections in %.1f s\n",
                    shape.name, all.answered, rounds * requests, all.cut, all.refused, all.flood, all.seconds);
        std::fflush(stdout);
    }
    return 0;
}
