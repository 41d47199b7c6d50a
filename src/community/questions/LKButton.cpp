/*
 * Holds a title, an image name and a selected flag, and emits changed from every setter. It starts
 * unselected, showing dd1.png.
 */
#include "LKButton.h"

LKButton::LKButton(QObject *parent) : QObject(parent)
{
    setSelected(false);
}

void LKButton::setTitle(const QString &title)
{
    m_title = title;
    emit changed();
}

void LKButton::setImage(const QString &imageName, State)
{
    m_imageName = imageName;
    emit changed();
}

void LKButton::setSelected(bool selected)
{
    m_selected = selected;
    setImage(selected ? QStringLiteral("dd2.png") : QStringLiteral("dd1.png"));
}
