#include "LKgradesubjectView.h"

#include "LKUtileClass.h"
#include "NotificationCenter.h"
#include "ViewController.h"

namespace {
LKgradesubjectView *g_shared = nullptr;

// The first entry, then the lookup list's entries (anything but an entry is left out).
QJsonArray entries(const QString &firstName, const std::optional<QJsonArray> &lookup)
{
    QJsonArray out{QJsonObject{{QStringLiteral("id"), QStringLiteral("0")}, {QStringLiteral("name"), firstName}}};
    if (lookup)
        for (const QJsonValue &v : *lookup)
            if (v.isObject())
                out.append(v);
    return out;
}
}

LKgradesubjectView *LKgradesubjectView::sharegradesubjectView()
{
    if (!g_shared)
        g_shared = new LKgradesubjectView;
    return g_shared;
}

void LKgradesubjectView::forgetSharedPicker()
{
    delete g_shared;
    g_shared = nullptr;
}

LKgradesubjectView::LKgradesubjectView()
    : m_grades(entries(QStringLiteral("全年级"), LKUtileClass::gradeDic())),
      m_subjects(entries(QStringLiteral("全科目"), LKUtileClass::subjectDic())),
      m_grade(m_grades.first().toObject()),
      m_subject(m_subjects.first().toObject())
{
}

bool LKgradesubjectView::isHighlighted(int section, int row) const
{
    return selectedIndexpaths().contains(IndexPath{section, row});
}

void LKgradesubjectView::showinView(ViewController *view)
{
    m_covered = view;
    m_defaultIndex1 = m_indexpath1;
    m_defaultIndex2 = m_indexpath2;
    setShown(true);
    emit highlightChanged();  // the chips are drawn afresh
}

void LKgradesubjectView::hide()
{
    m_covered = nullptr;
    setShown(false);
}

void LKgradesubjectView::didSelectItemAtIndexPath(int section, int row)
{
    const QJsonObject entry = entryAt(section, row);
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
    emit highlightChanged();
}

void LKgradesubjectView::suresendTo()
{
    NotificationCenter::defaultCenter().post(
        QStringLiteral("sendgradesubjectto"),
        QJsonObject{{QStringLiteral("grade"), m_grade}, {QStringLiteral("subject"), m_subject}});
}

void LKgradesubjectView::tapedFullView()
{
    m_indexpath1 = m_defaultIndex1;
    m_indexpath2 = m_defaultIndex2;
    m_grade = entryAt(0, m_indexpath1.row);
    m_subject = entryAt(1, m_indexpath2.row);
    emit highlightChanged();
    NotificationCenter::defaultCenter().post(QStringLiteral("lkbuttonselected"));
    hide();
}

QJsonObject LKgradesubjectView::entryAt(int section, int row) const
{
    const QJsonArray &list = section == 0 ? m_grades : m_subjects;
    if ((section != 0 && section != 1) || row < 0 || row >= list.size())
        return {};
    return list.at(row).toObject();
}

void LKgradesubjectView::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    emit shownChanged();
}
