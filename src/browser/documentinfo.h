#pragma once

#include <QString>

// What the program knows of a page's document. Its address and title are kept at every title change,
// so the caption never waits on the page; the rest is filled when the document is read (page
// information and the cookies page read it then, and so does a page the engine gives no title of its own).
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
