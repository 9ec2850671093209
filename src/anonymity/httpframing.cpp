#include "anonymity/httpframing.h"

#include <cstring>
#include <utility>

HttpHead HttpHead::Parse(const QByteArray& text) {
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

QByteArray HttpHead::Text() const {
    QByteArray out = firstLine + "\r\n";
    for (const Field& field : fields)
        out += field.name + ": " + field.value + "\r\n";
    return out + "\r\n";
}

QByteArray HttpHead::Value(const char* name) const {
    for (const Field& field : fields)
        if (field.name.compare(name, Qt::CaseInsensitive) == 0)
            return field.value;
    return QByteArray();
}

bool HttpHead::Has(const char* name) const {
    for (const Field& field : fields)
        if (field.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool HttpHead::Lists(const char* name, const char* token) const {
    for (const Field& field : fields)
        if (field.name.compare(name, Qt::CaseInsensitive) == 0)
            for (const QByteArray& item : field.value.split(','))
                if (item.trimmed().compare(token, Qt::CaseInsensitive) == 0)
                    return true;
    return false;
}

void HttpHead::Remove(const char* name) {
    fields.removeIf(
        [name](const Field& field) { return field.name.compare(name, Qt::CaseInsensitive) == 0; });
}

void HttpHead::Set(const char* name, const QByteArray& value) {
    Remove(name);
    fields.append({name, value});
}

QByteArray HttpHead::Word(int index) const {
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

BodyFrame BodyFrame::Make(Kind kind, qint64 length) {
    BodyFrame frame;
    frame.m_kind = kind;
    switch (kind) {
    case Kind::None:
        frame.m_state = State::Done;
        break;
    case Kind::Length:
        frame.m_remaining = length;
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

BodyFrame BodyFrame::Framed(const HttpHead& head, bool untilCloseOtherwise) {
    BodyFrame frame;
    const QByteArray coding = head.Value("Transfer-Encoding");
    if (!coding.isEmpty()) {
        // Chunked when the last coding is; a request's body cannot end any other way.
        const bool chunked = coding.split(',').last().trimmed().compare("chunked", Qt::CaseInsensitive) == 0;
        frame = Make(chunked ? Kind::Chunked : Kind::UntilClose);
        if (!chunked && !untilCloseOtherwise)
            frame.m_state = State::Failed;
    } else if (head.Has("Content-Length")) {
        bool ok = false;
        const QByteArray text = head.Value("Content-Length");
        const qint64 length = text.toLongLong(&ok);
        frame = Make(Kind::Length, length);
        if (!ok || length < 0 || text.startsWith('+'))
            frame.m_state = State::Failed;
    } else {
        frame = Make(untilCloseOtherwise ? Kind::UntilClose : Kind::None);
    }
    return frame;
}

BodyFrame BodyFrame::ForRequest(const HttpHead& head) {
    return Framed(head, false);
}

BodyFrame BodyFrame::ForResponse(const HttpHead& head, const QByteArray& method) {
    const int status = head.Status();
    if (method == "HEAD" || (status >= 100 && status < 200) || status == 204 || status == 304)
        return Make(Kind::None);
    return Framed(head, true);
}

bool BodyFrame::EndLine() {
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

qsizetype BodyFrame::Take(const char* data, qsizetype size) {
    qsizetype used = 0;
    while (used < size) {
        switch (m_state) {
        case State::Done:
        case State::Failed:
            return used;
        case State::Data: {
            if (m_kind == Kind::UntilClose)
                return size;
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
            const char* end = static_cast<const char*>(memchr(data + used, '\n', size_t(size - used)));
            // A line longer than any real one fails as soon as it is one byte too long.
            const qsizetype part = qMin(end ? qsizetype(end - (data + used)) + 1 : size - used,
                                        MaxLineBytes + 1 - m_line.size());
            m_line.append(data + used, part);
            used += part;
            if (m_line.size() > MaxLineBytes) {
                m_state = State::Failed;
                return used;
            }
            if (!end || m_line.back() != '\n')
                break;
            if (m_state == State::DataEnd) {
                // The line break after a chunk's data, and nothing else.
                const bool bare = m_line == "\r\n" || m_line == "\n";
                m_line.clear();
                m_state = bare ? State::SizeLine : State::Failed;
            } else if (!EndLine()) {
                m_state = State::Failed;
            }
            break;
        }
        }
    }
    return used;
}
