#pragma once

#include <QString>

// What the program reads of a page's document. The engine is asked once per title change; the
// answer is kept, so later readers (caption, page information, cookies page) never wait on it.
struct DocumentInfo {
    bool valid = false; // false until a document has answered
    QString url;
    QString title;
    QString cookie;
    QString defaultCharset;
    QString domain;
    QString protocol;
    QString referrer;
    QString security;
};
