/*
 * Keeps one lazily created chooser shared by all screens. shareTableViewWithdata refills its
 * one-section menu from id/name objects and marks the current choice. A chosen row reaches the
 * delegate as the entry's id plus the tag stored at the last fill, so the fill must come before
 * show for the tag and entries to match.
 */
#include "LKDiandufenleiTableView.h"

#include "JsonValue.h"
#include "LearningLists.h"

namespace {
LKDiandufenleiTableView *g_filterMenu = nullptr;
}

LKDiandufenleiTableView *LKDiandufenleiTableView::shared()
{
    // Created on first use without a parent; forgetSharedChooser deletes it, and the next call
    // makes a new one.
    if (!g_filterMenu)
        g_filterMenu = new LKDiandufenleiTableView;
    return g_filterMenu;
}

void LKDiandufenleiTableView::forgetSharedChooser()
{
    delete g_filterMenu;
    g_filterMenu = nullptr;
}

LKDiandufenleiTableView *LKDiandufenleiTableView::shareTableViewWithdata(const QJsonArray &fenleis,
                                                                       const QString &currentFenlei, int tag)
{
    LKDiandufenleiTableView *chooser = shared();
    chooser->m_fenleis = fenleis;
    chooser->m_currentfenlei = currentFenlei;
    chooser->m_tag = tag;
    QList<OverlayMenu::Entry> entries;
    for (const QJsonValue &v : fenleis) {
        const QJsonObject o = v.toObject();
        entries.append({JsonValue::textForm(o.value(QStringLiteral("id"))),
                        JsonValue::textForm(o.value(QStringLiteral("name")))});
    }
    chooser->m_menu->setEntries(entries);
    // Section 0 is the only section, and highlightedRow picks the row that matches currentFenlei.
    chooser->m_menu->setChosenIndex(0, LearningLists::highlightedRow(fenleis, currentFenlei));
    return chooser;
}

LKDiandufenleiTableView::LKDiandufenleiTableView() : m_menu(new OverlayMenu(this))
{
    connect(m_menu, &OverlayMenu::openChanged, this, &LKDiandufenleiTableView::shownChanged);
    connect(m_menu, &OverlayMenu::chosen, this, [this](int, int row) {
        // The delegate hears of the row; the menu closes after it.
        const OverlayMenu::Entry entry = m_menu->sections().value(0).entries.value(row);
        // The delegate is held as a QObject and cast when used, so a delegate without the
        // interface is silently skipped.
        if (auto *d = dynamic_cast<LKDiandufenleiTableViewDelegate *>(m_delegate.data()))
            d->selectedFenleiWithFenlei(entry.id, m_tag);
    });
}

void LKDiandufenleiTableView::setDelegate(QObject *delegate)
{
    if (m_delegate == delegate)
        return;
    m_delegate = delegate;
    emit shownChanged();
}

void LKDiandufenleiTableView::show()
{
    m_menu->show();
}

void LKDiandufenleiTableView::hide()
{
    m_menu->hide();
}

void LKDiandufenleiTableView::didSelectRowAtIndex(int row)
{
    m_menu->choose(0, row);
}
