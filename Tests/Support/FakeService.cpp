#include "FakeService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTimer>

#include <cmath>

namespace vt::test {

namespace {

// Every service error has the same shape, {"error": code}, with the given status; for example
// error(401, "bad-login") is a 401 whose body names "bad-login".
HttpReply error(int status, const char *code)
{
    return HttpReply::json(QJsonObject{{QStringLiteral("error"), QString::fromLatin1(code)}}, status);
}

// A missing or non-string member reads as an empty string, so absent fields fall through to the
// checks that follow; an empty email, for instance, fails plausibleEmail.
QString member(const QJsonObject &o, const char *name)
{
    return o.value(QLatin1String(name)).toString();
}

bool plausibleEmail(const QString &email)
{
    static const QRegularExpression re(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    return re.match(email).hasMatch();
}

// score() searches lowercased comment text for these words by plain substring; any hit in a list
// raises that kind's score. "telegram" therefore also matches inside a longer word.
const QStringList kSpamWords = {QStringLiteral("casino"),   QStringLiteral("카지노"),     QStringLiteral("텔레그램"),
                                QStringLiteral("telegram"), QStringLiteral("crypto"),     QStringLiteral("bitcoin"),
                                QStringLiteral("토토"),     QStringLiteral("click here"), QStringLiteral("대출")};
const QStringList kAbuseWords = {QStringLiteral("idiot"), QStringLiteral("stupid"), QStringLiteral("moron"),
                                 QStringLiteral("바보"),  QStringLiteral("멍청"),   QStringLiteral("꺼져")};
const QStringList kSexualWords = {QStringLiteral("nude"), QStringLiteral("porn"), QStringLiteral("sexy"),
                                  QStringLiteral("야동"), QStringLiteral("섹스")};

}   // namespace

FakeService::FakeService(QObject *parent)
    : QObject(parent)
{
    // Nothing is routed by path on the server itself; answer() does all routing, so every path,
    // including unknown ones, gets a reply from this class.
    m_server.setFallback(
        [this](const HttpRequest &request, const HttpResponder &responder) { handle(request, responder); });
}

FakeService::~FakeService() = default;

bool FakeService::start()
{
    // url() reads the server's port, so start() must succeed before a client is given the address.
    return m_server.listen();
}

QUrl FakeService::url() const
{
    // Always loopback over plain http, on whatever port the server listened on.
    QUrl u;
    u.setScheme(QStringLiteral("http"));
    u.setHost(QStringLiteral("127.0.0.1"));
    u.setPort(m_server.port());
    return u;
}

// ---- accounts ----

FakeService::Account &FakeService::newAccount(const QString &email, const QString &password)
{
    // Ids come only from m_nextId, which is never lowered, so a deleted account's id is not
    // reused. The code is "VT-" plus 1000 + id; id 5 gives "VT-1005".
    Account a;
    a.id = m_nextId++;
    a.email = email;
    a.password = password;
    a.code = QStringLiteral("VT-%1").arg(1000 + a.id);
    return m_accounts.insert(a.id, a).value();
}

QString FakeService::issueToken(int accountId)
{
    // Tokens are "tok-<account>-<serial>", with the serial from m_nextToken, so two tokens for one
    // account still differ; account 3 with serial 7 gives "tok-3-7".
    const QString token = QStringLiteral("tok-%1-%2").arg(accountId).arg(m_nextToken++);
    m_tokens.insert(token, accountId);
    return token;
}

QString FakeService::addAccount(const QString &email, const QString &password)
{
    // Unlike signup, this skips the email, password and duplicate checks, so tests can set up any
    // account already signed in.
    return issueToken(newAccount(email, password).id);
}

QString FakeService::tokenFor(const QString &email)
{
    Account *a = accountByEmail(email);
    // An unknown or empty address gives an empty string. Each call issues a new token and leaves
    // the earlier ones valid.
    return a ? issueToken(a->id) : QString();
}

bool FakeService::tokenValid(const QString &token) const
{
    return m_tokens.contains(token);
}
void FakeService::revokeToken(const QString &token)
{
    m_tokens.remove(token);
}
bool FakeService::hasAccount(const QString &email) const
{
    // An empty address never matches, even though device accounts have empty emails.
    for (const Account &a : m_accounts)
        if (!email.isEmpty() && a.email.compare(email, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
QString FakeService::codeFor(const QString &email) const
{
    // Codes are stored under the lowercased address, so any casing of the address finds them. The
    // result is empty once verify has used the code up.
    return m_codes.value(email.toLower());
}
QString FakeService::passwordOf(const QString &email) const
{
    // There is no empty guard here, so an empty address matches the first account whose email is
    // also empty.
    for (const Account &a : m_accounts)
        if (a.email.compare(email, Qt::CaseInsensitive) == 0)
            return a.password;
    return {};
}

FakeService::Account *FakeService::accountByEmail(const QString &email)
{
    // Without this guard, an empty lookup would find a device account, since those have empty
    // emails.
    if (email.isEmpty())
        return nullptr;
    for (Account &a : m_accounts)
        if (a.email.compare(email, Qt::CaseInsensitive) == 0)
            return &a;
    return nullptr;
}

FakeService::Account *FakeService::accountOf(const HttpRequest &request)
{
    const QByteArray auth = request.header("authorization");
    // Only the "Bearer <token>" form counts; "Bearer " is 7 bytes, so mid(7) is the token itself.
    if (!auth.startsWith("Bearer "))
        return nullptr;
    const auto it = m_tokens.constFind(QString::fromUtf8(auth.mid(7)));
    if (it == m_tokens.constEnd())
        return nullptr;
    // A token whose account has been removed reads as signed out, not as an error.
    const auto acc = m_accounts.find(it.value());
    return acc == m_accounts.end() ? nullptr : &acc.value();
}

QJsonObject FakeService::signInReply(const Account &account, const QString &token) const
{
    // hasPassword tells the client whether password sign-in is possible. The email key is left out
    // for accounts without an address.
    QJsonObject o{{QStringLiteral("token"), token},
                  {QStringLiteral("code"), account.code},
                  {QStringLiteral("hasPassword"), !account.password.isEmpty()}};
    if (!account.email.isEmpty())
        o.insert(QStringLiteral("email"), account.email);
    return o;
}

// ---- faults and counters ----

void FakeService::fail(const QString &path, const Fault &fault, int times)
{
    // Faults queue per path, written without the leading slash, and are served in order. times is
    // how many requests a fault answers; a fault with times at zero or below is never counted
    // down, so it stays at the head for good.
    m_faults[path].append({fault, times});
}

int FakeService::requestCount(const QString &path) const
{
    return int(requests(path).size());
}

QList<HttpRequest> FakeService::requests(const QString &path) const
{
    // Paths are matched without their leading slash; an empty path returns every logged request.
    QList<HttpRequest> out;
    for (const HttpRequest &r : m_server.requests())
        if (path.isEmpty() || r.path == QLatin1Char('/') + path)
            out.append(r);
    return out;
}

void FakeService::send(const HttpResponder &responder, const HttpReply &reply, int delayMs) const
{
    if (delayMs > 0)
        responder.replyAfter(delayMs, reply);
    else
        responder.reply(reply);
}

void FakeService::handle(const HttpRequest &request, const HttpResponder &responder)
{
    // The leading "/" is dropped so that keys such as "api/ai/check" match both m_faults and
    // answer().
    const QString path = request.path.mid(1);
    auto queue = m_faults.find(path);
    if (queue != m_faults.end() && !queue->isEmpty()) {
        Queued &q = queue->first();
        // The fault is copied before removeFirst(), because q refers into the queue and is gone
        // once its last use is counted off.
        const Fault f = q.fault;
        if (q.times > 0 && --q.times == 0)
            queue->removeFirst();
        // A negative delay in the fault means the service's usual latencyMs.
        const int delay = f.delayMs >= 0 ? f.delayMs : latencyMs;
        HttpReply r;
        switch (f.kind) {
        case Fault::Close: {
            // The reply breaks off after its first bytes. (A connection closed before any reply
            // is quietly resent by most HTTP clients, which would hide the fault.)
            const auto cut = [responder] {
                responder
                    .writeRaw("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 64\r\n\r\n{\"sco",
                              true);
            };
            // The timer takes this object as its context, so a delayed cut is dropped if the
            // service is destroyed first.
            if (delay > 0)
                QTimer::singleShot(delay, Qt::PreciseTimer, this, cut);
            else
                cut();
            // The raw write is the whole reply, so send() must not run as well.
            return;
        }
        case Fault::Malformed:
            // The JSON breaks off inside the array, so parsing fails even though the content type
            // promises JSON.
            r = HttpReply::text("{\"scores\": [{\"spam\": 0.9,", f.status);
            r.contentType = "application/json";
            break;
        case Fault::Oversized: {
            QByteArray body = "{\"scores\": [], \"pad\": \"";
            // The padding brings the body to exactly f.size bytes: the 23-byte prefix, then the
            // 'x's, then 2 closing bytes. With f.size 1000 there are 975 'x's. A size smaller than
            // the wrapper gives no padding.
            body += QByteArray(std::max<qsizetype>(0, f.size - body.size() - 2), 'x');
            body += "\"}";
            r = HttpReply::text(body, f.status);
            r.contentType = "application/json";
            break;
        }
        case Fault::Redirect:
            // A redirect has an empty body; the target comes from the fault's location.
            r = HttpReply::text({}, f.status);
            r.withHeader("Location", f.location.toEncoded());
            break;
        case Fault::Status:
            // Without an error code the body is plain "failed"; otherwise it is the usual JSON
            // error. Retry-After is sent only when retryAfter is 0 or more.
            r = f.error.isEmpty() ? HttpReply::text("failed", f.status) : error(f.status, f.error.constData());
            if (f.retryAfter >= 0)
                r.withHeader("Retry-After", QByteArray::number(f.retryAfter));
            break;
        }
        send(responder, r, delay);
        return;
    }
    // When no fault is queued for the path, the normal answer is sent after latencyMs.
    send(responder, answer(path, request), latencyMs);
}

// ---- the API ----

QJsonValue FakeService::score(const QString &text, const QStringList &kinds)
{
    // The "[noscore]" marker gives an undefined value, which answer() turns into a null entry in
    // the scores.
    if (text.contains(QLatin1String("[noscore]")))
        return QJsonValue();
    // Lowercasing lets ASCII keywords match in any case; the Korean words are not affected by it.
    const QString t = text.toLower();
    const auto any = [&t](const QStringList &words) {
        for (const QString &w : words)
            if (t.contains(w))
                return true;
        return false;
    };
    double spam = any(kSpamWords) ? 0.95 : 0.02;
    double abuse = any(kAbuseWords) ? 0.9 : 0.01;
    double sexual = any(kSexualWords) ? 0.9 : 0.0;
    // Text such as "spam=0.3" overrides the keyword score, and a later match wins. \b keeps
    // "nospam=1" from counting, because there is no word boundary inside it.
    static const QRegularExpression forced(QStringLiteral("\\b(spam|abuse|sexual)=([0-9]*\\.?[0-9]+)"));
    for (auto it = forced.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        const double v = m.captured(2).toDouble();
        if (m.captured(1) == QLatin1String("spam"))
            spam = v;
        else if (m.captured(1) == QLatin1String("abuse"))
            abuse = v;
        else
            sexual = v;
    }
    // All three keys are always present; a kind that was not asked for scores 0.0 whatever the
    // text says.
    return QJsonObject{{QStringLiteral("spam"), kinds.contains(QLatin1String("spam")) ? spam : 0.0},
                       {QStringLiteral("abuse"), kinds.contains(QLatin1String("abuse")) ? abuse : 0.0},
                       {QStringLiteral("sexual"), kinds.contains(QLatin1String("sexual")) ? sexual : 0.0}};
}

HttpReply FakeService::answer(const QString &path, const HttpRequest &request)
{
    const QByteArray method = request.method;
    const QJsonObject body = request.json().toObject();
    const auto ok = [] { return HttpReply::json(QJsonObject{{QStringLiteral("ok"), true}}); };

    // Reports the switches, so the client can tell which sign-in paths and test mode are
    // available.
    if (method == "GET" && path == QLatin1String("api/status")) {
        return HttpReply::json(QJsonObject{{QStringLiteral("testMode"), testMode},
                                           {QStringLiteral("emailLogin"), emailLogin},
                                           {QStringLiteral("deviceAccount"), deviceAccounts}});
    }
    // The service's own pages that the account settings link to.
    if (method == "GET" && (path == QLatin1String("privacy") || path == QLatin1String("terms")))
        return HttpReply::html("<!DOCTYPE html><html><head><title>" + path.toUtf8()
                               + "</title></head><body><h1>Veltrane (stand-in)</h1></body></html>");
    // Past this point only POST is served, except GET api/me; any other method or page gets 404
    // "not-found".
    if (method != "POST" && !(method == "GET" && path == QLatin1String("api/me")))
        return error(404, "not-found");

    if (path == QLatin1String("api/auth/signup") || path == QLatin1String("api/auth/login")) {
        const QString email = member(body, "email");
        const QString password = member(body, "password");
        // Signup checks run in order: address shape, a password of at least 8 characters, then a
        // case-insensitive duplicate check, which gives 409.
        if (path.endsWith(QLatin1String("signup"))) {
            if (!plausibleEmail(email))
                return error(400, "bad-email");
            if (password.size() < 8)
                return error(400, "weak-password");
            if (hasAccount(email))
                return error(409, "email-taken");
            Account &a = newAccount(email, password);
            return HttpReply::json(signInReply(a, issueToken(a.id)));
        }
        Account *a = accountByEmail(email);
        // Accounts without a password (device or email-code accounts) can never sign in by
        // password, even when an empty password is sent.
        if (!a || a->password.isEmpty() || a->password != password)
            return error(401, "bad-login");
        return HttpReply::json(signInReply(*a, issueToken(a->id)));
    }
    if (path == QLatin1String("api/device/new")) {
        if (!deviceAccounts)
            return error(403, "device-off");
        // A device account has neither email nor password; only its token identifies it.
        Account &a = newAccount({}, {});
        return HttpReply::json(signInReply(a, issueToken(a.id)));
    }
    if (path == QLatin1String("api/auth/email/start")) {
        if (!emailLogin)
            return error(403, "email-login-off");
        const QString email = member(body, "email");
        if (!plausibleEmail(email))
            return error(400, "bad-email");
        // The code is always six digits, 100000 to 999999. When m_nextCode becomes 1, (1 * 7919) %
        // 900000 = 7919, giving "107919". A new start for the same address overwrites the pending
        // code.
        m_codes.insert(email.toLower(), QStringLiteral("%1").arg(100000 + (++m_nextCode * 7919) % 900000));
        return HttpReply::json(QJsonObject{{QStringLiteral("resendIn"), resendIn}});
    }
    if (path == QLatin1String("api/auth/email/verify")) {
        const QString email = member(body, "email");
        // The empty check stops an address with no pending code from matching a request that also
        // sends no code, since the two empty strings would be equal.
        if (m_codes.value(email.toLower()).isEmpty() || m_codes.value(email.toLower()) != member(body, "code"))
            return error(400, "bad-code");
        // Each code works once; a second verify with it gets "bad-code".
        m_codes.remove(email.toLower());
        bool created = false;
        Account *a = accountByEmail(email);
        // An unknown address becomes a new password-less account, and "created" tells the client
        // which case happened.
        if (!a) {
            a = &newAccount(email, {});
            created = true;
        }
        QJsonObject r = signInReply(*a, issueToken(a->id));
        r.insert(QStringLiteral("created"), created);
        return HttpReply::json(r);
    }
    if (path == QLatin1String("api/ai/check")) {
        const QByteArray auth = request.header("authorization");
        // A token that is present but unknown is refused even in test mode. No token at all is
        // allowed only when testMode is set. Both checks come before the aiOn check.
        if (!auth.isEmpty() && !accountOf(request))
            return error(401, "signed-out");
        if (auth.isEmpty() && !testMode)
            return error(401, "sign-in-required");
        if (!aiOn)
            return error(503, "ai-off");
        const QJsonValue comments = body.value(QStringLiteral("comments"));
        const QJsonValue kinds = body.value(QStringLiteral("kinds"));
        if (!comments.isArray() || !kinds.isArray())
            return error(400, "bad-request");
        QStringList asked;
        for (const QJsonValue &k : kinds.toArray())
            asked.append(k.toString());
        QJsonArray scores;
        qint64 tokens = 0;
        for (const QJsonValue &c : comments.toArray()) {
            const QString text = c.toString();
            // tokens is the total character count of all comments, in QString units.
            tokens += text.size();
            const QJsonValue s = score(text, asked);
            // A null entry keeps scores the same length as comments and in the same order.
            scores.append(s.isUndefined() ? QJsonValue(QJsonValue::Null) : s);
        }
        return HttpReply::json(QJsonObject{{QStringLiteral("scores"), scores}, {QStringLiteral("tokens"), tokens}});
    }

    // Everything below needs a signed-in account.
    Account *a = accountOf(request);
    if (!a)
        return error(401, "signed-out");
    // This read is safe only because accountOf already required the "Bearer " prefix; the token is
    // used by the endpoints that revoke it.
    const QString token = QString::fromUtf8(request.header("authorization").mid(7));

    if (method == "GET" && path == QLatin1String("api/me")) {
        QJsonObject r{{QStringLiteral("code"), a->code}, {QStringLiteral("hasPassword"), !a->password.isEmpty()}};
        if (!a->email.isEmpty())
            r.insert(QStringLiteral("email"), a->email);
        return HttpReply::json(r);
    }
    if (path == QLatin1String("api/auth/logout")) {
        // Only the presented token is revoked; the account's other tokens stay valid.
        m_tokens.remove(token);
        return ok();
    }
    if (path == QLatin1String("api/account/email/start")) {
        const QString email = member(body, "email");
        if (!plausibleEmail(email))
            return error(400, "bad-email");
        // Same code scheme as the sign-in flow, sharing m_nextCode, but it is open to signed-in
        // accounts whatever emailLogin says.
        m_codes.insert(email.toLower(), QStringLiteral("%1").arg(100000 + (++m_nextCode * 7919) % 900000));
        return HttpReply::json(QJsonObject{{QStringLiteral("resendIn"), resendIn}});
    }
    if (path == QLatin1String("api/account/email/verify")) {
        const QString email = member(body, "email");
        if (m_codes.value(email.toLower()).isEmpty() || m_codes.value(email.toLower()) != member(body, "code"))
            return error(400, "bad-code");
        m_codes.remove(email.toLower());
        Account *existing = accountByEmail(email);
        bool merged = false;
        Account *result = a;
        // When the address belongs to another account, the current account is deleted along with
        // every token it held, and the reply carries a new token for the existing account with
        // merged true.
        if (existing && existing->id != a->id) {
            // The address already has an account: the device account is folded into it.
            merged = true;
            const int gone = a->id;
            for (auto it = m_tokens.begin(); it != m_tokens.end();)
                it = it.value() == gone ? m_tokens.erase(it) : std::next(it);
            m_accounts.remove(gone);
            result = existing;
        } else {
            // Otherwise the address is attached to the current account (or confirmed again on it),
            // and the old token is swapped for the new one in the reply.
            a->email = email;
            m_tokens.remove(token);
        }
        QJsonObject r = signInReply(*result, issueToken(result->id));
        r.insert(QStringLiteral("merged"), merged);
        return HttpReply::json(r);
    }
    if (path == QLatin1String("api/auth/password")) {
        const QString next = member(body, "newPassword");
        // The current password is required only when one is set, so a password-less account can
        // set one directly.
        if (!a->password.isEmpty() && member(body, "password") != a->password)
            return error(401, "bad-login");
        if (next.size() < 8)
            return error(400, "weak-password");
        a->password = next;
        // Only the token used for the change is revoked; other sessions of the account keep
        // working.
        m_tokens.remove(token);
        return HttpReply::json(signInReply(*a, issueToken(a->id)));
    }
    if (path == QLatin1String("api/account/delete")) {
        // Confirmation depends on the account kind. With no email, the word "delete" is needed.
        // With a password, the password is needed. With an email but no password, the address must
        // be typed again, in any case.
        if (a->email.isEmpty()) {
            if (member(body, "confirm") != QLatin1String("delete"))
                return error(400, "bad-confirm");
        } else if (!a->password.isEmpty()) {
            if (member(body, "password") != a->password)
                return error(401, "bad-login");
        } else if (member(body, "email").compare(a->email, Qt::CaseInsensitive) != 0) {
            return error(400, "bad-confirm");
        }
        const int gone = a->id;
        // All of the account's tokens are revoked before it is removed, so none can reach a
        // missing account later.
        for (auto it = m_tokens.begin(); it != m_tokens.end();)
            it = it.value() == gone ? m_tokens.erase(it) : std::next(it);
        m_accounts.remove(gone);
        return ok();
    }
    return error(404, "not-found");
}

}   // namespace vt::test
