#pragma once
// One tile of the post dock: the post's thumbnail, title (two lines), status line and last scan time, a tick
// in the top-leading corner and a context menu (monitoring, removal). A click on the tick asks to
// tick or untick, a click anywhere else asks to open the post; the tile changes nothing itself.
// A newly listed tile fades in after its arrival delay (at once with reduced motion).

#include "Scan/ChannelPost.h"
#include "Sites/LoginProvider.h"

#include <QFont>
#include <QPointer>
#include <QStringList>
#include <QVariantAnimation>
#include <QWidget>

class ImageStore;

class PostTile : public QWidget {
    Q_OBJECT
public:
    struct Look {
        bool ticked = false;
        bool focused = false;
        bool hovered = false;
        bool queueScan = false;                        // a queue scan runs (waiting posts read "Queued")
        LoginProvider site = LoginProvider::youtube;   // the placeholder glyph's site
        bool operator==(const Look &) const = default;
    };

    // images: where thumbnails come from (none: no thumbnails).
    PostTile(const ChannelPost &post, ImageStore *images, QWidget *parent = nullptr);

    const ChannelPost &post() const { return m_post; }
    void setPost(const ChannelPost &post);
    void setLook(const Look &look);
    const Look &look() const { return m_look; }
    // Starts the fade-in of a newly listed tile with its arrival number.
    void arrive(int order);
    bool shown() const { return m_reveal >= 1; }

    // The tick's hit area in tile coordinates.
    static QRect tickArea();
    // The title as the tile draws it in `width`: broken at a word where it can be, the second
    // line cut with an ellipsis when the rest does not fit.
    static QStringList titleLines(const QString &title, const QFont &font, double width);

signals:
    void openRequested(const ChannelPost &post);
    void tickRequested(const ChannelPost &post);
    void monitorRequested(const QString &url, bool on);
    void removeRequested(const ChannelPost &post);
    void entered(const QString &url);
    void left(const QString &url);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;

private:
    // The title's lines in `font` and `width`, laid out once for each title, font and width:
    // the tiles repaint on every frame of their fade-in and on every hover.
    const QStringList &titleLinesIn(const QFont &font, double width);
    void paintThumbnail(QPainter &p, const QRectF &thumb);
    void paintStatus(QPainter &p, const QRectF &inner, double y);
    // A 0-to-1 value following a Boolean over the quick motion; the first setting jumps.
    struct Fade {
        double value = 0;
        bool set = false;
        QVariantAnimation animation;
    };
    void follow(Fade &fade, bool on);
    void describe();
    bool inQueue() const;
    // The reason a failed or stopped scan gave; empty for any other state.
    QString failureReason() const;

    ChannelPost m_post;
    QPointer<ImageStore> m_images;
    Look m_look;
    double m_reveal = 1;   // 0: not yet shown, 1: fully shown
    QVariantAnimation m_fade;
    Fade m_tick;
    Fade m_hover;
    Fade m_focus;
    bool m_pressedOnTick = false;
    struct TitleLines {
        QString title;
        QFont font;
        double width = -1;
        QStringList lines;
    };
    TitleLines m_titleLines;
};
