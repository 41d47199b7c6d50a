/*
 * Sets up the home tab's banner. viewDidLoad paints the view white, logs one section and builds
 * the banner at once through headerContentView. That method makes the carousel on its first
 * successful call and caches it, so later reads return the same object.
 */
#include "LKFirstViewController.h"

#include "LKUtileClass.h"
#include "Log.h"

LKFirstViewController::LKFirstViewController(QObject *parent) : LKViewController(parent) {}

void LKFirstViewController::awakeFromNib()
{
    // The tab item's image name is set before the base class's own awakeFromNib runs.
    setTabbarItemImageName(QStringLiteral("首页"));
    LKViewController::awakeFromNib();
}

void LKFirstViewController::viewDidLoad()
{
    LKViewController::viewDidLoad();
    setViewBackgroundColor(Qt::white);
    // One section: the banner's (the menu grid below it is never filled).
    Log::write(QStringLiteral("section:%1").arg(1));
    headerContentView();
}

GLTImageCollectionView *LKFirstViewController::headerContentView()
{
    // The banner is made once; every later call returns the cached one.
    if (m_header)
        return m_header;
    const QStringList urls = LKUtileClass::csScrollImages();
    // Nothing is cached here, so a later call tries the setting again.
    if (urls.isEmpty())
        return nullptr;
    m_header = new GLTImageCollectionView(urls, GLTImageCollectionView::Horizontal, this);
    connect(m_header, &GLTImageCollectionView::didSelectImageWithNumber, this,
            [](int index) { Log::write(QStringLiteral("didSelectImageWithNumber%1").arg(index)); });
    m_header->openTheTimerAndSetTheDuration(kBannerSeconds);
    // Tells property readers, which only see the cached banner, that it now exists.
    emit headerContentViewChanged();
    return m_header;
}
