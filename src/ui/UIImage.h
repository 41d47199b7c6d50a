#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Pictures by name, as the platform's image catalogue: each library registers
// the pictures it draws (name -> file in its QML module), views ask by name.
class UIImage
{
public:
    static void registerImage(const QString &name, const QUrl &url);
    // The picture of that name, or an empty URL.
    static QUrl imageNamed(const QString &name);
    static QStringList registeredNames();
};

// The placeholder picture shown while a remote picture loads.
class UIImageView
{
public:
    static QUrl placeHolderImage();
};

// Pictures for QML views (the singleton Images of the module Kwendalor.Ui).
class ImagesObject : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Images)
    QML_SINGLETON
    Q_PROPERTY(QUrl placeHolderImage READ placeHolderImage CONSTANT)
public:
    using QObject::QObject;
    Q_INVOKABLE QUrl named(const QString &name) const { return UIImage::imageNamed(name); }
    static QUrl placeHolderImage() { return UIImageView::placeHolderImage(); }
};
