#pragma once
// Each writer of the history once, as an owner's day leaves them, for the tests of writes held
// while the history cannot take them: made directly on one history and held on another, the two
// must end equal. `tag` names the day's posts and comments apart from another day's.
//
//   vt::test::writeOwnersDay(store, now, false, QStringLiteral("b"));

#include "Store/ScanStore.h"
#include "StoreTestData.h"

#include <QDateTime>
#include <QString>

namespace vt::test {

// The day's post `which` ('a', 'b', 'c', 'e', 'i'): "https://www.youtube.com/watch?v=<tag>aaa"...
inline QString dayPost(const QString &tag, char which)
{
    const QString key = tag + QString(3, QLatin1Char(which));
    return which == 'i' ? QStringLiteral("https://www.instagram.com/p/%1/").arg(key)
                        : QStringLiteral("https://www.youtube.com/watch?v=%1").arg(key);
}

// A scan's comments and their verdicts, AI answers, a kept and two deleted comments, a deletion
// under way and settled, a comment gone from the site, a step of a deletion that took a thread
// with its replies, a run, the post's row and counts, a post watched, one found, one dismissed,
// one forgotten; with `clearing`, the history cleared at the end but for the watched posts.
inline bool writeOwnersDay(ScanStore &s, const QDateTime &now, bool clearing, const QString &tag = QString())
{
    const QString yt = QStringLiteral("youtube");
    const QString postA = dayPost(tag, 'a');
    const QString postE = dayPost(tag, 'e');
    const QString d = QStringLiteral("d") + tag;
    const auto id = [&](int n) { return d + QString::number(n); };
    const ScanStore::PostKey post{yt, postA};
    QList<Comment> page = makePage(d, 30);
    page[2].replyCount = 2;
    page[2].ownerReplied = true;
    page[3].parent = id(2);
    page[3].isOwner = true;
    page[5].authorId = QStringLiteral("UCauthor5");
    QList<Comment> verdicts{page.at(0), page.at(1)};
    verdicts[1].state = QStringLiteral("spam");
    verdicts[1].reason = QStringLiteral("keyword");
    Comment unstored = makeComment(id(2) + QStringLiteral(".r9"), QStringLiteral("A reply read for the deletion"));
    unstored.parent = id(2);
    ScanStore::Run run;
    run.session = QStringLiteral("day") + tag;
    run.site = yt;
    run.post = postA;
    run.at = now;
    run.total = 30;
    run.flagged = 3;
    run.note = QStringLiteral("a note");
    run.partial = QStringLiteral("stopped");
    ScanStore::Post row{
        yt,  postA,        QStringLiteral("A post"), now, 30, 3, true, 2, QStringLiteral("https://img.example/t.jpg"),
        now, std::nullopt, QStringLiteral("stopped")};
    const bool made = s.remember(yt, postA, page, QStringLiteral("rules-1"), now)
        && s.remember(yt, postE, makePage(QStringLiteral("e") + tag, 4), std::nullopt, now)
        && s.rememberVerdicts(yt, verdicts)
        && s.rememberAI(yt, {{id(1), TextHashes::hash(page.at(1).text), AIScore{0.93, 0.05, 0.0}}},
                        QStringLiteral("ai-options"))
        && s.markKept(yt, {id(4)}, now) && s.markDeleted(yt, {id(6)}, now) && s.markDeleted(post, {id(7)}, now)
        && s.markRemoving(post, {id(8), id(9)}, now) && s.settleRemoving(post, {id(9)})
        && s.markGone(post, {id(11)}, ScanStore::Gone::fromSite, now)
        && s.markTaken(post, {id(2)}, {unstored}, {id(3)}, now, {{id(2), 4}})
        && s.log(run, {ScanStore::Item{d + QStringLiteral("0"), "spam", "link", "link,promo", 0.8, {"promo"}, true}})
            != 0
        && s.record(row) && s.removed(postA, 1) && s.setWatched(postA, false)
        && s.watch(QStringLiteral("instagram"), dayPost(tag, 'i'), QStringLiteral("An Instagram post"), std::nullopt)
        && s.addFound({ScanStore::Found{yt, dayPost(tag, 'b'), QStringLiteral("Found"),
                                        QStringLiteral("https://img.example/b.jpg"), std::nullopt, 12}})
        && s.dismiss(yt, dayPost(tag, 'c'), now) && s.forget(postE);
    s.syncCounts(postA);
    return made && (!clearing || s.clear(true));
}

}   // namespace vt::test
