/*
 * Drives the composition search screen. On load one article_search_init answer stores the
 * keywords, topics and genres, and reloadData turns them into the tag-cloud cell and two grid
 * models padded to rows of five. The layout methods answer the view's per-section questions from
 * those lists. Taps on grid cells, on tags (through the keyword cell's delegate) and on the search
 * button all open the results screen with one of "keyword", "topic" or "type". A keyboard flag,
 * fed by the view, decides whether a tap only dismisses the keyboard.
 */
#include "LKSearchZWCollectionViewController.h"

#include "BtnView.h"
#include "Dispatch.h"
#include "JsonValue.h"
#include "LKColor.h"
#include "LKKDLAPI.h"
#include "LKSearchListTableViewController.h"
#include "ScreenHelpers.h"

namespace {
const LKListModelOf<LKSearchZWGridCell>::Roles &gridRoles()
{
    // One role table for both grids. A topic cell shows its name and image, a genre cell only its
    // name, and a filler shows empty text and reports filler true.
    static const LKListModelOf<LKSearchZWGridCell>::Roles roles{
        {"name",
         [](const LKSearchZWGridCell &c) {
             if (c.topic)
                 return QVariant(JsonValue::textForm(c.topic->name));
             // A filler has neither model, so its name is empty.
             return QVariant(c.type ? JsonValue::textForm(c.type->name) : QString());
         }},
        {"image", [](const LKSearchZWGridCell &c) { return QVariant(c.topic ? JsonValue::textForm(c.topic->image) : QString()); }},
        {"filler", [](const LKSearchZWGridCell &c) { return QVariant(c.isFiller()); }},
    };
    return roles;
}

template <class M>
QList<std::shared_ptr<LKSearchZWGridCell>> gridCells(const LKList<M> &models,
                                                      std::shared_ptr<M> LKSearchZWGridCell::*member)
{
    QList<std::shared_ptr<LKSearchZWGridCell>> cells;
    // The cell count is rounded up to whole rows. For example, 7 models give (7+4)/5*5 = 10 cells,
    // with 3 fillers.
    const int count = LKSearchZWCollectionViewController::roundedUpToRows(int(models.size()));
    for (int i = 0; i < count; ++i) {
        auto cell = std::make_shared<LKSearchZWGridCell>();
        // Cells past the last model keep both pointers empty, which makes them fillers.
        if (i < models.size())
            (*cell).*member = models.at(i);
        cells.append(cell);
    }
    return cells;
}
}

LKSearchZWCollectionViewController::LKSearchZWCollectionViewController(QObject *parent)
    : ViewController(parent),
      m_keywordCell(new LKKeywordCollectionViewCell(this)),
      m_topicCells(new LKListModelOf<LKSearchZWGridCell>(gridRoles(), this)),
      m_typeCells(new LKListModelOf<LKSearchZWGridCell>(gridRoles(), this))
{
    // The screen is both the QObject and the delegate, so the keyword cell holds it weakly and can
    // tell it of taps.
    m_keywordCell->setDelegate(this);
}

void LKSearchZWCollectionViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setViewBackgroundColor(LKColor::systemBackgroundColor());
    LKKDLAPI::article_search_initCallback(Dispatch::bound(
        this, [this](const LKList<article_keyword> &keywords, const LKList<article_topic> &topics,
                     const LKList<article_type> &types) {
            m_keywords = keywords;
            m_topics = topics;
            m_types = types;
            reloadData();
        }));
}

void LKSearchZWCollectionViewController::reloadData()
{
    // The cloud's height is taken from the keywords before the cell is laid out, and the view
    // reads it as keywordCellHeight once reloaded is emitted.
    m_keywordCellHeight = BtnView::heightWithKeywords(m_keywords);
    m_topicCells->setRows(gridCells(m_topics, &LKSearchZWGridCell::topic));
    m_typeCells->setRows(gridCells(m_types, &LKSearchZWGridCell::type));
    m_keywordCell->setKeywords(m_keywords);
    // The cell builds its cloud only on the first layout that has keywords; later reloads keep
    // that cloud.
    m_keywordCell->layoutSubviews();
    emit reloaded();
}

QString LKSearchZWCollectionViewController::headerTextForSection(int section)
{
    switch (section) {
    case KeywordSection:
        return QStringLiteral("热搜词");
    case TopicSection:
        return QStringLiteral("话题");
    case TypeSection:
        return QStringLiteral("体裁");
    default:
        return {};
    }
}

int LKSearchZWCollectionViewController::roundedUpToRows(int count)
{
    // Zero or negative counts give 0; for example, 5 stays 5 and 6 becomes 10.
    return count <= 0 ? 0 : (count + 4) / 5 * 5;
}

int LKSearchZWCollectionViewController::numberOfItemsInSection(int section) const
{
    switch (section) {
    case KeywordSection:
        // The whole tag cloud is a single item.
        return 1;
    case TopicSection:
        // Counted with the fillers, so this matches the grid model's row count.
        return roundedUpToRows(int(m_topics.size()));
    case TypeSection:
        return roundedUpToRows(int(m_types.size()));
    default:
        return 0;
    }
}

QSizeF LKSearchZWCollectionViewController::sizeForItemAtIndexPath(int section, int, double collectionViewWidth) const
{
    const double screenWidth = BtnView::screenWidth();
    switch (section) {
    case KeywordSection:
        // The cloud spans the screen's width, not the collection view's.
        return {screenWidth, double(m_keywordCellHeight)};
    case TopicSection:
        // Square on a full-width collection: a fifth of the view wide and a fifth of the screen
        // high.
        return {collectionViewWidth / 5, screenWidth / 5};
    case TypeSection:
        // Four 1-point gaps between five items fit the screen width. For example, on a 375-wide
        // screen each genre is (375-4)/5 = 74.2 wide.
        return {(screenWidth - 4) / 5, 50};
    default:
        return {};
    }
}

double LKSearchZWCollectionViewController::minimumSpacingForSection(int section)
{
    // Only the genre grid has the 1-point spacing; the other sections touch.
    return section == TypeSection ? 1 : 0;
}

void LKSearchZWCollectionViewController::didSelectItemAtIndexPath(int section, int item)
{
    // Only topic and genre cells open anything here; tags arrive through touchedKeyword.
    if (item < 0)
        return;
    // A filler index (past the list's size) or a null model opens nothing.
    if (section == TopicSection && item < m_topics.size() && m_topics.at(item))
        openResults({{QStringLiteral("topic"), QVariant::fromValue(m_topics.at(item))}});
    else if (section == TypeSection && item < m_types.size() && m_types.at(item))
        openResults({{QStringLiteral("type"), QVariant::fromValue(m_types.at(item))}});
}

void LKSearchZWCollectionViewController::searchBarSearchButtonClicked(const QString &text)
{
    // Only empty text is refused; text made only of blanks is still searched.
    if (text.isEmpty())
        return;
    // The keyboard is taken away before the results screen opens.
    emit resignFirstResponderRequested();
    openResults({{QStringLiteral("keyword"), text}});
}

void LKSearchZWCollectionViewController::touchedKeyword(const QString &keyword)
{
    openResults({{QStringLiteral("keyword"), keyword}});
}

void LKSearchZWCollectionViewController::openResults(const QVariantMap &properties)
{
    ScreenHelpers::show(this, kResultsIdentifier, properties);
}

void LKSearchZWCollectionViewController::keyboardWillShow()
{
    // Repeated reports change nothing, so tapRecognizerActiveChanged fires only when the state
    // flips.
    if (m_keyboardShown)
        return;
    m_keyboardShown = true;
    emit tapRecognizerActiveChanged();
}

void LKSearchZWCollectionViewController::keyboardWillHide()
{
    if (!m_keyboardShown)
        return;
    m_keyboardShown = false;
    emit tapRecognizerActiveChanged();
}

void LKSearchZWCollectionViewController::tapOnView()
{
    // A tap with no keyboard up does nothing.
    if (m_keyboardShown)
        emit resignFirstResponderRequested();
}

void LKSearchZWCollectionViewController::scrollViewWillBeginDragging()
{
    // Any drag asks for the keyboard to go, whether or not it is up.
    emit resignFirstResponderRequested();
}
