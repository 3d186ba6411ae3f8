#pragma once
// The save dialog's file list in the window's language. Qt's file model writes sizes, dates and
// file types in the system's locale whatever the window speaks ("13 Dec 2026 14:49:51" in a Korean
// window on an English system); here they follow the window's locale (DateText::locale()).
//
//   dialog.setProxyModel(new FileDialogModel(&dialog));

#include <QIdentityProxyModel>

class FileDialogModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    explicit FileDialogModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Qt's file model's columns.
    enum Column { name, size, type, modified };
};
