#pragma once
#include "GLTImageCollectionView.h"
#include "LKViewController.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The home tab ("首页"): the banner carousel over the fixed pictures of the
// setting "csScrollImages" (3 seconds a picture) on white, nothing else. A tap
// on a picture is only written to the log.
class LKFirstViewController : public LKViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(GLTImageCollectionView *headerContentView READ headerContentViewIfMade NOTIFY headerContentViewChanged)
public:
    static constexpr int kBannerSeconds = 3;

    explicit LKFirstViewController(QObject *parent = nullptr);
    void awakeFromNib() override;
    void viewDidLoad() override;

    // Made on first read (nothing when the setting names no picture).
    GLTImageCollectionView *headerContentView();
    GLTImageCollectionView *headerContentViewIfMade() const { return m_header; }

signals:
    void headerContentViewChanged();

private:
    QPointer<GLTImageCollectionView> m_header;
};
