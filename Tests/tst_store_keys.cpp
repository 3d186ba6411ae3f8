// Store keys: canonical post key, text hash, title cleaning.
#include "Store/PostKeys.h"
#include "Store/TextHashes.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <QTest>

// Qt Test object whose private slots QTest::qExec runs in declaration order; each slot ending in
// _data fills a table of named rows, and its partner slot runs once per row, reading the columns
// with QFETCH.
class StoreKeysTest : public QObject {
    Q_OBJECT
private slots:
    void canonical_data();
    void canonical();
    void hashIsLowerHexSha256();
    void scanHashesFollowTheText_data();
    void scanHashesFollowTheText();
    void cleanTitle_data();
    void cleanTitle();
};

void StoreKeysTest::canonical_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("site");   // empty: no key
    QTest::addColumn<QString>("key");

    // The two keys every accepted row should map to: all YouTube forms of the id abc end as one
    // watch address, and all Instagram forms of the code XYZ end as one /p/ address with a
    // trailing slash.
    const QString watch = QStringLiteral("https://www.youtube.com/watch?v=abc");
    const QString post = QStringLiteral("https://www.instagram.com/p/XYZ/");
    QTest::newRow("watch") << "https://www.youtube.com/watch?v=abc"
                           << "youtube" << watch;
    // Upper-case host letters and extra query items before or after v still give the plain watch
    // key, so only the v value is carried into the key.
    QTest::newRow("host case, other items") << "https://WWW.YouTube.COM/watch?t=1&v=abc&list=x"
                                            << "youtube" << watch;
    // When v repeats, the expected key is built from the first value, abc, not from def.
    QTest::newRow("first v wins") << "https://www.youtube.com/watch?v=abc&v=def"
                                  << "youtube" << watch;
    QTest::newRow("mobile") << "https://m.youtube.com/watch?v=abc"
                            << "youtube" << watch;
    QTest::newRow("bare") << "https://youtube.com/watch?v=abc"
                          << "youtube" << watch;
    // Shorts and live addresses carry the id as a path segment; the live row also shows that their
    // query is dropped.
    QTest::newRow("shorts") << "https://www.youtube.com/shorts/abc"
                            << "youtube" << watch;
    QTest::newRow("live") << "https://www.youtube.com/live/abc?feature=share"
                          << "youtube" << watch;
    // A shorts path needs exactly one id segment after it: none, or an extra segment, gives no
    // key.
    QTest::newRow("shorts alone") << "https://www.youtube.com/shorts/"
                                  << ""
                                  << "";
    QTest::newRow("shorts extra") << "https://www.youtube.com/shorts/abc/extra"
                                  << ""
                                  << "";
    QTest::newRow("short link") << "https://youtu.be/abc"
                                << "youtube" << watch;
    QTest::newRow("short link empty") << "https://youtu.be/"
                                      << ""
                                      << "";
    // A watch address needs a non-empty v value: no v, an empty one, or a bare v without = all
    // give no key.
    QTest::newRow("watch without v") << "https://www.youtube.com/watch?x=1"
                                     << ""
                                     << "";
    QTest::newRow("watch empty v") << "https://www.youtube.com/watch?v="
                                   << ""
                                   << "";
    QTest::newRow("watch bare v") << "https://www.youtube.com/watch?v"
                                  << ""
                                  << "";
    // The path must be exactly /watch; a trailing slash makes it unrecognised even with a valid v.
    QTest::newRow("watch slash") << "https://www.youtube.com/watch/?v=abc"
                                 << ""
                                 << "";
    QTest::newRow("channel") << "https://www.youtube.com/@someone"
                             << ""
                             << "";
    QTest::newRow("reel") << "https://www.instagram.com/reel/XYZ/"
                          << "instagram" << post;
    QTest::newRow("reels") << "https://instagram.com/reels/XYZ"
                           << "instagram" << post;
    // A /p/ code after a profile segment still gives the plain post key, while a bare /p/ or a
    // profile alone gives none.
    QTest::newRow("profile p") << "https://www.instagram.com/someone/p/XYZ/"
                               << "instagram" << post;
    QTest::newRow("p alone") << "https://www.instagram.com/p/"
                             << ""
                             << "";
    QTest::newRow("instagram profile") << "https://www.instagram.com/someone/"
                                       << ""
                                       << "";
    QTest::newRow("not an address") << "hello world"
                                    << ""
                                    << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    // The host is matched as a whole: an unknown host with the same path, or one that only begins
    // with the YouTube host name, has no key.
    QTest::newRow("other host") << "https://example.com/watch?v=abc"
                                << ""
                                << "";
    QTest::newRow("lookalike host") << "https://www.youtube.com.evil.example/watch?v=abc"
                                    << ""
                                    << "";
    // Ids are put into the key unencoded: anything outside the sites' alphabet has no key.
    QTest::newRow("id with &") << "https://www.youtube.com/watch?v=abc%26list%3Dx"
                               << ""
                               << "";
    QTest::newRow("id with #") << "https://www.youtube.com/watch?v=abc%23t"
                               << ""
                               << "";
    QTest::newRow("short link id with #") << "https://youtu.be/abc%23x"
                                          << ""
                                          << "";
    QTest::newRow("id with ?") << "https://www.youtube.com/shorts/abc%3Fx=1"
                               << ""
                               << "";
    // Instagram codes follow the same rule as YouTube ids: a decoded ? inside the code rejects it.
    QTest::newRow("code with ?") << "https://www.instagram.com/p/XY%3FZ/"
                                 << ""
                                 << "";
    QTest::newRow("id with space") << "https://www.youtube.com/watch?v=ab%20c"
                                   << ""
                                   << "";
    // An id of 65 characters is rejected for its length alone, since every one of its characters
    // is in the accepted alphabet.
    QTest::newRow("id too long") << "https://www.youtube.com/watch?v=" + QString(65, QLatin1Char('a')) << ""
                                 << "";
    // Mixed letter case, digits, - and _ are accepted and kept unchanged in the key.
    QTest::newRow("id with - and _") << "https://www.youtube.com/watch?v=a-b_C9"
                                     << "youtube"
                                     << "https://www.youtube.com/watch?v=a-b_C9";
    // Percent-encoding is decoded before the id is checked and put into the key, so %61bc gives
    // the same key as abc.
    QTest::newRow("percent-encoded letters") << "https://www.youtube.com/watch?v=%61bc"
                                             << "youtube" << watch;
}

// For a rejected row the optional result must be empty, with the unexpected key printed as the
// failure message; for an accepted row site and url must match, and feeding the key back in must
// give an equal result, so canonical is idempotent on its own output.
void StoreKeysTest::canonical()
{
    QFETCH(QString, address);
    QFETCH(QString, site);
    QFETCH(QString, key);
    const auto result = PostKeys::canonical(address);
    if (site.isEmpty()) {
        QVERIFY2(!result, qPrintable(result ? result->url : QString()));
        return;
    }
    QVERIFY(result);
    QCOMPARE(result->site, site);
    QCOMPARE(result->url, key);
    // A key is itself an address with the same key.
    QCOMPARE(PostKeys::canonical(result->url), result);
}

// Fixed lowercase hex digests for an empty QString and for "abc" pin the exact output; the
// non-ASCII case only checks the shape: 64 hex characters for the 32 bytes of a SHA-256, none of
// them upper case.
void StoreKeysTest::hashIsLowerHexSha256()
{
    QCOMPARE(TextHashes::hash(QString()),
             QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    QCOMPARE(TextHashes::hash(QStringLiteral("abc")),
             QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    const QString h = TextHashes::hash(QStringLiteral("스팸 댓글"));
    QCOMPARE(h.size(), 64);
    QCOMPARE(h, h.toLower());
}

// A scan hashes each text once and hands the hashes on; a hash made for an earlier text of the
// same comment must never stand for its edited text (an edited comment would then reuse the AI
// answer or the "cleared before" of its old text).
void StoreKeysTest::scanHashesFollowTheText_data()
{
    // hashedText is the text comment c1 has when the list is hashed; askedId and askedText are
    // what the lookup is asked for afterwards.
    QTest::addColumn<QString>("hashedText");
    QTest::addColumn<QString>("askedId");
    QTest::addColumn<QString>("askedText");
    QTest::newRow("same comment, same text") << "hello"
                                             << "c1"
                                             << "hello";
    QTest::newRow("same comment, edited text") << "hello"
                                               << "c1"
                                               << "hello, edited";
    QTest::newRow("a comment never hashed") << "hello"
                                            << "c2"
                                            << "hello";
    QTest::newRow("empty text") << ""
                                << "c1"
                                << "";
}

// Whatever the row, of(id, text) must equal a fresh hash of the asked text: a stored hash may
// stand in only when both id and text match, so an edited text or an unknown id falls back to
// hashing the text given.
void StoreKeysTest::scanHashesFollowTheText()
{
    QFETCH(QString, hashedText);
    QFETCH(QString, askedId);
    QFETCH(QString, askedText);
    Comment c;
    c.id = QStringLiteral("c1");
    c.text = hashedText;
    TextHashes hashes;
    hashes.add({c});
    // In the edited row the stored hash is of "hello", yet the expected value is the hash of
    // "hello, edited".
    QCOMPARE(hashes.of(askedId, askedText), TextHashes::hash(askedText));
    // Hashing the list again after an edit brings the hash of that id up to date.
    c.text = askedText;
    hashes.add({c});
    // The one-argument of looks up by id alone, so after the second add it must give the hash of
    // the new text, the empty text of the last row included.
    QCOMPARE(hashes.of(QStringLiteral("c1")), TextHashes::hash(askedText));
}

// The rows fix the cleaning rules: trim white space, drop a leading parenthesised count of digits
// (in any script) or empty brackets, drop one trailing " - YouTube", and keep brackets that hold a
// word or are never closed.
void StoreKeysTest::cleanTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("clean");
    QTest::newRow("counter and suffix") << "  (12) My video - YouTube "
                                        << "My video";
    QTest::newRow("word in brackets") << "(new) Title"
                                      << "(new) Title";
    QTest::newRow("empty brackets") << "() Title"
                                    << "Title";
    // Only one trailing suffix is removed per call, so a doubled suffix keeps one copy.
    QTest::newRow("double suffix") << "Title - YouTube - YouTube"
                                   << "Title - YouTube";
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("(\u0661\u0662) Title") << "Title";
    // Tabs and line breaks count as white space around the counter and the title.
    QTest::newRow("line breaks") << "\n(3)\tTitle\n"
                                 << "Title";
    QTest::newRow("no close") << "(12 Title"
                              << "(12 Title";
    // An Instagram post's page names its owner around the caption, which is the post's title.
    QTest::newRow("instagram caption") << "owner on Instagram: \"Weekend market\""
                                       << "Weekend market";
    // The caption runs from the quote after "on Instagram: " to the title's last quote, so an
    // owner name with spaces and the quotes inside the caption are both kept intact.
    QTest::newRow("instagram, a name with spaces and quotes in the caption")
        << "Kim Owner on Instagram: \"the \"best\" stew\""
        << "the \"best\" stew";
    // Only the caption's first line is kept, trimmed of its spaces.
    QTest::newRow("instagram, the first line") << "owner on Instagram: \"\n  First line \nsecond\""
                                               << "First line";
    // A 120-character caption comes out as 99 characters plus one ellipsis character, 100
    // characters in all.
    QTest::newRow("instagram, cut as the list of posts")
        << "owner on Instagram: \"" + QString(120, u'a') + u'"' << QString(99, u'a') + QChar(0x2026);
    // An empty caption leaves the whole title untouched rather than giving an empty title.
    QTest::newRow("instagram, no caption") << "owner on Instagram: \"\""
                                           << "owner on Instagram: \"\"";
    // A profile page title lacks the caption form and passes through unchanged.
    QTest::newRow("instagram profile") << "Owner (@owner) \u2022 Instagram photos and videos"
                                       << "Owner (@owner) \u2022 Instagram photos and videos";
}

void StoreKeysTest::cleanTitle()
{
    QFETCH(QString, title);
    QFETCH(QString, clean);
    QCOMPARE(PostKeys::cleanTitle(title), clean);
}

// QTest::qExec runs every slot and returns nonzero when any check fails, and that value becomes
// the process's exit code.
int main(int argc, char **argv)
{
    vt::test::isolateUserFolders();
    QCoreApplication app(argc, argv);
    StoreKeysTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_store_keys.moc"
