#pragma once
#include "LKListModel.h"
#include "LKModels.h"
#include "ViewController.h"

#include <QtQml/qqmlregistration.h>

// The row of a lesson album: picture, name, info, count and learners, 90 points high.
class LKwktTableViewCell
{
public:
    static const LKListModelOf<LKAlbum>::Roles &albumRoles();
    static constexpr double kRowHeight = 90;
};

// The lesson albums (micro-lessons), asked for once when the screen loads; a
// row opens its lessons ("videoPart").
class LKwktTableViewController : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(LKListModel *albums READ albumsModel CONSTANT)
public:
    static inline const QString kVideoPart = QStringLiteral("videoPart");

    explicit LKwktTableViewController(QObject *parent = nullptr);
    LKListModel *albumsModel() const { return m_albums; }
    const LKList<LKAlbum> &albums() const { return m_albums->rows(); }

    void viewDidLoad() override;
    void prepareForSegue(StoryboardSegue &segue, QObject *sender) override;
    Q_INVOKABLE void refreshTableviewAction();
    Q_INVOKABLE void didSelectRowAtIndex(int row);

private:
    LKListModelOf<LKAlbum> *m_albums;
    std::shared_ptr<LKAlbum> m_opening;
};
