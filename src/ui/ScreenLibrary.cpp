/*
 * Collects a library's declarations through chained calls that only record them, then replays
 * them. Types and pictures are replayed once per process behind a mutable flag. Screens, views and
 * segues are stored as closures in m_screens and run against the main storyboard on every
 * registerScreens().
 */
#include "ScreenLibrary.h"

#include "UIImage.h"

#include <QUrl>

ScreenLibrary::ScreenLibrary(const char *modulePath, RegisterFunction registerTypes)
    : m_modulePath(QString::fromLatin1(modulePath)), m_registerTypes(registerTypes)
{
}

ScreenLibrary &ScreenLibrary::buildsOn(RegisterFunction registerQmlTypes)
{
    m_buildsOn.append(registerQmlTypes);
    return *this;
}

ScreenLibrary &ScreenLibrary::pictures(std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        const QString n = QString::fromUtf8(name);
        // pictures({"icon_post_add"}) records name "icon_post_add" with file "icon_post_add.svg".
        m_pictures.append({n, n + QStringLiteral(".svg")});
    }
    return *this;
}

ScreenLibrary &ScreenLibrary::picture(const QString &name, const QString &file)
{
    m_pictures.append({name, file});
    return *this;
}

ScreenLibrary &ScreenLibrary::view(const QString &className)
{
    const QString module = m_modulePath;
    m_screens.append([module, className](Storyboard &) { ScreenViews::registerView(className, module); });
    return *this;
}

ScreenLibrary &ScreenLibrary::segue(const QString &sourceClass, const QString &identifier, const QString &destination,
                                    Storyboard::SegueKind kind)
{
    m_screens.append([=](Storyboard &board) { board.registerSegue(sourceClass, identifier, destination, kind); });
    return *this;
}

void ScreenLibrary::registerQmlTypes() const
{
    if (m_typesRegistered)
        return;
    // The flag is set before the dependencies run, so a buildsOn chain that leads back here
    // returns at once instead of recursing.
    m_typesRegistered = true;
    for (RegisterFunction dependency : m_buildsOn)
        dependency();
    if (m_registerTypes)
        m_registerTypes();
    // Module "A/B" with file "x.svg" gives "qrc:/A/B/images/x.svg".
    const QString images = QStringLiteral("qrc:/") + m_modulePath + QStringLiteral("/images/");
    for (const auto &[name, file] : m_pictures)
        UIImage::registerImage(name, QUrl(images + file));
}

void ScreenLibrary::registerScreens() const
{
    // Types and pictures come first so the screens find them; after the first call this returns at
    // once.
    registerQmlTypes();
    Storyboard &board = Storyboard::main();
    for (const auto &registration : m_screens)
        registration(board);
}
