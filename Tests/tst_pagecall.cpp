// The asynchronous page call: named arguments in, settled value out, in isolated worlds,
// and never a hanging call when the page goes away.
#include "Await.h"
#include "TestHttpServer.h"
#include "TestMain.h"

#include "Page/PageCall.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

using vt::test::await;

// Checks PageCall::run against one shared page served by a local test server. await hands back the
// PageCall::Answer or rethrows the PageCall::Error, so each failure case is asserted by catching
// that error and comparing its kind.
class PageCallTest : public QObject {
    Q_OBJECT
private:
    // Serves the single fixture page. Its route must be registered and listen() must succeed
    // before any load; initTestCase does both.
    vt::test::TestHttpServer m_server;
    // Owned by the test object through its parent, so one document is shared by all test
    // functions. The tests that delete or kill a page build their own page instead.
    QWebEnginePage *m_page = nullptr;

    // Loads the fixture page and fails the current test unless loadFinished arrives within 60 s
    // with ok set. This way no call runs against a blank or error document.
    void load()
    {
        // The spy exists before load() is called, so an early loadFinished is still recorded.
        QSignalSpy loaded(m_page, &QWebEnginePage::loadFinished);
        m_page->load(m_server.url(QStringLiteral("/page")));
        QVERIFY(loaded.wait(60000));
        // The first argument of the first recorded loadFinished is its ok flag.
        QVERIFY(loaded.first().first().toBool());
    }

private slots:
    void initTestCase()
    {
        // The fixture's inline script sets window.pageSecret in the page's own world only.
        // worldsAreIsolated relies on that value, 42, and the "dom" row reads the paragraph with
        // id x.
        m_server.route("GET", QStringLiteral("/page"),
                       [](const vt::test::HttpRequest &, const vt::test::HttpResponder &r) {
            r.reply(vt::test::HttpReply::html(
                "<html><body><p id=x>hello</p><script>window.pageSecret = 42;</script></body></html>"));
        });
        QVERIFY(m_server.listen());
        // Created only after the server listens, since load() asks the server for the page's URL.
        m_page = new QWebEnginePage(this);
        load();
    }

    // Each row holds a function body, the type name the call reports, the expected text, and
    // whether any text should exist at all. The last column separates an absent text from an empty
    // one.
    void values_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hasText");
        QTest::newRow("string") << "return 'abc';"
                                << "string"
                                << "abc" << true;
        // The object's text is compact JSON in the order the keys were written, with null kept as
        // a value.
        QTest::newRow("object") << "return {a: [1, 2], b: null};"
                                << "object"
                                << R"({"a":[1,2],"b":null})" << true;
        QTest::newRow("number") << "return 1.5;"
                                << "number"
                                << "1.5" << true;
        // Like JavaScript's typeof, null reports "object", yet unlike undefined it still carries
        // the text "null".
        QTest::newRow("null") << "return null;"
                              << "object"
                              << "null" << true;
        // A bare return gives type "undefined" and no text, and the function in the next row gives
        // none either, since neither has a JSON form.
        QTest::newRow("undefined") << "return;"
                                   << "undefined"
                                   << "" << false;
        QTest::newRow("function") << "return () => 1;"
                                  << "function"
                                  << "" << false;
        // The body may use await. The answer is the promise's settled value after about 300 ms,
        // not the pending promise.
        QTest::newRow("awaited") << "return await new Promise(r => setTimeout(() => r('late'), 300));"
                                 << "string"
                                 << "late" << true;
        // Reads the fixture's paragraph, showing that the isolated world still shares the page's
        // DOM.
        QTest::newRow("dom") << "return document.getElementById('x').textContent;"
                             << "string"
                             << "hello" << true;
        // The C++ literal holds a backslash-u escape, so the script itself builds U+2028 and the
        // quotes. The expected QString holds them raw, so the text must come back with no escaping
        // left in it.
        QTest::newRow("unicode") << "return '한글 \\u2028 \"q\"';"
                                 << "string" << QString::fromUtf8("한글 \u2028 \"q\"") << true;
    }
    void values()
    {
        QFETCH(QString, body);
        QFETCH(QString, type);
        QFETCH(QString, text);
        QFETCH(bool, hasText);
        // Every row runs in the world named "vtx". The text is optional and is dereferenced below
        // only when the row says it exists.
        const PageCall::Answer a = await(PageCall::run(m_page, QStringLiteral("vtx"), body));
        QCOMPARE(a.type, type);
        QCOMPARE(a.text.has_value(), hasText);
        if (hasText)
            QCOMPARE(*a.text, text);
    }

    // Each key of the argument object becomes a variable of the same name in the body. The values
    // carry U+2028, both quote kinds and a closing script tag, any of which would break a body
    // built by pasting text.
    void namedArguments()
    {
        QJsonObject args{{"ids", QJsonArray{"a", "b\u2028"}}, {"url", "https://x/?q='\"</script>"}, {"n", 3}};
        const auto a = await(PageCall::run(m_page, QStringLiteral("vtx"),
                                           QStringLiteral("return JSON.stringify([ids, url, n]);"), args));
        // The expected text is Qt's compact JSON of the same three values, so the page's
        // JSON.stringify must produce identical text; for example, the integer 3 must come back as
        // "3".
        QCOMPARE(*a.text,
                 QString::fromUtf8(
                     QJsonDocument(QJsonArray{args["ids"], args["url"], 3}).toJson(QJsonDocument::Compact)));
    }

    // "a-b" cannot be a variable name, so the call must end in PageCall::Error instead of running
    // the body.
    void badArgumentNameIsRefused()
    {
        QVERIFY_THROWS_EXCEPTION(PageCall::Error,
                                 await(PageCall::run(m_page, QStringLiteral("vtx"), QStringLiteral("return 1;"),
                                                     {{"a-b", 1}})));
    }

    // Globals stay in their world: the page's own never leak in, ours never leak out.
    void worldsAreIsolated()
    {
        // No return value is needed here; the call only leaves a global behind in the vtx world.
        await(PageCall::run(m_page, QStringLiteral("vtx"), QStringLiteral("window.mine = 'vtx';")));
        // A later call in the same world still sees that global, so a world keeps its globals from
        // one call to the next.
        QCOMPARE(*await(PageCall::run(m_page, QStringLiteral("vtx"), QStringLiteral("return String(window.mine);")))
                      .text,
                 QStringLiteral("vtx"));
        // The page's own global is invisible from vtx and reads as "undefined".
        QCOMPARE(*await(
                      PageCall::run(m_page, QStringLiteral("vtx"), QStringLiteral("return String(window.pageSecret);")))
                      .text,
                 QStringLiteral("undefined"));
        // Another named world does not share vtx's globals.
        QCOMPARE(*await(PageCall::run(m_page, QStringLiteral("vt-channel"),
                                      QStringLiteral("return String(window.mine);")))
                      .text,
                 QStringLiteral("undefined"));
        // The world named "main" is the page's own world, where the fixture's 42 is visible.
        QCOMPARE(*await(PageCall::run(m_page, QStringLiteral("main"),
                                      QStringLiteral("return String(window.pageSecret);")))
                      .text,
                 QStringLiteral("42"));
        // An unknown world name gives no id, and the same name gives the same id each time.
        QVERIFY(!PageCall::worldId(QStringLiteral("other")));
        QCOMPARE(PageCall::worldId(QStringLiteral("vtx")), PageCall::worldId(QStringLiteral("vtx")));
    }

    // The kind is stored as an int in the table. An empty message means only the kind is checked.
    void errors_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("throw") << "throw new Error('boom');" << int(PageCall::Error::Script) << "boom";
        QTest::newRow("reject") << "await Promise.reject(new TypeError('nope'));" << int(PageCall::Error::Script)
                                << "nope";
        // A thrown string, not an Error object, still yields its text as the message.
        QTest::newRow("throw string") << "throw 'plain';" << int(PageCall::Error::Script) << "plain";
        // A body that does not compile is reported as BadCall, not as Script.
        QTest::newRow("syntax") << "return (;" << int(PageCall::Error::BadCall) << "";
        // 5000 characters exceed the 4000-character limit that errors() sets, so this row ends in
        // TooLarge. The answers of the other rows stay far below that limit.
        QTest::newRow("too large") << "return 'x'.repeat(5000);" << int(PageCall::Error::TooLarge) << "";
    }
    void errors()
    {
        QFETCH(QString, body);
        QFETCH(int, kind);
        QFETCH(QString, message);
        PageCall::Options options;
        options.maxChars = 4000;
        try {
            // No arguments are passed, only the options that carry the limit.
            await(PageCall::run(m_page, QStringLiteral("vtx"), body, {}, options));
            // Reached only when the call settles without throwing.
            QFAIL("no error");
        } catch (const PageCall::Error &e) {
            QCOMPARE(int(e.kind), kind);
            // A substring check, so the message may carry more text around the expected words.
            if (!message.isEmpty())
                QVERIFY2(e.message.contains(message), qPrintable(e.message));
        }
    }

    void timeoutEndsANeverSettlingCall()
    {
        PageCall::Options options;
        // The body never settles, so only this 300 ms limit can end the call.
        options.timeoutMs = 300;
        try {
            await(PageCall::run(m_page, QStringLiteral("vtx"), QStringLiteral("await new Promise(() => {});"), {},
                                options));
            QFAIL("no error");
        } catch (const PageCall::Error &e) {
            // A call ended by its own limit reports Timeout, unlike the page-change cases below.
            QCOMPARE(e.kind, PageCall::Error::Timeout);
        }
        // Nothing of the abandoned call stays in the page.
        QTRY_COMPARE_WITH_TIMEOUT(*await(PageCall::run(m_page, QStringLiteral("vtx"),
                                                       QStringLiteral(
                                                           "return String(Object.keys(window.__vtCalls).length);")))
                                       .text,
                                  QStringLiteral("1"), 20000);
    }

    // A reload replaces the document: the stored call is gone and the call fails instead of hanging.
    void reloadFailsThePendingCall()
    {
        // The call is started before the reload is scheduled, so its stored entry exists when the
        // document goes away.
        auto task = PageCall::run(m_page, QStringLiteral("vtx"), QStringLiteral("await new Promise(() => {});"));
        // With m_page as the context object, the timer's lambda is dropped if the page is already
        // gone by then.
        QTimer::singleShot(200, m_page, [this] { m_page->triggerAction(QWebEnginePage::Reload); });
        try {
            await(std::move(task));
            QFAIL("no error");
        } catch (const PageCall::Error &e) {
            // A lost document ends the call as PageChanged instead of leaving it to wait for a
            // timeout.
            QCOMPARE(e.kind, PageCall::Error::PageChanged);
        }
        // Waits for the reload to finish so the next test starts on a loaded page. The result is
        // not checked, because if the load has already ended the wait simply runs out after 10 s.
        QSignalSpy loaded(m_page, &QWebEnginePage::loadFinished);
        loaded.wait(10000);
    }

    // A Qt signal named in the options ends a pending call at once; here a single-shot timer emits
    // it after 150 ms.
    void abortSignalFailsAtOnce()
    {
        QTimer trigger;
        PageCall::Options options;
        options.abortSender = &trigger;
        // The signal is given in the string form made by the SIGNAL macro and is paired with
        // abortSender.
        options.abortSignal = SIGNAL(timeout());
        trigger.setSingleShot(true);
        trigger.start(150);
        try {
            await(PageCall::run(m_page, QStringLiteral("vtx"), QStringLiteral("await new Promise(() => {});"), {},
                                options));
            QFAIL("no error");
        } catch (const PageCall::Error &e) {
            // An abort reports the same kind as a lost document.
            QCOMPARE(e.kind, PageCall::Error::PageChanged);
        }
    }

    // The options' stillValid predicate is consulted while the call waits. It turns false after
    // 150 ms, and the call must then throw.
    void stillValidIsChecked()
    {
        bool valid = true;
        PageCall::Options options;
        options.stillValid = [&valid] { return valid; };
        // The timer has no context object, and valid is a local captured by reference. The lambda
        // fires while await is still waiting on the never-settling body.
        QTimer::singleShot(150, [&valid] { valid = false; });
        QVERIFY_THROWS_EXCEPTION(PageCall::Error,
                                 await(PageCall::run(m_page, QStringLiteral("vtx"),
                                                     QStringLiteral("await new Promise(() => {});"), {}, options)));
    }

    void pageDestroyedFailsThePendingCall()
    {
        // This test builds its own page because the page gets deleted, and m_page must survive for
        // the later tests.
        auto *page = new QWebEnginePage(this);
        QSignalSpy loaded(page, &QWebEnginePage::loadFinished);
        page->load(m_server.url(QStringLiteral("/page")));
        QVERIFY(loaded.wait(60000));
        auto task = PageCall::run(page, QStringLiteral("vtx"), QStringLiteral("await new Promise(() => {});"));
        // Deleting the page while the call waits must end the task with PageCall::Error instead of
        // leaving it hanging.
        QTimer::singleShot(150, page, [page] { delete page; });
        QVERIFY_THROWS_EXCEPTION(PageCall::Error, await(std::move(task)));
    }

    // The render process dies while a call waits: the call fails at once.
    void renderProcessDeathFailsThePendingCall()
    {
        // Again a page of its own, since its render process is ended.
        auto *page = new QWebEnginePage(this);
        QSignalSpy loaded(page, &QWebEnginePage::loadFinished);
        page->load(m_server.url(QStringLiteral("/page")));
        QVERIFY(loaded.wait(60000));
        // The spy exists before the kill, so the termination cannot be missed.
        QSignalSpy died(page, &QWebEnginePage::renderProcessTerminated);
        auto task = PageCall::run(page, QStringLiteral("vtx"), QStringLiteral("await new Promise(() => {});"));
        QTimer::singleShot(150, page, [page] { page->load(QUrl(QStringLiteral("chrome://kill"))); });
        try {
            await(std::move(task));
            QFAIL("no error");
        } catch (const PageCall::Error &e) {
            // Render process death reports PageChanged, the same as a reload.
            QCOMPARE(e.kind, PageCall::Error::PageChanged);
        }
        // Waits for the termination signal itself, which may arrive after the call has already
        // failed.
        QTRY_COMPARE_WITH_TIMEOUT(died.size(), 1, 60000);
        // Deleted here so the dead page does not linger until the test object goes.
        delete page;
    }

    // A long answer crosses in pieces; put back together it is the page's text, unit for unit,
    // also where a piece's end falls inside a surrogate pair, and nothing is left in the page.
    void longAnswersCrossInPieces_data()
    {
        // Each row holds a body, a piece size in UTF-16 units (sliceChars), the type name and the
        // expected text.
        QTest::addColumn<QString>("body");
        QTest::addColumn<qlonglong>("slice");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("expected");
        const QString emoji = QString::fromUtf8("\U0001F600");
        // With pieces of 64, 64 characters fit in one piece, while 65 need two, the second holding
        // one character.
        QTest::newRow("exactly one piece") << "return 'x'.repeat(64);" << 64LL << "string" << QString(64, u'x');
        QTest::newRow("one unit over") << "return 'x'.repeat(65);" << 64LL << "string" << QString(65, u'x');
        // 1000 characters in pieces of 64 give 16 pieces: 15 full ones (960 units) and one of 40.
        QTest::newRow("many pieces") << "return 'abcdefghij'.repeat(100);" << 64LL << "string"
                                     << QStringLiteral("abcdefghij").repeated(100);
        // 'a' plus 50 pairs plus 'z' is 102 units. A piece of 7 holds 'a', three pairs and the
        // high half of the fourth pair, so the first cut already splits a pair, and later odd cuts
        // split others.
        QTest::newRow("pairs across every odd cut") << "return 'a' + '\\u{1F600}'.repeat(50) + 'z';" << 7LL << "string"
                                                    << QStringLiteral("a") + emoji.repeated(50) + QStringLiteral("z");
        // Nine pairs and one Korean syllable make 19 units. Pieces of 2 give ten pieces, the last
        // holding only the syllable.
        QTest::newRow("pairs, the smallest pieces")
            << "return '\\u{1F600}'.repeat(9) + '한';" << 2LL << "string" << emoji.repeated(9) + QStringLiteral("한");
        // Builds in Qt the same 200 strings the body builds, so the expected text is that object's
        // compact JSON.
        QJsonArray list;
        for (int i = 0; i < 200; ++i)
            list.append(QStringLiteral("item %1 한글").arg(i));
        // An object's answer crosses as its JSON text, here in pieces of 50, and must match Qt's
        // compact JSON exactly.
        QTest::newRow("an object's JSON")
            << "return {list: Array.from({length: 200}, (_, i) => 'item ' + i + ' 한글')};" << 50LL << "object"
            << QString::fromUtf8(QJsonDocument(QJsonObject{{"list", list}}).toJson(QJsonDocument::Compact));
        // The size a scan's answer has: a high surrogate ends the first default piece.
        QTest::newRow("a scan's size, default pieces")
            << "return 'x' + 'ab\\u{1F600}'.repeat(300000);" << qlonglong(PageCall::Options().sliceChars) << "string"
            << QStringLiteral("x") + (QStringLiteral("ab") + emoji).repeated(300000);
    }
    void longAnswersCrossInPieces()
    {
        QFETCH(QString, body);
        QFETCH(qlonglong, slice);
        QFETCH(QString, type);
        QFETCH(QString, expected);
        PageCall::Options options;
        // Only the piece size differs from the default options.
        options.sliceChars = slice;
        const PageCall::Answer a = await(PageCall::run(m_page, QStringLiteral("vtx"), body, {}, options));
        QCOMPARE(a.type, type);
        QVERIFY(a.text.has_value());
        // Sizes are compared first so that a mismatch reports just two lengths. The largest row is
        // 1 + 300000 × 4 = 1,200,001 units.
        QCOMPARE(a.text->size(), expected.size());
        // QVERIFY with == is used instead of QCOMPARE, so a failure does not print texts of over a
        // million units.
        QVERIFY(*a.text == expected);
        // Only the call asking is still kept.
        const auto left = await(PageCall::run(m_page, QStringLiteral("vtx"),
                                              QStringLiteral("return Object.keys(window.__vtCalls).length;")));
        // The one remaining entry is the counting call's own, and a number's text is its digits.
        QCOMPARE(*left.text, QStringLiteral("1"));
    }

    // A page that loses its document between pieces fails the call instead of giving half.
    void documentReplacedBetweenPiecesFails()
    {
        PageCall::Options options;
        // 4000 characters in pieces of 4 make 1000 pieces, so the reload at the third step comes
        // long before the last piece.
        options.sliceChars = 4;
        int pieces = 0;
        // Each piece is a poll step: the third reloads the page.
        options.stillValid = [&] {
            // The reload is triggered from inside the predicate, which still returns true. The
            // failure must therefore come from the replaced document, not from stillValid.
            if (++pieces == 3)
                m_page->triggerAction(QWebEnginePage::Reload);
            return true;
        };
        try {
            await(
                PageCall::run(m_page, QStringLiteral("vtx"), QStringLiteral("return 'y'.repeat(4000);"), {}, options));
            QFAIL("no error");
        } catch (const PageCall::Error &e) {
            // No half answer is handed back; the call reports PageChanged.
            QCOMPARE(e.kind, PageCall::Error::PageChanged);
        }
        // As in reloadFailsThePendingCall, waits for the reload to end before the next test.
        QSignalSpy loaded(m_page, &QWebEnginePage::loadFinished);
        loaded.wait(10000);
    }

    // Several calls at once on one page (a scan and its progress polling) each get their own value.
    void concurrentCalls()
    {
        // The slow call is started first and settles after 400 ms.
        auto slow = PageCall::run(m_page, QStringLiteral("vtx"),
                                  QStringLiteral("await new Promise(r => setTimeout(r, 400)); return 'slow';"));
        auto fast = PageCall::run(m_page, QStringLiteral("vtx"), QStringLiteral("return 'fast';"));
        // The fast call is awaited first and gets its own answer while the slow one is still
        // pending. The slow one then still gets "slow".
        QCOMPARE(*await(std::move(fast)).text, QStringLiteral("fast"));
        QCOMPARE(*await(std::move(slow)).text, QStringLiteral("slow"));
    }
};

int main(int argc, char **argv)
{
    vt::test::isolateUserFolders();
    QApplication app(argc, argv);
    PageCallTest test;
    // qExec's result, the number of failed tests, becomes the exit status.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pagecall.moc"
