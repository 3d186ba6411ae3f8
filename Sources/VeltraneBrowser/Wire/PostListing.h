#pragma once
// What the channel script lists of the owner's posts (SpamEngine::myPosts): the posts it read,
// newest first, and whether the site may have more after them.

#include "Wire/FoundPost.h"

#include <QList>

struct PostListing {
    QList<FoundPost> posts;
    // False only when the site's listing said it had nothing after these posts; a listing that
    // was cut short, stopped, failed part way or read from the rendered page may have more.
    bool more = true;

    bool operator==(const PostListing &) const = default;
};
