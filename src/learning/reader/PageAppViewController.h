#pragma once
#include "ContentViewController.h"
#include "LKModelView.h"
#include "LKModels.h"
#include "ViewController.h"

#include <QList>
#include <QPointer>
#include <memory>

// The point-reading reader: one book part, its pages in reading order, one page
// screen shown at a time and made afresh whenever it is shown. Pages turn by
// dragging (an animated page turn stands in for the page curl) and by the jump
// scripts that arrive through "pageController". Opening records the analytics
// event "event_diandu" and marks the part as read on the server ("Book_Read").
//
// The part to read is its key property `bookpart`: the part's record itself, as
// the parts list has it (every member with the JSON type the server sent), not an
// id to look it up by, since no answer holds one part alone:
//
//   ScreenHelpers::show(this, QStringLiteral("PageAppViewController"),
//                       {{"bookpart", QVariant::fromValue(part)}}, ScreenHelpers::HidesTabBar);
class PageAppViewController : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(ContentViewController *currentPage READ currentPage NOTIFY currentPageChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentPageChanged)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY pagesChanged)
    // +1 after a turn forward, -1 after a turn back, 0 after a jump or the first page.
    Q_PROPERTY(int lastTurn READ lastTurn NOTIFY currentPageChanged)
    // The key property: the part to read (std::shared_ptr<LKBookPart>), set before the view loads.
    Q_PROPERTY(std::shared_ptr<LKBookPart> bookpart READ part WRITE setPart)
public:
    explicit PageAppViewController(QObject *parent = nullptr);
    ~PageAppViewController() override;

    void setPart(std::shared_ptr<LKBookPart> part);
    std::shared_ptr<LKBookPart> part() const { return m_part; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    QList<ViewController *> childrenForAppearance() const override;

    // Reads every page's element tree of the part into pageContent.
    void createContentPages();
    const QList<PageEntry> &pageContent() const { return m_pageContent; }

    // A new page screen for the page at index, or nullptr outside the pages.
    ContentViewController *viewControllerAtIndex(int index);
    // The index of a page screen's entry in pageContent, or -1.
    int indexOfViewController(ContentViewController *page) const;
    // The neighbouring page screens (new ones), or nullptr at the ends.
    ContentViewController *viewControllerBeforeViewController(ContentViewController *page);
    ContentViewController *viewControllerAfterViewController(ContentViewController *page);

    // "pageController": a script whose first command is 跳转(N) shows page N.
    void zhilingZhixing(const QString &script);

    // Dragging the page: turns to the neighbour, if there is one.
    Q_INVOKABLE bool turnForward();
    Q_INVOKABLE bool turnBackward();
    // The view has finished animating a turn: the page turned away goes.
    Q_INVOKABLE void pageTurnFinished();
    // A swipe from the left edge goes back to the screen before the reader.
    Q_INVOKABLE void edgeSwipeBack();
    void didReceiveMemoryWarning();

    ContentViewController *currentPage() const { return m_current; }
    int currentIndex() const;
    int pageCount() const { return int(m_pageContent.size()); }
    int lastTurn() const { return m_lastTurn; }

signals:
    void currentPageChanged();
    void pagesChanged();

private:
    // Shows page (replacing the one shown); direction as lastTurn.
    void setViewController(ContentViewController *page, int direction);

    std::shared_ptr<LKBookPart> m_part;
    QList<PageEntry> m_pageContent;
    QPointer<ContentViewController> m_current;
    QList<QPointer<ContentViewController>> m_leaving;  // turned away, animating out
    LKPictureCache m_pictures;
    int m_lastTurn = 0;
    bool m_appeared = false;
};
