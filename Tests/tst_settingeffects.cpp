// The spam model's settings: what is read at start with which checks, what is written back, what a
// change sets off, the derived values, the keyword edits and the automatic-scan interval.
#include "JobFlagSpy.h"
#include "ModelHarness.h"
#include "StoreTestData.h"
#include "TestMain.h"

#include <QJsonArray>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>

namespace {

// One post address shared by every history test here; recentIDs, pendingIDs and markDeleted look a
// post up by this exact string, so the address given to remember and record must match it
// character for character.
const QString kPost = QStringLiteral("https://www.youtube.com/watch?v=abcdefghijk");

// Turns a QVariant into its JSON form so that setting values and the values read back from
// h.stored(), which is a QJsonObject, compare by JSON content rather than by QVariant type; an int
// 7 and the file's 7 both become the same JSON number.
QJsonValue json(const QVariant &v)
{
    return QJsonValue::fromVariant(v);
}

// How many of the spied changed(key) signals name `key`.
int changes(const QSignalSpy &spy, OwnerSettings::Key key)
{
    // Counting by key keeps the check apart from changed signals for other keys caught by the same
    // spy; for recorded keys [aiOn, sort, aiOn], changes(spy, aiOn) returns 2.
    int n = 0;
    // Each recorded emission is one argument list whose first entry is the key; the comparison
    // adds as 0 or 1.
    for (const QList<QVariant> &args : spy)
        n += args.at(0).value<OwnerSettings::Key>() == key;
    return n;
}

}   // namespace

// QtTest runs these private slots in declaration order, and each slot ending in _data supplies the
// rows for the slot of the same name without that suffix; every test builds its own ModelHarness,
// so no settings, history or signal state carries over from one test to the next.
class SettingEffectsTest : public QObject {
    Q_OBJECT
private slots:
    void emptyDefaultsWriteFourKeys();
    void readAtStart_data();
    void readAtStart();
    void consentAtStart_data();
    void consentAtStart();
    void notificationsAtStart_data();
    void notificationsAtStart();
    void thresholdIsReadOnly();
    void changesWriteBackThenAct();
    void keepDaysPurgesTheStore();
    void expiryLeavesTheWindowFree();
    void upkeepWaitsWhileHeld_data();
    void upkeepWaitsWhileHeld();
    void aiOptions_data();
    void aiOptions();
    void keywordEditsStoreAndRejudge();
    void wordsDoNotChangeWhileWorking();
    void working();
    void jobViews_data();
    void jobViews();
    void propertiesAreObservable();
    void autoScanTimeDue_data();
    void autoScanTimeDue();
};

// With no preset the model writes exactly four keys at start, each with its empty, zero or false
// value; every other setting stays out of the file and reads as its default, and the history store
// is handed its retention and text flag at start as well.
void SettingEffectsTest::emptyDefaultsWriteFourKeys()
{
    ModelHarness h;
    SpamModel &m = h.model();
    const QJsonObject stored = h.stored();
    const QStringList keys = stored.keys();
    // The keys are compared as sets because keys() gives no order worth depending on; any default
    // beyond these four appearing in the file fails here.
    QCOMPARE(QSet<QString>(keys.cbegin(), keys.cend()),
             (QSet<QString>{"vt.keywords", "vt.limit", "vt.noLikesOnly", "vt.autoScanHours"}));
    QCOMPARE(stored.value("vt.keywords"), QJsonValue(QJsonArray()));
    QCOMPARE(stored.value("vt.limit"), QJsonValue(0));
    QCOMPARE(stored.value("vt.noLikesOnly"), QJsonValue(false));
    QCOMPARE(stored.value("vt.autoScanHours"), QJsonValue(0));
    // Consent is an optional: with nothing stored it is undecided, which is not the same as a
    // stored false.
    QVERIFY(!m.ownerSettings().aiConsent().has_value());
    QVERIFY(m.ownerSettings().aiOn() && m.ownerSettings().aiAbuse() && m.ownerSettings().aiSexual()
            && m.ownerSettings().aiKeepPraise() && m.ownerSettings().builtinWords());
    QVERIFY(m.ownerSettings().scanOnOpen() && m.ownerSettings().storeText() && m.ownerSettings().flagKnownSpammers()
            && m.ownerSettings().skipUnchanged());
    // These defaults are also the values that the refused rows of readAtStart_data fall back to:
    // threshold 80, limit 0, minLikes 1, postLimit 5, keepDays 180, autoScanHours 0.
    QCOMPARE(m.ownerSettings().threshold(), 80);
    QCOMPARE(m.ownerSettings().limit(), 0);
    QCOMPARE(m.ownerSettings().sort(), SortKey(SortKey::page));
    QCOMPARE(m.ownerSettings().minLikes(), 1);
    QCOMPARE(m.ownerSettings().postLimit(), 5);
    QCOMPARE(m.ownerSettings().keepDays(), 180);
    QCOMPARE(m.ownerSettings().autoScanHours(), 0);
    // An interval of 0 means no automatic scans, so no notification permission is asked for at
    // start.
    QCOMPARE(m.autoScans().notificationRequests(), 0);
    // The history store must already hold the retention and the text flag read at start, not only
    // values pushed by later changes.
    QCOMPARE(h.store().keepDays(), 180);
    QVERIFY(h.store().storeText());
    // A freshly started model opens with post selection on and a fresh scan activity.
    QVERIFY(m.openPage().selectingPosts());
    QCOMPARE(m.openPage().scanActivity(), ScanActivity::fresh(true));
}

// Each row presets one key in the file, then checks the value the setting takes and what the file
// holds afterwards. A refused value falls back to the default yet stays in the file as it was; the
// only row whose file value changes is limit -5, which is taken as 0 and written back as 0. Types
// must match exactly, with no conversion: text "300", the fraction 2.5, the number 1 for a bool or
// a number for the sort are all refused.
void SettingEffectsTest::readAtStart_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("preset");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<QVariant>("storedAfter");   // the file's value after start

    // A list is taken only when every element is a string; one number among them refuses the whole
    // list.
    const QVariantList mixed{QStringLiteral("spam"), 3};
    // key, stored before, property, value taken, file after
    QTest::newRow("postLimit 7 ignored") << "vt.postLimit" << QVariant(7) << "postLimit" << QVariant(5) << QVariant(7);
    QTest::newRow("postLimit 10 taken") << "vt.postLimit" << QVariant(10) << "postLimit" << QVariant(10)
                                        << QVariant(10);
    QTest::newRow("limit -5 becomes 0") << "vt.limit" << QVariant(-5) << "limit" << QVariant(0) << QVariant(0);
    QTest::newRow("limit 200 taken") << "vt.limit" << QVariant(200) << "limit" << QVariant(200) << QVariant(200);
    QTest::newRow("limit text ignored") << "vt.limit" << QVariant("300") << "limit" << QVariant(0) << QVariant("300");
    QTest::newRow("limit 2.5 ignored") << "vt.limit" << QVariant(2.5) << "limit" << QVariant(0) << QVariant(2.5);
    // From these four rows threshold takes 10 through 100 inclusive and refuses 9 and 101.
    QTest::newRow("threshold 9 ignored") << "vt.threshold" << QVariant(9) << "threshold" << QVariant(80) << QVariant(9);
    QTest::newRow("threshold 101 ignored")
        << "vt.threshold" << QVariant(101) << "threshold" << QVariant(80) << QVariant(101);
    QTest::newRow("threshold 10 taken") << "vt.threshold" << QVariant(10) << "threshold" << QVariant(10)
                                        << QVariant(10);
    QTest::newRow("threshold 100 taken") << "vt.threshold" << QVariant(100) << "threshold" << QVariant(100)
                                         << QVariant(100);
    QTest::newRow("threshold as text ignored")
        << "vt.threshold" << QVariant("70") << "threshold" << QVariant(80) << QVariant("70");
    QTest::newRow("sort likes taken") << "vt.sort" << QVariant("likes") << "sort" << QVariant("likes")
                                      << QVariant("likes");
    // Only a raw sort key such as "likes" or "page" is taken; "Newest" is refused and the default
    // page order stays.
    QTest::newRow("sort Newest ignored") << "vt.sort" << QVariant("Newest") << "sort" << QVariant("page")
                                         << QVariant("Newest");
    QTest::newRow("sort as number ignored") << "vt.sort" << QVariant(1) << "sort" << QVariant("page") << QVariant(1);
    QTest::newRow("keywords taken") << "vt.keywords" << QVariant(QStringList{"b", "a"}) << "keywords"
                                    << QVariant(QStringList{"b", "a"}) << QVariant(QStringList{"b", "a"});
    QTest::newRow("keywords with a number ignored")
        << "vt.keywords" << QVariant(mixed) << "keywords" << QVariant(QStringList()) << QVariant(mixed);
    QTest::newRow("keywords as text ignored")
        << "vt.keywords" << QVariant("spam") << "keywords" << QVariant(QStringList()) << QVariant("spam");
    // keepDays refuses 100 while it takes 90, so not every value below the default of 180 passes.
    QTest::newRow("keepDays 100 ignored")
        << "vt.keepDays" << QVariant(100) << "keepDays" << QVariant(180) << QVariant(100);
    QTest::newRow("keepDays 90 taken") << "vt.keepDays" << QVariant(90) << "keepDays" << QVariant(90) << QVariant(90);
    // autoScanHours refuses 12 but takes 24; notificationsAtStart_data shows 2 refused and 6 taken
    // as well.
    QTest::newRow("autoScanHours 12 ignored")
        << "vt.autoScanHours" << QVariant(12) << "autoScanHours" << QVariant(0) << QVariant(12);
    QTest::newRow("autoScanHours 24 taken")
        << "vt.autoScanHours" << QVariant(24) << "autoScanHours" << QVariant(24) << QVariant(24);
    // minLikes refuses 0 and takes 3, so its default of 1 is the smallest value seen accepted
    // here.
    QTest::newRow("minLikes 0 ignored") << "vt.minLikes" << QVariant(0) << "minLikes" << QVariant(1) << QVariant(0);
    QTest::newRow("minLikes 3 taken") << "vt.minLikes" << QVariant(3) << "minLikes" << QVariant(3) << QVariant(3);
    QTest::newRow("noLikesOnly true taken")
        << "vt.noLikesOnly" << QVariant(true) << "noLikesOnly" << QVariant(true) << QVariant(true);
    // The number 1 is not read as true: a bool setting takes only a JSON bool.
    QTest::newRow("noLikesOnly 1 ignored")
        << "vt.noLikesOnly" << QVariant(1) << "noLikesOnly" << QVariant(false) << QVariant(1);
    QTest::newRow("builtinWords false taken")
        << "vt.builtinWords" << QVariant(false) << "builtinWords" << QVariant(false) << QVariant(false);
    QTest::newRow("builtinWords text ignored")
        << "vt.builtinWords" << QVariant("no") << "builtinWords" << QVariant(true) << QVariant("no");
    QTest::newRow("scanOnOpen false taken")
        << "vt.scanOnOpen" << QVariant(false) << "scanOnOpen" << QVariant(false) << QVariant(false);
    QTest::newRow("storeText false taken")
        << "vt.storeText" << QVariant(false) << "storeText" << QVariant(false) << QVariant(false);
    QTest::newRow("aiSexual 0 ignored") << "vt.aiSexual" << QVariant(0) << "aiSexual" << QVariant(true) << QVariant(0);
    QTest::newRow("skipUnchanged false taken")
        << "vt.skipUnchanged" << QVariant(false) << "skipUnchanged" << QVariant(false) << QVariant(false);
}

// Looks the property column up as a name of the Key enum and checks that the table row for that
// key names the same file key, so a row whose columns disagree fails before any value is compared;
// values are compared through json so numeric variant types do not matter.
void SettingEffectsTest::readAtStart()
{
    QFETCH(QString, key);
    QFETCH(QVariant, preset);
    QFETCH(QString, property);
    QFETCH(QVariant, expected);
    QFETCH(QVariant, storedAfter);
    ModelHarness h({{key, preset}});
    SpamModel &m = h.model();
    bool named = false;
    // keyToValue returns -1 and leaves named false for an unknown name; the QVERIFY stops a
    // misspelt property column before that -1 is used as a key.
    const auto setting = OwnerSettings::Key(
        QMetaEnum::fromType<OwnerSettings::Key>().keyToValue(property.toLatin1(), &named));
    QVERIFY(named);
    // row(setting).name is the file key stored for that enum value; this ties the two spellings
    // together.
    QCOMPARE(OwnerSettings::row(setting).name, key);
    QCOMPARE(json(m.ownerSettings().get(setting)), json(expected));
    QCOMPARE(h.stored().value(key), json(storedAfter));
    // storeText and keepDays are also handed to the history store; it must hold the value taken
    // (expected), not the preset, so a refused keepDays of 100 leaves the store at 180.
    if (key == QLatin1String("vt.storeText"))
        QCOMPARE(h.store().storeText(), expected.toBool());
    if (key == QLatin1String("vt.keepDays"))
        QCOMPARE(h.store().keepDays(), expected.toInt());
}

// The consent rules at start: a stored aiOn of true counts as consent and is written as
// vt.aiConsent true, even over a stored false; aiOn false alone leaves consent undecided; a stored
// consent is kept whatever aiOn says; a consent that is not a bool reads as undecided while the
// file keeps it.
void SettingEffectsTest::consentAtStart_data()
{
    QTest::addColumn<QVariant>("aiOn");      // invalid: not stored
    QTest::addColumn<QVariant>("consent");   // invalid: not stored
    QTest::addColumn<bool>("aiOnAfter");
    QTest::addColumn<QVariant>("consentAfter");    // invalid: absent
    QTest::addColumn<QVariant>("storedConsent");   // invalid: absent from the file

    // An invalid QVariant stands for absence in every column: not preset, not set, or not in the
    // file afterwards.
    const QVariant none;
    QTest::newRow("neither stored") << none << none << true << none << none;
    QTest::newRow("aiOn true") << QVariant(true) << none << true << QVariant(true) << QVariant(true);
    QTest::newRow("aiOn false") << QVariant(false) << none << false << none << none;
    QTest::newRow("consent false alone") << none << QVariant(false) << true << QVariant(false) << QVariant(false);
    QTest::newRow("aiOn true overrides consent false")
        << QVariant(true) << QVariant(false) << true << QVariant(true) << QVariant(true);
    QTest::newRow("aiOn false keeps consent true")
        << QVariant(false) << QVariant(true) << false << QVariant(true) << QVariant(true);
    // The text "yes" is not a bool, so consent reads as undecided, aiOn falls back to its default
    // of true, and the file still holds "yes" untouched.
    QTest::newRow("consent of another type") << none << QVariant("yes") << true << none << QVariant("yes");
}

// Only valid columns go into the preset, so an absent value means the key is missing from the file
// rather than stored as null.
void SettingEffectsTest::consentAtStart()
{
    QFETCH(QVariant, aiOn);
    QFETCH(QVariant, consent);
    QFETCH(bool, aiOnAfter);
    QFETCH(QVariant, consentAfter);
    QFETCH(QVariant, storedConsent);
    QVariantMap preset;
    if (aiOn.isValid())
        preset.insert("vt.aiOn", aiOn);
    if (consent.isValid())
        preset.insert("vt.aiConsent", consent);
    ModelHarness h(preset);
    SpamModel &m = h.model();
    QCOMPARE(m.ownerSettings().aiOn(), aiOnAfter);
    // Presence is compared first and the value only when present, since dereferencing an empty
    // std::optional is undefined.
    QCOMPARE(m.ownerSettings().aiConsent().has_value(), consentAfter.isValid());
    if (consentAfter.isValid())
        QCOMPARE(*m.ownerSettings().aiConsent(), consentAfter.toBool());
    // Checks both that the key is in or out of the file and, when in, its exact stored JSON value.
    QCOMPARE(h.stored().contains("vt.aiConsent"), storedConsent.isValid());
    if (storedConsent.isValid())
        QCOMPARE(h.stored().value("vt.aiConsent"), json(storedConsent));
}

// At start a stored, accepted nonzero interval asks for notification permission once; an absent
// key, 0, or the refused 2 ask for none.
void SettingEffectsTest::notificationsAtStart_data()
{
    QTest::addColumn<QVariant>("hours");
    QTest::addColumn<int>("requests");
    QTest::newRow("absent") << QVariant() << 0;
    QTest::newRow("0") << QVariant(0) << 0;
    QTest::newRow("6") << QVariant(6) << 1;
    QTest::newRow("2 is ignored") << QVariant(2) << 0;
}

void SettingEffectsTest::notificationsAtStart()
{
    QFETCH(QVariant, hours);
    QFETCH(int, requests);
    // An invalid hours value gives an empty preset, so the key is missing from the file rather
    // than stored.
    ModelHarness h(hours.isValid() ? QVariantMap{{"vt.autoScanHours", hours}} : QVariantMap{});
    QCOMPARE(h.model().autoScans().notificationRequests(), requests);
}

// The threshold is taken from the file but cannot be set: set returns false and the stored 65
// stays, and thresholds() gives that one value to each of the three categories.
void SettingEffectsTest::thresholdIsReadOnly()
{
    ModelHarness h({{"vt.threshold", 65}});
    SpamModel &m = h.model();
    QVERIFY(!m.ownerSettings().set(OwnerSettings::Key::threshold, 50));
    QCOMPARE(m.ownerSettings().threshold(), 65);
    QCOMPARE(m.ownerSettings().thresholds(), (QMap<QString, int>{{"spam", 65}, {"abuse", 65}, {"sexual", 65}}));
    // These two writes rewrite the file; the check after them shows that writing other keys leaves
    // the stored threshold as it was.
    m.ownerSettings().set(OwnerSettings::Key::aiOn, false);
    m.ownerSettings().set(OwnerSettings::Key::keepDays, 30);
    QCOMPARE(h.stored().value("vt.threshold"), QJsonValue(65));   // never rewritten
}

void SettingEffectsTest::changesWriteBackThenAct()
{
    ModelHarness h({{"vt.aiOn", false}});
    SpamModel &m = h.model();
    // Negating an optional is true only when it is empty, so consent is undecided here, as in the
    // aiOn false row of consentAtStart_data.
    QVERIFY(!m.ownerSettings().aiConsent());

    // Turning the check on is consent; turning it off again withdraws none.
    QSignalSpy changed(&m.ownerSettings(), &OwnerSettings::changed);
    // Turning aiOn on emits changed once for aiOn, sets consent to true and writes that consent to
    // the file.
    m.ownerSettings().set(OwnerSettings::Key::aiOn, true);
    QCOMPARE(changes(changed, OwnerSettings::Key::aiOn), 1);
    QCOMPARE(m.ownerSettings().aiConsent(), std::optional<bool>(true));
    QCOMPARE(h.stored().value("vt.aiConsent"), QJsonValue(true));
    // Turning it off again writes aiOn false but leaves the consent at true in memory and in the
    // file.
    m.ownerSettings().set(OwnerSettings::Key::aiOn, false);
    QCOMPARE(h.stored().value("vt.aiOn"), QJsonValue(false));
    QCOMPARE(m.ownerSettings().aiConsent(), std::optional<bool>(true));

    // A storeText change reaches the history store at once as well as the file.
    m.ownerSettings().set(OwnerSettings::Key::storeText, false);
    QVERIFY(!h.store().storeText());
    QCOMPARE(h.stored().value("vt.storeText"), QJsonValue(false));

    // A new sort is stored as its raw value and orders the open page at once, in one change.
    m.review().setComments({ModelHarness::comment("a", "x", "ok", 0), ModelHarness::comment("b", "y", "ok", 1)});
    // Likes are set on a copy afterwards: a gets 5 and b gets 0, so the likes order puts b ahead
    // of a while page order keeps a first.
    QList<Comment> list = m.review().comments();
    list[0].likeCount = 5;
    list[1].likeCount = 0;
    m.review().setComments(list);
    // The spy starts after both setComments calls, so the one commentsChanged it sees comes from
    // the sort change alone.
    QSignalSpy comments(&m.review(), &PostReview::commentsChanged);
    // set returns true for a valid raw key, stores the raw string and reorders the open page in
    // that same call.
    QVERIFY(m.ownerSettings().set(OwnerSettings::Key::sort, QStringLiteral("likes")));
    QCOMPARE(h.stored().value("vt.sort"), QJsonValue("likes"));
    QCOMPARE(comments.count(), 1);
    QCOMPARE(m.review().comments().at(0).id, QStringLiteral("b"));
    QVERIFY(!m.ownerSettings().set(OwnerSettings::Key::sort, QStringLiteral("Likes")));   // not a key: nothing happens
    QCOMPARE(m.ownerSettings().sort(), SortKey(SortKey::likes));
    // rawValue gives the string form that set takes; going back to page order puts a first again.
    m.ownerSettings().set(OwnerSettings::Key::sort, SortKey(SortKey::page).rawValue());
    QCOMPARE(m.review().comments().at(0).id, QStringLiteral("a"));

    // Notification permission only when the interval leaves 0.
    m.ownerSettings().set(OwnerSettings::Key::autoScanHours, 6);
    // Going from 6 to 24 stays above 0 and asks once in all; the later 0 and then 1 leaves 0 again
    // and makes the count 2.
    m.ownerSettings().set(OwnerSettings::Key::autoScanHours, 24);
    QCOMPARE(m.autoScans().notificationRequests(), 1);
    m.ownerSettings().set(OwnerSettings::Key::autoScanHours, 0);
    m.ownerSettings().set(OwnerSettings::Key::autoScanHours, 1);
    QCOMPARE(m.autoScans().notificationRequests(), 2);
    // The file holds the last interval set, 1.
    QCOMPARE(h.stored().value("vt.autoScanHours"), QJsonValue(1));
}

// A comment seen 60 days ago survives start under the default retention of 180 days; setting
// keepDays to 30 hands the new retention to the store and the file, and the store then expires the
// comment on its own.
void SettingEffectsTest::keepDaysPurgesTheStore()
{
    ModelHarness h;
    const QDateTime old = QDateTime::currentDateTime().addDays(-60);
    // Written before the model exists, so the model starts with the old comment already in the
    // history.
    QVERIFY(h.store().remember("youtube", kPost, {ModelHarness::comment("old", "hello")}, std::nullopt, old));
    SpamModel &m = h.model();
    QCOMPARE(h.store().recentIDs(kPost, 10), QStringList{"old"});
    m.ownerSettings().set(OwnerSettings::Key::keepDays, 30);
    // The store's retention changes as soon as set returns; only the deletion itself is waited for
    // below.
    QCOMPARE(h.store().keepDays(), 30);
    QCOMPARE(h.stored().value("vt.keepDays"), QJsonValue(30));
    QTRY_VERIFY_WITH_TIMEOUT(h.store().recentIDs(kPost, 10).isEmpty(), 60000);   // on the history's own thread
}

// An old post's 3000 comments are past the 30-day retention set below and the recent post's 5 are
// not; another connection holds the history's write lock as the expiry begins, and this test
// checks that neither the setting change nor the owner's later deletion record fails because of
// it.
void SettingEffectsTest::expiryLeavesTheWindowFree()
{
    ModelHarness h;
    const QString recent = QStringLiteral("https://www.youtube.com/watch?v=recentpost1");
    const QDateTime now = QDateTime::currentDateTime();
    QVERIFY(h.store().remember("youtube", kPost, vt::test::makePage("old", 3000), std::nullopt, now.addDays(-60)));
    QVERIFY(h.store().remember("youtube", recent, vt::test::makePage("new", 5), std::nullopt, now));
    SpamModel &m = h.model();
    // Another program is writing to the history as the expiry begins: the window does not wait
    // for it, and none of its own writes is refused for it.
    vt::test::RawDb other(h.store().path());
    // In SQLite, BEGIN IMMEDIATE takes the write lock at once, so any write the store tries before
    // the COMMIT below meets a held lock.
    QVERIFY(other.exec("BEGIN IMMEDIATE"));
    m.ownerSettings().set(OwnerSettings::Key::keepDays, 30);
    // No error may be recorded by the time set returns, even though the other connection still
    // holds the lock.
    QVERIFY2(h.store().lastError().isEmpty(), qPrintable(h.store().lastError()));
    QVERIFY(other.exec("COMMIT"));
    // The owner's deletions are recorded while the expiry goes on.
    QVERIFY2(h.store().markDeleted(ScanStore::PostKey{"youtube", recent}, {"new1"}, now),
             qPrintable(h.store().lastError()));
    // Five comments are left once the 3000 old ones expire; markDeleted marks one of the recent
    // five as deleted without removing it, so deleted is 1.
    QTRY_COMPARE_WITH_TIMEOUT(h.store().stats().comments, 5, 60000);
    QCOMPARE(h.store().stats().deleted, 1);
    // The model's own history totals follow the store's once the expiry has finished.
    QTRY_COMPARE_WITH_TIMEOUT(m.history().stats().comments, 5, 60000);
}

// Each row ages the old comment past the retention that will be in force: 200 days against the
// default 180, or 60 days against a retention of 30 set while upkeep is held.
void SettingEffectsTest::upkeepWaitsWhileHeld_data()
{
    QTest::addColumn<int>("age");        // days since the comment was seen
    QTest::addColumn<int>("keepDays");   // set while held; 0: the default retention stays
    QTest::newRow("past the default retention") << 200 << 0;
    QTest::newRow("past a retention set meanwhile") << 60 << 30;
}

// A held upkeep expires nothing, not even for a retention changed meanwhile; once started, the
// expiry runs with the retention then in force and the totals and the post list follow.
void SettingEffectsTest::upkeepWaitsWhileHeld()
{
    QFETCH(int, age);
    QFETCH(int, keepDays);
    ModelHarness h;
    const QDateTime now = QDateTime::currentDateTime();
    // Two comments on the same post, one as old as the row says and one seen now, so the expiry
    // must remove exactly one.
    QVERIFY(
        h.store().remember("youtube", kPost, {ModelHarness::comment("old", "hello")}, std::nullopt, now.addDays(-age)));
    QVERIFY(h.store().remember("youtube", kPost, {ModelHarness::comment("new", "hi")}, std::nullopt, now));
    // Two listed posts: one scanned now, one last scanned as long ago as the old comment.
    const QString gone = QStringLiteral("https://www.youtube.com/watch?v=expiredpost");
    // Two listed posts: the one under kPost scanned now, and a second scanned as long ago as the
    // old comment, which upkeep should drop from the list.
    for (const auto &[url, at] : {std::pair{kPost, now}, std::pair{gone, now.addDays(-age)}}) {
        ScanStore::Post post;
        post.site = QStringLiteral("youtube");
        post.url = url;
        post.title = url.right(11);
        post.scannedAt = at;
        post.total = 1;
        QVERIFY(h.store().record(post));
    }
    SpamModel &m = h.model();
    // Upkeep is held before the catalog loads, so the list below shows both posts as they were
    // before any expiry.
    m.holdUpkeep();
    m.catalog().loadHistory();
    QCOMPARE(m.catalog().rows().size(), 2);
    if (keepDays > 0)
        m.ownerSettings().set(OwnerSettings::Key::keepDays, keepDays);
    // The history's thread would have had its turn by now.
    QTest::qWait(300);
    // Both comments are still there after the wait, so neither holding nor a retention change made
    // meanwhile expired anything.
    QCOMPARE(h.store().recentIDs(kPost, 10).size(), 2);
    // Starting upkeep runs the expiry with the retention now in force, 180 or 30, which removes
    // the old comment and the old post.
    m.startUpkeep();
    QTRY_COMPARE_WITH_TIMEOUT(h.store().recentIDs(kPost, 10), QStringList{"new"}, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(m.history().stats().comments, 1, 60000);
    // The catalog follows the expiry: only the post scanned now stays listed.
    QCOMPARE(m.catalog().rows().size(), 1);
    QCOMPARE(m.catalog().rows().first().url, kPost);
}

// aiOptions lists abuse and sexual when each is on. The key always begins with spam, adds abuse
// and sexual when on, and adds keepPraise only when both abuse and keep-praise are on: abuse off
// with keep-praise on gives "spam,sexual", and both categories off gives "spam".
void SettingEffectsTest::aiOptions_data()
{
    QTest::addColumn<bool>("abuse");
    QTest::addColumn<bool>("sexual");
    QTest::addColumn<bool>("keepPraise");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("key");
    QTest::newRow("defaults") << true << true << true << QStringList{"abuse", "sexual"}
                              << "spam,abuse,sexual,keepPraise";
    QTest::newRow("abuse off, keep-praise on") << false << true << true << QStringList{"sexual"} << "spam,sexual";
    QTest::newRow("abuse off, keep-praise off") << false << true << false << QStringList{"sexual"} << "spam,sexual";
    QTest::newRow("sexual off") << true << false << true << QStringList{"abuse"} << "spam,abuse,keepPraise";
    QTest::newRow("keep-praise off") << true << true << false << QStringList{"abuse", "sexual"} << "spam,abuse,sexual";
    QTest::newRow("both off") << false << false << true << QStringList() << "spam";
}

// Each switch is set separately on a fresh model; the file check covers only vt.aiAbuse, as one
// example of these switches being written back.
void SettingEffectsTest::aiOptions()
{
    QFETCH(bool, abuse);
    QFETCH(bool, sexual);
    QFETCH(bool, keepPraise);
    QFETCH(QStringList, options);
    QFETCH(QString, key);
    ModelHarness h;
    SpamModel &m = h.model();
    m.ownerSettings().set(OwnerSettings::Key::aiAbuse, abuse);
    m.ownerSettings().set(OwnerSettings::Key::aiSexual, sexual);
    m.ownerSettings().set(OwnerSettings::Key::aiKeepPraise, keepPraise);
    QCOMPARE(m.ownerSettings().aiOptions(), options);
    QCOMPARE(m.ownerSettings().aiOptionsKey(), key);
    QCOMPARE(h.stored().value("vt.aiAbuse"), QJsonValue(abuse));
}

// A two-comment page is in the history, recorded as a post and open in review with the page marked
// scanned, so a keyword edit can re-judge it and the new verdict can reach the history and its
// totals.
void SettingEffectsTest::keywordEditsStoreAndRejudge()
{
    ModelHarness h;
    SpamModel &m = h.model();
    const QList<Comment> page{ModelHarness::comment("c1", "buy eggs today", "ok", 0),
                              ModelHarness::comment("c2", "nice video", "ok", 1)};
    QVERIFY(h.store().remember("youtube", kPost, page, std::nullopt, QDateTime::currentDateTime()));
    ScanStore::Post post;
    post.site = "youtube";
    post.url = kPost;
    post.scannedAt = QDateTime::currentDateTime();
    QVERIFY(h.store().record(post));
    m.review().setComments(page);
    m.openPage().markScanned({.page = ScanStore::PostKey{"youtube", kPost}});

    // The text splits at commas and line breaks and each word is trimmed; a tab inside a word is
    // kept, the single letter x is dropped, and the list comes out sorted: eggs, ham and tab and,
    // spam. The word eggs then turns c1, "buy eggs today", into spam with the reason custom:eggs.
    m.addKeywords(QStringLiteral(" spam , eggs\nx ,\r\nham\tand"));
    QCOMPARE(m.ownerSettings().keywords(), (QStringList{"eggs", "ham\tand", "spam"}));
    QCOMPARE(h.stored().value("vt.keywords"), QJsonValue(QJsonArray{"eggs", "ham\tand", "spam"}));
    QCOMPARE(m.review().comments().at(0).state, QStringLiteral("spam"));
    QCOMPARE(m.review().comments().at(0).reason, QStringLiteral("custom:eggs"));
    // The new verdict reached the history and the totals.
    QCOMPARE(h.store().pendingIDs(kPost), QStringList{"c1"});
    QTRY_COMPARE_WITH_TIMEOUT(m.history().stats().flagged, 1, 30000);

    // Adding what is there already still stores and stays sorted without duplicates.
    m.addKeywords(QStringLiteral("eggs, Spam"));
    // eggs is already there and is not doubled, while Spam differs from spam only in case and is
    // added; the order is by character code, so Spam sorts ahead of eggs.
    QCOMPARE(m.ownerSettings().keywords(), (QStringList{"Spam", "eggs", "ham\tand", "spam"}));

    // Removing a word that is not in the list still stores the list and re-judges.
    h.settings().setValue("vt.keywords", QStringList{"tampered"});
    m.removeKeyword(QStringLiteral("absent"));
    QCOMPARE(h.stored().value("vt.keywords"), QJsonValue(QJsonArray{"Spam", "eggs", "ham\tand", "spam"}));
    // Removing eggs clears c1 back to ok, takes it off the pending list and brings the flagged
    // total back to 0.
    m.removeKeyword(QStringLiteral("eggs"));
    QCOMPARE(m.review().comments().at(0).state, QStringLiteral("ok"));
    QVERIFY(h.store().pendingIDs(kPost).isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(m.history().stats().flagged, 0, 30000);
}

// A keyword set while a scan job runs leaves the scanned comment ok; after the scan ends, with the
// page marked unscanned, setting the same keyword leaves it ok as well.
void SettingEffectsTest::wordsDoNotChangeWhileWorking()
{
    ModelHarness h;
    SpamModel &m = h.model();
    m.review().setComments({ModelHarness::comment("c1", "buy eggs today")});
    m.openPage().markScanned({});
    m.jobs().set(JobState::Job::scan, true);
    m.ownerSettings().set(OwnerSettings::Key::keywords, QStringList{"eggs"});
    QCOMPARE(m.review().comments().at(0).state, QStringLiteral("ok"));
    m.jobs().set(JobState::Job::scan, false);
    m.openPage().markUnscanned();
    m.ownerSettings().set(OwnerSettings::Key::keywords, QStringList{"eggs"});
    QCOMPARE(m.review().comments().at(0).state, QStringLiteral("ok"));
}

// working is on while any of the jobs set here is on and announces only when it turns on or off;
// starting removal over a running discovery and ending discovery first keep it on, so its spy
// counts exactly two changes.
void SettingEffectsTest::working()
{
    ModelHarness h;
    SpamModel &m = h.model();
    JobFlagSpy spy(m.jobs(), &JobState::working);
    QVERIFY(!m.jobs().working());
    m.jobs().set(JobState::Job::discovery, true);
    QVERIFY(m.jobs().working());
    m.jobs().set(JobState::Job::removal, true);   // already working: no second change
    QCOMPARE(spy.count(), 1);
    m.jobs().set(JobState::Job::discovery, false);
    QVERIFY(m.jobs().working());
    m.jobs().set(JobState::Job::removal, false);
    QVERIFY(!m.jobs().working());
    QCOMPARE(spy.count(), 2);
    m.jobs().set(JobState::Job::queue, true);
    m.jobs().set(JobState::Job::scan, true);
    QVERIFY(m.jobs().working());
    // Setting job flags by hand flags no comments as spam.
    QVERIFY(m.review().spam().isEmpty());
}

void SettingEffectsTest::jobViews_data()
{
    // Steps: "<flag>+" or "<flag>-". Expected: the flags left on, then how often each announced a
    // change (scanning, busy, touring, findingPosts, working, preparing, aiChecking).
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("on");
    QTest::addColumn<QList<int>>("changes");
    // touring turns on and off once and so does scanning inside it, making 2 changes for each;
    // working turns on at the first start and off at the last end, which is 2 as well.
    QTest::newRow("a queue runs a scan") << QStringList{"touring+", "scanning+", "scanning-", "touring-"}
                                         << QStringList{} << QList<int>{2, 0, 2, 0, 2, 0, 0};
    // The queue ends while its scan still runs: touring turns on and off (2), scanning only turns
    // on (1), and working only turns on (1) since scanning keeps it on.
    QTest::newRow("a queue ends before its scan") << QStringList{"touring+", "scanning+", "touring-"}
                                                  << QStringList{"scanning"} << QList<int>{1, 0, 2, 0, 1, 0, 0};
    QTest::newRow("a queue over a running scan") << QStringList{"scanning+", "touring+", "scanning-"}
                                                 << QStringList{"touring"} << QList<int>{2, 0, 1, 0, 1, 0, 0};
    QTest::newRow("a discovery over a deletion") << QStringList{"busy+", "findingPosts+", "busy-", "findingPosts-"}
                                                 << QStringList{} << QList<int>{0, 2, 0, 2, 2, 0, 0};
    QTest::newRow("started twice, ended twice") << QStringList{"scanning+", "scanning+", "scanning-", "scanning-"}
                                                << QStringList{} << QList<int>{2, 0, 0, 0, 2, 0, 0};
    // Ending a flag that is not on announces nothing.
    QTest::newRow("ending what does not run")
        << QStringList{"busy-", "touring-", "aiChecking-"} << QStringList{} << QList<int>{0, 0, 0, 0, 0, 0, 0};
    // preparing turns on and off before the scan starts without changing working; working changes
    // only with the scan, 2 times.
    QTest::newRow("a scan waits, then asks the AI")
        << QStringList{"preparing+", "preparing-", "scanning+", "aiChecking+", "aiChecking-", "scanning-"}
        << QStringList{} << QList<int>{2, 0, 0, 0, 2, 2, 2};
    // Leaving preparing, which is not on, announces nothing; the AI phase left on after the scan
    // ends does not keep working on, so working changes 2 times.
    QTest::newRow("the AI pass left running") << QStringList{"scanning+", "aiChecking+", "preparing-", "scanning-"}
                                              << QStringList{"aiChecking"} << QList<int>{2, 0, 0, 0, 2, 0, 1};
}

// One spy per flag watches every step, then each flag's final state and change count are compared
// with the row; preparing and aiChecking are phases entered and left, and the other four are jobs
// set on or off.
void SettingEffectsTest::jobViews()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, on);
    QFETCH(QList<int>, changes);
    ModelHarness h;
    SpamModel &m = h.model();
    const QStringList names{"scanning", "busy", "touring", "findingPosts", "working", "preparing", "aiChecking"};
    const QList<JobFlagSpy::Flag> flags{&JobState::scanning,     &JobState::busy,    &JobState::touring,
                                        &JobState::findingPosts, &JobState::working, &JobState::preparing,
                                        &JobState::aiChecking};
    QList<std::shared_ptr<JobFlagSpy>> spies;
    for (const JobFlagSpy::Flag flag : flags)
        spies.append(std::make_shared<JobFlagSpy>(m.jobs(), flag));
    for (const QString &step : steps) {
        const bool up = step.endsWith(u'+');
        // chopped(1) drops the trailing + or - to leave the flag name.
        const QString flag = step.chopped(1);
        if (flag == "scanning")
            m.jobs().set(JobState::Job::scan, up);
        else if (flag == "busy")
            m.jobs().set(JobState::Job::removal, up);
        else if (flag == "touring")
            m.jobs().set(JobState::Job::queue, up);
        else if (flag == "findingPosts")
            m.jobs().set(JobState::Job::discovery, up);
        else if (flag == "preparing")
            up ? m.jobs().setPhase(JobState::Phase::preparing) : m.jobs().leavePhase(JobState::Phase::preparing);
        else if (flag == "aiChecking")
            up ? m.jobs().setPhase(JobState::Phase::ai) : m.jobs().leavePhase(JobState::Phase::ai);
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        // working is expected on when any flag is left on except the AI phase alone, as the rows
        // "the AI pass left running" and "a queue ends before its scan" show.
        const bool expected = names.at(i) == "working" ? !on.isEmpty() && on != QStringList{"aiChecking"}
                                                       : on.contains(names.at(i));
        // Calls each JobState getter through its member pointer, so one loop checks all seven
        // flags.
        QCOMPARE((m.jobs().*flags.at(i))(), expected);
        QCOMPARE(int(spies.at(i)->count()), changes.at(i));
    }
}

void SettingEffectsTest::propertiesAreObservable()
{
    // Views and the agent bind by property name: every property reads and announces its changes
    // (or never changes).
    ModelHarness h;
    SpamModel &m = h.model();
    const QMetaObject *meta = m.metaObject();
    // Starting at propertyOffset skips the properties inherited from QObject and checks only the
    // model's own.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        // Each property must read a valid value, and must announce its changes or be constant, for
        // bindings by name to work.
        QVERIFY2(p.read(&m).isValid(), p.name());
        QVERIFY2(p.hasNotifySignal() || p.isConstant(), p.name());
    }
    SiteInfo info;
    info.site = QStringLiteral("youtube");
    m.openPage().setInfo(info);
    // The page info set is read back whole as a present optional.
    QCOMPARE(m.openPage().info(), std::optional<SiteInfo>(info));
    QSignalSpy removal(&m.removalJob(), &RemovalJob::progressChanged);
    m.removalJob().setProgress(RemovalJob::Progress{1, 4});
    m.removalJob().setProgress(RemovalJob::Progress{1, 4});
    // Setting the same progress twice announces it only once.
    QCOMPARE(removal.count(), 1);
}

// Six hours are 21600 seconds: 21599 seconds ago is not due and 21600 is, so the interval's end
// counts as over. A last scan an hour in the future counts as due, and an interval of 0 is never
// due, even 90000 seconds late.
void SettingEffectsTest::autoScanTimeDue_data()
{
    QTest::addColumn<int>("hours");
    QTest::addColumn<QVariant>("lastAgo");   // seconds before now; negative: in the future; invalid: never
    QTest::addColumn<bool>("due");
    QTest::newRow("off") << 0 << QVariant() << false;
    QTest::newRow("never scanned") << 6 << QVariant() << true;
    QTest::newRow("interval not over") << 6 << QVariant(6 * 3600 - 1) << false;
    QTest::newRow("interval over") << 6 << QVariant(6 * 3600) << true;
    QTest::newRow("one hour") << 1 << QVariant(3601) << true;
    QTest::newRow("clock set back") << 24 << QVariant(-3600) << true;
    QTest::newRow("off even when late") << 0 << QVariant(90000) << false;
}

void SettingEffectsTest::autoScanTimeDue()
{
    QFETCH(int, hours);
    QFETCH(QVariant, lastAgo);
    QFETCH(bool, due);
    const QDateTime now = QDateTime::currentDateTime();
    QVariantMap preset{{"vt.autoScanHours", hours}};
    if (lastAgo.isValid())
        preset.insert("vt.lastAutoScan", now.addSecs(-lastAgo.toLongLong()));
    ModelHarness h(preset);
    QCOMPARE(h.model().ownerSettings().autoScanTimeDue(now), due);
}

int main(int argc, char **argv)
{
    // Runs before the application object exists and before any test builds a model or settings
    // store.
    vt::test::isolateUserFolders();
    QCoreApplication app(argc, argv);
    SettingEffectsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settingeffects.moc"
