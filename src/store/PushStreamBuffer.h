#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <functional>

// The push link's incoming bytes as a stream of JSON objects. The server writes
// one object per event, with or without CR LF after it, and TCP may hand over
// part of one, or several, in one read:
//
//   - complete objects are taken from the front, in order, each parsed once;
//   - a partial object waits for the rest (a scan of what has arrived is kept,
//     so a long object coming in small pieces is read once, not again and again);
//   - bytes that cannot start an object (anything but "{" outside an object,
//     blanks and line ends aside, which are skipped), and a balanced "{...}"
//     that is not JSON, are dropped with a log line;
//   - an object that has grown past kMaxObjectBytes without ending overflows:
//     append() answers false, the buffer is emptied, and the link is cut.
class PushStreamBuffer
{
public:
    static constexpr qsizetype kMaxObjectBytes = 1024 * 1024;

    using ObjectHandler = std::function<void(const QJsonObject &object)>;

    // Appends one read's bytes and hands every object it completes to onObject.
    // False when the buffer overflowed (it is then empty).
    bool append(const QByteArray &bytes, const ObjectHandler &onObject);
    // Forgets everything (a new connection).
    void clear();
    // Bytes kept for an object not yet complete.
    qsizetype pendingBytes() const { return m_buffer.size() - m_start; }
    // Bytes appended, and bytes dropped, since the buffer was made or cleared.
    qint64 receivedBytes() const { return m_received; }
    qint64 droppedBytes() const { return m_dropped; }

private:
    void drop(qsizetype from, qsizetype to, const char *why);

    QByteArray m_buffer;
    qsizetype m_start = 0;    // the first byte not yet consumed
    qsizetype m_scan = 0;     // where the scan of the object at m_start goes on
    int m_depth = 0;          // braces open in the object at m_start (0: none started)
    bool m_inString = false;  // inside a JSON string of that object
    bool m_escape = false;    // after a backslash in that string
    qint64 m_received = 0;
    qint64 m_dropped = 0;
};
