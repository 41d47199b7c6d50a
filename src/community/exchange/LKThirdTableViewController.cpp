/*
 * Maps each of the circle's five icon indices to a title and a log line, and serves as the single
 * cell's delegate. An icon tap is logged, its title is stored, and the "showWenda" segue is
 * performed; prepareForSegue then gives the destination that stored title.
 */
#include "LKThirdTableViewController.h"

#include "LKColor.h"
#include "Log.h"

namespace {
struct Icon {
    QString title;
    QString logLine;
};
const Icon kIcons[] = {
    {QStringLiteral("才艺秀"), QStringLiteral("0:caiyixiu")},
    {QStringLiteral("问作业"), QStringLiteral("1:wenzuoye")},
    {QStringLiteral("错题本"), QStringLiteral("2:cuotiben")},
    {QStringLiteral("随手拍"), QStringLiteral("3:suishoupai")},
    {QStringLiteral("成绩单"), QStringLiteral("4:chengjidan")},
};
// The count comes from the table itself, so the index checks follow it: 5 icons, indices 0 to 4.
constexpr int kIconCount = int(sizeof(kIcons) / sizeof(kIcons[0]));
}

LKThirdTableViewController::LKThirdTableViewController(QObject *parent)
    : LKTableViewController(parent), m_singleCell(new LKThirdSingleTableViewCell(this))
{
}

QString LKThirdTableViewController::titleOfIndex(int index)
{
    return index >= 0 && index < kIconCount ? kIcons[index].title : QString();
}

QString LKThirdTableViewController::logLineOfIndex(int index)
{
    return index >= 0 && index < kIconCount ? kIcons[index].logLine : QString();
}

void LKThirdTableViewController::awakeFromNib()
{
    setTabbarItemImageName(QStringLiteral("交流"));
    LKTableViewController::awakeFromNib();
}

void LKThirdTableViewController::viewDidLoad()
{
    LKTableViewController::viewDidLoad();
    setViewBackgroundColor(LKColor::systemBackgroundColor());
    // The cell comes with the view.
    m_singleCell->setDelegate(this, this);
    m_singleCell->awakeFromNib();
}

void LKThirdTableViewController::tapedCircleImageWithIndex(int index)
{
    // Out-of-range tags return before any logging or navigation.
    if (index < 0 || index >= kIconCount)
        return;
    Log::write(logLineOfIndex(index));
    // prepareForSegue reads "title" from this map. Each tap replaces the whole map.
    m_segueSender = {{QStringLiteral("title"), titleOfIndex(index)}};
    performSegueWithIdentifier(QStringLiteral("showWenda"));
}

void LKThirdTableViewController::prepareForSegue(StoryboardSegue &segue, QObject *sender)
{
    Q_UNUSED(sender);
    // Other segues and a null destination leave every title unchanged.
    if (segue.identifier == QLatin1String("showWenda") && segue.destination)
        segue.destination->setTitle(m_segueSender.value(QStringLiteral("title")).toString());
}
