#pragma once
// A listed word found in a text: its list kind and the line as read (trimmed, without a leading
// stem mark).

#include <QString>

struct BuiltinHit {
    QString kind;
    QString word;
    bool operator==(const BuiltinHit &other) const = default;
};
