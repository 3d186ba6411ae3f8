// The control request parser: what it accepts, what it refuses and with which message, and that
// the outcome is the same however the bytes arrive.
#include "TestMain.h"

#include "Agent/RequestParser.h"
#include "Browser/BrowserError.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTest>

namespace {

// The token every request() helper puts in its header; the accepted rows compare the parsed token
// with it.
const QByteArray kToken = "T0KEN";

// Builds a request line, the token header and a Content-Length that matches the body, then the
// extra headers, the blank line and the body. Each extra header must end in its own CR LF, because
// only the closing CR LF is added here. A 24-byte body gives "Content-Length: 24".
QByteArray request(const QByteArray &body, const QByteArray &extraHeaders = QByteArray(),
                   const QByteArray &line = "POST /cmd HTTP/1.1")
{
    return line + "\r\nX-VT-Token: " + kToken + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n"
        + extraHeaders + "\r\n" + body;
}

// Adds only the blank line and the body, so the head is used exactly as written. The default body
// {"cmd":"stop"} is 14 bytes, which is why the raw rows declare 14.
QByteArray raw(const QByteArray &head, const QByteArray &body = "{\"cmd\":\"stop\"}")
{
    return head + "\r\n\r\n" + body;
}

// The outcome of feeding the bytes in pieces of the given sizes (cycled); 0 means all at once.
struct Outcome {
    // The state after the last piece. Pieces at different sizes must agree on this state, on the
    // exact error text and on the parsed request.
    RequestParser::State state;
    QString error;
    RequestParser::Request request;
    bool operator==(const Outcome &) const = default;
};

// When step is positive and the bytes are empty, feed is never called, so the outcome is that of a
// fresh parser.
Outcome feedSplit(const QByteArray &bytes, qsizetype step)
{
    RequestParser parser;
    if (step <= 0) {
        parser.feed(bytes);
    } else {
        // The last piece is cut short: 10 bytes at step 4 are fed as 4, 4 and 2.
        for (qsizetype at = 0; at < bytes.size(); at += step)
            parser.feed(QByteArrayView(bytes).sliced(at, std::min(step, bytes.size() - at)));
    }
    return {parser.state(), parser.error(), parser.request()};
}

// The rows expect these texts exactly, so any change to the parser's wording must be made here
// too.
const QString kBadHeader = QStringLiteral("The request's header isn't valid.");
const QString kBadPath = QStringLiteral("The request's path isn't valid.");
const QString kDuplicate = QStringLiteral("The request repeats a header.");
const QString kNotAllowed = QStringLiteral("This request isn't allowed.");
const QString kBadRequest = QStringLiteral("The request isn't valid.");
const QString kTooLarge = QStringLiteral("The request is too large.");

}   // namespace

class AgentRequestTest : public QObject {
    Q_OBJECT
private slots:
    // Each row: the bytes; the message of a refusal ("" when accepted); "incomplete" when the
    // parser must wait for more.
    void table_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("outcome");
        // A 24-byte body that is a valid object with an empty args object.
        const QByteArray body = "{\"cmd\":\"stop\",\"args\":{}}";
        // A null string, which table() reads as "accepted".
        const QString ok;
        const QString incomplete = QStringLiteral("incomplete");

        QTest::newRow("complete") << request(body) << ok;
        // Content-Length ends the body, so bytes after it are neither read nor refused.
        QTest::newRow("extra bytes after body ignored") << request(body) + "GARBAGE" << ok;
        QTest::newRow("doubled spaces in request line") << request(body, {}, "POST  /cmd   HTTP/1.1") << ok;
        QTest::newRow("version not checked") << request(body, {}, "POST /cmd whatever") << ok;
        // Spaces and tabs on both sides of the token value do not make the request fail.
        QTest::newRow("token with spaces around")
            << raw("POST /cmd HTTP/1.1\r\nX-VT-Token: \t " + kToken + " \t\r\nContent-Length: 14") << ok;
        QTest::newRow("header names any case")
            << raw("POST /cmd HTTP/1.1\r\nx-vt-TOKEN: a\r\ncontent-LENGTH: 14") << ok;
        QTest::newRow("content type ignored") << request(body, "Content-Type: text/plain\r\nX-Other: 1\r\n") << ok;
        QTest::newRow("length with plus sign")
            << raw("POST /cmd HTTP/1.1\r\nX-VT-Token: a\r\nContent-Length: +14") << ok;
        QTest::newRow("length with leading zeros")
            << raw("POST /cmd HTTP/1.1\r\nX-VT-Token: a\r\nContent-Length: 00014") << ok;
        // A UTF-8 byte order mark before the method is allowed.
        QTest::newRow("byte order mark before the request line")
            << raw("\xEF\xBB\xBFPOST /cmd HTTP/1.1\r\nX-VT-Token: a\r\nContent-Length: 14") << ok;
        // The literal is split after \xA0 because a C++ hex escape takes every hex digit that
        // follows, and "\xA014" would become a single escape.
        QTest::newRow("length between no-break spaces")
            << raw("POST /cmd HTTP/1.1\r\nX-VT-Token: a\r\nContent-Length: \xC2\xA0"
                   "14\xE3\x80\x80")
            << ok;
        QTest::newRow("non-ASCII value") << request(body, "X-Note: \xED\x95\x9C\r\n") << ok;
        // Forty headers named X-A0 to X-A39; the next row repeats X-A7 in lower case to show that
        // any header counts as a duplicate, compared without regard to case.
        QByteArray many;
        for (int i = 0; i < 40; ++i)
            many += "X-A" + QByteArray::number(i) + ": " + QByteArray::number(i) + "\r\n";
        QTest::newRow("forty other headers") << request(body, many) << ok;
        QTest::newRow("duplicate among forty") << request(body, many + "x-a7: again\r\n") << kDuplicate;

        QTest::newRow("nothing") << QByteArray() << incomplete;
        QTest::newRow("head only") << request(body).left(40) << incomplete;
        QTest::newRow("body short by one") << request(body).chopped(1) << incomplete;
        // 8192 bytes with no end are still waiting. The next two rows show that trailing bytes
        // that could start CR LF CR LF are not counted against that limit.
        QTest::newRow("8192 bytes without end") << QByteArray(8192, 'a') << incomplete;
        QTest::newRow("8193 bytes ending in CR") << QByteArray(8192, 'a') + "\r" << incomplete;
        QTest::newRow("8195 bytes ending in CR LF CR") << QByteArray(8192, 'a') + "\r\n\r" << incomplete;

        // One byte more than 8192 with no end in sight is refused without waiting.
        QTest::newRow("8193 bytes without end") << QByteArray(8193, 'a') << kBadHeader;
        QTest::newRow("8196 bytes ending in CR LF CR") << QByteArray(8193, 'a') + "\r\n\r" << kBadHeader;
        {
            QByteArray head = "POST /cmd HTTP/1.1\r\nX-VT-Token: a\r\nContent-Length: 14\r\nX-Pad: ";
            // Padding is sized so that the head before the CR LF CR LF that raw() adds is exactly
            // 8192 bytes.
            const QByteArray exact = head + QByteArray(8192 - head.size(), 'p');
            QTest::newRow("header block of exactly 8192") << raw(exact) << ok;
            QTest::newRow("header block of 8193") << raw(exact + "p") << kBadHeader;
        }

        // The request line must be exactly POST, one target /cmd and a third piece, separated by
        // spaces only. Row 73 shows that runs of spaces are allowed.
        QTest::newRow("lower-case method") << request(body, {}, "post /cmd HTTP/1.1") << kBadPath;
        QTest::newRow("GET") << request(body, {}, "GET /cmd HTTP/1.1") << kBadPath;
        QTest::newRow("query in target") << request(body, {}, "POST /cmd?x=1 HTTP/1.1") << kBadPath;
        QTest::newRow("two pieces") << request(body, {}, "POST /cmd") << kBadPath;
        QTest::newRow("four pieces") << request(body, {}, "POST /cmd HTTP/1.1 x") << kBadPath;
        QTest::newRow("tab does not separate") << request(body, {}, "POST\t/cmd HTTP/1.1") << kBadPath;
        // An empty first line is reported as a bad path, not as a bad header.
        QTest::newRow("empty request line") << raw("\r\nX-VT-Token: a\r\nContent-Length: 14") << kBadPath;

        QTest::newRow("line without colon") << request(body, "Broken\r\n") << kBadHeader;
        QTest::newRow("space before colon")
            << raw("POST /cmd HTTP/1.1\r\nX-VT-Token: a\r\nContent-Length : 14") << kBadHeader;
        QTest::newRow("empty name") << request(body, ": x\r\n") << kBadHeader;
        QTest::newRow("name with slash") << request(body, "X/Y: 1\r\n") << kBadHeader;
        // A line that starts with a space is refused rather than joined to the line before it.
        QTest::newRow("folded line") << request(body, " continued: 1\r\n") << kBadHeader;
        QTest::newRow("lone LF in header") << request(body, "X-A: 1\nX-B: 2\r\n") << kBadHeader;
        QTest::newRow("lone CR in header") << request(body, "X-A: 1\rX-VT-Token: 2\r\n") << kBadHeader;
        // The length is given because the literal holds a NUL, and building it from a plain char
        // pointer would stop there; "X-A: 1", NUL, " 2", CR LF make 11 bytes.
        QTest::newRow("NUL in value") << request(body, QByteArray("X-A: 1\0 2\r\n", 11)) << kBadHeader;
        // 19 bytes with the NUL inside. The message is about the header, not the path, so these
        // bytes are checked before the request line is split.
        QTest::newRow("NUL in request line") << request(body, {}, QByteArray("POST /cmd\0 HTTP/1.1", 19)) << kBadHeader;
        QTest::newRow("bad UTF-8") << request(body, "X-A: \xff\xfe\r\n") << kBadHeader;
        // Non-ASCII is refused in a name but accepted in a value (row 90).
        QTest::newRow("non-ASCII name") << request(body, "X-\xc3\xa9: 1\r\n") << kBadHeader;

        // request() already sends X-VT-Token, so this lower-case line is a second copy.
        QTest::newRow("duplicate in other case") << request(body, "x-vt-token: " + kToken + "\r\n") << kDuplicate;
        QTest::newRow("duplicate length") << request(body, "content-length: 24\r\n") << kDuplicate;
        // The duplicate token comes first, yet the broken line decides the error, so a syntax
        // fault takes priority over a repeat.
        QTest::newRow("line without colon before duplicate")
            << request(body, "x-vt-token: a\r\nBroken\r\n") << kBadHeader;

        QTest::newRow("origin") << request(body, "Origin: http://evil.example\r\n") << kNotAllowed;
        QTest::newRow("origin empty") << request(body, "ORIGIN:\r\n") << kNotAllowed;
        QTest::newRow("transfer-encoding") << request(body, "Transfer-Encoding: chunked\r\n") << kNotAllowed;
        QTest::newRow("no length") << raw("POST /cmd HTTP/1.1\r\nX-VT-Token: a") << kNotAllowed;
        // A declared length of zero with an empty body is refused, not treated as complete.
        QTest::newRow("length 0") << raw("POST /cmd HTTP/1.1\r\nX-VT-Token: a\r\nContent-Length: 0", "") << kNotAllowed;
        QTest::newRow("length -1") << raw("POST /cmd HTTP/1.1\r\nX-VT-Token: a\r\nContent-Length: -1") << kNotAllowed;
        QTest::newRow("length -0") << raw("POST /cmd HTTP/1.1\r\nX-VT-Token: a\r\nContent-Length: -0") << kNotAllowed;
        // 3145729 is one byte over the 3145728 that largestBody accepts, and it gets its own
        // message.
        QTest::newRow("length 3145729") << raw("POST /cmd HTTP/1.1\r\nX-VT-Token: a\r\nContent-Length: 3145729")
                                        << kTooLarge;
        // This is 2^64 + 14. If the parsed number wrapped around, it would equal the 14-byte body
        // and pass; it must be refused instead.
        QTest::newRow("length overflowing 64 bits")
            << raw("POST /cmd HTTP/1.1\r\nX-VT-Token: a\r\nContent-Length: 18446744073709551630") << kNotAllowed;
        // This is 2^128 + 14, for the same reason at a wider width.
        QTest::newRow("length wrapping to 14")
            << raw("POST /cmd HTTP/1.1\r\nX-VT-Token: a\r\nContent-Length: 340282366920938463463374607431768211470")
            << kNotAllowed;
        QTest::newRow("length not a number")
            << raw("POST /cmd HTTP/1.1\r\nX-VT-Token: a\r\nContent-Length: 1e3") << kNotAllowed;
        QTest::newRow("length hex") << raw("POST /cmd HTTP/1.1\r\nX-VT-Token: a\r\nContent-Length: 0xe") << kNotAllowed;
        QTest::newRow("length two numbers")
            << raw("POST /cmd HTTP/1.1\r\nX-VT-Token: a\r\nContent-Length: 14 14") << kNotAllowed;
        QTest::newRow("length sign only")
            << raw("POST /cmd HTTP/1.1\r\nX-VT-Token: a\r\nContent-Length: +") << kNotAllowed;
        QTest::newRow("no token") << raw("POST /cmd HTTP/1.1\r\nContent-Length: 14") << kNotAllowed;

        // The body must be exactly one JSON object; arrays, scalars, text, two objects, bad UTF-8
        // and deep nesting all give the same message.
        QTest::newRow("body an array") << request("[1,2]") << kBadRequest;
        QTest::newRow("body a number") << request("42") << kBadRequest;
        QTest::newRow("body not JSON") << request("hello") << kBadRequest;
        QTest::newRow("body two objects") << request("{}{}") << kBadRequest;
        QTest::newRow("body bad UTF-8") << request("{\"a\":\"\xff\"}") << kBadRequest;
        QTest::newRow("body deeply nested") << request(QByteArray(5000, '[') + QByteArray(5000, ']')) << kBadRequest;
    }

    void table()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, outcome);
        // The bytes fed at once form the reference that every split and the static parse are
        // checked against.
        const Outcome whole = feedSplit(bytes, 0);
        if (outcome.isEmpty()) {
            QCOMPARE(whole.state, RequestParser::State::Done);
            QCOMPARE(whole.request.path, QStringLiteral("/cmd"));
            QVERIFY(!whole.request.token.isEmpty());
            QVERIFY(!whole.request.payload.isEmpty());
        } else if (outcome == QLatin1String("incomplete")) {
            // "incomplete" accepts either waiting state, whether the headers are still arriving or
            // only the body is.
            QVERIFY(whole.state == RequestParser::State::Head || whole.state == RequestParser::State::Body);
        } else {
            QCOMPARE(whole.state, RequestParser::State::Failed);
            QCOMPARE(whole.error, outcome);
        }
        // The same outcome in pieces of every size up to 16 bytes, and byte by byte for short ones.
        for (qsizetype step = 1; step <= 16; ++step) {
            const Outcome split = feedSplit(bytes, step);
            if (!(split == whole))
                QFAIL(qPrintable(QStringLiteral("split into %1-byte pieces: %2").arg(step).arg(split.error)));
        }
        // The static form agrees.
        try {
            // parse() returns an empty optional while input is incomplete and throws BrowserError
            // on a refusal. The error text must match the one the incremental parser gave.
            const auto parsed = RequestParser::parse(bytes);
            QCOMPARE(parsed.has_value(), whole.state == RequestParser::State::Done);
            if (parsed)
                QCOMPARE(*parsed, whole.request);
        } catch (const BrowserError &e) {
            QCOMPARE(e.description(), whole.error);
        }
    }

    // Split at every byte boundary into two pieces, including inside CR LF CR LF.
    void splitAtEveryByte()
    {
        const QByteArray bytes = request("{\"cmd\":\"scan\",\"args\":{\"limit\":10,\"sort\":\"newest\"}}",
                                         "Content-Type: application/json\r\n");
        const Outcome whole = feedSplit(bytes, 0);
        QCOMPARE(whole.state, RequestParser::State::Done);
        // Cut 0 feeds an empty first piece; cut equal to the size feeds an empty second piece.
        for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
            RequestParser parser;
            parser.feed(QByteArrayView(bytes).first(cut));
            // Done must not come before the last body byte, since the declared length has not been
            // met until then.
            if (cut < bytes.size())
                QVERIFY2(parser.state() != RequestParser::State::Done, qPrintable(QString::number(cut)));
            parser.feed(QByteArrayView(bytes).sliced(cut));
            QCOMPARE(parser.state(), whole.state);
            QCOMPARE(parser.request(), whole.request);
        }
        // The nested "args" object keeps its numbers, so the body is kept as parsed JSON and not
        // flattened.
        QCOMPARE(whole.request.payload.value(QStringLiteral("args")).toObject().value(QStringLiteral("limit")).toInt(),
                 10);
        QCOMPARE(whole.request.token, QString::fromLatin1(kToken));
    }

    // The token is known once the headers are in, before any body byte.
    void tokenBeforeBody()
    {
        const QByteArray body = "{\"cmd\":\"stop\"}";
        const QByteArray bytes = request(body);
        RequestParser parser;
        // Everything but the body returns Body, with the token and path already filled in and
        // nothing held in the buffer.
        QCOMPARE(parser.feed(bytes.chopped(body.size())), RequestParser::State::Body);
        QCOMPARE(parser.request().token, QString::fromLatin1(kToken));
        QCOMPARE(parser.request().path, QStringLiteral("/cmd"));
        QCOMPARE(parser.buffered(), 0);
        QCOMPARE(parser.feed(body), RequestParser::State::Done);
        // Further bytes change nothing.
        QCOMPARE(parser.feed("more"), RequestParser::State::Done);
        QCOMPARE(parser.request().payload.value(QStringLiteral("cmd")).toString(), QStringLiteral("stop"));
    }

    // A head that the caller refuses ends the request before any body byte is taken.
    void deniedHead()
    {
        RequestParser parser;
        int asked = 0;
        // Called once with the parsed head, before any body byte; returning false makes the state
        // Denied.
        parser.acceptHead = [&asked](const RequestParser::Request &r) {
            ++asked;
            return r.token == QLatin1String("good");
        };
        // The 8-byte body is not JSON. Ending in Denied rather than Failed shows that it was never
        // parsed.
        const QByteArray bytes = "POST /cmd HTTP/1.1\r\nX-VT-Token: bad\r\nContent-Length: 8\r\n\r\nnot json";
        QCOMPARE(parser.feed(bytes), RequestParser::State::Denied);
        QCOMPARE(parser.buffered(), 0);
        // Later bytes are dropped without asking the callback again.
        QCOMPARE(parser.feed("more"), RequestParser::State::Denied);
        QCOMPARE(asked, 1);
    }

    // The largest body is accepted, and nothing past it is ever held.
    void largestBody()
    {
        // The 21-byte prefix plus the 2-byte closing "} leave maxBodyBytes - 23 bytes for the
        // padding, the count checked again below.
        QByteArray body = "{\"cmd\":\"stop\",\"pad\":\"";
        body += QByteArray(RequestParser::maxBodyBytes - body.size() - 2, 'x') + "\"}";
        QCOMPARE(body.size(), RequestParser::maxBodyBytes);
        // The declared 3145728 must stay equal to maxBodyBytes, or the body checked above would
        // not match and the parser would not reach Done.
        const QByteArray head = "POST /cmd HTTP/1.1\r\nX-VT-Token: a\r\nContent-Length: 3145728\r\n\r\n";
        RequestParser parser;
        QCOMPARE(parser.feed(head), RequestParser::State::Body);
        // Fed in 64 KiB pieces; after every piece the held bytes stay within maxBufferBytes.
        for (qsizetype at = 0; at < body.size(); at += 65536) {
            parser.feed(QByteArrayView(body).sliced(at, std::min<qsizetype>(65536, body.size() - at)));
            QVERIFY(parser.buffered() <= RequestParser::maxBufferBytes);
        }
        QCOMPARE(parser.state(), RequestParser::State::Done);

        // A client that sends far more than it declared in one go: the rest is dropped.
        const QByteArray flood = head + body + QByteArray(2 * RequestParser::maxBufferBytes, 'z');
        const auto parsed = RequestParser::parse(flood);
        QVERIFY(parsed.has_value());
        QCOMPARE(parsed->payload.value(QStringLiteral("pad")).toString().size(), body.size() - 23);
    }

    // A header block that never ends is refused once it cannot end within the limit, whatever
    // the piece size: the buffer stays small.
    void endlessHeader()
    {
        // Pieces of 1000 bytes with no line end: after 8 pieces 8000 bytes are still under 8192,
        // and the 9th piece makes 9000 and fails, hence fed == 9.
        RequestParser parser;
        const QByteArray chunk(1000, 'h');
        int fed = 0;
        while (parser.state() == RequestParser::State::Head && fed < 100) {
            parser.feed(chunk);
            ++fed;
            // The buffer may exceed the header limit by at most one piece before the refusal.
            QVERIFY(parser.buffered() <= RequestParser::maxHeaderBytes + 1000);
        }
        QCOMPARE(parser.state(), RequestParser::State::Failed);
        QCOMPARE(parser.error(), kBadHeader);
        QCOMPARE(fed, 9);
    }
};

int main(int argc, char **argv)
{
    vt::test::isolateUserFolders();
    QCoreApplication app(argc, argv);
    AgentRequestTest test;
    // qExec runs every private slot in turn, and each _data slot supplies the rows for the slot of
    // the same name.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_agentrequest.moc"
