#pragma once
#include "ScreenViews.h"
#include "Storyboard.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <initializer_list>

// A library of screens declared once: the C++ types of its QML module (the
// libraries are static, so the generated qml_register_types_<uri>() is called
// rather than found), the modules it builds on, the pictures of its
// qml/images folder by name, and its screens, views and segues in the
// storyboard "Main". The library's two register functions each make one call:
//
//   // CommunityPostsScreens.cpp
//   void qml_register_types_Kwendalor_Community_Posts();
//   namespace {
//   const ScreenLibrary &library()
//   {
//       static const ScreenLibrary lib = ScreenLibrary("Kwendalor/Community/Posts",
//                                                      qml_register_types_Kwendalor_Community_Posts)
//           .buildsOn(registerCommunitySharedQmlTypes)
//           .pictures({"icon_post_add", "img_post_add"})       // qml/images/<name>.svg
//           .screen<LKTuShuoTableViewController>()
//           .screen<LKPicPostViewController>();
//       return lib;
//   }
//   }
//   void registerCommunityPostsQmlTypes() { library().registerQmlTypes(); }
//   void registerCommunityPostsScreens() { library().registerScreens(); }
class ScreenLibrary
{
public:
    using RegisterFunction = void (*)();

    // modulePath: the QML module as a path ("Kwendalor/Community/Posts");
    // registerTypes: its generated type registration.
    ScreenLibrary(const char *modulePath, RegisterFunction registerTypes);

    // A module whose types this one's derive from or whose views it imports:
    // its register<Lib>QmlTypes(), run first.
    ScreenLibrary &buildsOn(RegisterFunction registerQmlTypes);
    // Pictures by name, each the file qml/images/<name>.svg of the module.
    ScreenLibrary &pictures(std::initializer_list<const char *> names);
    // One picture whose name is not its file's ("dd1.png" from "dd1.svg").
    ScreenLibrary &picture(const QString &name, const QString &file);
    // A screen class made by the storyboard under its class name (or
    // identifier), its view qml/<Class>View.qml of the module.
    template <typename T>
    ScreenLibrary &screen(const QString &identifier = {})
    {
        const QString module = m_modulePath;
        m_screens.append([module, identifier](Storyboard &board) {
            board.registerScreen<T>(module.toLatin1().constData(), identifier);
        });
        return *this;
    }
    // The view of a class the library shows but the storyboard does not make
    // (a screen opened from code, a container).
    ScreenLibrary &view(const QString &className);
    // A segue from the screens of sourceClass (see Storyboard::registerSegue).
    ScreenLibrary &segue(const QString &sourceClass, const QString &identifier, const QString &destination,
                         Storyboard::SegueKind kind = Storyboard::SegueKind::Show);

    QString modulePath() const { return m_modulePath; }

    // Once per process: the modules built on, the module's types, its pictures.
    void registerQmlTypes() const;
    // registerQmlTypes, then the screens, views and segues (again on every
    // call: a later registration under an identifier replaces an earlier one).
    void registerScreens() const;

private:
    QString m_modulePath;
    RegisterFunction m_registerTypes;
    QList<RegisterFunction> m_buildsOn;
    QList<QPair<QString, QString>> m_pictures;  // name, file
    QList<std::function<void(Storyboard &)>> m_screens;
    mutable bool m_typesRegistered = false;
};
