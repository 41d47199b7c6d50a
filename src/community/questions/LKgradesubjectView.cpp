/*
 * Builds the grade and subject chip lists once, at construction, and mirrors the highlighted chips
 * into an overlay menu whose chosen and dismissed signals drive the picker. A chip tap changes
 * m_grade or m_subject at once. showinView records the highlights to go back to, tapedFullView
 * restores them, and suresendTo announces the current pair without hiding anything. Highlights and
 * the menu's chosen rows always change together through highlightsChanged.
 */
#include "LKgradesubjectView.h"

#include "JsonValue.h"
#include "LKUtileClass.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "ViewController.h"

namespace {
// The first entry, then the lookup list's entries (anything but an entry is left out).
QJsonArray entries(const QString &firstName, const std::optional<QJsonArray> &lookup)
{
    // The first entry's id is "0" as text. Without a lookup list it is the only entry, so first()
    // in the constructor always has an element.
    QJsonArray out{QJsonObject{{QStringLiteral("id"), QStringLiteral("0")}, {QStringLiteral("name"), firstName}}};
    if (lookup)
        for (const QJsonValue &v : *lookup)
            if (v.isObject())
                out.append(v);
    return out;
}

OverlayMenu::Section section(const QString &title, const QJsonArray &entries)
{
    OverlayMenu::Section s{title, {}};
    for (const QJsonValue &v : entries) {
        // Ids and names are turned into text for the menu's entries.
        const QJsonObject o = v.toObject();
        s.entries.append({JsonValue::textForm(o.value(QStringLiteral("id"))),
                          JsonValue::textForm(o.value(QStringLiteral("name")))});
    }
    return s;
}
}

LKgradesubjectView::LKgradesubjectView()
    : m_grades(entries(QStringLiteral("全年级"), LKUtileClass::gradeDic())),
      m_subjects(entries(QStringLiteral("全科目"), LKUtileClass::subjectDic())),
      m_grade(m_grades.first().toObject()),
      m_subject(m_subjects.first().toObject()),
      m_menu(new OverlayMenu(this))
{
    m_menu->setSections({section(QStringLiteral("年级"), m_grades), section(QStringLiteral("科目"), m_subjects)});
    // Tapping a chip leaves the menu open; the choice is sent only by the confirm button.
    m_menu->setClosesOnChoice(false);
    // The menu starts with the first chip of each section chosen.
    highlightsChanged();
    connect(m_menu, &OverlayMenu::openChanged, this, &LKgradesubjectView::shownChanged);
    connect(m_menu, &OverlayMenu::chosen, this, &LKgradesubjectView::didSelectItemAtIndexPath);
    connect(m_menu, &OverlayMenu::dismissed, this, &LKgradesubjectView::tapedFullView);
}

bool LKgradesubjectView::isHighlighted(int section, int row) const
{
    return selectedIndexpaths().contains(IndexPath{section, row});
}

void LKgradesubjectView::showinView(ViewController *view)
{
    m_covered = view;
    // The highlights at the moment of opening are where a dismissal goes back to.
    m_defaultIndex1 = m_indexpath1;
    m_defaultIndex2 = m_indexpath2;
    highlightsChanged();  // the chips are drawn afresh
    m_menu->show();
}

void LKgradesubjectView::hide()
{
    m_covered = nullptr;
    m_menu->hide();
}

void LKgradesubjectView::didSelectItemAtIndexPath(int section, int row)
{
    const QJsonObject entry = entryAt(section, row);
    // An out-of-range chip, or the chip already highlighted, changes nothing, and no notification
    // is posted here.
    if (entry.isEmpty())
        return;
    const IndexPath tapped{section, row};
    if (isHighlighted(section, row))
        return;
    if (section == 0) {
        m_indexpath1 = tapped;
        m_grade = entry;
    } else {
        m_indexpath2 = tapped;
        m_subject = entry;
    }
    highlightsChanged();
}

void LKgradesubjectView::suresendTo()
{
    NotificationCenter::defaultCenter().post(
        Notifications::sendgradesubjectto,
        QJsonObject{{QStringLiteral("grade"), m_grade}, {QStringLiteral("subject"), m_subject}});
}

void LKgradesubjectView::tapedFullView()
{
    m_indexpath1 = m_defaultIndex1;
    m_indexpath2 = m_defaultIndex2;
    // Grade and subject are re-read from the remembered rows, so the choice matches the restored
    // highlights.
    m_grade = entryAt(0, m_indexpath1.row);
    m_subject = entryAt(1, m_indexpath2.row);
    highlightsChanged();
    NotificationCenter::defaultCenter().post(Notifications::lkbuttonselected);
    hide();
}

QJsonObject LKgradesubjectView::entryAt(int section, int row) const
{
    const QJsonArray &list = section == 0 ? m_grades : m_subjects;
    // Any section other than 0 or 1, or a row outside its list, gives an empty object.
    if ((section != 0 && section != 1) || row < 0 || row >= list.size())
        return {};
    return list.at(row).toObject();
}

void LKgradesubjectView::highlightsChanged()
{
    m_menu->setChosenIndex(0, m_indexpath1.row);
    m_menu->setChosenIndex(1, m_indexpath2.row);
    emit highlightChanged();
}
