#pragma once
#include <QImage>
#include <QObject>
#include <QSet>
#include <QUrl>
#include <functional>
#include <memory>

class LKSqlParserPages;
class PictureLoader;

// The pictures of a book part's pages by media id, through the picture loader
// (its one memory cache, bounded by bytes), so that a page built again (turned
// back to) does not decode its pictures again. Pictures asked for with request()
// are decoded on pool threads, off the path that builds a page's items: the
// decodes start when control is back in the event loop, and each picture is
// handed over on the main thread.
class LKPictureCache
{
public:
    LKPictureCache();  // through PictureLoader::shared()
    explicit LKPictureCache(std::shared_ptr<PictureLoader> loader);
    ~LKPictureCache();
    LKPictureCache(const LKPictureCache &) = delete;
    LKPictureCache &operator=(const LKPictureCache &) = delete;

    // The picture, decoded now when it is not kept.
    QImage picture(LKSqlParserPages &parser, int vpic);
    // Hands the picture to show: at once when it is kept, else once it has been
    // decoded (a null image when there is none), on the main thread, unless
    // receiver or this cache is gone by then. A file being decoded is not decoded twice.
    void request(LKSqlParserPages &parser, int vpic, QObject *receiver, std::function<void(const QImage &)> show);
    // Whether decodes asked for here are still under way.
    bool isLoading() const { return m_loading > 0; }
    // Forgets the pictures asked for here (decodes under way still hand theirs over, and keep them).
    void clear();

private:
    std::shared_ptr<PictureLoader> m_loader;
    std::unique_ptr<QObject> m_alive;  // the guard of the completions
    QSet<QUrl> m_asked;
    int m_loading = 0;
};
