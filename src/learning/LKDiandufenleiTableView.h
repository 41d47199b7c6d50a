#pragma once
#include "OverlayMenu.h"
#include "SharedMenu.h"

#include <QJsonArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What a screen that opens the chooser implements: the chosen entry's id and
// the tag the chooser was opened with.
class LKDiandufenleiTableViewDelegate
{
public:
    virtual ~LKDiandufenleiTableViewDelegate() = default;
    virtual void selectedFenleiWithFenlei(const QString &fenlei, int tag) = 0;
};

// The one drop-down chooser of a category list (the filters of the textbook and
// composition album lists): one entry a row over the window, below the
// navigation bar, the rest of the window dimmed. The row of the current id is
// orange (the first row when none or "0" is current). A tap on a row tells the
// delegate the row's id and the tag, then closes the chooser; a tap outside the
// rows closes it. Each opening fills the one chooser anew, so the last caller's
// entries, delegate and tag win.
//
//   LKDiandufenleiTableView *chooser =
//       LKDiandufenleiTableView::shareTableViewWithdata(m_grades, m_currentgrade, 0);
//   chooser->setDelegate(this);   // a screen implementing LKDiandufenleiTableViewDelegate
//   chooser->show();
//   // the screen's view hosts it while it is open for that screen:
//   Loader { active: chooser.shown && chooser.delegateObject === root.controller
//            sourceComponent: LKDiandufenleiTableViewView { chooser: ... } }
class LKDiandufenleiTableView : public QObject, public SharedMenu<LKDiandufenleiTableView>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("one chooser: LKDiandufenleiTableView::shared()")
    Q_PROPERTY(OverlayMenu *menu READ menu CONSTANT)
    Q_PROPERTY(bool shown READ isShown NOTIFY shownChanged)
    Q_PROPERTY(QObject *delegateObject READ delegateObject NOTIFY shownChanged)
public:
    // Fills the shared chooser ({"id", "name"} entries), not yet shown.
    static LKDiandufenleiTableView *shareTableViewWithdata(const QJsonArray &fenleis, const QString &currentFenlei,
                                                          int tag);

    const QJsonArray &fenleis() const { return m_fenleis; }
    QString currentfenlei() const { return m_currentfenlei; }
    int tag() const { return m_tag; }
    OverlayMenu *menu() const { return m_menu; }

    // Not kept alive by the chooser; an object that does not implement the
    // delegate is told nothing.
    void setDelegate(QObject *delegate);
    QObject *delegateObject() const { return m_delegate; }

    bool isShown() const { return m_menu->isOpen(); }
    void show();
    void hide();
    // A tap on a row (also the view's).
    Q_INVOKABLE void didSelectRowAtIndex(int row);

signals:
    void shownChanged();

private:
    friend class SharedMenu<LKDiandufenleiTableView>;
    LKDiandufenleiTableView();

    QJsonArray m_fenleis;
    QString m_currentfenlei;
    int m_tag = 0;
    QPointer<QObject> m_delegate;
    OverlayMenu *m_menu;
};
