#pragma once
#include "LKKeywordCollectionViewCell.h"
#include "LKListModel.h"
#include "LKModels.h"
#include "ViewController.h"

#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

// One cell of the topic or genre grid: a topic, a genre, or a filler that
// rounds the grid up to whole rows of five (it shows nothing and a tap on it
// does nothing).
struct LKSearchZWGridCell {
    std::shared_ptr<article_topic> topic;
    std::shared_ptr<article_type> type;
    bool isFiller() const { return !topic && !type; }
};

// The composition search: a search field, then three sections, each under a
// grey header: "热搜词" (one cell with the tag cloud of every hot keyword, as
// high as the cloud), "话题" (the topics, five a row, each a fifth of the
// width and of the screen's width high) and "体裁" (the genres, five a row,
// 50 high, 1 point apart). It asks "article_search_init" once when it loads;
// a failed request leaves an empty cloud (50 high) and no grid cells.
//
// The results list opens with `keyword` for a tag or for the field's text
// (search button, text not empty, blanks kept), with `topic` for a topic
// cell, with `type` for a genre cell. While the search field has the
// keyboard, a tap anywhere (or the start of a scroll) only takes it away.
class LKSearchZWCollectionViewController : public ViewController, public LKKeywordCollectionViewCellDelegate
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(LKKeywordCollectionViewCell *keywordCell READ keywordCell CONSTANT)
    Q_PROPERTY(LKListModel *topicCells READ topicCells CONSTANT)
    Q_PROPERTY(LKListModel *typeCells READ typeCells CONSTANT)
    Q_PROPERTY(int keywordCellHeight READ keywordCellHeight NOTIFY reloaded)
    Q_PROPERTY(bool tapRecognizerActive READ tapRecognizerActive NOTIFY tapRecognizerActiveChanged)
    Q_PROPERTY(QString searchPlaceholder READ searchPlaceholder CONSTANT)
public:
    static inline const QString kResultsIdentifier = QStringLiteral("LKSearchListTableViewController");
    enum Section { KeywordSection = 0, TopicSection = 1, TypeSection = 2 };
    Q_ENUM(Section)
    static constexpr int kSections = 3;

    explicit LKSearchZWCollectionViewController(QObject *parent = nullptr);

    const LKList<article_keyword> &keywords() const { return m_keywords; }
    const LKList<article_topic> &topics() const { return m_topics; }
    const LKList<article_type> &types() const { return m_types; }
    LKKeywordCollectionViewCell *keywordCell() const { return m_keywordCell; }
    LKListModel *topicCells() const { return m_topicCells; }
    LKListModel *typeCells() const { return m_typeCells; }
    int keywordCellHeight() const { return m_keywordCellHeight; }
    bool tapRecognizerActive() const { return m_keyboardShown; }
    static QString searchPlaceholder() { return QStringLiteral("搜作文"); }

    void viewDidLoad() override;

    // ---- the collection view's layout ----
    Q_INVOKABLE static QString headerTextForSection(int section);
    Q_INVOKABLE int numberOfItemsInSection(int section) const;
    // An item's size; collectionViewWidth: the collection view's own width.
    Q_INVOKABLE QSizeF sizeForItemAtIndexPath(int section, int item, double collectionViewWidth) const;
    // The spacing between items and between lines of a section.
    Q_INVOKABLE static double minimumSpacingForSection(int section);
    // Rounds a count up to whole rows of five.
    static int roundedUpToRows(int count);

    // ---- what the pupil does ----
    Q_INVOKABLE void didSelectItemAtIndexPath(int section, int item);
    // The search field's search button with the field's text.
    Q_INVOKABLE void searchBarSearchButtonClicked(const QString &text);
    void touchedKeyword(const QString &keyword) override;

    // ---- the keyboard ----
    // The view reports the search field's keyboard coming and going.
    Q_INVOKABLE void keyboardWillShow();
    Q_INVOKABLE void keyboardWillHide();
    // A tap on the screen while the keyboard is up; the start of a scroll.
    Q_INVOKABLE void tapOnView();
    Q_INVOKABLE void scrollViewWillBeginDragging();

signals:
    void reloaded();
    void tapRecognizerActiveChanged();
    // The view takes the keyboard away from the search field.
    void resignFirstResponderRequested();

private:
    void reloadData();
    void openResults(const QVariantMap &properties);

    LKList<article_keyword> m_keywords;
    LKList<article_topic> m_topics;
    LKList<article_type> m_types;
    LKKeywordCollectionViewCell *m_keywordCell;
    LKListModelOf<LKSearchZWGridCell> *m_topicCells;
    LKListModelOf<LKSearchZWGridCell> *m_typeCells;
    int m_keywordCellHeight = 50;
    bool m_keyboardShown = false;
};
