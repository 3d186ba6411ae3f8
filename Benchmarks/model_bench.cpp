// The spam model's work on a large page after its collection: each text hashed once, the word
// overlay (keywords and the built-in lists), the reuse of stored AI answers and the sort, on 5,000
// comments. Measured against its floor in the same run: the sum of the parts no pass can avoid,
// each timed alone (one hash per text, the owner's keywords once per text, the built-in lists once
// per text that neither a keyword nor a stored AI answer decides, one lookup of each id among the
// stored answers, one sort). Also reports the largest
// stall of the event loop while the work runs, as a window would feel it.
#include "ModelHarness.h"
#include "Rules/BuiltinWords.h"
#include "Rules/SpamRules.h"
#include "Store/TextHashes.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

constexpr int kComments = 5000;
constexpr int kRounds = 7;

const char *const lines[] = {
    "영상 잘 봤습니다 오늘도 힘내세요",
    "이 노래 진짜 미쳤다 ㅋㅋㅋ 계속 듣게 되네요",
    "와 편집 실력 대박이네요 👍",
    "구독 누르고 갑니다~",
    "다음 영상도 기대할게요!! 😊",
    "설명이 너무 친절해서 이해가 쏙쏙 돼요",
    "Great video, thanks for sharing!",
    "This helped me so much with my homework lol",
    "the part at 4:12 is hilarious 😂😂",
    "Can you do a tutorial on the lighting setup?",
    "underrated channel honestly",
    "I've been following this channel for years and it keeps getting better",
    "My cat watched the whole thing with me",
};
const char *const spiced[] =
    {"씨발", "병신", "f u c k", "idiot", "텔레그램 문의", "free crypto giveaway", "부업 하루 10만원"};

QList<Comment> page()
{
    std::mt19937 rng(20261210);
    QList<Comment> out;
    out.reserve(kComments);
    for (int i = 0; i < kComments; ++i) {
        QString text = QString::fromUtf8(lines[rng() % std::size(lines)]);
        if (rng() % 3 == 0)
            text += u' ' + QString::fromUtf8(lines[rng() % std::size(lines)]);
        if (rng() % 8 == 0)
            text += u' ' + QString::fromUtf8(spiced[rng() % std::size(spiced)]);
        text += QStringLiteral(" %1").arg(rng() % 1000000);   // real comments rarely repeat word for word
        Comment c = ModelHarness::comment(QStringLiteral("Ug%1").arg(i, 6, 10, QLatin1Char('0')), text, "ok", i);
        c.authorName = QStringLiteral("@user%1").arg(rng() % 1500);
        if (rng() % 10 != 0)
            c.publishedAt = 1.7e12 - double(rng() % 100000000);
        c.likeCount = double(rng() % 40);
        out.append(c);
    }
    return out;
}

// Stored AI answers for two comments in three, under the model's current options key.
QHash<QString, ScanStore::Known> knownFor(const QList<Comment> &comments, const QString &key)
{
    QHash<QString, ScanStore::Known> known;
    std::mt19937 rng(7);
    for (qsizetype i = 0; i < comments.size(); ++i) {
        if (i % 3 == 0)
            continue;
        ScanStore::Known k;
        k.hash = TextHashes::hash(comments.at(i).text);
        k.options = key;
        k.score = AIScore{double(rng() % 100) / 100.0, double(rng() % 30) / 100.0, 0.0};
        known.insert(comments.at(i).id, k);
    }
    return known;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

}   // namespace

int main(int argc, char **argv)
{
    vt::test::isolateUserFolders();
    QCoreApplication app(argc, argv);

    // Start-up with every setting stored: each one is read, checked and written back.
    {
        const QVariantMap every{{"vt.aiOn", true},
                                {"vt.aiConsent", true},
                                {"vt.aiAbuse", true},
                                {"vt.aiSexual", false},
                                {"vt.aiKeepPraise", true},
                                {"vt.threshold", 70},
                                {"vt.keywords", QStringList{"a", "b"}},
                                {"vt.builtinWords", true},
                                {"vt.limit", 500},
                                {"vt.postLimit", 10},
                                {"vt.noLikesOnly", true},
                                {"vt.minLikes", 2},
                                {"vt.sort", "newest"},
                                {"vt.keepDays", 90},
                                {"vt.storeText", true},
                                {"vt.flagKnownSpammers", true},
                                {"vt.skipUnchanged", true},
                                {"vt.scanOnOpen", true},
                                {"vt.autoScanHours", 6}};
        QList<double> startMs;
        for (int round = 0; round < 5; ++round) {
            ModelHarness start(every);
            QElapsedTimer timer;
            timer.start();
            start.model();
            startMs.append(double(timer.nsecsElapsed()) / 1e6);
        }
        std::printf("model start with every setting stored: %.2f ms (median of 5)\n", median(startMs));
    }
    ModelHarness h({{"vt.keywords", QStringList{"텔레그램", "giveaway", "부업", "crypto", "dm me", "광고", "홍보"}}});
    SpamModel &model = h.model();
    const QList<Comment> comments = page();
    const QHash<QString, ScanStore::Known> known = knownFor(comments, model.ownerSettings().aiOptionsKey());
    BuiltinWords::shared();   // loaded once, as in the application, before anything is timed

    QList<double> copyMs;
    QList<double> workMs;
    QList<double> stallMs;
    QList<double> keywordsMs, reuseMs, listsMs, sortMs, hashMs;
    QList<double> floorHashMs, floorKeywordsMs, floorListsMs, floorLookupMs, floorSortMs, floorMs;
    const SpamRules::Keywords keywordMatcher(model.ownerSettings().keywords());
    const BuiltinWords &lists = BuiltinWords::shared();
    int flagged = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Baseline: one pass that copies every comment into a new list, touching each (timed over
        // 20 passes: a single one is too short for a steady figure on a busy machine).
        constexpr int kPasses = 20;
        QElapsedTimer timer;
        timer.start();
        qsizetype copied = 0;
        for (int pass = 0; pass < kPasses; ++pass) {
            QList<Comment> copy;
            copy.reserve(comments.size());
            for (const Comment &c : comments) {
                copy.append(c);
                copy.last().state = QStringLiteral("ok");
            }
            copied += copy.size();
        }
        copyMs.append(double(timer.nsecsElapsed()) / 1e6 / kPasses);
        if (copied != comments.size() * kPasses)
            return 1;

        // The floor, part by part.
        {
            QElapsedTimer part;
            part.start();
            TextHashes hashes;
            hashes.add(comments);
            const double hashing = double(part.nsecsElapsed()) / 1e6;
            part.restart();
            int hits = 0;
            QList<const Comment *> undecided;   // no keyword and no stored AI answer: the lists judge them
            for (const Comment &c : comments) {
                if (keywordMatcher.match(c.text))
                    ++hits;
                else if (!known.contains(c.id))
                    undecided.append(&c);
            }
            const double keywords = double(part.nsecsElapsed()) / 1e6;
            part.restart();
            for (const Comment *c : std::as_const(undecided))
                hits += lists.match(c->text) ? 1 : 0;
            const double listing = double(part.nsecsElapsed()) / 1e6;
            part.restart();
            for (const Comment &c : comments)
                hits += known.constFind(c.id) != known.constEnd() ? 1 : 0;
            const double lookups = double(part.nsecsElapsed()) / 1e6;
            QList<Comment> toSort = comments;
            toSort.detach();
            part.restart();
            struct Entry {
                double value;
                qint64 order;
                qsizetype index;
            };
            std::vector<Entry> entries;
            entries.reserve(size_t(toSort.size()));
            for (qsizetype i = 0; i < toSort.size(); ++i)
                entries.push_back({SortKey(SortKey::ai).sortValue(toSort.at(i)), toSort.at(i).order, i});
            std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
                return a.value != b.value ? a.value < b.value : a.order < b.order;
            });
            QList<Comment> sorted;
            sorted.reserve(toSort.size());
            for (const Entry &e : entries)
                sorted.append(std::move(toSort[e.index]));
            const double sorting = double(part.nsecsElapsed()) / 1e6;
            if (hits < 0 || sorted.size() != comments.size() || hashes.size() == 0)
                return 1;
            floorHashMs << hashing;
            floorKeywordsMs << keywords;
            floorListsMs << listing;
            floorLookupMs << lookups;
            floorSortMs << sorting;
            floorMs << hashing + keywords + listing + lookups + sorting;
        }

        // The model's work inside a running event loop, with a fast timer watching for stalls.
        model.ownerSettings()
            .set(OwnerSettings::Key::sort,
                 SortKey(SortKey::ai).rawValue());   // the setting's file write is not part of the work timed
        model.resetResults();
        model.review().setComments(comments);
        QElapsedTimer clock;
        qint64 lastTick = 0;
        qint64 worst = 0;
        QTimer watch;
        watch.setTimerType(Qt::PreciseTimer);
        watch.setInterval(1);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            worst = std::max(worst, now - lastTick);
            lastTick = now;
        });
        double elapsed = 0;
        QTimer::singleShot(20, [&] {
            QElapsedTimer work;
            work.start();
            model.review().hashTexts();
            const qint64 t0 = work.nsecsElapsed();
            model.review().overlayWords(false);
            const qint64 t1 = work.nsecsElapsed();
            const SpamModel::Reuse reuse = model.review().reuseAI(known);
            const qint64 t2 = work.nsecsElapsed();
            model.review().overlayWords(true);
            const qint64 t3 = work.nsecsElapsed();
            model.review().applySort();
            elapsed = double(work.nsecsElapsed()) / 1e6;
            hashMs.append(double(t0) / 1e6);
            keywordsMs.append(double(t1 - t0) / 1e6);
            reuseMs.append(double(t2 - t1) / 1e6);
            listsMs.append(double(t3 - t2) / 1e6);
            sortMs.append(elapsed - double(t3) / 1e6);
            flagged = int(model.review().spam().size());
            (void)reuse;
        });
        QTimer::singleShot(120, &app, &QCoreApplication::quit);
        clock.start();
        watch.start();
        app.exec();
        watch.stop();
        workMs.append(elapsed);
        stallMs.append(double(worst) / 1e6);
    }

    const double copy = median(copyMs);
    const double work = median(workMs);
    std::printf("model_bench: %d comments, %d rounds (medians), %d flagged\n", kComments, kRounds, flagged);
    const double floor = median(floorMs);
    std::printf("  copy pass                     %8.2f ms\n", copy);
    std::printf(
        "  floor (parts timed alone)     %8.2f ms   hashes %.2f, keywords %.2f, lists %.2f, id lookups %.2f, sort %.2f\n",
        floor, median(floorHashMs), median(floorKeywordsMs), median(floorListsMs), median(floorLookupMs),
        median(floorSortMs));
    std::printf("  hash + overlay + reuse + sort %8.2f ms   %.2fx the floor (goal within 1.25x)\n", work,
                work / std::max(floor, 1e-6));
    std::printf(
        "    hashes %.2f, owner's keywords %.2f, AI reuse %.2f, keywords and built-in lists %.2f, sort %.2f ms\n",
        median(hashMs), median(keywordsMs), median(reuseMs), median(listsMs), median(sortMs));
    std::printf("  largest event-loop stall      %8.2f ms   (worst round %.2f ms; goal under 50 ms)\n", median(stallMs),
                *std::max_element(stallMs.cbegin(), stallMs.cend()));
    return 0;
}
