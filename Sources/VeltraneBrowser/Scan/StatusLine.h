#pragma once
// The status line under the browser: one sentence and its tone. The parts that report to the
// owner write it; views and the agent read it and listen to changed(). A state that lasts (the
// settings could not be saved) stands after whatever line is set while it holds, so that a later
// line never hides it, and leaves the line when it no longer holds.

#include "Scan/StatusKind.h"
#include "Wire/ScanProgress.h"

#include <QObject>
#include <QString>

#include <optional>

class StatusLine : public QObject {
    Q_OBJECT

public:
    struct Value {
        QString text;
        StatusKind kind = StatusKind::plain;
        bool operator==(const Value &) const = default;
    };

    explicit StatusLine(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // The line as shown: the last one set, with the standing sentence after it.
    const Value &value() const { return m_shown; }
    const QString &text() const { return m_shown.text; }
    StatusKind kind() const { return m_shown.kind; }
    // The last line set, without the standing sentence.
    const Value &line() const { return m_value; }
    void set(const QString &text, StatusKind kind) { set(Value{text, kind}); }
    void set(const Value &value);
    // The sentence of a lasting state, shown after every line (at least as a warning) until it is
    // set empty.
    void setStanding(const QString &sentence);

    // The status line of a running page call, from its counts; none when the line stays as it is.
    static std::optional<Value> progressLine(const ScanProgress &progress);
    // A sentence of the fixed table of page messages, which has an English row. The deleting prefix
    // is not a row: what follows it is the page's own wording.
    static bool tableText(const QString &text);

signals:
    void changed();

private:
    void show();

    Value m_value;
    QString m_standing;
    Value m_shown;
};
