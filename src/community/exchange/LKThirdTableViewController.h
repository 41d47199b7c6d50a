#pragma once
#include "LKTableViewController.h"
#include "LKThirdSingleTableViewCell.h"

#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The circle menu ("交流"): one screen-high cell with five icons on a circle
// that turns with a drag and a centre button with a sprite. An icon opens the
// screen of the storyboard's "showWenda" (the question list), titled by the icon.
class LKThirdTableViewController : public LKTableViewController, public LKThirdSingleTableViewCellDelegate
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(LKThirdSingleTableViewCell *singleCell READ singleCell CONSTANT)
public:
    explicit LKThirdTableViewController(QObject *parent = nullptr);

    // The title and log line of each icon index (0 to 4): "才艺秀" "0:caiyixiu",
    // "问作业" "1:wenzuoye", "错题本" "2:cuotiben", "随手拍" "3:suishoupai",
    // "成绩单" "4:chengjidan".
    static QString titleOfIndex(int index);
    static QString logLineOfIndex(int index);

    LKThirdSingleTableViewCell *singleCell() const { return m_singleCell; }

    void awakeFromNib() override;
    void viewDidLoad() override;

    void tapedCircleImageWithIndex(int index) override;
    void prepareForSegue(StoryboardSegue &segue, QObject *sender) override;

private:
    LKThirdSingleTableViewCell *m_singleCell;
    QVariantMap m_segueSender;  // {"title": ...} of the icon that performs "showWenda"
};
