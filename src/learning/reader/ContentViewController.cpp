/*
 * Builds and runs one page screen. createSubViews makes, once, a clipped page item sized to the
 * page, a stretched background picture, the element item tree of the page's records and a command
 * engine wired to the elements, sound and movie players, clock and parser. viewDidLoad calls it
 * and routes "pageContent" scripts to the engine, and a tap posts the script of the hot spot it
 * hits. The destructor and stopPage drop the engine before anything else, so its queue and sound
 * end first.
 */
#include "ContentViewController.h"

#include "LKModelView.h"
#include "LKModels.h"
#include "LKMoviePlayerViewController.h"
#include "LKSqlParserPages.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "PageCommandEngine.h"
#include "PageMediaPlayers.h"
#include "Platform.h"
#include "QuickPageElements.h"

namespace {
struct DefaultPlayers {
    std::shared_ptr<PageSoundLoader> sounds;
    std::shared_ptr<PageMoviePlayer> movies;
};
// One function-local static shared by every screen; an empty pointer means no player was
// installed.
DefaultPlayers &defaults()
{
    static DefaultPlayers d;
    return d;
}
}

void ContentViewController::setDefaultPlayers(std::shared_ptr<PageSoundLoader> sounds,
                                              std::shared_ptr<PageMoviePlayer> movies)
{
    defaults().sounds = std::move(sounds);
    defaults().movies = std::move(movies);
}

ContentViewController::ContentViewController(QObject *parent) : ViewController(parent)
{
}

ContentViewController::~ContentViewController()
{
    m_engine.reset();  // stops the page's sound
    m_elements.reset();
    delete m_pageItem;
}

LKSqlParserPages &ContentViewController::parser() const
{
    // With no parser set, the shared one is used; the engine's lambdas call this on each use
    // rather than keeping a reference.
    return m_parser ? *m_parser : LKSqlParserPages::sharedSqlParser();
}

double ContentViewController::pageWidth() const
{
    return parser().screenSize().width();
}

double ContentViewController::pageHeight() const
{
    // The page lies under the status and navigation bars.
    return qMax(0.0, parser().screenSize().height() - 64.0);
}

void ContentViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    createSubViews();
    observeWhileOnScreen(Notifications::pageContent, [this](const QVariant &object) { zhixingzl(object.toString()); });
}

void ContentViewController::createSubViews()
{
    // A second call returns at once, so the items and the engine are made only once per screen.
    if (m_pageItem)
        return;
    LKSqlParserPages &p = parser();
    m_pageItem = new QQuickItem;
    m_pageItem->setParent(this);
    m_pageItem->setSize(QSizeF(pageWidth(), pageHeight()));
    m_pageItem->setClip(true);

    // The background picture, stretched over the page.
    auto *background = new LKElementLayer(LKElementLayer::Picture, m_pageItem);
    background->setSize(m_pageItem->size());
    background->image = p.sqlParserPageBackgroundImageWithPage(dataobject.id);

    for (const LKViewPtr &record : dataobject.subviews)
        if (record)
            LKModelView::descriptionLKView(*record, p, m_pageItem, m_pictures);

    m_elements = std::make_unique<QuickPageElements>(m_pageItem);
    // Installed players are shared by all screens; without them each screen makes its own.
    m_sounds = defaults().sounds ? defaults().sounds : std::make_shared<QtPageSoundLoader>();
    m_movies = defaults().movies ? defaults().movies : std::make_shared<ScreenMoviePlayer>(this);
    PageCommandEngine::Services s;
    s.elements = m_elements.get();
    s.sounds = m_sounds.get();
    s.movies = m_movies.get();
    s.clock = &Platform::clock();
    s.mediaPath = [this](const QString &mediaId) { return parser().mediaFilePath(mediaId); };
    s.points = [this](int units, bool vertical) { return parser().floatValueWithAnotherInt(units, vertical); };
    m_engine = std::make_unique<PageCommandEngine>(s);

    // Without a loaded view the item is made but not placed in one; pageItemChanged still reports
    // it.
    if (QQuickItem *view = viewIfLoaded())
        m_pageItem->setParentItem(view);
    emit pageItemChanged();
}

void ContentViewController::zhixingzl(const QString &script)
{
    if (m_engine)
        m_engine->start(script);
}

void ContentViewController::zhixingSelfVcmdsWithClearALL(bool clearAll)
{
    if (m_engine)
        m_engine->zhixingSelfVcmdsWithClearALL(clearAll);
}

bool ContentViewController::tapAt(double x, double y)
{
    // A screen with no page item, or one not on screen, takes no taps.
    if (!m_pageItem || !isOnScreen())
        return false;
    const QString script = LKModelView::hotSpotScriptAt(m_pageItem, QPointF(x, y));
    if (script.isEmpty())
        return false;
    LKModelView::tapedAview(script);
    return true;
}

void ContentViewController::stopPage()
{
    // From here on no "pageContent" script reaches this page, and zhixingzl does nothing while
    // m_engine is empty.
    NotificationCenter::defaultCenter().removeObserver(this, Notifications::pageContent);
    m_engine.reset();  // the queue goes and the sound stops with it
}
