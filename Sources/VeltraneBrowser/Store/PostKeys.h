#pragma once
// The keys under which the history files a post, made from an address or a page title alone:
// pure functions, no state.

#include "Store/StoreValues.h"

#include <QString>
#include <QStringView>

#include <optional>

class PostKeys {
public:
    PostKeys() = delete;

    using PostKey = vt::store::PostKey;

    // The key under which the store files a post, or none when the address is not a post.
    static std::optional<PostKey> canonical(const QString &address);
    // A browser page title as stored for a post: no "(N)" counter, no " - YouTube", an Instagram
    // post's caption without its owner's name around it.
    static QString cleanTitle(const QString &title);
    // Whether a video id or post code may be put into an address unencoded:
    // letters, digits, "-" and "_", 1 to 64 characters.
    static bool isKeyId(QStringView id);
};
