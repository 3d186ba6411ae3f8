/*
 * Keeps picture thumbnails at three levels: a QCache in memory keyed by address, JPEG files on
 * disk named by a hash of the address, and downloads. prefetch() downloads, and finished() checks
 * the status and size, then hands the bytes to a pool of two workers for makeThumbnail().
 * arrived() writes the file through DataFolder::write, caches the image and bumps the version.
 * atHand() reads disk copies on a worker and gets them back in read(), which drops results begun
 * before a clear(). m_loading, m_reading and m_unreadable keep an address from being fetched or
 * read twice at once, and worker results return through queued calls on the application object,
 * guarded by a QPointer.
 */
#include "Base/ImageStore.h"

#include "Base/DataFolder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStandardPaths>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <utility>

ImageStore::ImageStore(const QString &directory, Limits limits, QObject *parent)
    : QObject(parent)
    , m_directory(directory.isEmpty() ? defaultDirectory() : directory)
    , m_limits(limits)
{
    // QCache counts each image at its byte size, and the bound is never set below 1.
    m_memory.setMaxCost(std::max<qint64>(1, m_limits.maxMemoryBytes));
    m_workers = new QThreadPool(this);
    m_workers->setMaxThreadCount(2);   // decoding is memory-hungry; keep few at once
}

ImageStore::~ImageStore()
{
    // Waits for jobs in flight; their results are queued to the application object and find the
    // QPointer guard null once the store is gone.
    m_workers->waitForDone();
}

ImageStore &ImageStore::shared()
{
    // Made once and parented to the application object, which deletes it.
    static ImageStore *instance = new ImageStore(QString(), Limits(), QCoreApplication::instance());
    return *instance;
}

QString ImageStore::defaultDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Veltrane/images");
}

QString ImageStore::cacheFile(const QString &url) const
{
    // The same address always gives the same file: 64 hex digits of its SHA-256 plus .jpg.
    const QByteArray hash = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex();
    return m_directory + QLatin1Char('/') + QString::fromLatin1(hash) + QStringLiteral(".jpg");
}

QImage ImageStore::cached(const QString &url)
{
    if (url.isEmpty())
        return {};
    if (const QImage *image = m_memory.object(url))
        return *image;
    // Reads and decodes the disk copy on the calling thread; a missing or undecodable file gives
    // null, and nothing is cached.
    const QImage image(cacheFile(url));
    if (image.isNull())
        return {};
    remember(url, image);
    return image;
}

QImage ImageStore::atHand(const QString &url)
{
    if (url.isEmpty())
        return {};
    if (const QImage *image = m_memory.object(url))
        return *image;
    // An address is read by at most one worker at a time, and is not read again after it failed to
    // decode until a new download arrives.
    if (m_reading.contains(url) || m_unreadable.contains(url))
        return {};
    const QString file = cacheFile(url);
    if (!QFileInfo::exists(file))
        return {};
    m_reading.insert(url);
    QPointer<ImageStore> guard(this);
    // m_clears is captured so read() can drop a result begun before a clear(); the image returns
    // to the main thread through a queued call.
    m_workers->start([guard, url, file, clears = m_clears] {
        const QImage image(file);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, url, image, clears] {
            if (guard)
                guard->read(url, image, clears);
            },
            Qt::QueuedConnection);
    });
    return {};
}

void ImageStore::read(const QString &url, const QImage &image, int clears)
{
    if (clears != m_clears)
        return;   // its file is gone
    m_reading.remove(url);
    if (image.isNull()) {
        m_unreadable.insert(url);
        return;
    }
    remember(url, image);
    // The pictures of a list come in together: the views redraw once for them.
    if (std::exchange(m_bumpSoon, true))
        return;
    QTimer::singleShot(16, this, [this] {
        m_bumpSoon = false;
        bump();
    });
}

void ImageStore::prefetch(const QString &url)
{
    // An address already cached, downloading or on disk is not fetched; only strictly valid https
    // addresses go out.
    if (url.isEmpty() || m_memory.contains(url) || m_loading.contains(url))
        return;
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.scheme() != QLatin1String("https"))
        return;
    if (QFileInfo::exists(cacheFile(url)))
        return;

    m_loading.insert(url);
    // A given manager is used while it lives; the QPointer turns null when it is deleted, and the
    // store's own manager is made instead.
    QNetworkAccessManager *network = m_givenNetwork;
    if (!network) {
        if (!m_network)
            m_network = new QNetworkAccessManager(this);
        network = m_network;
    }
    QNetworkRequest request(parsed);
    request.setTransferTimeout(m_limits.transferTimeoutMs);
    QNetworkReply *reply = network->get(request);
    const qint64 cap = m_limits.maxDownloadBytes;
    // Stop a download as soon as it announces or delivers more than the cap.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, cap](qint64 received, qint64 total) {
        // total is -1 when the size is unknown, so received catches bodies that announce nothing;
        // an abort ends in finished() with an error.
        if (received > cap || total > cap)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] { finished(reply, url); });
}

void ImageStore::setNetwork(QNetworkAccessManager *network)
{
    m_givenNetwork = network;
}

void ImageStore::finished(QNetworkReply *reply, const QString &url)
{
    // Scheduled first so that every return below frees the reply.
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = reply->error() == QNetworkReply::NoError && status >= 200 && status <= 299;
    const QByteArray body = ok ? reply->readAll() : QByteArray();
    // Checked again because the body may pass the cap between two progress signals; a failure
    // still calls arrived() to end the loading state.
    if (!ok || body.size() > m_limits.maxDownloadBytes) {
        arrived(url, {});
        return;
    }
    // Scale off the main thread; the result comes back only while the store still exists.
    QPointer<ImageStore> guard(this);
    const Limits limits = m_limits;
    m_workers->start([guard, url, body, limits] {
        const QByteArray thumbnail = makeThumbnail(body, limits);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, url, thumbnail] {
            if (guard)
                guard->arrived(url, thumbnail);
            },
            Qt::QueuedConnection);
    });
}

void ImageStore::arrived(const QString &url, const QByteArray &thumbnail)
{
    m_loading.remove(url);   // a failed address may be tried again later
    if (thumbnail.isEmpty())
        return;
    const QImage image = QImage::fromData(thumbnail, "JPEG");
    if (image.isNull())
        return;
    // A failed write only costs a download next time.
    DataFolder::write(cacheFile(url), thumbnail);
    // A fresh file replaces one that failed to decode, so atHand() may read it again.
    m_unreadable.remove(url);
    remember(url, image);
    bump();
}

void ImageStore::remember(const QString &url, const QImage &image)
{
    m_memory.insert(url, new QImage(image), std::max<qint64>(1, image.sizeInBytes()));
}

void ImageStore::bump()
{
    ++m_version;
    emit versionChanged(m_version);
}

void ImageStore::clear()
{
    m_memory.clear();
    m_reading.clear();
    m_unreadable.clear();
    // Raising m_clears drops reads still in flight; downloads are not cancelled and still write
    // their files when they finish.
    ++m_clears;
    QDir(m_directory).removeRecursively();
    bump();
}

QByteArray ImageStore::makeThumbnail(const QByteArray &data, const Limits &limits)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Applies the orientation stored in the picture, so a rotated photo is scaled upright.
    reader.setAutoTransform(true);
    // The header tells the size; refuse oversized pictures before any pixel is decoded.
    const QSize size = reader.size();
    // The product is taken in 64 bits: 50000 x 50000 is 2.5 billion, more than an int holds.
    if (!size.isValid() || size.isEmpty() || qint64(size.width()) * size.height() > limits.maxSourcePixels)
        return {};
    const int longer = std::max(size.width(), size.height());
    // For 1920 x 1080 the scale 480/1920 = 0.25 gives 480 x 270, decoded at that size; each side
    // stays at least 1, so 4000 x 2 becomes 480 x 1, not 480 x 0.
    if (longer > maxSide) {
        const double scale = double(maxSide) / longer;
        reader.setScaledSize(QSize(std::max(1, int(std::lround(size.width() * scale))),
                                   std::max(1, int(std::lround(size.height() * scale)))));
    }
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    QByteArray out;
    QBuffer sink(&out);
    sink.open(QIODevice::WriteOnly);
    if (!image.save(&sink, "JPEG", 80))
        return {};
    return out;
}

void ImageStore::prune(int days, const QString &directory, const QDateTime &now)
{
    // With 7 days, files last modified more than 604800 seconds before now are removed.
    const QDateTime cutoff = now.addSecs(-qint64(days) * 86400);
    const QDir dir(directory);
    if (!dir.exists())
        return;
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                                    | QDir::System);
    for (const QFileInfo &entry : entries) {
        const QDateTime modified = entry.lastModified();
        // An entry without a valid time is kept.
        if (!modified.isValid())
            continue;
        if (modified < cutoff)
            QFile::remove(entry.absoluteFilePath());
    }
}

void ImageStore::pruneInBackground(int days)
{
    const QString directory = defaultDirectory();
    const QDateTime now = QDateTime::currentDateTime();
    // Priority -1 queues it behind pool jobs of higher priority; now is fixed at the call.
    QThreadPool::globalInstance()->start([days, directory, now] { prune(days, directory, now); }, -1);
}
