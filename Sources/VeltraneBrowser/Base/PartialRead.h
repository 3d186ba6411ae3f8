#pragma once
// A scan that read only part of a post: the page's reason for stopping short (its "partial"
// message code, kept with the run and the post) told to the owner. The owner's Stop is named as
// such; any other shortfall (pages the site did not send, a page shown only in part) makes the
// read incomplete. A read that reached the end, or the owner's collection limit, has no reason
// and no mark.
//
//   PartialRead::kind(post.partial)        whole, stopped or cut
//   PartialRead::mark(post.partial)        "Stopped" / "Incomplete"; empty when whole
//   PartialRead::reason(post.partial)      the page's sentence in the run's language

#include <QCoreApplication>
#include <QString>

class PartialRead {
    Q_DECLARE_TR_FUNCTIONS(PartialRead)

public:
    PartialRead() = delete;

    enum class Kind { whole, stopped, cut };
    static Kind kind(const QString &partial);

    // Short enough for a post's tile; in the run's language.
    static QString mark(const QString &partial);
    // "%n stopped" / "%n incomplete": how many posts of a job or a session.
    static QString count(Kind kind, int posts);
    static QString reason(const QString &partial);

    // The page's code for a read the owner's Stop ended.
    static const QString stoppedCode;
};
