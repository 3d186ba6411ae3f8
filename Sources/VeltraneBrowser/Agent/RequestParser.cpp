#include "Agent/RequestParser.h"

#include "Browser/BrowserError.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <QJsonDocument>
#include <QJsonParseError>
#include <QSet>
#include <QVarLengthArray>

namespace {

constexpr char kTerminator[] = "\r\n\r\n";
constexpr qsizetype kTerminatorSize = 4;

// RFC 9110 token characters: the only ones a header name may hold.
bool isTokenChar(char16_t c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '!':
    case '#':
    case '$':
    case '%':
    case '&':
    case '\'':
    case '*':
    case '+':
    case '-':
    case '.':
    case '^':
    case '_':
    case '`':
    case '|':
    case '~':
        return true;
    default:
        return false;
    }
}

bool isHorizontalSpace(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

QString trimHorizontal(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isHorizontalSpace(text.at(begin)))
        ++begin;
    while (end > begin && isHorizontalSpace(text.at(end - 1)))
        --end;
    return begin == 0 && end == text.size() ? text : text.mid(begin, end - begin);
}

// A header's value as text, trimmed of horizontal white space. The ASCII space and tab are taken
// off the bytes first, so a plain value is made text once; the rest of the trimming (spaces
// beyond ASCII) is done on the text.
QString headerText(QByteArrayView value)
{
    while (!value.isEmpty() && (value.front() == ' ' || value.front() == '\t'))
        value = value.sliced(1);
    while (!value.isEmpty() && (value.back() == ' ' || value.back() == '\t'))
        value.chop(1);
    return trimHorizontal(QString::fromUtf8(value));
}

// Where CR LF CR LF starts in `bytes` at or after `from`; -1 when it does not.
qsizetype findTerminator(QByteArrayView bytes, qsizetype from)
{
    const char *const begin = bytes.data();
    const char *const end = begin + bytes.size();
    for (const char *at = begin + from; end - at >= kTerminatorSize;) {
        const void *cr = std::memchr(at, '\r', size_t(end - at - (kTerminatorSize - 1)));
        if (!cr)
            return -1;
        at = static_cast<const char *>(cr);
        if (std::memcmp(at, kTerminator, kTerminatorSize) == 0)
            return at - begin;
        ++at;
    }
    return -1;
}

// A decimal integer with an optional sign, within 1 to max; none otherwise (also on overflow).
std::optional<qsizetype> contentLength(const QString &text, qsizetype max)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    qsizetype value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < '0' || c > '9')
            return std::nullopt;
        // Stop growing once past the limit: any longer number is refused without overflowing.
        if (value <= max)
            value = value * 10 + (c - '0');
    }
    if (negative && value != 0)
        return std::nullopt;
    if (value < 1 || value > max)
        return std::nullopt;
    return value;
}

}   // namespace

QString RequestParser::badHeaderMessage()
{
    return tr("The request's header isn't valid.");
}
QString RequestParser::badPathMessage()
{
    return tr("The request's path isn't valid.");
}
QString RequestParser::duplicateMessage()
{
    return tr("The request repeats a header.");
}
QString RequestParser::notAllowedMessage()
{
    return tr("This request isn't allowed.");
}
QString RequestParser::badRequestMessage()
{
    return tr("The request isn't valid.");
}
QString RequestParser::tooLargeMessage()
{
    return tr("The request is too large.");
}

RequestParser::State RequestParser::fail(const QString &message)
{
    m_state = State::Failed;
    m_error = message;
    m_buffer = QByteArray();
    m_request = Request();
    return m_state;
}

RequestParser::State RequestParser::feed(QByteArrayView bytes)
{
    switch (m_state) {
    case State::Head:
        return readHead(bytes);
    case State::Body:
        return readBody(bytes);
    case State::Done:
    case State::Failed:
    case State::Denied:
        break;
    }
    return m_state;
}

bool RequestParser::terminatorStillPossible() const
{
    // No terminator in the buffer yet: one could still start at or before maxHeaderBytes only if
    // the buffer ends in a prefix of it that begins there.
    const qsizetype size = m_buffer.size();
    for (qsizetype start = std::max<qsizetype>(0, size - (kTerminatorSize - 1));
         start <= maxHeaderBytes && start < size; ++start) {
        const QByteArrayView tail(m_buffer.constData() + start, size - start);
        if (QByteArrayView(kTerminator, tail.size()) == tail)
            return true;
    }
    return false;
}

RequestParser::State RequestParser::readHead(QByteArrayView bytes)
{
    // Never take in more than a header block, its terminator and what follows in this read
    // up to the longest body: the head is bounded before any search.
    bytes = bytes.first(std::min(bytes.size(), maxHeaderBytes + kTerminatorSize + maxBodyBytes));
    // A request that comes in one read, as most do, is read where it lies: nothing is copied.
    if (m_buffer.isEmpty()) {
        const qsizetype end = findTerminator(bytes, 0);
        if (end >= 0)
            return takeHead(bytes, end);
    }
    m_buffer.append(bytes);
    const qsizetype end = findTerminator(m_buffer, m_searchFrom);
    if (end < 0) {
        m_searchFrom = std::max<qsizetype>(0, m_buffer.size() - (kTerminatorSize - 1));
        if (m_buffer.size() > maxHeaderBytes && !terminatorStillPossible())
            return fail(badHeaderMessage());
        return m_state;
    }
    // The body's first bytes move out before the buffer is emptied for the body.
    const QByteArray held = std::exchange(m_buffer, QByteArray());
    return takeHead(held, end);
}

RequestParser::State RequestParser::takeHead(QByteArrayView bytes, qsizetype end)
{
    if (end > maxHeaderBytes)
        return fail(badHeaderMessage());
    const QString refusal = parseHead(bytes.first(end));
    if (!refusal.isEmpty())
        return fail(refusal);
    m_buffer = QByteArray();
    if (acceptHead && !acceptHead(m_request)) {
        m_state = State::Denied;
        return m_state;
    }
    m_state = State::Body;
    return readBody(bytes.sliced(end + kTerminatorSize));
}

RequestParser::State RequestParser::readBody(QByteArrayView bytes)
{
    const qsizetype missing = m_length - m_buffer.size();
    bytes = bytes.first(std::min(bytes.size(), missing));
    // A whole body in this read is parsed where it lies; a body in pieces is gathered first.
    QByteArray whole;
    if (m_buffer.isEmpty() && bytes.size() == m_length) {
        whole = QByteArray::fromRawData(bytes.data(), bytes.size());
    } else {
        m_buffer.append(bytes);
        if (m_buffer.size() < m_length)
            return m_state;
        whole = std::exchange(m_buffer, QByteArray());
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(whole, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return fail(badRequestMessage());
    m_request.payload = document.object();
    m_state = State::Done;
    return m_state;
}

QString RequestParser::parseHead(QByteArrayView block)
{
    // Read on the bytes: every mark and name it looks for is ASCII, and only the values it keeps
    // are made text. The block as a whole is UTF-8, less a leading byte order mark.
    if (!block.isValidUtf8())
        return badHeaderMessage();
    if (block.startsWith(QByteArrayView("\xEF\xBB\xBF", 3)))
        block = block.sliced(3);
    // A lone CR or LF inside a line, or a NUL anywhere, is how requests get smuggled past
    // other readers of the same bytes.
    QVarLengthArray<QByteArrayView, 16> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < block.size(); ++i) {
        const char c = block.at(i);
        if (c == '\r' && i + 1 < block.size() && block.at(i + 1) == '\n') {
            lines.append(block.sliced(start, i - start));
            start = ++i + 1;
        } else if (c == '\r' || c == '\n' || c == '\0') {
            return badHeaderMessage();
        }
    }
    lines.append(block.sliced(start));

    // Three pieces split at spaces (a tab is part of a piece).
    QByteArrayView first[3];
    int pieces = 0;
    for (qsizetype at = 0; at < lines.first().size();) {
        const QByteArrayView line = lines.first();
        qsizetype end = line.indexOf(' ', at);
        if (end < 0)
            end = line.size();
        if (end > at) {
            if (pieces == 3)
                return badPathMessage();
            first[pieces++] = line.sliced(at, end - at);
        }
        at = end + 1;
    }
    if (pieces != 3 || first[0] != "POST" || first[1] != "/cmd")
        return badPathMessage();

    // Every line must be a header before names are compared.
    struct Header {
        QByteArrayView name;
        QByteArrayView value;
    };
    QVarLengthArray<Header, 16> headers;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArrayView line = lines.at(i);
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            return badHeaderMessage();
        const QByteArrayView name = line.first(colon);
        if (name.isEmpty() || !std::all_of(name.begin(), name.end(), [](char c) { return isTokenChar(uchar(c)); }))
            return badHeaderMessage();
        headers.append({name, line.sliced(colon + 1)});
    }
    const auto is = [](QByteArrayView name, QByteArrayView lower) {
        return name.size() == lower.size() && name.compare(lower, Qt::CaseInsensitive) == 0;
    };
    // Names are compared pairwise while few; a hostile block of thousands goes through a set.
    if (headers.size() <= 32) {
        for (qsizetype i = 1; i < headers.size(); ++i) {
            for (qsizetype j = 0; j < i; ++j) {
                if (is(headers.at(i).name, headers.at(j).name))
                    return duplicateMessage();
            }
        }
    } else {
        QSet<QByteArray> seen;
        for (const Header &header : std::as_const(headers)) {
            const QByteArray name = header.name.toByteArray().toLower();
            if (seen.contains(name))
                return duplicateMessage();
            seen.insert(name);
        }
    }
    std::optional<QByteArrayView> length;
    std::optional<QByteArrayView> token;
    bool forbidden = false;
    for (const Header &header : std::as_const(headers)) {
        if (is(header.name, "origin") || is(header.name, "transfer-encoding"))
            forbidden = true;
        else if (is(header.name, "content-length"))
            length = header.value;
        else if (is(header.name, "x-vt-token"))
            token = header.value;
    }
    if (forbidden)
        return notAllowedMessage();
    const std::optional<QString> lengthText = length ? std::optional<QString>(headerText(*length)) : std::nullopt;
    const std::optional<qsizetype> declared = lengthText ? contentLength(*lengthText, maxBodyBytes) : std::nullopt;
    // A well-formed length over the limit is told apart from a malformed one.
    if (!declared && token && lengthText && contentLength(*lengthText, qsizetype(1) << 50))
        return tooLargeMessage();
    if (!declared || !token)
        return notAllowedMessage();
    m_length = *declared;
    m_request.path = QStringLiteral("/cmd");
    m_request.token = headerText(*token);
    return QString();
}

std::optional<QString> RequestParser::tokenSoFar() const
{
    if (m_state != State::Head)
        return std::nullopt;
    // The lines after the request line that have ended.
    const QByteArrayView held(m_buffer);
    std::optional<QString> token;
    for (qsizetype start = held.indexOf("\r\n"); start >= 0;) {
        start += 2;
        const qsizetype end = held.indexOf("\r\n", start);
        if (end < 0)
            break;
        const QByteArrayView line = held.sliced(start, end - start);
        const qsizetype colon = line.indexOf(':');
        if (colon == qsizetype(std::strlen("x-vt-token"))
            && line.first(colon).compare(QByteArrayView("x-vt-token"), Qt::CaseInsensitive) == 0) {
            if (token)
                return std::nullopt;
            token = headerText(line.sliced(colon + 1));
        }
        start = end;
    }
    return token;
}

std::optional<RequestParser::Request> RequestParser::parse(QByteArrayView buffer)
{
    RequestParser parser;
    switch (parser.feed(buffer)) {
    case State::Done:
        return parser.request();
    case State::Failed:
        throw BrowserError(parser.error());
    case State::Head:
    case State::Body:
    case State::Denied:
        break;
    }
    return std::nullopt;
}
