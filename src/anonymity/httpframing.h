#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>
#include <optional>

// The pieces of HTTP/1.1 that a relay needs to carry several requests over one connection: a
// message's head, and where its body ends. Pure logic over bytes.

// A request or status line and its header fields, without the final empty line.
struct HttpHead {
    struct Field {
        QByteArray name;
        QByteArray value;
    };
    QByteArray firstLine;
    QList<Field> fields;

    // Lines end in CRLF or LF; a field is split at its first colon; lines without one are dropped.
    static HttpHead parse(const QByteArray& text);
    // An answer head read strictly, so that what is judged from it is what a browser reads from it:
    // a status line "HTTP/1.x", one space, three digits, then nothing or one space and the reason;
    // fields "name:value" with a token name, values without control characters but tab; lines end in
    // CRLF or LF, and a CR anywhere else, a NUL, a folded line, a second Location or Content-Length
    // beside Transfer-Encoding (or two different lengths) make it no answer at all: none is given.
    static std::optional<HttpHead> parseAnswer(const QByteArray& text);
    // The address a browser goes to for a redirect's Location value, from requestUrl.
    static QUrl locationTarget(const QByteArray& value, const QUrl& requestUrl);
    // Where the head at the start of data ends: the length of the head without its final empty line
    // (head) and with it (whole). Lines may end in CRLF or LF. False while no empty line has come.
    static bool findEnd(const QByteArray& data, qsizetype* head, qsizetype* whole);
    QByteArray text() const; // ends in the empty line

    // The first field of that name (any case), empty when none.
    QByteArray value(const char* name) const;
    bool has(const char* name) const;
    // True when a comma-separated field of that name lists token (any case), e.g. Connection: close.
    bool lists(const char* name, const char* token) const;
    void remove(const char* name);
    void set(const char* name, const QByteArray& value);

    // The three words of the first line ("GET", "/x", "HTTP/1.1" or "HTTP/1.1", "302", "Found").
    QByteArray word(int index) const;
    int status() const { return word(1).toInt(); }
};

// Where the body of one message ends, fed the bytes that follow the head.
class BodyFrame {
public:
    enum class Kind { None, Length, Chunked, UntilClose };

    // A request: chunked, or Content-Length, else no body. Invalid lengths fail, and so do a
    // Content-Length beside Transfer-Encoding and two different lengths.
    static BodyFrame forRequest(const HttpHead& head);
    // An answer to method: no body for HEAD, 1xx, 204 and 304; then chunked, Content-Length, or
    // until the connection closes.
    static BodyFrame forResponse(const HttpHead& head, const QByteArray& method);

    // How many of the size bytes at data belong to the body; done() once it has ended.
    qsizetype take(const char* data, qsizetype size);
    bool done() const { return m_state == State::Done; }
    bool failed() const { return m_state == State::Failed; }
    Kind kind() const { return m_kind; }
    // False when only closing the connection ends the body.
    bool reusable() const { return m_kind != Kind::UntilClose; }

    // The longest chunk-size or trailer line taken.
    static constexpr qsizetype maxLineBytes = 8 * 1024;

private:
    enum class State { SizeLine, Data, DataEnd, Trailer, Done, Failed };
    static BodyFrame make(Kind kind, qint64 length = 0);
    static BodyFrame framed(const HttpHead& head, bool untilCloseOtherwise);
    bool endLine(); // after a size or trailer line is complete

    Kind m_kind = Kind::None;
    State m_state = State::Done;
    qint64 m_remaining = 0; // body bytes (Length) or chunk bytes (Chunked) still to come
    QByteArray m_line;
};
