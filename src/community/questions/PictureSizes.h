#pragma once
#include <QHash>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>

// The sizes of the pictures that a screen's heights depend on (the question
// detail's header and answer rows), learnt through the picture loader on the
// pool's threads, never by waiting on the main thread. Each address is asked
// for once, fitted within kFetchWidth pixels (the width its row shows it at,
// so the row's picture shares the fetch and the memory); the size kept is the
// picture's own (PictureLoader::fullSize). A picture that cannot be fetched
// is kept as known with no size, so its height counts as 0.
//
//   m_sizes = new PictureSizes(this);
//   connect(m_sizes, &PictureSizes::sizeKnown, this, [this](const QString &url) { ...rowChanged... });
//   m_sizes->fetch(url);                       // when the row arrives
//   const QSize s = m_sizes->sizeOf(url);      // in the height: invalid until known
class PictureSizes : public QObject
{
    Q_OBJECT
public:
    // The width the pictures are fetched to fit (twice the answer row's picture width).
    static constexpr int kFetchWidth = 710;

    explicit PictureSizes(QObject *parent = nullptr);

    // The size once known; an invalid size until then and for a picture that cannot be had.
    QSize sizeOf(const QString &url) const { return m_sizes.value(url); }
    bool isKnown(const QString &url) const { return m_sizes.contains(url); }
    // Asks for url's size unless it is known or asked for already (an empty url: nothing).
    void fetch(const QString &url);
    // Whether any size is still awaited.
    bool isFetching() const { return !m_fetching.isEmpty(); }

signals:
    void sizeKnown(const QString &url);

private:
    QHash<QString, QSize> m_sizes;
    QSet<QString> m_fetching;
};
