/*
 * Both registrations go through one library description, so the reader's QML types and its screens
 * come from the same list.
 */
#include "ReaderScreens.h"

#include "ContentViewController.h"
#include "PageAppViewController.h"
#include "QmlUi.h"
#include "ScreenLibrary.h"

void qml_register_types_Kwendalor_Reader();

namespace {
const ScreenLibrary &library()
{
    // Built once, on whichever registration call comes first, and reused by the other.
    static const ScreenLibrary lib = ScreenLibrary("Kwendalor/Reader", qml_register_types_Kwendalor_Reader)
                                         .buildsOn(QmlUi::registerQmlTypes)
                                         .screen<PageAppViewController>()
                                         .screen<ContentViewController>()
                                         .view(QStringLiteral("LKMoviePlayerViewController"));
    return lib;
}
}

void registerReaderQmlTypes()
{
    library().registerQmlTypes();
}

void registerReaderScreens()
{
    library().registerScreens();
}
