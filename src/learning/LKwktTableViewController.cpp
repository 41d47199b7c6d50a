/*
 * Lists the lesson albums and opens one: the list is requested once when the screen loads, the
 * answer replaces the model's rows, and a tap hands the tapped album to the lessons screen through
 * the "videoPart" segue.
 */
#include "LKwktTableViewController.h"

#include "Dispatch.h"
#include "JsonValue.h"
#include "LKKDLAPI.h"
#include "LKVideoPartTableViewController.h"

const LKListModelOf<LKAlbum>::Roles &LKwktTableViewCell::albumRoles()
{
    // Each role reads one album field as text, so a row shows whatever JSON type the server sent;
    // the table is built once and shared by every model that uses it.
    static const LKListModelOf<LKAlbum>::Roles roles{
        {"image", [](const LKAlbum &a) { return JsonValue::textForm(a.image); }},
        {"name", [](const LKAlbum &a) { return JsonValue::textForm(a.name); }},
        {"info", [](const LKAlbum &a) { return JsonValue::textForm(a.info); }},
        {"count", [](const LKAlbum &a) { return JsonValue::textForm(a.count); }},
        {"learn", [](const LKAlbum &a) { return JsonValue::textForm(a.learn); }},
    };
    return roles;
}

LKwktTableViewController::LKwktTableViewController(QObject *parent)
    : ViewController(parent), m_albums(new LKListModelOf<LKAlbum>(LKwktTableViewCell::albumRoles(), this))
{
    setTitle(QStringLiteral("名师课堂"));
}

void LKwktTableViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    refreshTableviewAction();
}

void LKwktTableViewController::refreshTableviewAction()
{
    LKKDLAPI::getWeiKeTangZhuanJiWithCallback(
        Dispatch::bound(this, [this](const LKList<LKAlbum> &albums) { m_albums->setRows(albums); }));
}

void LKwktTableViewController::didSelectRowAtIndex(int row)
{
    // prepareForSegue reads m_opening, so it is set before the segue is performed and reset after
    // it; a row with no album opens nothing.
    m_opening = m_albums->at(row);
    if (!m_opening)
        return;
    performSegueWithIdentifier(kVideoPart);
    m_opening.reset();
}

void LKwktTableViewController::prepareForSegue(StoryboardSegue &segue, QObject *sender)
{
    ViewController::prepareForSegue(segue, sender);
    if (auto *lessons = qobject_cast<LKVideoPartTableViewController *>(segue.destination))
        lessons->setAlbum(m_opening);
}
