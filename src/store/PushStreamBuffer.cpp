/*
 * Turns the push link's raw reads into JSON objects with one scanner that resumes across reads.
 * append() adds a read to m_buffer and continues from m_scan, carrying brace depth and string and
 * escape state between calls. It parses each balanced "{...}" once, trims consumed bytes off the
 * front, and only then calls the handler. clear() resets everything for a new connection, and
 * drop() counts and logs the discarded bytes.
 */
#include "PushStreamBuffer.h"

#include "Log.h"

#include <QJsonDocument>
#include <QList>

namespace {
inline bool isBlank(char c)
{
    return c == ' ' || c == '\r' || c == '\n' || c == '\t';
}
}

bool PushStreamBuffer::append(const QByteArray &bytes, const ObjectHandler &onObject)
{
    m_buffer.append(bytes);
    m_received += bytes.size();
    const char *d = m_buffer.constData();
    const qsizetype n = m_buffer.size();
    // Starting at m_scan rather than m_start means the part of an unfinished object that was
    // already scanned is not scanned again; m_depth, m_inString and m_escape hold where the last
    // read stopped.
    qsizetype i = m_scan;
    // Objects are handed over once the scan is done: a handler may well clear
    // the buffer (by cutting the link), which must not happen under the scan.
    QList<QJsonObject> complete;
    qint64 garbage = 0;  // bytes before an object dropped in this read (blanks aside)

    while (i < n) {
        if (m_depth == 0) {
            const char c = d[i];
            if (isBlank(c)) {
                m_start = ++i;
                continue;
            }
            // For example, "ok {" at depth 0 counts "ok" as 2 garbage bytes, skips the blank, and
            // starts an object at "{".
            if (c != '{') {
                // Up to the next blank or "{": whatever the reads' sizes, the same bytes count.
                qsizetype end = i + 1;
                while (end < n && d[end] != '{' && !isBlank(d[end]))
                    ++end;
                garbage += end - i;
                m_start = i = end;
                continue;
            }
            m_start = i++;
            m_depth = 1;
            m_inString = false;
            m_escape = false;
            continue;
        }
        // When m_escape is set the fast loop does not move, so the byte after a backslash is
        // consumed by the branch below whatever it is; in \" the quote clears the escape and does
        // not end the string.
        if (m_inString) {
            // Up to the next quote or backslash at once.
            while (i < n && d[i] != '"' && d[i] != '\\' && !m_escape)
                ++i;
            if (i == n)
                break;
            if (m_escape)
                m_escape = false;
            else if (d[i] == '\\')
                m_escape = true;
            else
                m_inString = false;
            ++i;
            continue;
        }
        // Braces inside strings never reach here, so {"a":"}"} stays open until its last brace.
        const char c = d[i++];
        if (c == '"') {
            m_inString = true;
        } else if (c == '{') {
            ++m_depth;
        } else if (c == '}' && --m_depth == 0) {
            QJsonParseError error;
            // The slice runs from the opening brace through the closing one just passed (i is
            // already past it).
            const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromRawData(d + m_start, i - m_start), &error);
            if (error.error == QJsonParseError::NoError && doc.isObject())
                complete.append(doc.object());
            else
                drop(m_start, i, "not a JSON object");
            m_start = i;
        }
    }
    m_scan = i;
    if (garbage > 0) {
        m_dropped += garbage;
        Log::write(QStringLiteral("push stream: dropped %1 bytes (not the start of an object)").arg(garbage));
    }

    bool overflow = false;
    // Only an open object can overflow; garbage and blanks are consumed as they come.
    if (m_depth > 0 && pendingBytes() > kMaxObjectBytes) {
        Log::write(QStringLiteral("push stream: an object over %1 bytes without its end, the link is cut")
                       .arg(kMaxObjectBytes));
        m_dropped += pendingBytes();
        overflow = true;
    }
    if (overflow) {
        // clear() zeroes the counters, so they are saved and put back to keep counting for the
        // connection.
        const qint64 received = m_received, dropped = m_dropped;
        clear();
        m_received = received;
        m_dropped = dropped;
    } else if (m_start > 0) {
        // m_scan moves back by the same amount so it still points at the same byte.
        m_buffer.remove(0, m_start);
        m_scan -= m_start;
        m_start = 0;
    }
    // By now the buffer is consistent, so a handler that clears or cuts the link leaves nothing
    // half-scanned.
    for (const QJsonObject &object : std::as_const(complete))
        if (onObject)
            onObject(object);
    return !overflow;
}

void PushStreamBuffer::clear()
{
    m_buffer.clear();
    m_start = m_scan = 0;
    m_depth = 0;
    m_inString = m_escape = false;
    m_received = m_dropped = 0;
}

void PushStreamBuffer::drop(qsizetype from, qsizetype to, const char *why)
{
    if (to <= from)
        return;
    m_dropped += to - from;
    Log::write(QStringLiteral("push stream: dropped %1 bytes (%2)").arg(to - from).arg(QLatin1String(why)));
}
