#pragma once
#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The palette (UIColor(LKColor)): class operations returning colours.
class LKColor
{
public:
    static QColor systemDefaultColorStyle();   // green: tab bar, navigation bar, highlights
    static QColor systemDarkGreenColor();      // the same green: the me tab
    static QColor systemDefaultColorFoil();    // orange: buttons, selections, the push banner
    static QColor systemBackgroundColor();     // grey: screen and input backgrounds
    static QColor secondYellowColor();         // the exchange-feed cell
    static QColor darkYellowColor();           // the triangle view
    static QColor systemHalfAlphaBlackColor(); // dimming behind the drop-down choosers
    static QColor randomColorInFiveColor();    // keyword tags of the composition search
    static QColor randomColorInFiveColor(quint32 randomNumber);  // the same with a given random number
    // 0xAARRGGBB.
    static QColor colorWithHex(quint32 hex);
    // Eight hexadecimal digits, alpha first, with an optional "0X" and "#"
    // before them and blanks around; anything else gives the clear colour.
    static QColor colorWithHexString(const QString &text);
};

// The palette for QML views (the singleton LKColor of the module Kwendalor.App).
class LKColorObject : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LKColor)
    QML_SINGLETON
    Q_PROPERTY(QColor systemDefaultColorStyle READ systemDefaultColorStyle CONSTANT)
    Q_PROPERTY(QColor systemDarkGreenColor READ systemDarkGreenColor CONSTANT)
    Q_PROPERTY(QColor systemDefaultColorFoil READ systemDefaultColorFoil CONSTANT)
    Q_PROPERTY(QColor systemBackgroundColor READ systemBackgroundColor CONSTANT)
    Q_PROPERTY(QColor secondYellowColor READ secondYellowColor CONSTANT)
    Q_PROPERTY(QColor darkYellowColor READ darkYellowColor CONSTANT)
    Q_PROPERTY(QColor systemHalfAlphaBlackColor READ systemHalfAlphaBlackColor CONSTANT)
public:
    using QObject::QObject;
    static QColor systemDefaultColorStyle() { return LKColor::systemDefaultColorStyle(); }
    static QColor systemDarkGreenColor() { return LKColor::systemDarkGreenColor(); }
    static QColor systemDefaultColorFoil() { return LKColor::systemDefaultColorFoil(); }
    static QColor systemBackgroundColor() { return LKColor::systemBackgroundColor(); }
    static QColor secondYellowColor() { return LKColor::secondYellowColor(); }
    static QColor darkYellowColor() { return LKColor::darkYellowColor(); }
    static QColor systemHalfAlphaBlackColor() { return LKColor::systemHalfAlphaBlackColor(); }
    Q_INVOKABLE QColor randomColorInFiveColor() const { return LKColor::randomColorInFiveColor(); }
    Q_INVOKABLE QColor colorWithHexString(const QString &text) const { return LKColor::colorWithHexString(text); }
};
