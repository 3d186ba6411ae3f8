#pragma once
// The collecting-and-rules pane: how many comments and posts a scan takes, automatic scans, the
// liked-comments rule, the built-in word lists and the owner's keywords.

#include <QPointer>
#include <QWidget>

class OwnerSettings;
class QLineEdit;
class QVBoxLayout;

class BasicPane : public QWidget {
    Q_OBJECT
public:
    BasicPane(OwnerSettings *settings, QWidget *parent = nullptr);

    QLineEdit *keywordField() const { return m_field; }
    // The add button and Return in the field: the settings take what they can, the field empties.
    void addKeywords();

private:
    // The pane in steps: a card per part, and the rows of their own.
    void rebuild();
    QWidget *buildCollecting(OwnerSettings &settings);
    QWidget *buildLikes(OwnerSettings &settings);
    QWidget *buildWords(OwnerSettings &settings);
    QWidget *buildKeywords(OwnerSettings &settings);

    QPointer<OwnerSettings> m_settings;
    QVBoxLayout *m_layout;
    QWidget *m_content = nullptr;
    QLineEdit *m_field = nullptr;
    QString m_input;
};
