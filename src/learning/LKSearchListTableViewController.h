#pragma once
#include "LKListModel.h"
#include "LKModels.h"
#include "ViewController.h"

#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>

Q_DECLARE_METATYPE(std::shared_ptr<article_topic>)
Q_DECLARE_METATYPE(std::shared_ptr<article_type>)

// The row of a found composition: its name, "(阅读<count>)" and
// "<topic name>、<genre name>" (an empty name for an id the lookups do not know).
class LKSearchListTableViewCell
{
public:
    static constexpr double kRowHeight = 60;
    static const LKListModelOf<article_search>::Roles &roles();
    static QString countText(const article_search &search);
    static QString typeText(const article_search &search);
};

// The compositions found for a keyword, a topic or a genre: exactly one of
// `keyword` (text), `topic` (an article_topic) or `type` (an article_type) is
// set by the opener before the push. Its title is the keyword, or
// "<name>(话题)", or "<name>(体裁)". It asks "article_search" once when it
// loads, with the keyword (or the empty text), the topic's id and the genre's
// id ("0" for none); the rows are the answer's entries, not paged. A tap
// opens the composition.
class LKSearchListTableViewController : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(QString keyword READ keyword WRITE setKeyword NOTIFY searchChanged)
    // std::shared_ptr<article_topic> / std::shared_ptr<article_type>.
    Q_PROPERTY(QVariant topic READ topicVariant WRITE setTopicVariant NOTIFY searchChanged)
    Q_PROPERTY(QVariant type READ typeVariant WRITE setTypeVariant NOTIFY searchChanged)
    Q_PROPERTY(LKListModel *searches READ searchesModel CONSTANT)
    Q_PROPERTY(double rowHeight READ rowHeight CONSTANT)
public:
    static inline const QString kCompositionIdentifier = QStringLiteral("LKZuoWenDetailViewController");

    explicit LKSearchListTableViewController(QObject *parent = nullptr);

    QString keyword() const { return m_keyword; }
    void setKeyword(const QString &keyword);
    bool hasKeyword() const { return m_hasKeyword; }
    std::shared_ptr<article_topic> topic() const { return m_topic; }
    void setTopic(const std::shared_ptr<article_topic> &topic);
    std::shared_ptr<article_type> type() const { return m_type; }
    void setType(const std::shared_ptr<article_type> &type);
    QVariant topicVariant() const { return m_topic ? QVariant::fromValue(m_topic) : QVariant(); }
    void setTopicVariant(const QVariant &topic) { setTopic(topic.value<std::shared_ptr<article_topic>>()); }
    QVariant typeVariant() const { return m_type ? QVariant::fromValue(m_type) : QVariant(); }
    void setTypeVariant(const QVariant &type) { setType(type.value<std::shared_ptr<article_type>>()); }

    const LKList<article_search> &searches() const { return m_searches->rows(); }
    LKListModel *searchesModel() const { return m_searches; }
    static double rowHeight() { return LKSearchListTableViewCell::kRowHeight; }

    void viewDidLoad() override;

    // The title for what was set.
    QString titleForSearch() const;

    Q_INVOKABLE void didSelectRowAtIndex(int row);

signals:
    void searchChanged();

private:
    QString m_keyword;
    bool m_hasKeyword = false;
    std::shared_ptr<article_topic> m_topic;
    std::shared_ptr<article_type> m_type;
    LKListModelOf<article_search> *m_searches;
};
