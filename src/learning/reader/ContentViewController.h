#pragma once
#include "LKView.h"
#include "ViewController.h"

#include <QPointer>
#include <memory>

class LKPictureCache;
class LKSqlParserPages;
class PageCommandEngine;
class PageMoviePlayer;
class PageSoundLoader;
class QuickPageElements;
struct LKBookPart;

// One page of a book part: its id and its top-level element records (each with
// its children), in the reader's reading order.
struct PageEntry {
    int id = 0;
    LKViewList subviews;
    bool operator==(const PageEntry &other) const = default;
};

// The screen of one page: the page's background picture and element items, and
// the page command engine that runs the scripts of its hot spots. Only the page
// in front (between viewWillAppear and viewWillDisappear) takes "pageContent".
class ContentViewController : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(QQuickItem *pageItem READ pageItem NOTIFY pageItemChanged)
    Q_PROPERTY(double pageWidth READ pageWidth CONSTANT)
    Q_PROPERTY(double pageHeight READ pageHeight CONSTANT)
public:
    explicit ContentViewController(QObject *parent = nullptr);
    ~ContentViewController() override;

    // Set by the reader before the screen is shown.
    PageEntry dataobject;
    std::shared_ptr<LKBookPart> part;
    // The page database reader of the part (default: the shared one) and the
    // reader's picture cache (optional).
    void setParser(LKSqlParserPages *parser) { m_parser = parser; }
    void setPictureCache(LKPictureCache *cache) { m_pictures = cache; }

    void viewDidLoad() override;

    // The background picture and the element items, once.
    void createSubViews();
    // "pageContent": replaces the queue with the script and runs it.
    void zhixingzl(const QString &script);
    void zhixingSelfVcmdsWithClearALL(bool clearAll);
    // A tap at a point of the page: posts the script of the hot spot under it.
    // Returns whether there was one.
    Q_INVOKABLE bool tapAt(double x, double y);
    // The page has been turned away: its queue and its sound end at once.
    void stopPage();

    QQuickItem *pageItem() const { return m_pageItem; }
    double pageWidth() const;
    double pageHeight() const;
    PageCommandEngine *engine() const { return m_engine.get(); }
    QuickPageElements *elements() const { return m_elements.get(); }

    // The players every page screen uses: Qt Multimedia sounds and the
    // full-screen movie screen unless others are installed (tests).
    static void setDefaultPlayers(std::shared_ptr<PageSoundLoader> sounds, std::shared_ptr<PageMoviePlayer> movies);

signals:
    void pageItemChanged();

private:
    LKSqlParserPages &parser() const;

    LKSqlParserPages *m_parser = nullptr;
    LKPictureCache *m_pictures = nullptr;
    QQuickItem *m_pageItem = nullptr;  // owned (QObject child); shown inside the view
    std::unique_ptr<QuickPageElements> m_elements;
    std::unique_ptr<PageCommandEngine> m_engine;
    std::shared_ptr<PageSoundLoader> m_sounds;
    std::shared_ptr<PageMoviePlayer> m_movies;
};
