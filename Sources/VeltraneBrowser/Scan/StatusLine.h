#pragma once
// The status line under the browser: one sentence and its tone. The parts that report to the
// owner write it; views and the agent read it and listen to changed().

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

    const Value &value() const { return m_value; }
    const QString &text() const { return m_value.text; }
    StatusKind kind() const { return m_value.kind; }
    void set(const QString &text, StatusKind kind) { set(Value{text, kind}); }
    void set(const Value &value);

    // The status line of a running page call, from its counts; none when the line stays as it is.
    static std::optional<Value> progressLine(const ScanProgress &progress);
    // A sentence of the fixed table of page messages, which has an English row. The deleting prefix
    // is not a row: what follows it is the page's own wording.
    static bool tableText(const QString &text);

signals:
    void changed();

private:
    Value m_value;
};
