#pragma once
// The review panel at the right of the window: header with the Deleted and log buttons, the
// comment list (or the live stage while a scan runs), the delete or progress bar and the tabs.
// A thin view over SpamPanelModel.

#include "Panel/CommentListView.h"
#include "Panel/PanelParts.h"
#include "Scan/ChannelPost.h"
#include "Store/ScanStore.h"

#include <QList>
#include <QWidget>

#include <optional>

class CommentDelegate;
class CommentListModel;
class DeleteBar;
class PanelActions;
class PanelProgressBar;
class PanelTabs;
class QLabel;
class QPushButton;
class QStackedWidget;
class ScanLog;
class ScanStage;
class SpamPanelModel;

class SpamPanel : public QWidget {
    Q_OBJECT
public:
    SpamPanel(const PanelParts &parts, PanelActions *actions, QWidget *parent = nullptr);

    SpamPanelModel *viewModel() const { return m_vm; }
    CommentListModel *listModel() const { return m_listModel; }
    CommentListView *list() const { return m_list; }
    // The hint shown in place of an empty list; empty while none is shown.
    QString emptyHintText() const;
    ScanStage *stage() const { return m_stage; }
    DeleteBar *deleteBar() const { return m_deleteBar; }
    PanelProgressBar *progressBar() const { return m_progress; }
    PanelTabs *tabs() const { return m_tabs; }
    QPushButton *deletedButton() const { return m_deleted; }
    QPushButton *logButton() const { return m_log; }
    // Shows the log of past actions under its button (toggles it).
    void toggleLog();
    ScanLog *log() const { return m_scanLog; }
    // The line over the list while the browser shows a post the list has no rows of (not checked,
    // or checked with nothing for the tab): whose rows the list shows, and so what Delete acts
    // on, and how to check the open post. Empty while none is shown.
    QString otherPostNotice() const;
    // That line for an open post and the listed posts, in the Flagged tab (flagged) or the
    // Comments tab (no rows of other posts: no line). `elsewhere`: the open post's row when it is
    // of the other site than the listed posts (a link followed from one site to the other).
    static QString otherPostText(const QString &openPost, const QList<ChannelPost> &posts, bool flagged = false,
                                 const std::optional<ChannelPost> &elsewhere = std::nullopt);
    // The line over the list after a check of the open post that did not read all of it: what it
    // read and why. Empty while none is shown.
    QString partReadNotice() const;

private:
    // The panel in steps, in the order the constructor takes them.
    void buildHeader(const QPalette &hp);
    void buildMain(const PanelParts &parts, const QPalette &pal);
    QWidget *buildFoot(const QPalette &hp);
    void arrange(QWidget *foot, const QPalette &pal);
    void buildLogPopup();
    void connectView();
    void refresh();
    void refreshList();
    void refreshBar();
    void syncNotice();
    // The open post's row when it is of the other site than the one the panel shows: as the post
    // list has it, checked also while the history has not taken its check yet.
    std::optional<ChannelPost> openPostElsewhere(const ScanStore::PostKey &open) const;
    void reveal();

    SpamPanelModel *m_vm;
    CommentListModel *m_listModel;
    CommentDelegate *m_delegate;
    QPushButton *m_deleted;
    QPushButton *m_log;
    QWidget *m_header;
    QStackedWidget *m_main;
    CommentListView *m_list;
    QLabel *m_empty;
    QLabel *m_notice;
    QLabel *m_partRead;
    ScanStage *m_stage;
    QStackedWidget *m_bottom;
    DeleteBar *m_deleteBar;
    PanelProgressBar *m_progress;
    PanelTabs *m_tabs;
    QWidget *m_logPopup;
    ScanLog *m_scanLog;
    QString m_contentKey;
    // Where a reload of the view shown was scrolled to, while its later rows are still to come.
    std::optional<int> m_keptScroll;
};
