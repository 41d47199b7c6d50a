#pragma once
#include "GLTImageCollectionView.h"
#include "LKListModel.h"
#include "LKModels.h"
#include "LKViewController.h"

#include <QJsonObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The Courses tab ("课程"), the hub of the learning content, and the screen whose
// loading makes the application's start-up requests: it binds the push alias and
// asks, side by side, for its own content ("app_init_learn"), the start-up answer
// ("app_init", which the server client stores: user, push link, lookup lists)
// and the composition lookup lists ("article_search_init").
//
// Four sections: the banner carousel of the promoted items (3 seconds a picture),
// "课本点读" (the point-reading classes, at most six until "more" shows them
// all), "名师课堂" (the lesson albums, with the category label of each) and
// "同步作文" (three composition entries). A tapped banner opens its item's target
// by `parent`: 1 a news article, 2 a picture post, 3 a question, 4 a textbook
// album's parts, 5 the lesson albums; anything else nothing.
class LKSecondViewController : public LKViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(GLTImageCollectionView *imageScrollView READ imageScrollViewIfMade NOTIFY bannerChanged)
    Q_PROPERTY(LKListModel *bookclass READ bookclassModel CONSTANT)
    Q_PROPERTY(LKListModel *videolist READ videolistModel CONSTANT)
    Q_PROPERTY(QStringList zuowenList READ zuowenList CONSTANT)
    Q_PROPERTY(QStringList sectionTitles READ sectionTitles CONSTANT)
    Q_PROPERTY(bool showMore READ showMore NOTIFY showMoreChanged)
public:
    static constexpr int kClassesShown = 6;
    static constexpr int kBannerSeconds = 3;
    static inline const QString kPushAliasType = QStringLiteral("kwendalor");

    explicit LKSecondViewController(QObject *parent = nullptr);

    void awakeFromNib() override;
    void viewDidLoad() override;
    void prepareForSegue(StoryboardSegue &segue, QObject *sender) override;

    // The banner, made on first read when there are banner items (nothing otherwise).
    GLTImageCollectionView *imageScrollView();
    GLTImageCollectionView *imageScrollViewIfMade() const { return m_imageScrollView; }
    LKListModel *bookclassModel() const { return m_classes; }
    LKListModel *videolistModel() const { return m_videos; }
    const LKList<LKDdxx> &bookclass() const { return m_bookclass; }
    const LKList<LKAlbum> &videolist() const { return m_videos->rows(); }
    const QList<QJsonObject> &lunboList() const { return m_lunboList; }
    QStringList zuowenList() const;
    QStringList sectionTitles() const;
    bool showMore() const { return m_showMore; }

    // The answer of "app_init_learn".
    void learnContentArrived(const QJsonObject &answer);

    // Taps.
    Q_INVOKABLE void didSelectClassAtIndex(int row);
    Q_INVOKABLE void didSelectAlbumAtIndex(int row);
    Q_INVOKABLE void didSelectZuowenAtIndex(int row);
    Q_INVOKABLE void moreButtonClickedWithTitle(const QString &title);
    void didSelectImageWithNumber(int index);

signals:
    void bannerChanged();
    void showMoreChanged();

private:
    void showClasses();
    void pushIdentifier(const QString &identifier, const QVariantMap &properties);

    LKList<LKDdxx> m_bookclass;
    QList<QJsonObject> m_lunboList;
    LKListModelOf<LKDdxx> *m_classes;
    LKListModelOf<LKAlbum> *m_videos;
    QPointer<GLTImageCollectionView> m_imageScrollView;
    bool m_showMore = false;
    // What the segue being performed is for.
    std::shared_ptr<LKDdxx> m_openingClass;
    QString m_openingZuowen;
};
