// The typed settings store: values keep their type through the file, values of the wrong
// type fall back to the default, and a damaged file keeps what still parses.
#include "Base/AppSettings.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// QVERIFY in a helper returns only from the helper; the failure is still recorded against the
// running test.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A file that cannot be opened reads as empty, so a missing file and an empty one compare the
// same.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}   // namespace

// Each test takes a fresh path in its own numbered folder under one temporary directory, and reads
// results through a fresh store on a copy of the file so nothing held in a store's memory can hide
// what actually reached the disk.
class SettingsTest : public QObject {
    Q_OBJECT
private:
    // Lives as long as the test object, so every path stays valid across all test functions and is
    // removed afterwards.
    QTemporaryDir m_dir;
    // Numbers the folders s1, s2 and so on, so no test meets another's file, lock or leftovers.
    int m_serial = 0;
    // A copy under a fresh name is read from disk by a store that never wrote it.
    QString freshPath() { return m_dir.filePath(QStringLiteral("s%1/settings.json").arg(++m_serial)); }
    // Copies into a new numbered folder, so the store reading the copy has never seen this file
    // before.
    QString copyToFresh(const QString &path)
    {
        const QString to = freshPath();
        QDir().mkpath(QFileInfo(to).absolutePath());
        QFile::copy(path, to);
        return to;
    }

private slots:
    void sharedStoreLivesInTheConfigFolder()
    {
        // The default path sits under XDG_CONFIG_HOME, so the shared store writes inside the
        // folder the environment names.
        QCOMPARE(AppSettings::defaultPath(),
                 qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Veltrane/settings.json"));
        QVERIFY(AppSettings::shared().setValue(QStringLiteral("vt.test"), true));
        QVERIFY(QFile::exists(AppSettings::defaultPath()));
        // Removing the key leaves the shared store as it was found.
        QVERIFY(AppSettings::shared().remove(QStringLiteral("vt.test")));
    }

    // Writes eight values of different types and removes one, then reads them from a copy through
    // a store that never wrote them, so each type must survive the JSON file itself.
    void typesSurviveTheFile()
    {
        const QString path = freshPath();
        const QDateTime when = QDateTime::fromString(QStringLiteral("2026-03-04T05:06:07.089Z"), Qt::ISODateWithMs);
        {
            AppSettings s(path);
            QSignalSpy spy(&s, &AppSettings::changed);
            QVERIFY(s.setValue(QStringLiteral("vt.bool"), false));
            QVERIFY(s.setValue(QStringLiteral("vt.int"), 80));
            // 1 shifted left 40 does not fit in an int, so it checks that 64-bit integers keep
            // every digit.
            QVERIFY(s.setValue(QStringLiteral("vt.big"), qint64(1) << 40));
            QVERIFY(s.setValue(QStringLiteral("vt.double"), 0.25));
            // Non-Latin text followed by the word true must stay a string and never be read as a
            // bool.
            QVERIFY(s.setValue(QStringLiteral("vt.string"), QStringLiteral("카지노 true")));
            QVERIFY(s.setValue(QStringLiteral("vt.list"), QStringList{QStringLiteral("a"), QStringLiteral("b")}));
            QVERIFY(s.setValue(QStringLiteral("vt.date"), when));
            QVERIFY(s.setValue(QStringLiteral("vt.gone"), 1));
            QVERIFY(s.remove(QStringLiteral("vt.gone")));
            // Nine changes are eight setValue calls and one remove, each announced once with its
            // key; the last names the removed key.
            QCOMPARE(spy.count(), 9);
            QCOMPARE(spy.last().at(0).toString(), QStringLiteral("vt.gone"));
        }
        // Written through: readable from a copy of the file without any further sync.
        AppSettings r(copyToFresh(path));
        // The bool comes back typed as Bool, not as a number or a string.
        QCOMPARE(r.value(QStringLiteral("vt.bool")).typeId(), QMetaType::Bool);
        QCOMPARE(r.boolValue(QStringLiteral("vt.bool"), true), false);
        QCOMPARE(r.intValue(QStringLiteral("vt.int"), 0), 80);
        QCOMPARE(r.value(QStringLiteral("vt.big")).toLongLong(), qint64(1) << 40);
        QCOMPARE(r.doubleValue(QStringLiteral("vt.double"), 0), 0.25);
        QCOMPARE(r.stringValue(QStringLiteral("vt.string")), QStringLiteral("카지노 true"));
        QCOMPARE(r.stringList(QStringLiteral("vt.list")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        // dateValue gives an optional; the date comes back equal, milliseconds included.
        QCOMPARE(r.dateValue(QStringLiteral("vt.date")), std::optional<QDateTime>(when));
        QVERIFY(!r.contains(QStringLiteral("vt.gone")));
        // The file itself is plain JSON.
        QVERIFY(QJsonDocument::fromJson(readFile(path)).isObject());
    }

    // Values with no JSON type of their own are kept in the form the file holds: an address and
    // bytes come back as plain strings, a variant list as a list. NaN, infinity and an invalid
    // date have no form in the file and are refused.
    void valuesReadBackAsTheFileKeepsThem_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("read");   // invalid: refused
        QTest::newRow("address") << QVariant(QUrl(QStringLiteral("https://www.youtube.com/watch?v=a")))
                                 << QVariant(QStringLiteral("https://www.youtube.com/watch?v=a"));
        QTest::newRow("bytes") << QVariant(QByteArray("abc")) << QVariant(QStringLiteral("abc"));
        QTest::newRow("list of variants") << QVariant(QVariantList{QStringLiteral("a"), QStringLiteral("b")})
                                          << QVariant(QVariantList{QStringLiteral("a"), QStringLiteral("b")});
        QTest::newRow("not a number") << QVariant(qQNaN()) << QVariant();
        QTest::newRow("infinite") << QVariant(qInf()) << QVariant();
        QTest::newRow("invalid date") << QVariant(QDateTime()) << QVariant();
    }

    void valuesReadBackAsTheFileKeepsThem()
    {
        QFETCH(QVariant, value);
        QFETCH(QVariant, read);
        const QString path = freshPath();
        AppSettings s(path);
        QVERIFY(s.setValue(QStringLiteral("vt.before"), 1));
        // setValue's result tells whether the value was kept; a refused value must not disturb the
        // key written before it.
        QCOMPARE(s.setValue(QStringLiteral("vt.k"), value), read.isValid());
        AppSettings r(copyToFresh(path));
        // Both the writing store's memory and a fresh reader must agree, so a refused value is
        // never kept in memory either.
        for (const AppSettings *store : {&s, &r}) {
            QCOMPARE(store->contains(QStringLiteral("vt.k")), read.isValid());
            QCOMPARE(store->value(QStringLiteral("vt.k")), read);
            QCOMPARE(store->intValue(QStringLiteral("vt.before"), 0), 1);
        }
    }

    // Two stores on one file: each write keeps the keys the other wrote, and each store reads the
    // other's writes without any reload call.
    void twoStoresOnOneFileKeepEachOthersKeys()
    {
        const QString path = freshPath();
        AppSettings a(path);
        AppSettings b(path);
        QVERIFY(a.setValue(QStringLiteral("vt.a"), 1));
        QCOMPARE(b.intValue(QStringLiteral("vt.a"), 0), 1);
        // A value of a different length changes the file's size, unlike
        // alternatingStoresSeeEveryWrite, where every value has the same size.
        QVERIFY(b.setValue(QStringLiteral("vt.b"), QStringLiteral("a longer value so the size differs")));
        QVERIFY(a.setValue(QStringLiteral("vt.c"), true));
        AppSettings r(copyToFresh(path));
        QStringList keys = r.keys();
        keys.sort();
        QCOMPARE(keys, (QStringList{"vt.a", "vt.b", "vt.c"}));
    }

    void alternatingStoresSeeEveryWrite()
    {
        // Values of one size written within the file time's resolution: only the content tells them apart.
        const QString path = freshPath();
        AppSettings a(path);
        AppSettings b(path);
        // Each value is 1000 plus i, always four digits, so every write leaves the file the same
        // size; 300 rounds end at 1299.
        for (int i = 0; i < 300; ++i) {
            QVERIFY(a.setValue(QStringLiteral("vt.a"), 1000 + i));
            QCOMPARE(b.intValue(QStringLiteral("vt.a"), 0), 1000 + i);
            QVERIFY(b.setValue(QStringLiteral("vt.b"), 1000 + i));
            QCOMPARE(a.intValue(QStringLiteral("vt.b"), 0), 1000 + i);
        }
        AppSettings r(copyToFresh(path));
        QCOMPARE(r.intValue(QStringLiteral("vt.a"), 0), 1299);
        QCOMPARE(r.intValue(QStringLiteral("vt.b"), 0), 1299);
    }

    // Two separate writer programs, tagged x and y, write to one file at the same time; afterwards
    // each numbered key vt.<tag>.<i> must hold i and vt.<tag> must hold the last round, so any
    // write that overwrote another's keys would show up as a lost number.
    void twoCopiesLoseNoWrite()
    {
        const QString path = freshPath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        {
            AppSettings s(path);
            QVERIFY(s.setValue(QStringLiteral("vt.before"), QStringLiteral("kept")));
        }
        const int rounds = 150;
        QList<QProcess *> copies;
        for (const char *tag : {"x", "y"}) {
            auto *p = new QProcess(this);
            p->start(QStringLiteral(VT_BINARY_DIR "/settings_writer"), {path, tag, QString::number(rounds)});
            copies.append(p);
        }
        for (QProcess *p : copies) {
            QByteArray said;
            // Reads until ready has been seen, since output may arrive in pieces.
            while (!said.contains("ready")) {
                QVERIFY2(p->waitForReadyRead(60000), said.constData());
                said += p->readAllStandardOutput();
            }
        }
        // go is sent only after both writers are ready, so their writes overlap rather than run
        // one after the other.
        for (QProcess *p : copies)
            p->write("go\n");
        for (QProcess *p : copies)
            QVERIFY(p->waitForBytesWritten(60000));
        for (QProcess *p : copies) {
            QVERIFY(p->waitForFinished(120000));
            const QByteArray said = p->readAllStandardOutput();
            // A writer passes only with exit code 0 and done in its output; otherwise its output
            // and errors are shown.
            QVERIFY2(p->exitCode() == 0 && said.contains("done"), (said + p->readAllStandardError()).constData());
        }
        qDeleteAll(copies);

        AppSettings r(copyToFresh(path));
        QCOMPARE(r.stringValue(QStringLiteral("vt.before")), QStringLiteral("kept"));
        for (const QString &tag : {QStringLiteral("vt.x"), QStringLiteral("vt.y")}) {
            // With 150 rounds counting from 0, the last value written under each tag is 149.
            QCOMPARE(r.intValue(tag, -1), rounds - 1);
            QStringList lost;
            for (int i = 0; i < rounds; ++i) {
                if (r.intValue(tag + QLatin1Char('.') + QString::number(i), -1) != i)
                    lost.append(QString::number(i));
            }
            QVERIFY2(lost.isEmpty(), qPrintable(tag + QStringLiteral(" lost ") + lost.join(QLatin1Char(' '))));
        }
        // Nothing but the file is left behind (no lock, no temporary file).
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"settings.json"});
    }

    // Values written aside read back at once and reach the file by themselves, in the order
    // given, beside other writes of this store and of another copy, and before the store goes.
    // Steps: "aside <key> <n>" (the value reads back at once), "set <key> <n>", "other <key> <n>"
    // (another copy writes), "lock" / "unlock" (another copy holds the file's lock), "block" /
    // "unblock" (a folder where the file should be), "absent <key>" (not in the file yet),
    // "landed <key> <n>" (in the file, without waiting for the end), "said" (the store says why
    // its write failed), "end" (the store goes).
    void valuesWrittenAside_data()
    {
        // Each row is replayed one step at a time by valuesWrittenAside; the map is the whole file
        // once the store is gone, compared with nothing else in it.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QVariantMap>("file");   // the file in the end
        QTest::newRow("read back at once, in the file before the store goes")
            << QStringList{"aside vt.a 1", "end"} << QVariantMap{{"vt.a", 1}};
        QTest::newRow("in the file by itself")
            << QStringList{"aside vt.a 1", "landed vt.a 1"} << QVariantMap{{"vt.a", 1}};
        QTest::newRow("the later of two wins")
            << QStringList{"aside vt.a 1", "aside vt.a 2", "end"} << QVariantMap{{"vt.a", 2}};
        QTest::newRow("a value set after wins") << QStringList{"aside vt.a 1", "set vt.a 2", "aside vt.b 3", "end"}
                                                << QVariantMap{{"vt.a", 2}, {"vt.b", 3}};
        QTest::newRow("a value given aside after one set wins")
            << QStringList{"set vt.a 1", "aside vt.a 2", "end"} << QVariantMap{{"vt.a", 2}};
        QTest::newRow("another copy's keys stay") << QStringList{"aside vt.a 1", "other vt.b 2", "aside vt.c 3", "end"}
                                                  << QVariantMap{{"vt.a", 1}, {"vt.b", 2}, {"vt.c", 3}};
        // Holding path.lock from this process keeps vt.b out of the file while the aside value
        // already reads back; once the lock is released vt.b lands on its own.
        QTest::newRow("waits for another copy's lock, then lands")
            << QStringList{"set vt.a 1",  "lock",   "aside vt.a 2", "aside vt.b 3",
                           "absent vt.b", "unlock", "landed vt.b 3"}
            << QVariantMap{{"vt.a", 2}, {"vt.b", 3}};
        // A folder in the file's place makes the aside write fail; the failure is said and vt.a is
        // dropped, and after the folder is gone the next aside write lands with only vt.b.
        QTest::newRow("a write that fails is said and dropped, the next one lands")
            << QStringList{"block", "aside vt.a 1", "said", "absent vt.a", "unblock", "aside vt.b 2", "end"}
            << QVariantMap{{"vt.b", 2}};
        // The value given again while the failing write was on its way is the owner's newer word,
        // even where it equals what failed.
        QTest::newRow("a value given again during a write that fails lands with the next one")
            << QStringList{"block",        "lock",         "aside vt.a 1",
                           "aside vt.a 2", "aside vt.a 1", "unblock-when-said",
                           "unlock",       "landed vt.a 1"}
            << QVariantMap{{"vt.a", 1}};
    }
    void valuesWrittenAside()
    {
        QFETCH(QStringList, steps);
        QFETCH(QVariantMap, file);
        const QString path = freshPath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        // Parses the file as it is on disk at each call, without going through any store.
        const auto inFile = [&] { return QJsonDocument::fromJson(readFile(path)).object().toVariantMap(); };
        auto store = std::make_unique<AppSettings>(path);
        // Held by this process; resetting it destroys the QLockFile, which releases the lock.
        std::unique_ptr<QLockFile> held;
        for (const QString &step : std::as_const(steps)) {
            const QStringList words = step.split(u' ');
            const QString verb = words.first();
            const QString key = words.value(1);
            const int n = words.value(2).toInt();
            if (verb == "aside") {
                // An aside value must read back and be listed at once, whether or not the file has
                // it yet.
                store->setValueAside(key, n);
                QCOMPARE(store->intValue(key, -1), n);
                QVERIFY(store->keys().contains(key));
            } else if (verb == "set") {
                QVERIFY(store->setValue(key, n));
            } else if (verb == "other") {
                // A temporary second store writes straight to the file and is gone before the next
                // step.
                QVERIFY(AppSettings(path).setValue(key, n));
            } else if (verb == "lock") {
                held = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
                // tryLock(0) does not wait, so the row fails if the lock cannot be taken at once.
                QVERIFY(held->tryLock(0));
            } else if (verb == "unlock") {
                held.reset();
            } else if (verb == "block") {
                // A folder with a child now stands where the file was, so writing the file at that
                // path fails.
                QFile::remove(path);
                QVERIFY(QDir().mkpath(path + QStringLiteral("/in-the-way")));
            } else if (verb == "unblock") {
                QVERIFY(QDir(path).removeRecursively());
            } else if (verb == "unblock-when-said") {
                // Once the failure is said, before the next write starts.
                QObject::connect(store.get(), &AppSettings::saveErrorChanged, store.get(), [&store, path] {
                    if (!store->saveError().isEmpty())
                        QDir(path).removeRecursively();
                });
            } else if (verb == "absent") {
                QVERIFY(!inFile().contains(key));
            } else if (verb == "landed") {
                // Polls the file itself until the value lands, then waits for the store to finish
                // writing before the next step.
                QTRY_COMPARE_WITH_TIMEOUT(inFile().value(key).toInt(), n, 30000);
                QTRY_VERIFY_WITH_TIMEOUT(!store->writingAside(), 30000);
            } else if (verb == "said") {
                QTRY_VERIFY_WITH_TIMEOUT(!store->writingAside(), 30000);
                // The error names the file's path.
                QVERIFY2(store->saveError().contains(path), qPrintable(store->saveError()));
                // Dropped, as a value setValue() could not write is never taken.
                QVERIFY(!store->contains(key));
            } else if (verb == "end") {
                // Destroying the store must bring every aside value into the file first, as the
                // first row checks.
                store.reset();
            } else {
                QFAIL(qPrintable("unknown step " + step));
            }
        }
        // Does nothing if end already ran; either way the store is gone before the file is
        // checked.
        store.reset();
        QCOMPARE(inFile(), file);
        // Nothing but the file is left behind (no lock, no temporary file).
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"settings.json"});
    }

    // What the application's own store was given aside is in the file when the program ends,
    // whether a quit ended its event loop or it returned at once.
    void valuesWrittenAsideOutliveTheProgram_data()
    {
        // The writer program ends either by quitting its event loop or by returning from main at
        // once.
        QTest::addColumn<QString>("end");
        QTest::newRow("a quit") << "quit";
        QTest::newRow("main returns") << "return";
    }
    void valuesWrittenAsideOutliveTheProgram()
    {
        QFETCH(QString, end);
        QTemporaryDir config;
        QProcess writer;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The writer's shared store then lands inside this temporary folder, where the file is
        // read below.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        writer.setProcessEnvironment(env);
        const int rounds = 40;
        // The checks below expect the writer to have given each vt.aside.<i> the value i aside,
        // for i from 0 to 39.
        writer.start(QStringLiteral(VT_BINARY_DIR "/settings_writer"), {"aside", QString::number(rounds), end});
        QVERIFY(writer.waitForFinished(120000));
        const QByteArray said = writer.readAllStandardOutput();
        QVERIFY2(writer.exitCode() == 0 && said.contains("done"), (said + writer.readAllStandardError()).constData());
        const QVariantMap file =
            QJsonDocument::fromJson(readFile(config.filePath("Veltrane/settings.json"))).object().toVariantMap();
        QStringList lost;
        for (int i = 0; i < rounds; ++i) {
            if (file.value(QStringLiteral("vt.aside.%1").arg(i)) != QVariant(i))
                lost << QString::number(i);
        }
        QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("lost ") + lost.join(u' ')));
    }

    // Each row puts key k in the file with a value of the wrong type for the chosen reader, which
    // must then return the default it was given. A date is read only from an object tagged $date,
    // so a plain date string is refused, and 1e12 does not fit in an int.
    void wrongTypesFallBack_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("reader");
        QTest::newRow("bool as string") << QByteArray("{\"k\": \"true\"}") << "bool";
        QTest::newRow("bool as number") << QByteArray("{\"k\": 1}") << "bool";
        QTest::newRow("int as string") << QByteArray("{\"k\": \"80\"}") << "int";
        QTest::newRow("int as fraction") << QByteArray("{\"k\": 80.5}") << "int";
        QTest::newRow("int as bool") << QByteArray("{\"k\": true}") << "int";
        QTest::newRow("int out of range") << QByteArray("{\"k\": 1e12}") << "int";
        QTest::newRow("int rejected by accept") << QByteArray("{\"k\": 5}") << "int10to100";
        QTest::newRow("int not in the set") << QByteArray("{\"k\": 3}") << "intIn";
        QTest::newRow("double as string") << QByteArray("{\"k\": \"0.5\"}") << "double";
        QTest::newRow("string as number") << QByteArray("{\"k\": 5}") << "string";
        QTest::newRow("string as list") << QByteArray("{\"k\": [\"a\"]}") << "string";
        QTest::newRow("list with a number") << QByteArray("{\"k\": [\"a\", 1]}") << "list";
        QTest::newRow("list as string") << QByteArray("{\"k\": \"a\"}") << "list";
        QTest::newRow("date as plain string") << QByteArray("{\"k\": \"2026-03-04T05:06:07Z\"}") << "date";
        QTest::newRow("date tag not a date") << QByteArray("{\"k\": {\"$date\": \"yesterday\"}}") << "date";
        QTest::newRow("null") << QByteArray("{\"k\": null}") << "bool";
    }

    void wrongTypesFallBack()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, reader);
        const QString path = freshPath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeFile(path, json);
        AppSettings s(path);
        const QString k = QStringLiteral("k");
        if (reader == QLatin1String("bool")) {
            // Both defaults are tried, so a reader that returned a fixed true or false could not
            // pass by chance.
            QCOMPARE(s.boolValue(k, true), true);
            QCOMPARE(s.boolValue(k, false), false);
        } else if (reader == QLatin1String("int")) {
            QCOMPARE(s.intValue(k, -7), -7);
        } else if (reader == QLatin1String("int10to100")) {
            // The accept check takes 10 to 100, so a stored 5 is refused and the default 80 comes
            // back.
            QCOMPARE(s.intValue(k, 80, [](int n) { return n >= 10 && n <= 100; }), 80);
        } else if (reader == QLatin1String("intIn")) {
            // 3 is not among 1, 2 and 4, so the default 2 comes back.
            QCOMPARE(s.intValueIn(k, 2, {1, 2, 4}), 2);
        } else if (reader == QLatin1String("double")) {
            QCOMPARE(s.doubleValue(k, 0.75), 0.75);
        } else if (reader == QLatin1String("string")) {
            QCOMPARE(s.stringValue(k, QStringLiteral("def")), QStringLiteral("def"));
        } else if (reader == QLatin1String("list")) {
            QCOMPARE(s.stringList(k, {QStringLiteral("def")}), QStringList{QStringLiteral("def")});
        } else if (reader == QLatin1String("date")) {
            QVERIFY(!s.dateValue(k).has_value());
        }
    }

    void acceptedValuesPass()
    {
        const QString path = freshPath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeFile(path, "{\"t\": 40, \"m\": 4, \"w\": 3.0, \"d\": 2}");
        AppSettings s(path);
        // 40 is within 10 to 100, so the check passes and the stored value is returned rather than
        // the default 80.
        QCOMPARE(s.intValue(QStringLiteral("t"), 80, [](int n) { return n >= 10 && n <= 100; }), 40);
        // 4 is in the set, so it is taken over the default 2.
        QCOMPARE(s.intValueIn(QStringLiteral("m"), 2, {1, 2, 4}), 4);
        QCOMPARE(s.intValue(QStringLiteral("w"), 0), 3);        // a whole number written as 3.0
        QCOMPARE(s.doubleValue(QStringLiteral("d"), 0), 2.0);   // an integer is a number too
    }

    // A write that fails leaves the file on disk byte for byte as it was, leaves no temporary
    // file, reports why once, and the next write that succeeds clears the report with a second
    // signal.
    void failedWriteKeepsTheFile()
    {
        const QString path = freshPath();
        AppSettings s(path);
        // A 200-character value makes the settings file larger than the small lock file, which the
        // size limit below relies on.
        QVERIFY(s.setValue(QStringLiteral("vt.keep"), QString(200, QLatin1Char('k'))));
        const QByteArray before = readFile(path);
        QSignalSpy told(&s, &AppSettings::saveErrorChanged);
        // Writes as long as the file fail, as on a full disk (root ignores permissions, not this);
        // the small lock file still fits, so the settings file's own write is what fails.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit tiny = old;
        // The limit is one byte below the current file size, so even rewriting the old content
        // alone would not fit, while the small lock file still does.
        tiny.rlim_cur = rlim_t(before.size() - 1);
        setrlimit(RLIMIT_FSIZE, &tiny);
        const bool ok = s.setValue(QStringLiteral("vt.more"), 5);
        // The old limit comes back before any check, so a failing check cannot leave the limit in
        // place for later tests.
        setrlimit(RLIMIT_FSIZE, &old);
        QVERIFY(!ok);
        QCOMPARE(readFile(path), before);
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"settings.json"});
        // Why is kept for whoever tells the owner, and said once.
        QVERIFY2(s.saveError().contains(path), qPrintable(s.saveError()));
        QCOMPARE(told.count(), 1);
        // The store goes on from what is on disk.
        QCOMPARE(s.stringValue(QStringLiteral("vt.keep")).size(), 200);
        QVERIFY(s.setValue(QStringLiteral("vt.more"), 6));
        QCOMPARE(s.saveError(), QString());
        QCOMPARE(told.count(), 2);
        AppSettings r(copyToFresh(path));
        QCOMPARE(r.intValue(QStringLiteral("vt.more"), 0), 6);
        QCOMPARE(r.stringValue(QStringLiteral("vt.keep")).size(), 200);
    }

    void damagedFileKeepsWhatParses_data()
    {
        // Each row is the file's whole content before a store opens it; kept is the sorted list of
        // keys that must survive the damage.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("kept");
        // The comma and brace inside c's string do not end it, so c survives; d's list is cut off
        // and dropped.
        QTest::newRow("truncated") << QByteArray("{\n  \"a\": true,\n  \"b\": 5,\n  \"c\": \"x, }\",\n  \"d\": [1, 2")
                                   << QStringList{"a", "b", "c"};
        // b's bad value is dropped alone; c's nested object, with a bracket inside a string, and d
        // after it survive.
        QTest::newRow("bad value in the middle")
            << QByteArray("{\"a\": true, \"b\": tru, \"c\": {\"x\": [1, \"]\"]}, \"d\": 3}")
            << QStringList{"a", "c", "d"};
        QTest::newRow("garbage") << QByteArray("\x00\xff garbage", 11) << QStringList{};
        QTest::newRow("not an object") << QByteArray("[1, 2, 3]") << QStringList{};
    }

    void damagedFileKeepsWhatParses()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, kept);
        const QString path = freshPath();
        const QString folder = QFileInfo(path).absolutePath();
        QDir().mkpath(folder);
        writeFile(path, content);

        AppSettings s(path);
        QStringList keys = s.keys();
        keys.sort();
        QCOMPARE(keys, kept);
        // The damaged original is kept aside.
        const QStringList aside = QDir(folder).entryList({QStringLiteral("settings.json.corrupt-*")}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(readFile(QDir(folder).filePath(aside.first())), content);

        // The next write rewrites a valid file with the surviving keys.
        QVERIFY(s.setValue(QStringLiteral("vt.new"), 1));
        const QJsonDocument doc = QJsonDocument::fromJson(readFile(path));
        QVERIFY(doc.isObject());
        QStringList written = doc.object().keys();
        written.sort();
        QStringList expected = kept;
        expected << QStringLiteral("vt.new");
        expected.sort();
        QCOMPARE(written, expected);
    }

    // Links planted at the names a damaged file's copy could take are never written through.
    void damagedCopyNeverFollowsALink()
    {
        const QString path = freshPath();
        const QString folder = QFileInfo(path).absolutePath();
        QDir().mkpath(folder);
        const QByteArray content("{\"a\": true, \"b\": tru");
        writeFile(path, content);
        QTemporaryDir outside;
        QStringList targets;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // One link for each second from 2 before now to 239 after, 242 in all, each named with a
        // UTC stamp after .corrupt- and leading to a file that does not exist.
        for (int s = -2; s < 240; ++s) {
            const QString stamp = now.addSecs(s).toString(QStringLiteral("yyyyMMdd-HHmmss"));
            targets << outside.filePath(stamp);
            QVERIFY(QFile::link(targets.last(), path + QStringLiteral(".corrupt-") + stamp));
        }
        AppSettings s(path);
        // b's bad value is dropped and only a survives.
        QCOMPARE(s.keys(), QStringList{"a"});
        // None of the targets may exist, so no link was written through.
        for (const QString &target : std::as_const(targets))
            QVERIFY2(!QFileInfo::exists(target), qPrintable(target));
        QStringList copies;
        for (const QFileInfo &f :
             QDir(folder).entryInfoList({QStringLiteral("settings.json.corrupt-*")}, QDir::Files | QDir::System)) {
            if (!f.isSymLink())
                copies << f.filePath();
        }
        QCOMPARE(copies.size(), 1);
        QCOMPARE(readFile(copies.first()), content);
        // The copy grants no read to group or others.
        QCOMPARE(QFileInfo(copies.first()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
    }

    void writeNeverFollowsALink_data()
    {
        // The planted link leads either to an existing file, whose content must stay, or to
        // nothing, which must not be created.
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("to another file") << true;
        QTest::newRow("to nowhere") << false;
    }

    // The owner's own link to the folder (a dotfile manager's), or to a folder above it, is
    // written through; a link planted at the file in it is still replaced, never followed. A link
    // to the folder that another user made is refused, and said.
    void linkedFolder_data()
    {
        QTest::addColumn<QString>("linked");   // "folder", "parent" or "another user's"
        QTest::newRow("the folder is the owner's link") << "folder";
        QTest::newRow("a folder above it is the owner's link") << "parent";
        QTest::newRow("the folder is another user's link") << "another user's";
    }

    void linkedFolder()
    {
        QFETCH(QString, linked);
        QTemporaryDir home;
        // The real folder lives under dotfiles; both layouts below reach it through a link, so the
        // file's real place is always dotfiles/veltrane/settings.json.
        const QString dotfiles = home.filePath(QStringLiteral("dotfiles/veltrane"));
        QVERIFY(QDir().mkpath(dotfiles));
        QString path;
        // parent links the whole config folder to dotfiles; otherwise only config/Veltrane is a
        // link to the real folder.
        if (linked == "parent") {
            QVERIFY(QFile::link(home.filePath(QStringLiteral("dotfiles")), home.filePath(QStringLiteral("config"))));
            path = home.filePath(QStringLiteral("config/veltrane/settings.json"));
        } else {
            QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("config"))));
            QVERIFY(QFile::link(dotfiles, home.filePath(QStringLiteral("config/Veltrane"))));
            path = home.filePath(QStringLiteral("config/Veltrane/settings.json"));
        }
        if (linked == "another user's") {
            // Only root can change who owns a link, so the another-user case runs only as root.
            if (::geteuid() != 0)
                QSKIP("only root can give a link to another user");
            // lchown changes the link itself, not the folder it leads to, giving the link to a
            // different user and group id.
            QCOMPARE(::lchown(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), 65534, 65534), 0);
        }
        AppSettings s(path);
        QSignalSpy changed(&s, &AppSettings::changed);
        const bool saved = s.setValue(QStringLiteral("vt.limit"), 300);
        const QString kept = dotfiles + QStringLiteral("/settings.json");
        if (linked == "another user's") {
            // Refused: nothing announced, the value not kept, and no file made in the real folder.
            QVERIFY(!saved);
            QVERIFY2(s.saveError().contains(QStringLiteral("another user")), qPrintable(s.saveError()));
            QCOMPARE(changed.count(), 0);
            QVERIFY(!s.contains(QStringLiteral("vt.limit")));
            QVERIFY(!QFileInfo::exists(kept));
            return;
        }
        QVERIFY2(saved, qPrintable(s.saveError()));
        QCOMPARE(s.saveError(), QString());
        // The value reached the real folder through the owner's own link.
        QCOMPARE(AppSettings(kept).intValue(QStringLiteral("vt.limit"), 0), 300);

        // A link planted at the file itself, inside the linked folder, is replaced.
        QTemporaryDir outside;
        const QString theirs = outside.filePath(QStringLiteral("theirs.json"));
        writeFile(theirs, "{\"theirs\": true}");
        QVERIFY(QFile::remove(kept));
        // The real file is replaced by a link to someone else's file inside the linked folder.
        QVERIFY(QFile::link(theirs, kept));
        QVERIFY(s.setValue(QStringLiteral("vt.limit"), 500));
        // The write replaced the planted link with a real file and left the file it led to as it
        // was.
        QVERIFY(!QFileInfo(kept).isSymLink());
        QCOMPARE(readFile(theirs), QByteArray("{\"theirs\": true}"));
        QCOMPARE(AppSettings(kept).intValue(QStringLiteral("vt.limit"), 0), 500);
    }

    // A link planted in the settings file's place is replaced by the settings' own file, owner-only;
    // where it led stays as it was.
    void writeNeverFollowsALink()
    {
        QFETCH(bool, targetExists);
        const QString path = freshPath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QTemporaryDir outside;
        const QString target = outside.filePath(QStringLiteral("elsewhere.json"));
        const QByteArray theirs("{\"theirs\": true}");
        if (targetExists)
            writeFile(target, theirs);
        // The link stands where the settings file goes before the store first opens it.
        QVERIFY(QFile::link(target, path));
        AppSettings s(path);
        QVERIFY(s.setValue("vt.new", 5));
        QVERIFY(!QFileInfo(path).isSymLink());
        // A dangling target is not created either.
        QCOMPARE(QFileInfo::exists(target), targetExists);
        if (targetExists)
            QCOMPARE(readFile(target), theirs);
        QCOMPARE(AppSettings(path).value("vt.new").toInt(), 5);
        // The file that replaced the link grants no read to group or others.
        QCOMPARE(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
    }
};

int main(int argc, char **argv)
{
    // Runs before the application object and any store exist, so the shared store's default path,
    // which sharedStoreLivesInTheConfigFolder compares with XDG_CONFIG_HOME, is worked out only
    // after it.
    vt::test::isolateUserFolders();
    QCoreApplication app(argc, argv);
    SettingsTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_settings.moc"
