#include "LKKeywordCollectionViewCell.h"

LKKeywordCollectionViewCell::LKKeywordCollectionViewCell(QObject *parent) : QObject(parent) {}

void LKKeywordCollectionViewCell::layoutSubviews()
{
    if (m_btnView || m_keywords.isEmpty())
        return;
    m_btnView = BtnView::creatBtnViewWithKeywords(m_keywords, this);
    // Connected when the cloud is made, never again: a connection made at
    // every layout would run the action once per layout on one tap.
    for (BtnViewButton *button : m_btnView->buttons())
        connect(button, &BtnViewButton::touchUpInside, this, &LKKeywordCollectionViewCell::handleButton);
    emit btnViewChanged();
}

void LKKeywordCollectionViewCell::handleButton(BtnViewButton *button)
{
    if (button && m_delegateObject && m_delegate)
        m_delegate->touchedKeyword(button->title());
}
