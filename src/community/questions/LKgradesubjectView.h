#pragma once
#include "OverlayMenu.h"
#include "SharedMenu.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class ViewController;

// The grade and subject picker of the question list: one for the whole run.
//
// Two sections of chips, the grades (section 0: "全年级" first, then the
// start-up answer's grades) and the subjects (section 1: "全科目", then the
// subjects), both read once, when the picker is first used. One chip of each
// section is highlighted (indexpath1, indexpath2); tapping another chip moves
// the highlight of its section there and chooses its entry at once, without
// telling anybody. The confirm button posts "sendgradesubjectto" with the
// chosen entries; a tap on the dimmed area below puts highlights and choice
// back to what they were when the picker was shown, posts "lkbuttonselected"
// and hides the picker. Hiding it any other way keeps the choice, which the
// question list's next refresh uses.
//
// Its overlay menu (`menu`) is open while the picker is shown and holds the
// two sections with the highlighted chip of each; its view is
// LKgradesubjectViewView.qml (an OverlayMenuPopup below the navigation bar),
// whose dimmed area is the menu's: a tap there is tapedFullView.
class LKgradesubjectView : public QObject, public SharedMenu<LKgradesubjectView>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("one picker: LKgradesubjectView::sharegradesubjectView()")
    Q_PROPERTY(bool shown READ isShown NOTIFY shownChanged)
    Q_PROPERTY(OverlayMenu *menu READ menu CONSTANT)
    // [{id, name}, ...] of each section.
    Q_PROPERTY(QVariantList grades READ gradesForView CONSTANT)
    Q_PROPERTY(QVariantList subjects READ subjectsForView CONSTANT)
    // The highlighted row of each section.
    Q_PROPERTY(int highlightedGradeRow READ highlightedGradeRow NOTIFY highlightChanged)
    Q_PROPERTY(int highlightedSubjectRow READ highlightedSubjectRow NOTIFY highlightChanged)
public:
    // A chip's place: section 0 grades, 1 subjects.
    struct IndexPath {
        int section = 0;
        int row = 0;
        bool operator==(const IndexPath &) const = default;
    };

    static LKgradesubjectView *sharegradesubjectView() { return shared(); }

    const QJsonArray &grades() const { return m_grades; }
    const QJsonArray &subjects() const { return m_subjects; }
    // The chosen entries ({"id", "name"}).
    QJsonObject grade() const { return m_grade; }
    QJsonObject subject() const { return m_subject; }

    IndexPath indexpath1() const { return m_indexpath1; }
    IndexPath indexpath2() const { return m_indexpath2; }
    IndexPath defaultIndex1() const { return m_defaultIndex1; }
    IndexPath defaultIndex2() const { return m_defaultIndex2; }
    QList<IndexPath> selectedIndexpaths() const { return {m_indexpath1, m_indexpath2}; }
    int highlightedGradeRow() const { return m_indexpath1.row; }
    int highlightedSubjectRow() const { return m_indexpath2.row; }
    // Whether the chip is drawn orange.
    Q_INVOKABLE bool isHighlighted(int section, int row) const;

    bool isShown() const { return m_menu->isOpen(); }
    OverlayMenu *menu() const { return m_menu; }
    // The screen the picker covers while shown (the question list's tab bar controller).
    ViewController *coveredView() const { return m_covered; }

    // Shows the picker over view, remembering the highlights to go back to.
    void showinView(ViewController *view);
    void hide();

    // The pupil tapped a chip.
    Q_INVOKABLE void didSelectItemAtIndexPath(int section, int row);
    // The confirm button.
    Q_INVOKABLE void suresendTo();
    // A tap on the dimmed area.
    Q_INVOKABLE void tapedFullView();

    QVariantList gradesForView() const { return m_grades.toVariantList(); }
    QVariantList subjectsForView() const { return m_subjects.toVariantList(); }

signals:
    void shownChanged();
    void highlightChanged();

private:
    friend class SharedMenu<LKgradesubjectView>;
    LKgradesubjectView();
    QJsonObject entryAt(int section, int row) const;
    // The menu's chosen rows follow the highlights.
    void highlightsChanged();

    QJsonArray m_grades, m_subjects;
    QJsonObject m_grade, m_subject;
    IndexPath m_indexpath1{0, 0}, m_indexpath2{1, 0};
    IndexPath m_defaultIndex1{0, 0}, m_defaultIndex2{1, 0};
    OverlayMenu *m_menu;
    QPointer<ViewController> m_covered;
};
