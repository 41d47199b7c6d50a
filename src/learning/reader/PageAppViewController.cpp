/*
 * Drives a book part's page-turning screen. createContentPages loads each page's id and top-level
 * elements into m_pageContent, and each turn builds a fresh ContentViewController for one entry,
 * all sharing this screen's picture cache. setViewController is where the current page changes: it
 * stops the old page, keeps it in m_leaving during a turn, then installs the new one. Scripted
 * jumps arrive as pageController notifications while the screen is shown.
 */
#include "PageAppViewController.h"

#include "JsonValue.h"
#include "LKKDLAPI.h"
#include "LKModels.h"
#include "LKSqlParserPages.h"
#include "Log.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "PageCommandEngine.h"
#include "Platform.h"
#include "Ui.h"
#include "Window.h"

#include <QRegularExpression>

PageAppViewController::PageAppViewController(QObject *parent) : ViewController(parent)
{
}

PageAppViewController::~PageAppViewController() = default;

void PageAppViewController::setPart(std::shared_ptr<LKBookPart> part)
{
    m_part = std::move(part);
}

void PageAppViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    Platform::analytics().event(QStringLiteral("event_diandu"));
    if (m_part) {
        // Marks the part as read; nothing waits for the answer.
        LKKDLAPI::bookAlbumReadedWithAlbumId(m_part->partid);
        setTitle(JsonValue::textForm(m_part->name));
    }
    createContentPages();
    // With no pages, index 0 gives nullptr and setViewController changes nothing, leaving no
    // current page.
    setViewController(viewControllerAtIndex(0), 0);
    observeWhileOnScreen(Notifications::pageController, [this](const QVariant &object) { zhilingZhixing(object.toString()); });
}

void PageAppViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    m_appeared = true;  // from now on the edge swipe goes back
}


QList<ViewController *> PageAppViewController::childrenForAppearance() const
{
    if (m_current)
        return {m_current.data()};
    return {};
}

void PageAppViewController::createContentPages()
{
    m_pageContent.clear();
    LKSqlParserPages &parser = LKSqlParserPages::sharedSqlParser();
    // Design units are per-mille of the window, which stands for the phone's screen.
    parser.setScreenSize(QSizeF(Window::kWidth, Window::kHeight));
    // Without a part, the previous part's url and partid are cleared rather than kept.
    if (m_part)
        parser.setPart(JsonValue::textForm(m_part->url), JsonValue::textForm(m_part->partid));
    else
        parser.setPart(QString(), QString());
    for (const QVariantMap &page : parser.totalPage()) {
        PageEntry entry;
        entry.id = page.value(QStringLiteral("id")).toInt();
        entry.subviews = parser.sqlParserViewsInPage(entry.id, 0);
        m_pageContent.append(entry);
    }
    Log::write(QString::number(m_pageContent.size()));
    emit pagesChanged();
}

ContentViewController *PageAppViewController::viewControllerAtIndex(int index)
{
    if (index < 0 || index >= m_pageContent.size())
        return nullptr;
    auto *page = new ContentViewController;
    // A new page object is made on every call. Pages are told apart by their PageEntry, not by
    // pointer.
    page->dataobject = m_pageContent.at(index);
    page->part = m_part;
    page->setPictureCache(&m_pictures);
    return page;
}

int PageAppViewController::indexOfViewController(ContentViewController *page) const
{
    if (!page)
        return -1;
    return int(m_pageContent.indexOf(page->dataobject));
}

ContentViewController *PageAppViewController::viewControllerBeforeViewController(ContentViewController *page)
{
    Log::write(QStringLiteral("before"));
    const int index = indexOfViewController(page);
    if (index <= 0)
        return nullptr;
    return viewControllerAtIndex(index - 1);
}

ContentViewController *PageAppViewController::viewControllerAfterViewController(ContentViewController *page)
{
    Log::write(QStringLiteral("after"));
    const int index = indexOfViewController(page);
    if (index < 0 || index + 1 >= m_pageContent.size())
        return nullptr;
    return viewControllerAtIndex(index + 1);
}

int PageAppViewController::currentIndex() const
{
    return indexOfViewController(m_current);
}

void PageAppViewController::setViewController(ContentViewController *page, int direction)
{
    if (!page)
        return;
    const bool onScreen = isOnScreen();
    if (ContentViewController *old = m_current) {
        old->stopPage();  // its sound stops now, not when it has moved away
        if (onScreen) {
            // Begin and end run back to back. The animated flag is set only for a turn (direction
            // 1 or -1), not for a jump.
            old->beginAppearanceTransition(false, direction != 0);
            old->endAppearanceTransition();
        }
        m_current = nullptr;
        // Pages still in m_leaving from an earlier turn are deleted before the old page joins the
        // list, so at most one page is leaving at a time.
        pageTurnFinished();  // one page turns away at a time
        if (direction != 0 && old->viewIfLoaded())
            m_leaving.append(old);  // the view turns it away, then it goes
        else
            old->deleteLater();
    }
    page->setParentViewController(this);
    m_current = page;
    m_lastTurn = direction;
    if (onScreen) {
        page->beginAppearanceTransition(true, direction != 0);
        page->endAppearanceTransition();
    } else if (isViewLoaded()) {
        page->loadViewIfNeeded();
    }
    emit currentPageChanged();
}

bool PageAppViewController::turnForward()
{
    ContentViewController *next = viewControllerAfterViewController(m_current);
    if (!next)
        return false;
    setViewController(next, 1);
    return true;
}

bool PageAppViewController::turnBackward()
{
    ContentViewController *previous = viewControllerBeforeViewController(m_current);
    if (!previous)
        return false;
    setViewController(previous, -1);
    return true;
}

void PageAppViewController::pageTurnFinished()
{
    for (const QPointer<ContentViewController> &page : std::as_const(m_leaving))
        if (page)
            page->deleteLater();
    m_leaving.clear();
}

void PageAppViewController::zhilingZhixing(const QString &script)
{
    Log::write(QStringLiteral("hehes"));
    static const QRegularExpression cut(QStringLiteral("[()]"));
    // A script without "(" names no page, whatever else it has.
    if (!script.contains(QLatin1Char('(')))
        return;
    // Example: "跳转(3)" splits into "跳转", "3" and "", and the number read from "3" is page 3, shown
    // as index 2. The word must stand alone before the parenthesis.
    const QStringList pieces = script.split(cut);
    if (pieces.size() < 2 || pieces.first() != QStringLiteral("跳转"))
        return;
    const int n = PageScript::leadingInt(pieces.at(1));
    // Page numbers in scripts start at 1. Zero, negatives and numbers past the last page are
    // ignored.
    if (n < 1 || n > m_pageContent.size())
        return;
    // Jumps use direction 0, so the old page is deleted at once rather than turned away.
    setViewController(viewControllerAtIndex(n - 1), 0);
}

void PageAppViewController::edgeSwipeBack()
{
    // m_appeared stops a swipe that arrives before the first appearance from leaving the screen.
    if (m_appeared && isOnScreen())
        navigateBack();
}

void PageAppViewController::didReceiveMemoryWarning()
{
    Log::write(QStringLiteral("有内存警告"));
}
