/*
 * Holds a menu's open flag, its sections and one chosen row per section. setOpen is the one place
 * the open flag changes, and it emits openChanged only on a real change. choose and tapDimmedArea
 * act only while the menu is open. popupCoversWindow keeps at most one window marked as covered.
 */
#include "OverlayMenu.h"

#include "ViewController.h"
#include "Window.h"

#include <QVariantMap>

OverlayMenu::OverlayMenu(QObject *parent) : QObject(parent) {}

void OverlayMenu::setSections(const QList<Section> &sections)
{
    m_sections = sections;
    // One -1 per section keeps the list as long as the sections: three sections give [-1, -1, -1].
    m_chosen = QList<int>(m_sections.size(), -1);
    emit sectionsChanged();
    emit chosenChanged();
}

QVariantList OverlayMenu::sectionsForView() const
{
    QVariantList out;
    for (const Section &s : m_sections) {
        QVariantList entries;
        for (const Entry &e : s.entries)
            entries << QVariantMap{{QStringLiteral("id"), e.id}, {QStringLiteral("name"), e.name}};
        out << QVariantMap{{QStringLiteral("title"), s.title}, {QStringLiteral("entries"), entries}};
    }
    return out;
}

void OverlayMenu::setChosenIndex(int section, int row)
{
    if (section < 0 || section >= m_sections.size())
        return;
    // A row out of range clears the section's choice rather than being ignored.
    const int r = row >= 0 && row < m_sections.at(section).entries.size() ? row : -1;
    if (m_chosen.at(section) == r)
        return;
    m_chosen[section] = r;
    emit chosenChanged();
}

OverlayMenu::Entry OverlayMenu::chosenEntry(int section) const
{
    const int row = chosenIndex(section);
    // chosenIndex gives -1 for a section out of range, so at() is reached only with valid indexes.
    return row < 0 ? Entry{} : m_sections.at(section).entries.at(row);
}

void OverlayMenu::setClosesOnChoice(bool closes)
{
    if (closes == m_closesOnChoice)
        return;
    m_closesOnChoice = closes;
    emit closesOnChoiceChanged();
}

void OverlayMenu::setOpen(bool open)
{
    if (open == m_open)
        return;
    m_open = open;
    emit openChanged();
}

void OverlayMenu::show()
{
    setOpen(true);
}

void OverlayMenu::hide()
{
    setOpen(false);
}

void OverlayMenu::choose(int section, int row)
{
    if (!m_open || section < 0 || section >= m_sections.size() || row < 0
        || row >= m_sections.at(section).entries.size())
        return;
    // Set before chosen is emitted, so handlers already read the new row through chosenEntry;
    // chosen is emitted even when the row was already chosen.
    setChosenIndex(section, row);
    emit chosen(section, row);
    if (m_closesOnChoice)
        setOpen(false);
}

void OverlayMenu::popupCoversWindow(bool covers)
{
    // The window marked earlier is released first, even when covers is true, so at most one window
    // holds the mark; without a key window none is marked.
    if (auto *before = qobject_cast<Window *>(m_covering.data()))
        before->setMenuShown(this, false);
    m_covering = nullptr;
    if (!covers)
        return;
    if (Window *window = Window::keyWindow()) {
        window->setMenuShown(this, true);
        m_covering = window;
    }
}

void OverlayMenu::tapDimmedArea()
{
    // A tap while closed emits no dismissed.
    if (!m_open)
        return;
    setOpen(false);
    emit dismissed();
}
