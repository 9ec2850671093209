#include "anonymity/httpframing.h"

#include <QRegularExpression>
#include <QStringList>
#include <cstring>
#include <utility>

// The lenient reader: a line without a colon, or with nothing before it, is skipped and never
// makes the parse fail. Blank lines at the end are therefore harmless here, while parseAnswer()
// refuses them.
HttpHead HttpHead::parse(const QByteArray& text) {
    HttpHead head;
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        if (line.endsWith('\r'))
            line.chop(1);
        if (i == 0) {
            head.firstLine = line;
            continue;
        }
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        head.fields.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return head;
}

namespace {
// The test for 0 is needed because strchr() also finds the terminating null of its string.
bool isTokenChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c != 0 && std::strchr("!#$%&'*+-.^_`|~", c) != nullptr);
}

// Visible characters, spaces, tabs and bytes above 127; no other control character.
bool isFieldText(const QByteArray& text) {
    for (const char c : text) {
        // Where char is signed, bytes above 127 are negative and would fail the comparison with
        // 0x20 without this cast.
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u < 0x20 && u != '\t') || u == 0x7f)
            return false;
    }
    return true;
}

// Index 7 is the minor version and 9 to 11 are the status digits. Whatever follows the digits must
// start with a space, so "HTTP/1.1 2000" is refused. The length test comes first and keeps every
// index in range.
bool isStatusLine(const QByteArray& line) {
    // "HTTP/1.1 302 Found", "HTTP/1.0 200" or "HTTP/1.1 204 " (an empty reason).
    if (line.size() < 12 || !line.startsWith("HTTP/1.") || (line[7] != '0' && line[7] != '1') ||
        line[8] != ' ')
        return false;
    for (int i = 9; i < 12; ++i)
        if (line[i] < '0' || line[i] > '9')
            return false;
    return line.size() == 12 || (line[12] == ' ' && isFieldText(line.mid(13)));
}

// Strips only spaces and tabs. trimmed() would also remove control characters such as a form feed,
// hiding them from the isFieldText() check that follows in parseAnswer().
QByteArray withoutOuterSpace(const QByteArray& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return text.mid(begin, end - begin);
}
} // namespace

// The strict reader: one malformed line rejects the whole head. The text must stop before the line
// break of its last line, as the head position from findEnd() does, because an empty line has no
// colon and is refused.
std::optional<HttpHead> HttpHead::parseAnswer(const QByteArray& text) {
    if (text.contains('\0'))
        return std::nullopt;
    HttpHead head;
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        if (line.endsWith('\r'))
            line.chop(1);
        // One CR before the LF has already been removed, so any CR left is inside the line or
        // doubled at its end.
        if (line.contains('\r'))
            return std::nullopt;
        if (i == 0) {
            if (!isStatusLine(line))
                return std::nullopt;
            head.firstLine = line;
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return std::nullopt; // a folded line starts with a space, which no name holds
        const QByteArray name = line.left(colon);
        for (const char c : name)
            if (!isTokenChar(c))
                return std::nullopt;
        const QByteArray value = withoutOuterSpace(line.mid(colon + 1));
        if (!isFieldText(value))
            return std::nullopt;
        head.fields.append({name, value});
    }
    qsizetype locations = 0;
    QByteArray length;
    // These checks refuse heads that could be read in two ways. Content-Length may repeat only
    // with identical text: "5" twice passes, "5" with "05" does not. Whether it is a valid number
    // is decided later, in BodyFrame::framed().
    for (const Field& field : std::as_const(head.fields)) {
        if (field.name.compare("Location", Qt::CaseInsensitive) == 0)
            ++locations;
        if (field.name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            if (!length.isNull() && length != field.value)
                return std::nullopt;
            length = field.value;
        }
    }
    if (locations > 1 || (!length.isNull() && head.has("Transfer-Encoding")))
        return std::nullopt;
    return head;
}

// Gives two offsets: head is the length of the text without its last line break, whole also counts
// the empty line. For "HTTP/1.1 200 OK\r\n\r\n" they are 15 and 19. Without a complete empty line
// it returns false and leaves both untouched, so the caller can try again with more data.
bool HttpHead::findEnd(const QByteArray& data, qsizetype* head, qsizetype* whole) {
    for (qsizetype at = data.indexOf('\n'); at >= 0; at = data.indexOf('\n', at + 1)) {
        // An empty line follows this line break: LF, or CR LF.
        qsizetype next = at + 1;
        if (next < data.size() && data[next] == '\r')
            ++next;
        if (next < data.size() && data[next] == '\n') {
            *head = at > 0 && data[at - 1] == '\r' ? at - 1 : at;
            *whole = next + 1;
            return true;
        }
    }
    return false;
}

QUrl HttpHead::locationTarget(const QByteArray& value, const QUrl& requestUrl) {
    // As a browser reads an address: spaces and control characters around it go, tabs and line
    // breaks inside it are dropped, and before the query a backslash is a slash (the base is http,
    // so a relative address is of a scheme where it is).
    QString text = QString::fromUtf8(value);
    qsizetype begin = 0, end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    text = text.mid(begin, end - begin);
    // Must come before the scheme is matched, as a tab or line break could otherwise split the
    // scheme's name and hide it.
    text.remove(QLatin1Char('\t')).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    static const QRegularExpression schemeStart(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const QRegularExpressionMatch scheme = schemeStart.match(text);
    static const QStringList special = {QStringLiteral("http"), QStringLiteral("https"),
                                        QStringLiteral("ws"),   QStringLiteral("wss"),
                                        QStringLiteral("ftp"),  QStringLiteral("file")};
    if (!scheme.hasMatch() || special.contains(scheme.captured(1).toLower())) {
        qsizetype stop = text.indexOf(QLatin1Char('?'));
        const qsizetype fragment = text.indexOf(QLatin1Char('#'));
        // Stops at whichever of '?' and '#' comes first, or stays negative when there is neither
        // and the whole text is converted. "\new\page?q=a\b" becomes "/new/page?q=a\b".
        if (stop < 0 || (fragment >= 0 && fragment < stop))
            stop = fragment;
        for (qsizetype i = 0; i < (stop < 0 ? text.size() : stop); ++i)
            if (text.at(i) == QLatin1Char('\\'))
                text[i] = QLatin1Char('/');
    }
    return requestUrl.resolved(QUrl(text));
}

// Every line is written with CR LF, even if the head was parsed from text with bare LF.
QByteArray HttpHead::text() const {
    QByteArray out = firstLine + "\r\n";
    for (const Field& field : fields)
        out += field.name + ": " + field.value + "\r\n";
    return out + "\r\n";
}

// Only the first field of that name counts. A missing field gives an empty result just like an
// empty value; has() tells them apart.
QByteArray HttpHead::value(const char* name) const {
    for (const Field& field : fields)
        if (field.name.compare(name, Qt::CaseInsensitive) == 0)
            return field.value;
    return QByteArray();
}

bool HttpHead::has(const char* name) const {
    for (const Field& field : fields)
        if (field.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Unlike value(), this searches every field of the name and each comma-separated item, ignoring
// case: "keep-alive, Upgrade" lists "upgrade".
bool HttpHead::lists(const char* name, const char* token) const {
    for (const Field& field : fields)
        if (field.name.compare(name, Qt::CaseInsensitive) == 0)
            for (const QByteArray& item : field.value.split(','))
                if (item.trimmed().compare(token, Qt::CaseInsensitive) == 0)
                    return true;
    return false;
}

void HttpHead::remove(const char* name) {
    fields.removeIf(
        [name](const Field& field) { return field.name.compare(name, Qt::CaseInsensitive) == 0; });
}

// Removes all fields of that name first, so exactly one remains, moved to the end of the list.
void HttpHead::set(const char* name, const QByteArray& value) {
    remove(name);
    fields.append({name, value});
}

// In "HTTP/1.1 302 Found" the spaces are at 8 and 12, so word 1 is the 3 characters from index 9.
// Words that are absent come back empty.
QByteArray HttpHead::word(int index) const {
    // The reason phrase may hold spaces: the third word is the rest of the line.
    const int first = firstLine.indexOf(' ');
    const int second = first < 0 ? -1 : firstLine.indexOf(' ', first + 1);
    switch (index) {
    case 0:
        return first < 0 ? firstLine : firstLine.left(first);
    case 1:
        return first < 0 ? QByteArray() : firstLine.mid(first + 1, second < 0 ? -1 : second - first - 1);
    default:
        return second < 0 ? QByteArray() : firstLine.mid(second + 1);
    }
}

BodyFrame BodyFrame::make(Kind kind, qint64 length) {
    BodyFrame frame;
    frame.m_kind = kind;
    switch (kind) {
    case Kind::None:
        frame.m_state = State::Done;
        break;
    case Kind::Length:
        frame.m_remaining = length;
        // An empty body is done at once; no further byte would arrive to move it out of Data.
        frame.m_state = length > 0 ? State::Data : State::Done;
        break;
    case Kind::Chunked:
        frame.m_state = State::SizeLine;
        break;
    case Kind::UntilClose:
        frame.m_state = State::Data;
        break;
    }
    return frame;
}

// Transfer-Encoding is looked at before Content-Length. "gzip, chunked" is chunked; "chunked,
// gzip" runs until close in a response and fails in a request. With neither field, the flag
// chooses between reading until close and no body.
BodyFrame BodyFrame::framed(const HttpHead& head, bool untilCloseOtherwise) {
    BodyFrame frame;
    const QByteArray coding = head.value("Transfer-Encoding");
    if (!coding.isEmpty()) {
        // Chunked when the last coding is; a request's body cannot end any other way.
        const bool chunked = coding.split(',').last().trimmed().compare("chunked", Qt::CaseInsensitive) == 0;
        frame = make(chunked ? Kind::Chunked : Kind::UntilClose);
        if (!chunked && !untilCloseOtherwise)
            frame.m_state = State::Failed;
    } else if (head.has("Content-Length")) {
        bool ok = false;
        const QByteArray text = head.value("Content-Length");
        const qint64 length = text.toLongLong(&ok);
        frame = make(Kind::Length, length);
        // toLongLong() accepts a leading plus sign, so "+5" has to be refused separately. Text
        // that is no number, or too large for 64 bits, clears ok. The state is overwritten after
        // make() has set it.
        if (!ok || length < 0 || text.startsWith('+'))
            frame.m_state = State::Failed;
    } else {
        frame = make(untilCloseOtherwise ? Kind::UntilClose : Kind::None);
    }
    return frame;
}

BodyFrame BodyFrame::forRequest(const HttpHead& head) {
    BodyFrame frame = framed(head, false);
    // Framed two ways, or by two lengths: the server might read another end than the relay, and
    // take what follows for a request of its own.
    QByteArrayList lengths;
    for (const HttpHead::Field& field : head.fields)
        if (field.name.compare("Content-Length", Qt::CaseInsensitive) == 0 &&
            !lengths.contains(field.value.trimmed()))
            lengths.append(field.value.trimmed());
    if (lengths.size() > 1 || (!lengths.isEmpty() && head.has("Transfer-Encoding")))
        frame.m_state = State::Failed;
    return frame;
}

BodyFrame BodyFrame::forResponse(const HttpHead& head, const QByteArray& method) {
    const int status = head.status();
    // These responses end with their head, even when it carries a Content-Length, so the fields
    // must not be consulted.
    if (method == "HEAD" || (status >= 100 && status < 200) || status == 204 || status == 304)
        return make(Kind::None);
    return framed(head, true);
}

// Handles a finished size or trailer line, which take() has collected with its line break. m_line
// is emptied here, ready for the next line. Trailer fields are dropped, and an empty line ends the
// body. In a size line anything from ';' on is ignored: "1A;x=y" gives 26 bytes. Size 0 leads to
// the trailer, and false means the size was unusable.
bool BodyFrame::endLine() {
    QByteArray line = std::exchange(m_line, {});
    line.chop(line.endsWith("\r\n") ? 2 : 1);
    if (m_state == State::Trailer) {
        if (line.isEmpty())
            m_state = State::Done;
        return true;
    }
    const int extension = line.indexOf(';');
    const QByteArray digits = (extension < 0 ? line : line.left(extension)).trimmed();
    bool ok = false;
    const qint64 size = digits.toLongLong(&ok, 16);
    if (!ok || size < 0 || digits.isEmpty() || digits.startsWith('+') || digits.startsWith('-'))
        return false;
    m_remaining = size;
    m_state = size == 0 ? State::Trailer : State::Data;
    return true;
}

// Returns how many bytes belong to the body; fewer than size means it ended or failed, and the
// rest is not consumed. "3\r\nabc\r\n0\r\n\r\n" goes through SizeLine, Data, DataEnd, SizeLine and
// Trailer to Done after 13 bytes.
qsizetype BodyFrame::take(const char* data, qsizetype size) {
    qsizetype used = 0;
    while (used < size) {
        switch (m_state) {
        case State::Done:
        case State::Failed:
            return used;
        case State::Data: {
            if (m_kind == Kind::UntilClose)
                return size;
            // With 5 bytes remaining and 3 available, 3 are taken and the other 2 are awaited in
            // the next call.
            const qsizetype part = qsizetype(qMin<qint64>(m_remaining, size - used));
            used += part;
            m_remaining -= part;
            if (m_remaining == 0)
                m_state = m_kind == Kind::Chunked ? State::DataEnd : State::Done;
            break;
        }
        case State::DataEnd:
        case State::SizeLine:
        case State::Trailer: {
            // m_line may already hold the start of this line from an earlier call. It is at most
            // maxLineBytes long here, so at least one byte is taken and the loop advances.
            const char* end = static_cast<const char*>(memchr(data + used, '\n', size_t(size - used)));
            // A line longer than any real one fails as soon as it is one byte too long.
            const qsizetype part = qMin(end ? qsizetype(end - (data + used)) + 1 : size - used,
                                        maxLineBytes + 1 - m_line.size());
            m_line.append(data + used, part);
            used += part;
            if (m_line.size() > maxLineBytes) {
                m_state = State::Failed;
                return used;
            }
            // The line is still incomplete; it stays in m_line until more data comes.
            if (!end || m_line.back() != '\n')
                break;
            if (m_state == State::DataEnd) {
                // The line break after a chunk's data, and nothing else.
                const bool bare = m_line == "\r\n" || m_line == "\n";
                m_line.clear();
                m_state = bare ? State::SizeLine : State::Failed;
            } else if (!endLine()) {
                m_state = State::Failed;
            }
            break;
        }
        }
    }
    return used;
}
