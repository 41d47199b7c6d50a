#pragma once
#include "BtnView.h"
#include "LKModels.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// Who hears the keyword cell's tags.
class LKKeywordCollectionViewCellDelegate
{
public:
    virtual ~LKKeywordCollectionViewCellDelegate() = default;
    // A tag was tapped; keyword: its title.
    virtual void touchedKeyword(const QString &keyword) = 0;
};

// The first cell of the composition search: the tag cloud of every hot
// keyword. When it is laid out and has keywords, it makes its tag cloud once
// (BtnView) and keeps it; each tag's touch-up reaches handleButton exactly
// once, however often the cell is laid out, and hands the tag's title to the
// delegate.
class LKKeywordCollectionViewCell : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("its screen makes it")
    Q_PROPERTY(BtnView *btnView READ btnView NOTIFY btnViewChanged)
public:
    explicit LKKeywordCollectionViewCell(QObject *parent = nullptr);

    const LKList<article_keyword> &keywords() const { return m_keywords; }
    void setKeywords(const LKList<article_keyword> &keywords) { m_keywords = keywords; }
    // delegate: an object that is also an LKKeywordCollectionViewCellDelegate
    // (held weakly).
    template <class D>
    void setDelegate(D *delegate)
    {
        m_delegateObject = delegate;
        m_delegate = delegate;
    }
    BtnView *btnView() const { return m_btnView; }

    // The cell is laid out (its screen after a reload, its view when its size changes).
    Q_INVOKABLE void layoutSubviews();
    // The action of every tag.
    void handleButton(BtnViewButton *button);

signals:
    void btnViewChanged();

private:
    LKList<article_keyword> m_keywords;
    QPointer<QObject> m_delegateObject;
    LKKeywordCollectionViewCellDelegate *m_delegate = nullptr;
    BtnView *m_btnView = nullptr;
};
