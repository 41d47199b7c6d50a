#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The state of a menu drawn over the window (the sort menu, the drop-down
// choosers, the grade and subject picker, sheets): open or closed, its entries
// in one or more titled sections, the chosen entry of each section, and the
// two ways the pupil ends it, choosing an entry or tapping the dimmed area
// around it (which closes it without choosing). The view is OverlayMenuPopup.qml
// (Kwendalor.Ui), a popup in the window's overlay; each menu's own screen
// class holds one of these and reacts to its signals.
//
//   m_chooser = new OverlayMenu(this);
//   m_chooser->setEntries({{"0", "全部"}, {"3", "三年级"}, {"1", "一年级"}});
//   m_chooser->setChosenIndex(0, 0);
//   connect(m_chooser, &OverlayMenu::chosen, this, [this](int, int row) { ... });
//   m_chooser->show();
//   // the view
//   OverlayMenuPopup { menu: root.controller.chooser; panelY: 64; panelHeight: rows.contentHeight
//                      OverlayMenuList { id: rows; anchors.fill: parent; menu: root.controller.chooser } }
class OverlayMenu : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens make their menus")
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    // [{title, entries: [{id, name}, ...]}, ...] for the view.
    Q_PROPERTY(QVariantList sections READ sectionsForView NOTIFY sectionsChanged)
    // The chosen row of each section (-1: none).
    Q_PROPERTY(QList<int> chosenIndexes READ chosenIndexes NOTIFY chosenChanged)
    // Whether choosing an entry closes the menu (a list); a picker with a
    // confirm button stays open.
    Q_PROPERTY(bool closesOnChoice READ closesOnChoice WRITE setClosesOnChoice NOTIFY closesOnChoiceChanged)
public:
    struct Entry {
        QString id;
        QString name;
    };
    struct Section {
        QString title;
        QList<Entry> entries;
    };

    explicit OverlayMenu(QObject *parent = nullptr);

    bool isOpen() const { return m_open; }
    const QList<Section> &sections() const { return m_sections; }
    // Replaces the sections; every chosen row is cleared.
    void setSections(const QList<Section> &sections);
    // One section without a title.
    void setEntries(const QList<Entry> &entries) { setSections({Section{{}, entries}}); }
    QVariantList sectionsForView() const;

    QList<int> chosenIndexes() const { return m_chosen; }
    int chosenIndex(int section = 0) const { return m_chosen.value(section, -1); }
    // Marks a row as chosen without telling anybody (the current choice when the menu opens).
    void setChosenIndex(int section, int row);
    // The chosen entry of a section (an empty one when none).
    Entry chosenEntry(int section = 0) const;

    bool closesOnChoice() const { return m_closesOnChoice; }
    void setClosesOnChoice(bool closes);

    void show();
    // Closes the menu (nothing is chosen or dismissed).
    void hide();

    // The pupil tapped row of section: it becomes the chosen row, chosen() is
    // emitted, then the menu closes when closesOnChoice. Rows out of range, or
    // a tap while closed, do nothing.
    Q_INVOKABLE void choose(int section, int row);
    // The pupil tapped the dimmed area: the menu closes without choosing and
    // dismissed() is emitted.
    Q_INVOKABLE void tapDimmedArea();

    // Its modal popup came on screen or went (OverlayMenuPopup tells): while it
    // is on screen, the window's screens take no input.
    Q_INVOKABLE void popupCoversWindow(bool covers);

signals:
    void openChanged();
    void sectionsChanged();
    void chosenChanged();
    void closesOnChoiceChanged();
    void chosen(int section, int row);
    void dismissed();

private:
    void setOpen(bool open);

    bool m_open = false;
    QPointer<QObject> m_covering;  // the window its modal popup covers
    bool m_closesOnChoice = true;
    QList<Section> m_sections;
    QList<int> m_chosen;
};
