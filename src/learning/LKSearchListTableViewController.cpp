/*
 * Backs the search results screen. The opener sets a keyword, topic or genre, and each setter
 * emits searchChanged. On load the title follows a fixed precedence and one article_search request
 * fills the row model. Each row's roles come from LKSearchListTableViewCell, which formats the
 * count and the topic/genre names. A tap on a row opens that composition by its searchid.
 */
#include "LKSearchListTableViewController.h"

#include "Dispatch.h"
#include "JsonValue.h"
#include "LKKDLAPI.h"
#include "LKUtileClass.h"
#include "ScreenHelpers.h"

const LKListModelOf<article_search>::Roles &LKSearchListTableViewCell::roles()
{
    // Built once and shared by every model that uses these roles.
    static const LKListModelOf<article_search>::Roles roles{
        {"searchid", [](const article_search &s) { return QVariant(s.searchid); }},
        {"name", [](const article_search &s) { return QVariant(JsonValue::textForm(s.name)); }},
        {"countText", [](const article_search &s) { return QVariant(countText(s)); }},
        {"typeText", [](const article_search &s) { return QVariant(typeText(s)); }},
    };
    return roles;
}

QString LKSearchListTableViewCell::countText(const article_search &search)
{
    // For example, a count of 12 gives "(阅读12)".
    return QStringLiteral("(阅读%1)").arg(search.count);
}

QString LKSearchListTableViewCell::typeText(const article_search &search)
{
    // An id the lookups do not know gives an empty name on that side, so only the "、" may remain.
    return QStringLiteral("%1、%2").arg(LKUtileClass::topicWithTopicId(search.topic_id).value_or(QString()),
                                       LKUtileClass::typeWithTypeId(search.type_id).value_or(QString()));
}

LKSearchListTableViewController::LKSearchListTableViewController(QObject *parent)
    : ViewController(parent), m_searches(new LKListModelOf<article_search>(LKSearchListTableViewCell::roles(), this))
{
    // Whatever it searches for (a typed keyword, a tag, a topic, a genre): without the tab bar.
    setHidesBottomBarWhenPushed(true);
}

void LKSearchListTableViewController::setKeyword(const QString &keyword)
{
    m_keyword = keyword;
    // The flag, not the text, marks a keyword search, so even an empty keyword takes precedence.
    m_hasKeyword = true;
    emit searchChanged();
}

void LKSearchListTableViewController::setTopic(const std::shared_ptr<article_topic> &topic)
{
    m_topic = topic;
    emit searchChanged();
}

void LKSearchListTableViewController::setType(const std::shared_ptr<article_type> &type)
{
    m_type = type;
    emit searchChanged();
}

QString LKSearchListTableViewController::titleForSearch() const
{
    // Keyword first, then topic, then genre; with none set the title is empty.
    if (m_hasKeyword)
        return m_keyword;
    if (m_topic)
        return QStringLiteral("%1(话题)").arg(JsonValue::textForm(m_topic->name));
    if (m_type)
        return QStringLiteral("%1(体裁)").arg(JsonValue::textForm(m_type->name));
    return {};
}

void LKSearchListTableViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setTitle(titleForSearch());
    // Each part not set is sent as the empty keyword or the id "0", so a topic search sends ("",
    // topicid, "0").
    LKKDLAPI::article_searchWithKeyword(
        m_hasKeyword ? m_keyword : QString(), m_topic ? m_topic->topicid : QStringLiteral("0"),
        m_type ? m_type->article_typeid : QStringLiteral("0"),
        Dispatch::bound(this, [this](const LKList<article_search> &searches) { m_searches->setRows(searches); }));
}

void LKSearchListTableViewController::didSelectRowAtIndex(int row)
{
    // A row the model cannot give opens nothing. Otherwise the composition screen gets the row's
    // searchid as "partid".
    if (const auto search = m_searches->at(row))
        ScreenHelpers::show(this, kCompositionIdentifier, {{QStringLiteral("partid"), search->searchid}});
}
