#pragma once
// The kinds of row of the panel's comment list: a post's heading, a comment, the caption between
// a post's flagged and other comments, and the end row.

enum class RowKind { heading, comment, caption, end };
