// The language choice and the translation of page-script messages.
#include "Base/DateText.h"
#include "Base/Lang.h"
#include "Base/LocalZone.h"
#include "Base/SiteMessage.h"
#include "LanguageScope.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QVariantList>
#include <QProcess>
#include <QThread>
#include <QTimeZone>
#include <QTest>
#include <QXmlStreamReader>

#include <cstring>
#include <unistd.h>
#include <functional>
#include <memory>
#include <tuple>

// Each private slot is run by QTest::qExec in order, and each *_data slot fills a table whose rows
// run the slot of the same name once each; inLanguage and LanguageScope take true for a Korean run
// and false for an English one, as the expected texts show.
class LangTest : public QObject {
    Q_OBJECT
private slots:
    // Naming the local zone changes no local time: an unset zone becomes the system's by name,
    // a zone the owner set stays as it is.
    void localZonePinsTheSameZone_data()
    {
        // "set" false removes TZ for the row; otherwise "zone" is written into TZ before anything
        // is measured.
        QTest::addColumn<bool>("set");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QByteArray>("pinned");   // empty: the system zone's name
        // The unset row expects pin to report QTimeZone's system zone id; every set row expects
        // the exact TZ value back.
        QTest::newRow("unset") << false << QByteArray() << QByteArray();
        QTest::newRow("named") << true << QByteArray("Asia/Seoul") << QByteArray("Asia/Seoul");
        QTest::newRow("with daylight saving")
            << true << QByteArray("America/New_York") << QByteArray("America/New_York");
        // A TZ value that starts with a colon and names a file is expected back unchanged, not
        // turned into a zone name.
        QTest::newRow("the system file") << true << QByteArray(":/etc/localtime") << QByteArray(":/etc/localtime");
    }
    // Renders two instants as local time, calls LocalZone::pin, then checks the returned id, that
    // TZ now holds that same id, and that both renderings are unchanged, so pinning never moves
    // the clock.
    void localZonePinsTheSameZone()
    {
        QFETCH(bool, set);
        QFETCH(QByteArray, zone);
        QFETCH(QByteArray, pinned);
        // Presence and value are saved separately because an unset TZ and an empty one differ; the
        // guard restores the exact earlier state when the slot returns, including the early return
        // of a failed QCOMPARE, so later slots see the original zone.
        const bool hadZone = qEnvironmentVariableIsSet("TZ");
        const QByteArray oldZone = qgetenv("TZ");
        auto restore = qScopeGuard([&] {
            if (hadZone)
                qputenv("TZ", oldZone);
            else
                qunsetenv("TZ");
        });
        // The row's zone is put in place before "before" is taken, so both renderings start from
        // the same zone.
        if (set)
            qputenv("TZ", zone);
        else
            qunsetenv("TZ");
        // A summer and a winter instant, each as local time before and after.
        const QList<qint64> instants{1782900000000, 1797800000000};
        // ISO strings with milliseconds include the offset, so a one-hour shift in either the
        // summer or the winter instant changes the string and fails the comparison.
        QStringList before;
        for (const qint64 ms : instants)
            before << QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).toString(Qt::ISODateWithMs);
        // pin's result is compared to the expected id and then to TZ, so it must both return the
        // id and leave it in the environment.
        const QByteArray now = LocalZone::pin();
        QCOMPARE(now, pinned.isEmpty() ? QTimeZone::systemTimeZoneId() : pinned);
        QCOMPARE(qgetenv("TZ"), now);
        for (qsizetype i = 0; i < instants.size(); ++i)
            QCOMPARE(QDateTime::fromMSecsSinceEpoch(instants.at(i), Qt::LocalTime).toString(Qt::ISODateWithMs),
                     before.at(i));
    }
    // Rows for Lang::decide, given an optional VT_LANG value and the preferred languages; "korean"
    // is the expected result.
    void decide_data()
    {
        QTest::addColumn<bool>("hasVtLang");
        QTest::addColumn<QString>("vtLang");
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<bool>("korean");

        // The English list never names Korean and the Korean list starts with it, so a row's
        // result shows whether VT_LANG or the list decided.
        const QStringList english{"en-US", "en"};
        const QStringList korean{"ko-KR", "ko", "en"};
        // "ko", "ko-KR" and "kor" each select Korean even against an English list, so VT_LANG
        // outranks the preferred languages.
        QTest::newRow("VT_LANG ko beats English languages") << true << "ko" << english << true;
        QTest::newRow("VT_LANG ko-KR") << true << "ko-KR" << english << true;
        QTest::newRow("VT_LANG kor") << true << "kor" << english << true;
        QTest::newRow("VT_LANG en beats Korean languages") << true << "en" << korean << false;
        // "KO" against a Korean list gives English, so the match is case-sensitive; an empty but
        // set VT_LANG also gives English instead of falling back to the list.
        QTest::newRow("VT_LANG is case-sensitive") << true << "KO" << korean << false;
        QTest::newRow("VT_LANG empty still decides") << true << "" << korean << false;
        // Without VT_LANG only the first entry counts: {"en-GB","ko-KR"} gives English, and an
        // empty list gives English.
        QTest::newRow("first preferred ko-KR") << false << "" << korean << true;
        QTest::newRow("only the first preferred counts") << false << "" << QStringList{"en-GB", "ko-KR"} << false;
        QTest::newRow("no preferred languages is English") << false << "" << QStringList{} << false;
    }
    void decide()
    {
        QFETCH(bool, hasVtLang);
        QFETCH(QString, vtLang);
        QFETCH(QStringList, preferred);
        QFETCH(bool, korean);
        // std::nullopt stands for an unset variable, kept apart from an empty string; that is what
        // separates the row "VT_LANG empty still decides" from the rows without VT_LANG.
        const std::optional<QString> env = hasVtLang ? std::optional<QString>(vtLang) : std::nullopt;
        QCOMPARE(Lang::decide(env, preferred), korean);
    }

    // The real decision reads the process environment once; each row runs in a fresh process.
    void systemFromEnvironment_data()
    {
        QTest::addColumn<QString>("vtLang");     // "-" leaves VT_LANG unset
        QTest::addColumn<QString>("language");   // the user's preferred languages (LANGUAGE)
        QTest::addColumn<QString>("expected");

        // With VT_LANG set, LANGUAGE is expected to be ignored: "ko" over en_US prints ko, and ""
        // over ko_KR prints en.
        QTest::newRow("VT_LANG ko over English user") << "ko"
                                                      << "en_US"
                                                      << "ko";
        QTest::newRow("VT_LANG en over Korean user") << "en"
                                                     << "ko_KR"
                                                     << "en";
        QTest::newRow("VT_LANG empty over Korean user") << ""
                                                        << "ko_KR"
                                                        << "en";
        // With "-" the choice falls to LANGUAGE, whose first entry decides: "ko_KR:en_US" prints
        // ko, "en_US:ko_KR" prints en.
        QTest::newRow("Korean user") << "-"
                                     << "ko_KR:en_US"
                                     << "ko";
        QTest::newRow("English user") << "-"
                                      << "en_US:ko_KR"
                                      << "en";
    }
    // Starts this same test binary with --print-lang, which main answers before any other work,
    // and reads the "ko" or "en" it prints; a fresh process is needed because the decision reads
    // the environment only once.
    void systemFromEnvironment()
    {
        QFETCH(QString, vtLang);
        QFETCH(QString, language);
        QFETCH(QString, expected);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removed first so that a VT_LANG inherited from the shell cannot leak into rows that
        // expect it unset.
        env.remove("VT_LANG");
        if (vtLang != "-")
            env.insert("VT_LANG", vtLang);
        // main has already set LC_ALL to the German locale in this process, and LC_ALL and
        // LC_MESSAGES take precedence over LANG, so both are removed to keep the child from
        // inheriting that choice.
        env.remove("LC_ALL");
        env.remove("LC_MESSAGES");
        // LANG gets the first LANGUAGE entry plus ".UTF-8", e.g. "ko_KR:en_US" gives
        // "ko_KR.UTF-8", so both variables agree on the first choice.
        env.insert("LANG", language.section(':', 0, 0) + ".UTF-8");
        env.insert("LANGUAGE", language);
        QProcess probe;
        probe.setProcessEnvironment(env);
        // main's --print-lang branch comes before its LC_ALL re-exec, so the child answers with
        // exactly this environment.
        probe.start(QCoreApplication::applicationFilePath(), {"--print-lang"});
        // waitForFinished returns false on a timeout of 60 seconds or if the process never
        // started.
        QVERIFY(probe.waitForFinished(60000));
        // trimmed drops the newline that main writes after the answer.
        QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()).trimmed(), expected);
    }

    // Every message code a page script can send has its text in both languages, so that no run
    // shows a code or a line of the other language.
    void scriptMessagesTranslated_data()
    {
        // One row per message code that a page script can send, gathered by reading the scripts'
        // text.
        QTest::addColumn<QString>("code");
        // Matches key: 'value' pairs; capture 2 is the quoted value, which is the code sent, so a
        // line like x: 'a.b' yields "a.b".
        const QRegularExpression entry(QStringLiteral("(\\w+): '([^']+)'"));
        // The likes reason is a separate constant outside the MSG table, so it is read on its own.
        const QRegularExpression likes(QStringLiteral("const LIKES_SKIP = '([^']+)';"));
        for (const char *script : {":/Resources/ext/youtube.js", ":/Resources/ext/instagram.js",
                                   ":/Resources/channel.js", ":/Resources/ext/bridge.js", ":/Resources/ext/spam.js"}) {
            QFile file(QString::fromLatin1(script));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString source = QString::fromUtf8(file.readAll());
            QStringList codes;
            // The table is the text between the first "const MSG = {" and the next "};"; without
            // that marker section gives an empty string, and only the likes constant can supply a
            // code.
            const QString table =
                source.section(QStringLiteral("const MSG = {"), 1).section(QStringLiteral("};"), 0, 0);
            for (const QRegularExpressionMatch &m : entry.globalMatch(table))
                codes.append(m.captured(2));
            if (const QRegularExpressionMatch m = likes.match(source); m.hasMatch())
                codes.append(m.captured(1));
            // A script that yields no codes fails, so a renamed table or a changed quoting style
            // is noticed rather than giving zero rows.
            QVERIFY2(!codes.isEmpty(), script);
            for (const QString &code : codes)
                QTest::addRow("%s: %s", strrchr(script, '/') + 1, qPrintable(code)) << code;
        }
    }
    void scriptMessagesTranslated()
    {
        QFETCH(QString, code);
        // argumentCount is taken as the number of values the code's text takes, negative for a
        // code with no text.
        const int count = SiteMessage::argumentCount(code);
        QVERIFY2(count >= 0, "a code without a text");
        QVariantList args;
        // Values 7, 8, … are distinct, so each can be found in the output; a code taking two
        // values gets 7 and 8.
        for (int i = 0; i < count; ++i)
            args.append(7 + i);
        const QString message = SiteMessage::make(code, args);
        // The made message must count as known before its texts are checked.
        QVERIFY(isSiteMessage(message));
        const QString english = inLanguage(false, [&] { return localizedSiteMessage(message); });
        const QString korean = inLanguage(true, [&] { return localizedSiteMessage(message); });
        const QRegularExpression hangul(QStringLiteral("[\\x{AC00}-\\x{D7A3}]"));
        // englishSiteMessage must agree with the English run's localized text.
        QCOMPARE(englishSiteMessage(message), english);
        // An English text with Hangul syllables would be untranslated Korean, and a '%' left in
        // either text would be a place not filled; the Korean text must contain Hangul, which
        // catches a text left in English.
        QVERIFY2(!english.contains(hangul) && !english.contains(u'%'), qPrintable(english));
        QVERIFY2(korean.contains(hangul) && !korean.contains(u'%'), qPrintable(korean));
        // Each value must appear in both texts, so a translation that drops a place fails.
        for (int i = 0; i < count; ++i) {
            QVERIFY2(english.contains(QString::number(7 + i)), qPrintable(english));
            QVERIFY2(korean.contains(QString::number(7 + i)), qPrintable(korean));
        }
    }

    // What the owner reads for each message, in both languages; texts that are no code (an
    // older script's sentence, a newer script's code) are shown as they came, and a message that
    // is not what it claims reads as unreadable, whatever it holds.
    void siteMessages_data()
    {
        // Each row gives a raw message as received, the text expected in a Korean run and in an
        // English run, and what isSiteMessage should say.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("korean");
        QTest::addColumn<QString>("english");
        QTest::addColumn<bool>("known");

        // known defaults to true; the Korean literals are UTF-8 and converted with fromUtf8.
        const auto row =
            [](const char *name, const QString &message, const char *korean, const char *english, bool known = true) {
            QTest::newRow(name) << message << QString::fromUtf8(korean) << QString::fromUtf8(english) << known;
        };
        // A code without values is sent as the bare code string; codes with values arrive as a
        // JSON object with "code" and "args", as in the progress rows below.
        row("youtube.intro", "youtube.intro",
            "스팸 검사를 누르면 이 영상의 댓글을 불러와 검사합니다. 로그인하지 않아도 됩니다.",
            "Press Scan for spam to load and check this video's comments. No sign-in needed.");
        row("youtube.guide", "youtube.guide", "youtube.com에서는 영상 페이지에서 댓글을 수집하고 검사합니다.",
            "On youtube.com, comments are collected and checked on a video page.");
        row("youtube.empty", "youtube.empty",
            "이 영상에서 댓글을 찾지 못했습니다. 댓글이 꺼져 있거나 아직 없는 영상입니다.",
            "No comments found on this video. Comments are turned off or there are none yet.");
        row("youtube.readOnly", "youtube.readOnly",
            "로그인하지 않아 수집과 검사만 했습니다. 삭제하려면 유튜브에 로그인한 뒤 내 영상에서 다시 검사하세요.",
            "You are not signed in, so comments were only collected and checked. To delete, sign in to YouTube and scan again on your own video.");
        row("youtube.noMenu", "youtube.noMenu",
            "댓글의 작업 메뉴를 찾지 못해 중단했습니다. (유튜브 화면이 바뀌었을 수 있음)",
            "Stopped: the comment's action menu was not found. (YouTube's layout may have changed.)");
        row("youtube.noDelete", "youtube.noDelete",
            "메뉴에 삭제가 없어 중단했습니다. 내 채널의 영상에 달린 댓글만 삭제할 수 있습니다.",
            "Stopped: the menu has no Delete. You can only delete comments on your own channel's videos.");
        row("youtube.noData", "youtube.noData", "사이트가 댓글을 보내지 않았습니다. 잠시 뒤 다시 검사해 주세요.",
            "The site didn't send the comments. Please scan again in a moment.");
        row("instagram.intro", "instagram.intro",
            "내 게시물을 연 상태에서 스팸 검사를 누르면 댓글을 모두 불러와 검사합니다.",
            "With your own post open, press Scan for spam to load and check all its comments.");
        row("instagram.guide", "instagram.guide",
            "내 게시물을 열면(프로필에서 게시물 클릭) 여기서 스팸 검사를 할 수 있습니다.",
            "Open one of your posts (click it on your profile) to scan it for spam here.");
        row("instagram.empty", "instagram.empty",
            "이 게시물에서 댓글을 찾지 못했습니다. 댓글이 없는 게시물이거나, 댓글 목록이 보이지 않는 화면입니다.",
            "No comments found on this post. It has none, or this view does not show the comment list.");
        row("instagram.readOnly", "instagram.readOnly",
            "로그인하지 않아 화면에 공개된 댓글만 수집해 검사했습니다(답글과 일부 댓글은 빠질 수 있음). 삭제는 로그인한 뒤 내 게시물에서 하세요.",
            "You are not signed in, so only the publicly shown comments were checked (replies and some comments may be missing). To delete, sign in and open your own post.");
        row("instagram.noOptions", "instagram.noOptions",
            "댓글 옵션 버튼을 찾지 못해 중단했습니다. (인스타그램 화면이 바뀌었을 수 있음)",
            "Stopped: the comment options button was not found. (Instagram's layout may have changed.)");
        row("instagram.noDelete", "instagram.noDelete",
            "메뉴에 삭제가 없어 중단했습니다. 내 게시물의 댓글만 삭제할 수 있습니다.",
            "Stopped: the menu has no Delete. You can only delete comments on your own posts.");
        row("unsupported", "unsupported", "지원하는 댓글 화면이 아닙니다", "This is not a supported comment page");
        row("notFound", "notFound", "검사한 댓글을 찾지 못했습니다. 다시 검사해 주세요.",
            "The scanned comments were not found. Please scan again.");
        row("pageChanged", "pageChanged", "댓글 페이지가 바뀌었습니다. 다시 검사해 주세요.",
            "The comment page changed. Please scan again.");
        row("signIn", "signIn", "삭제하려면 사이트에 로그인한 뒤 내 댓글 화면에서 다시 검사해 주세요.",
            "To delete, sign in to the site and scan again on your own comment page.");
        row("notGone", "notGone", "삭제를 눌렀지만 댓글이 사라지지 않아 중단했습니다.",
            "Stopped: Delete was pressed but the comment did not go away.");
        row("cancelled", "cancelled", "삭제를 취소했습니다.", "Deletion cancelled.");
        row("partialData", "partialData", "사이트가 댓글 일부를 보내지 않아 일부만 수집했습니다. 다시 검사해 주세요.",
            "The site didn't send some of the comments, so only part of them was collected. Please scan again.");
        row("partialReplies", "partialReplies",
            "사이트가 답글 일부를 보내지 않아 일부만 수집했습니다. 다시 검사해 주세요.",
            "The site didn't send some of the replies, so only part of them was collected. Please scan again.");
        row("partialStopped", "partialStopped", "검사를 멈춰 일부만 수집했습니다.",
            "The scan was stopped, so only part of the comments was collected.");
        row("partialShort", "partialShort", "화면에 댓글이 더 나오지 않았습니다.", "The page showed no more comments.");
        row("instagram.preview", "instagram.preview", "로그아웃 상태에서는 인스타그램이 댓글 일부만 미리 보여 줍니다.",
            "Instagram shows only a preview while you're signed out.");
        row("instagram.visitor", "instagram.visitor",
            "게시물 주인 계정으로 로그인하지 않아 인스타그램이 방문자가 보는 화면만 보여 줍니다.",
            "Instagram shows this post as a visitor sees it, since you're not signed in as its owner.");
        row("youtube.visitor", "youtube.visitor",
            "영상 주인 계정으로 로그인하지 않아 유튜브가 방문자가 보는 화면만 보여 줍니다.",
            "YouTube shows this video as a visitor sees it, since you're not signed in as its owner.");
        row("youtube.commentsOff", "youtube.commentsOff", "이 영상은 댓글이 꺼져 있어 댓글을 읽지 못했습니다.",
            "Comments are turned off on this video, so none could be read.");
        row("likes reason", "skip.likes", "좋아요가 있어 검사에서 제외", "Has likes, not checked");
        // An older scan may have stored the Korean reason sentence itself; it still counts as
        // known, reads unchanged in Korean and maps to the English text.
        row("likes reason of an older scan", "좋아요가 있어 검사에서 제외", "좋아요가 있어 검사에서 제외",
            "Has likes, not checked");
        row("channel.notChannel", "channel.notChannel", "내 채널 화면을 열지 못했습니다.",
            "Couldn't open your channel page.");
        row("channel.signIn", "channel.signIn",
            "로그인이 필요하거나 사이트가 확인을 요청해 내 게시물을 불러오지 못했습니다.",
            "Couldn't load your posts: the site asks you to sign in or to confirm it's you.");
        row("channel.unreadable", "channel.unreadable",
            "내 게시물 목록을 읽지 못했습니다. (사이트 화면이 바뀌었을 수 있음)",
            "Couldn't read your list of posts. (The site's layout may have changed.)");
        row("loading", "progress.loading", "댓글을 불러오는 중…", "Loading comments…");
        // One value fills the single place: args [12] gives "… 12", and args [12,300] gives "…
        // 12/300".
        row("collecting", R"({"code":"progress.collecting","args":[12]})", "댓글 수집 중… 12",
            "Collecting comments… 12");
        row("collecting of", R"({"code":"progress.collectingOf","args":[12,300]})", "댓글 수집 중… 12/300",
            "Collecting comments… 12/300");
        row("checking", "progress.checking", "댓글 검사 중…", "Checking comments…");
        row("done", "progress.done", "검사 완료", "Scan complete");
        row("deleting", R"({"code":"progress.deleting","args":[3,10]})", "삭제 중… 3/10", "Deleting… 3/10");
        // String values are placed as given, and "%2" stays literal instead of being filled as a
        // second place, so the values are put in with one substitution pass.
        row("deleting, values as text", R"({"code":"progress.deleting","args":["3","%2"]})", "삭제 중… 3/%2",
            "Deleting… 3/%2");
        row("deleted", "progress.deleted", "삭제 완료", "Deletion complete");
        row("delete stopped", "progress.deleteStopped", "삭제 중단", "Deletion stopped");
        // A JSON object without "args" is accepted for a code that takes no values.
        row("code without values, none given", R"({"code":"cancelled"})", "삭제를 취소했습니다.",
            "Deletion cancelled.");

        // Every malformed message reads as the same unreadable text and is not known: missing, too
        // few or extra values, an object as a value, args that are not a list, a code that is not
        // text, or no code.
        const char *unreadableKo = "페이지가 읽을 수 없는 메시지를 보냈습니다.";
        const char *unreadableEn = "The page sent a message that couldn't be read.";
        row("values missing", "progress.deleting", unreadableKo, unreadableEn, false);
        row("too few values", R"({"code":"progress.deleting","args":[3]})", unreadableKo, unreadableEn, false);
        row("values where none belong", R"({"code":"cancelled","args":[1]})", unreadableKo, unreadableEn, false);
        row("a value that is no text or number", R"({"code":"progress.deleting","args":[3,{}]})", unreadableKo,
            unreadableEn, false);
        row("args not a list", R"({"code":"progress.deleting","args":"3/10"})", unreadableKo, unreadableEn, false);
        row("code not a text", R"({"code":42})", unreadableKo, unreadableEn, false);
        row("no code", R"({"args":[1]})", unreadableKo, unreadableEn, false);

        // Texts that are no code pass through unchanged in both languages and are not known; a
        // leading space is not trimmed, broken JSON is kept as text, and an empty message stays
        // empty.
        row("older script's sentence", "삭제 중… 3/10 댓글", "삭제 중… 3/10 댓글", "삭제 중… 3/10 댓글", false);
        row("newer script's code", "youtube.somethingNew", "youtube.somethingNew", "youtube.somethingNew", false);
        row("newer script's code with values", R"({"code":"later","args":[1]})", R"({"code":"later","args":[1]})",
            R"({"code":"later","args":[1]})", false);
        row("code with spaces around", " cancelled", " cancelled", " cancelled", false);
        row("brace but no JSON", "{not json", "{not json", "{not json", false);
        row("empty", "", "", "", false);
    }
    // Checks the Korean and English readings, that englishSiteMessage gives English even inside a
    // Korean run, and whether the message counts as known.
    void siteMessages()
    {
        QFETCH(QString, message);
        QFETCH(QString, korean);
        QFETCH(QString, english);
        QFETCH(bool, known);
        QCOMPARE(inLanguage(true, [&] { return localizedSiteMessage(message); }), korean);
        QCOMPARE(inLanguage(false, [&] { return localizedSiteMessage(message); }), english);
        QCOMPARE(inLanguage(true, [&] { return englishSiteMessage(message); }), english);
        QCOMPARE(isSiteMessage(message), known);
    }

    // What a script's message looks like on the wire, read back.
    void madeMessages()
    {
        // A code without values is made as the bare code; with values the expected string puts
        // "args" before "code" with no spaces, so this comparison fixes the exact wire form.
        QCOMPARE(SiteMessage::make(QStringLiteral("cancelled")), QStringLiteral("cancelled"));
        const QString deleting = SiteMessage::make(QStringLiteral("progress.deleting"), {2, 5});
        QCOMPARE(deleting, QStringLiteral(R"({"args":[2,5],"code":"progress.deleting"})"));
        QCOMPARE(englishSiteMessage(deleting), QStringLiteral("Deleting… 2/5"));
    }

    // Dates and times follow the interface language, not the system locale: main() gives this
    // process a German system locale (24-hour clock, day before month) and default locale.
    void dateTexts_data()
    {
        // "form" names one DateText function; the korean and english columns hold its expected
        // output for the row's date and time.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("korean");
        QTest::addColumn<QString>("english");

        // The times cover evening, a morning with zero-padded minutes, 0:05 shown as 12:05 AM, and
        // noon shown as 12:00 PM, all unlike the German 24-hour form.
        const QDateTime evening(QDate(2026, 12, 9), QTime(21, 17, 45));
        const QDateTime morning(QDate(2026, 3, 7), QTime(9, 5));
        const QDateTime midnight(QDate(2026, 1, 31), QTime(0, 5));
        QTest::newRow("clock, evening") << "clock" << evening << "오후 9:17"
                                        << "9:17 PM";
        QTest::newRow("clock, morning") << "clock" << morning << "오전 9:05"
                                        << "9:05 AM";
        QTest::newRow("clock, after midnight") << "clock" << midnight << "오전 12:05"
                                               << "12:05 AM";
        QTest::newRow("clock, noon") << "clock" << QDateTime(QDate(2026, 1, 31), QTime(12, 0)) << "오후 12:00"
                                     << "12:00 PM";
        QTest::newRow("month and day") << "monthDay" << evening << "12월 9일"
                                       << "Dec 9";
        QTest::newRow("month and day, March") << "monthDay" << morning << "3월 7일"
                                              << "Mar 7";
        QTest::newRow("month, day and clock") << "monthDayClock" << evening << "12월 9일 오후 9:17"
                                              << "Dec 9, 9:17 PM";
        // The numeric forms put the month first in both languages ("12. 9." and "12/9"), unlike
        // German, which puts the day first.
        QTest::newRow("numeric month and day") << "numericMonthDay" << evening << "12. 9."
                                               << "12/9";
        QTest::newRow("numeric with clock") << "numericDayClock" << morning << "3. 7. 오전 9:05"
                                            << "3/7 9:05 AM";
        QTest::newRow("weekday") << "weekdayMonthDay" << evening << "12월 9일 (수)"
                                 << "Wed, Dec 9";
        QTest::newRow("date") << "date" << midnight << "2026년 1월 31일"
                              << "Jan 31, 2026";
        QTest::newRow("date and clock") << "dateClock" << evening << "2026년 12월 9일 오후 9:17"
                                        << "Dec 9, 2026, 9:17 PM";
    }
    void dateTexts()
    {
        QFETCH(QString, form);
        QFETCH(QDateTime, at);
        // Confirms main's German setup is in effect, so a pass shows that DateText follows neither
        // the default nor the system locale.
        QCOMPARE(QLocale().language(), QLocale::German);
        QCOMPARE(QLocale::system().language(), QLocale::German);
        // Each lambda captures "at" by reference; QTEST compares a result with the row's column of
        // the given name.
        const QHash<QString, std::function<QString()>> forms{
            {"clock", [&] { return DateText::clock(at.time()); }},
            {"monthDay", [&] { return DateText::monthDay(at.date()); }},
            {"monthDayClock", [&] { return DateText::monthDayClock(at); }},
            {"numericMonthDay", [&] { return DateText::numericMonthDay(at.date()); }},
            {"numericDayClock", [&] { return DateText::numericDayClock(at); }},
            {"weekdayMonthDay", [&] { return DateText::weekdayMonthDay(at.date()); }},
            {"date", [&] { return DateText::date(at.date()); }},
            {"dateClock", [&] { return DateText::dateClock(at); }},
        };
        // An unknown form name fails here instead of calling an empty std::function from value().
        QVERIFY(forms.contains(form));
        QTEST(inLanguage(true, forms.value(form)), "korean");
        QTEST(inLanguage(false, forms.value(form)), "english");
    }

    // The history export writes its dates and messages on a worker thread: they follow the run's
    // language there too.
    void dateTextsOnAWorkerThread()
    {
        const QDateTime evening(QDate(2026, 12, 9), QTime(21, 17, 45));
        for (const auto &[korean, expected] :
             {std::pair(true, "12월 9일 오후 9:17"), std::pair(false, "Dec 9, 9:17 PM")}) {
            // Each iteration holds a LanguageScope for its language while a new thread formats the
            // date; the scope ends with the iteration, so the second pass runs in English.
            LanguageScope language(korean);
            QString shown;
            // shown is written by the worker and read only after wait returns true, and that wait
            // orders the write before the read.
            std::unique_ptr<QThread> worker(QThread::create([&] { shown = DateText::monthDayClock(evening); }));
            worker->start();
            QVERIFY(worker->wait(60000));
            QCOMPARE(shown, QString::fromUtf8(expected));
        }
    }

    // The texts a person or an agent reads (string literals of the sources, the page scripts, the
    // README) name no part of another desktop platform: this program runs on Linux.
    void noOtherPlatformWords_data()
    {
        // One row per pattern; the row name is the pattern itself.
        QTest::addColumn<QString>("pattern");
        // Word boundaries keep longer words out, so "Docker" does not match \bDock\b; the Korean
        // patterns have none because Korean attaches particles directly to the word.
        for (const char *word : {"\\bMac(s|OS|intosh)?\\b",
                                 "\\bOS X\\b",
                                 "\\bFinder\\b",
                                 "\\bDock\\b",
                                 "\\bCommand[- ]",
                                 "\\bCmd\\b",
                                 "⌘",
                                 "⌥",
                                 "\\bOption[- ]key",
                                 "\\b[Mm]enu bar\\b",
                                 "\\bKeychain\\b",
                                 "\\bSystem (Settings|Preferences)\\b",
                                 "\\bNotification Cent(er|re)\\b",
                                 "\\bSpotlight\\b",
                                 "\\bApplications folder",
                                 "\\bTrash\\b",
                                 "\\bpasteboard\\b",
                                 "\\bapp bundle\\b",
                                 "이 Mac",
                                 "맥(에|의|에서|용)",
                                 "파인더",
                                 "키체인",
                                 "시스템 (설정|환경설정)",
                                 "메뉴 막대",
                                 "휴지통"})
            QTest::newRow(word) << QString::fromUtf8(word);
    }
    void noOtherPlatformWords()
    {
        QFETCH(QString, pattern);
        // An invalid pattern would match nothing and let the test pass, so its validity is checked
        // first.
        const QRegularExpression word(pattern);
        QVERIFY(word.isValid());
        // A string literal on one line: "...", with escaped quotes inside.
        const QRegularExpression literal(QString::fromLatin1("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
        // The literal pattern above takes a double quote, then any run of characters other than a
        // quote, backslash or newline, or a backslash with any character, then a closing quote;
        // capture 1 is the content, and only literals that open and close on one line are seen.
        QStringList found;
        // For C++ sources only the contents of string literals are checked, so comments and
        // identifiers don't count; for scripts, translations and the README every whole line is
        // checked, and each hit is recorded as path:line: text.
        auto scan = [&](const QString &path, bool literalsOnly) {
            QFile file(path);
            // QVERIFY2 inside the lambda returns only from the lambda, so the other files are
            // still scanned after one fails to open.
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
            for (qsizetype i = 0; i < lines.size(); ++i) {
                QStringList texts{lines.at(i)};
                if (literalsOnly) {
                    texts.clear();
                    for (const QRegularExpressionMatch &m : literal.globalMatch(lines.at(i)))
                        texts.append(m.captured(1));
                }
                for (const QString &t : texts) {
                    if (word.match(t).hasMatch())
                        found.append(QStringLiteral("%1:%2: %3").arg(path).arg(i + 1).arg(t.trimmed()));
                }
            }
        };
        // VT_SOURCE_DIR is a compile-time string naming the root of the source tree.
        const QString root = QStringLiteral(VT_SOURCE_DIR);
        int files = 0;
        for (const auto &[folder, filters, literalsOnly] :
             {std::tuple{QStringLiteral("/Sources"), QStringList{"*.cpp", "*.h"}, true},
              std::tuple{QStringLiteral("/Resources"), QStringList{"*.js"}, false},
              std::tuple{QStringLiteral("/Translations"), QStringList{"*.ts"}, false}}) {
            QDirIterator it(root + folder, filters, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                scan(it.next(), literalsOnly);
                ++files;
            }
        }
        scan(root + QStringLiteral("/README.md"), false);
        // More than 100 files must be scanned, so a wrong root where the iterators find nothing
        // cannot pass unnoticed; the README is not counted.
        QVERIFY(files > 100);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    // Every text of the program has its Korean form, with the same places for the values put in;
    // a text left untranslated would show in English in a Korean run.
    void everyTextTranslated()
    {
        // Streams the Korean translation file and checks each message when its end tag is reached.
        QFile file(QStringLiteral(VT_SOURCE_DIR "/Translations/veltrane_ko.ts"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        // These hold the latest values read and are judged together at each message's end.
        QString context, source, translation, type;
        QStringList faults;
        int messages = 0;
        // Matches %1, %L1, %n and %Ln; capture 1 is the number or n.
        const QRegularExpression place(QStringLiteral("%L?(\\d+|n)"));
        // Returns the sorted, unique places, so order and repetition don't matter: "%2 of %1" and
        // "%1 … %2" match, and "%1 %1" matches "%1".
        auto places = [&](const QString &text) {
            QStringList found;
            for (const QRegularExpressionMatch &m : place.globalMatch(text))
                found << m.captured(1);
            found.sort();
            found.removeDuplicates();
            return found;
        };
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                // readElementText reads through the element's end tag, so the reader continues
                // after it.
                if (xml.name() == u"name")
                    context = xml.readElementText();
                else if (xml.name() == u"source")
                    source = xml.readElementText();
                else if (xml.name() == u"translation") {
                    type = xml.attributes().value(QLatin1String("type")).toString();
                    // IncludeChildElements is needed because plural translations nest numerusform
                    // elements; their texts are joined, so the places of all forms are gathered.
                    translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                }
            } else if (xml.isEndElement() && xml.name() == u"message") {
                ++messages;
                // Vanished and obsolete entries are counted but not checked.
                if (type == u"vanished" || type == u"obsolete")
                    continue;
                // An unfinished or blank translation is reported as missing Korean; otherwise a
                // different set of places is reported.
                if (type == u"unfinished" || translation.trimmed().isEmpty())
                    faults << QStringLiteral("%1: no Korean for \"%2\"").arg(context, source);
                else if (places(source) != places(translation))
                    faults << QStringLiteral("%1: \"%2\" and \"%3\" take different values")
                                  .arg(context, source, translation);
            }
        }
        // hasError covers malformed XML, and messages > 0 fails a file that parsed but held no
        // messages.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY(messages > 0);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // Every text that counts something (%n, or %1 for a count wider than an int) has its English
    // singular and plural; without them the English window would show "(s)".
    void everyCountHasEnglishForms()
    {
        // Reads the English translation file, whose plural messages must carry both forms.
        QFile file(QStringLiteral(VT_SOURCE_DIR "/Translations/veltrane_en.ts"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QString source;
        QStringList forms, faults;
        bool numerus = false;
        int counted = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                if (xml.name() == u"message") {
                    // The numerus attribute "yes" marks a counting message; forms are reset at
                    // each message start so forms never carry over.
                    numerus = xml.attributes().value(QLatin1String("numerus")) == u"yes";
                    forms.clear();
                } else if (xml.name() == u"source") {
                    source = xml.readElementText();
                } else if (xml.name() == u"numerusform") {
                    forms << xml.readElementText();
                }
            } else if (xml.isEndElement() && xml.name() == u"message" && numerus) {
                ++counted;
                // Exactly two forms, singular then plural, both non-empty.
                const bool filled = forms.size() == 2 && !forms.contains(QString());
                // A count wider than tr()'s int is placed as %1 by the caller; either way the singular shows
                // it. A text that only chooses its words by the count ("Quit and keep it") shows none.
                const bool shown = source.contains("%n") ? forms.first().contains("%n")
                                                         : !source.contains("%1") || forms.first().contains("%1");
                // Fails on a missing form, a "(s)" in any form, or a singular that leaves out the
                // count: a %n source needs %n in the singular, a %1 source needs %1 there, and a
                // source with neither passes.
                if (!filled || forms.join(QString()).contains(QLatin1String("(s)")) || !shown)
                    faults << source;
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // At least one counting message must exist, or the checks above never ran.
        QVERIFY(counted > 0);
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("no English forms for: ") + faults.join(u'\n')));
    }

    // No LanguageScope here, so the text follows Lang::system() for this process's own
    // environment.
    void siteMessageFollowsTheRunsLanguage()
    {
        QCOMPARE(localizedSiteMessage(QStringLiteral("cancelled")),
                 Lang::system() ? QStringLiteral("삭제를 취소했습니다.") : QStringLiteral("Deletion cancelled."));
    }
};

int main(int argc, char **argv)
{
    // Checked before the locale re-exec and before any QCoreApplication, so a child started by
    // systemFromEnvironment prints only "ko" or "en" and exits.
    if (argc > 1 && std::strcmp(argv[1], "--print-lang") == 0) {
        std::fputs(Lang::system() ? "ko\n" : "en\n", stdout);
        return 0;
    }
    // A system locale other than both interface languages (the child processes set their own).
    // Qt reads the system locale while its libraries load, before main(): start again with it set.
    if (qgetenv("LC_ALL") != "de_DE.UTF-8") {
        // When LC_ALL is not yet German, it is set and the process is replaced by the same binary
        // with the same arguments; the new process finds LC_ALL set and goes on, and if execv
        // fails main returns 1.
        qputenv("LC_ALL", "de_DE.UTF-8");
        execv("/proc/self/exe", argv);
        return 1;
    }
    // Called before the application object exists.
    vt::test::isolateUserFolders();
    QCoreApplication app(argc, argv);
    // Making the default locale German as well means both QLocale() and QLocale::system() are
    // German, as dateTexts checks.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    LangTest test;
    // argc and argv pass through, so QTest's options and its choice of slots and rows still work.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_lang.moc"
